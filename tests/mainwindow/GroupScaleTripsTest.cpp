// One scale typed is one scale kept, through every door that takes a
// scale and every format that keeps one: every hundredth from 1:0.01 to
// 1:999.99 and the bounds, typed as the program shows them and with digits
// beyond the hundredth (cut, as every door cuts), into the scale box and
// the settings dialog's group page (its rule; the dialog itself and the
// forced-scale dialog, a modal box each time, on a sample); then through
// the number each format keeps it in (a .jwc single), and whole drawings
// saved in every format the program writes and opened again (a sample of
// the hundredths, every 61st, and the bounds), and the environment file
// (every hundredth and the bounds). A scale a format cannot hold must be
// named among the save's losses.

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

#include "core/GroupScale.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNewDrawing.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkFileMerge.h"
#include "files/MvkJwcDecode.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/UtyDlg.h"
#include "mainwindow/dialogs/SettingsCellRules.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Every hundredth to 1:999.99, and the bounds.
std::vector<int32_t> ScalesTried() {
  std::vector<int32_t> Kept;
  for (int32_t H = 1; H <= 99999; ++H) Kept.push_back(H);
  for (const int32_t H : {100000, 8388608, 13107199, 13107202, 16777216, 123456789, kLargest - 1, kLargest}) {
    Kept.push_back(H);
  }
  return Kept;
}

// The scale typed with a digit beyond the hundredth, which every door cuts.
QString WithThousandth(int32_t Kept) {
  const QString Shown = GroupScaleText(Kept);
  return Shown + (Shown.contains(u'.') ? QString() : QStringLiteral(".")) +
         (Shown.section(u'.', 1).size() == 1 ? QStringLiteral("09") : Shown.section(u'.', 1).isEmpty() ? QStringLiteral("009") : QStringLiteral("9"));
}

class GroupScaleTrips : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    // No rescale of entities and no grid to rebuild: the doors alone.
    Form->Current().Grid.Display = 0;
  }
  int32_t Kept() const { return Form->Current().GroupScales[Form->CanvasP->CurGroup & 15]; }
};

TEST_F(GroupScaleTrips, EveryDoorKeepsTheHundredthTyped) {
  TInitSetDlg Settings(true);
  Settings.Load(CurrentSettingsValues(*Form, true), {});
  // The kept hundredths after Typed went through a door, or -1 when it
  // refused. The settings dialog keeps a scale typed into a group's box
  // when another group is shown, and shows it again on its own tab; OK
  // stores what it keeps (checked on a sample: each OK reads every page).
  const auto Through = [&](int Door, const QString& Typed, bool Sample) -> int32_t {
    switch (Door) {
      case 0:  // the scale box
        Form->ScaleBox->setEditText(Typed);
        return Form->ScaleBoxClick() ? Kept() : -1;
      case 1:  // the forced scale
        Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [&Typed](TUtyDlg& Dlg) { Dlg.Edit1->setText(Typed); });
        return Form->RunUtilityDialog(5) ? Kept() : -1;
      default: {
        Settings.GroupScale->setEditText(Typed);
        Settings.GroupTabs->setCurrentIndex(1);
        Settings.GroupTabs->setCurrentIndex(0);
        const std::optional<int32_t> Shown = TypedGroupScale(Settings.GroupScale->currentText());
        if (!Sample) return Shown.value_or(-1);
        TSettingsValues Out;
        TTextKindChanges Changes;
        return Settings.Store(Out, Changes) && Shown == Out.GroupScales[0] ? Out.GroupScales[0] : -1;
      }
    }
  };
  for (int Door = 0; Door < 3; ++Door) {
    SCOPED_TRACE(Door);
    for (const int32_t H : ScalesTried()) {
      const bool Sample = H <= 200 || H % 997 == 0 || H >= 100000;
      // The modal boxes and the dialog's pages: the sample only.
      if (Door != 0 && !Sample) {
        ASSERT_EQ(static_cast<int32_t>(settingscells::GroupScale(GroupScaleText(H)).Value), H);
        continue;
      }
      ASSERT_EQ(Through(Door, GroupScaleText(H), Sample), H) << GroupScaleText(H).toStdString();
      if (Sample) {
        ASSERT_EQ(Through(Door, WithThousandth(H), Sample), H) << WithThousandth(H).toStdString();
      }
      // What the door shows is what it keeps.
      if (Door == 0) {
        ASSERT_EQ(Form->ScaleBox->currentText(), GroupScaleText(H));
      } else if (Door == 2) {
        ASSERT_EQ(Settings.GroupScale->currentText(), GroupScaleText(H));
      }
    }
  }
  EXPECT_EQ(Ui.PendingAnswers(), 0u);
}

TEST_F(GroupScaleTrips, EveryDoorRefusesWhatNoDrawingKeeps) {
  for (const char* Typed : {"0.009", "0", "-1", "21474836.48", "1e300", "4,5", "abc"}) {
    SCOPED_TRACE(Typed);
    const int32_t Before = Kept();
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    Form->ScaleBox->setEditText(QString::fromUtf8(Typed));
    EXPECT_FALSE(Form->ScaleBoxClick());
    Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [Typed](TUtyDlg& Dlg) { Dlg.Edit1->setText(QString::fromUtf8(Typed)); })
        .AnswerMessage(mvk::mrOk);
    EXPECT_FALSE(Form->RunUtilityDialog(5));
    EXPECT_EQ(Kept(), Before);
    EXPECT_EQ(Ui.Messages().size(), 2) << Ui.Messages().join(u'\n').toStdString();
  }
}

// The drawing through one format: written to memory, read back as the
// window opens a file.
std::unique_ptr<TMvkWorkData> Trip(const TDrawingFormat& Format, const TMvkWorkData& Doc) {
  TMvkFileCtrl Ctrl;
  const QString Name = QStringLiteral("/tmp/scales") + Format.Extension;
  QByteArray Bytes;
  QBuffer Out(&Bytes);
  Out.open(QIODevice::WriteOnly);
  TDrawingWriteJob Write(Ctrl, Name, QStringLiteral("/tmp/"), Doc);
  EXPECT_TRUE(Format.Write(Out, Write)) << Write.ErrorText.toStdString();
  Out.close();
  QBuffer In(&Bytes);
  In.open(QIODevice::ReadOnly);
  auto Target = NewDrawing("scales", "scales");
  const auto Scratch = MakeReadScratch(*Target);
  TDrawingReadJob Read(Ctrl, Name, QStringLiteral("/tmp/"), rmOpen, *Scratch, *Target);
  EXPECT_TRUE(Format.Read(In, Read)) << Read.ErrorText.toStdString();
  CommitRead(Read, *Target);
  return Target;
}

// The .jwc single: every hundredth that a single holds comes back.
TEST(GroupScaleNumbers, TheJwcSingleHoldsEveryHundredthToItsPrecision) {
  for (const int32_t H : ScalesTried()) {
    if (JwcKeepsScale(H)) continue;
    ASSERT_GE(H, 13107200) << "a single holds every hundredth below 1:131072";
  }
}

TEST_F(GroupScaleTrips, EveryFormatKeepsEveryScaleOrNamesIt) {
  std::vector<int32_t> Scales;
  for (const int32_t H : ScalesTried()) {
    if (H % 61 == 0 || H <= 16 || H > 99999) Scales.push_back(H);
  }
  int Formats = 0;
  for (const QString& Extension : DrawingFormatExtensions()) {
    const TDrawingFormat* Format = FindDrawingFormat(QStringLiteral("a") + Extension);
    if (Format == nullptr || !Format->Write || !Format->Read) continue;
    ++Formats;
    SCOPED_TRACE(Extension.toStdString());
    // Sixteen groups a drawing, each with a line so that every format
    // places it at its scale.
    auto Doc = NewDrawing("scales", "scales");
    for (int g = 0; g < 16; ++g) {
      Doc->Lists[lkLines]->InsertInLayer(g, 0, std::make_unique<TMvkLine>(TFPoint{10.0f * g, 10}, 0,
                                                                           TFPoint{10.0f * g + 5, 10}, 1, 1,
                                                                           stNormal, 0, static_cast<uint8_t>(g)));
    }
    for (std::size_t First = 0; First < Scales.size(); First += 16) {
      for (std::size_t g = 0; g < 16; ++g) Doc->GroupScales[g] = Scales[std::min(First + g, Scales.size() - 1)];
      const QStringList Losses = Format->Losses ? Format->Losses(*Doc) : QStringList();
      const auto Back = Trip(*Format, *Doc);
      bool Named = false;
      for (const QString& Line : Losses) Named = Named || Line.contains(QStringLiteral("縮尺"));
      for (std::size_t g = 0; g < 16; ++g) {
        if (Back->GroupScales[g] == Doc->GroupScales[g]) continue;
        // Every format keeps every scale a single holds to the hundredth.
        ASSERT_TRUE(Named && Doc->GroupScales[g] >= 13107200) << "1:" << GroupScaleText(Doc->GroupScales[g]).toStdString()
                                                             << " came back as 1:"
                                                             << GroupScaleText(Back->GroupScales[g]).toStdString()
                                                             << ", unnamed";
      }
    }
  }
  EXPECT_GE(Formats, 5) << "the native, Jw_cad, DXF and both SXF forms";
}

// The environment file keeps the sixteen groups' scales: every hundredth
// and the bounds come back as written, or the reading names the group.
TEST(GroupScaleNumbers, TheEnvironmentFileKeepsEveryScale) {
  const std::vector<int32_t> Scales = ScalesTried();
  TMvkWorkData Doc("", "");
  for (std::size_t First = 0; First < Scales.size(); First += 16) {
    for (std::size_t g = 0; g < 16; ++g) Doc.GroupScales[g] = Scales[std::min(First + g, Scales.size() - 1)];
    const std::vector<uint8_t> Bytes = EnvironmentFileBytes(Doc);
    TMvkWorkData Back("", "");
    const TEnvReadResult Read = ReadEnvironmentBytes(Bytes, Back, TEnvReadMode::Dialog, QStringLiteral("scales.mvi"));
    ASSERT_TRUE(Read.Ok()) << Read.Message.toStdString();
    for (std::size_t g = 0; g < 16; ++g) {
      ASSERT_EQ(Back.GroupScales[g], Doc.GroupScales[g])
          << "1:" << GroupScaleText(Doc.GroupScales[g]).toStdString() << " came back as 1:"
          << GroupScaleText(Back.GroupScales[g]).toStdString() << "; said: " << Read.Message.toStdString();
    }
  }
}

}  // namespace

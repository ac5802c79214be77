// Shut-down: the automation warning, one question per modified drawing from
// the last tab to the first, what a Cancel keeps, and the settings written
// once every drawing is closed.

#include <QDir>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Counts Close() calls in an int owned by the test. The form owns the service itself, so the total
// is kept outside it and can be read without reaching into the form.
class TCountingDigitizer : public TDigitizerService {
 public:
  explicit TCountingDigitizer(int& Closed) : Closed(Closed) {}
  void Close() override { ++Closed; }

 private:
  int& Closed;
};

// Reports one attached client, which is enough to bring up the automation warning.
class TAttachedClients : public TAutomationService {
 public:
  int AutoClientCount() const override { return 1; }
};

// Follows the file name directly, so the question for the second drawing reads "b.mvk" plus this
// text.
const QString kModified = QStringLiteral("は変更されています。保存しますか？");
const QString kAutomationWarning =
    QStringLiteral("OLEコントローラが存在するためここで終了するとエラーを起こす可能性があります。終了しますか？");

// Three drawings a.mvk, b.mvk and c.mvk in tabs 0..2, the second modified
// and the third current.
class Shutdown : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    // Started() already leaves one drawing open, so two more make the three that the loop below
    // names.
    ASSERT_TRUE(Form->CreateFirstDocument());
    ASSERT_TRUE(Form->CreateFirstDocument());
    const char* Names[] = {"a.mvk", "b.mvk", "c.mvk"};
    for (int i = 0; i < 3; ++i) {
      TMvkWorkData& Doc = *Form->Documents()[static_cast<std::size_t>(i)];
      Doc.FileName = Names[i];
      Doc.FilePath = Dir.filePath(Names[i]).toStdString();
    }
    // The line must be drawn while tab 1 is current, so that the commit marks b.mvk as modified
    // and leaves the other two unmodified.
    Form->FilesTC->setCurrentIndex(1);
    Form->CanvasP->LineTool(TFPoint{20.0f, 20.0f}, TFPoint{200.0f, 20.0f}, 0, 3);
    ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
    Form->FilesTC->setCurrentIndex(2);
    Form->Services().Digitizer = std::make_unique<TCountingDigitizer>(PortClosed);
  }

  QStringList OpenNames() const {
    QStringList Names;
    for (const auto& Doc : Form->Documents()) Names << QString::fromStdString(Doc->FileName);
    return Names;
  }
  // A value that only the shut-down writes.
  bool SettingsWritten() const { return OpenStoreKey(mvksettings::kSettingsKey)->ValueExists("LDistance0"); }
  std::optional<int32_t> Stored(const QString& Name) const {
    return OpenStoreKey(mvksettings::kSettingsKey)->ReadInteger(Name);
  }

  int PortClosed = 0;
};

TEST_F(Shutdown, AsksOnlyAboutTheModifiedDrawingAndClosesEverything) {
  // One answer is enough: c.mvk and a.mvk are unmodified and close without a question.
  Ui.AnswerMessage(mvk::mrNo);
  EXPECT_TRUE(Form->FormClose());
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("b.mvk") + kModified});
  EXPECT_TRUE(Form->Documents().empty());
  EXPECT_EQ(Form->FilesTC->count(), 0);
  EXPECT_EQ(Form->Current().CurrentDoc, nullptr);
  EXPECT_TRUE(SettingsWritten());
  EXPECT_EQ(PortClosed, 1);
  EXPECT_FALSE(Form->SaveTimer->isActive());
}

TEST_F(Shutdown, CancelKeepsTheWindowWithTheDrawingsNotYetClosed) {
  // Sets a level 2 command menu before closing, so the level check below can tell whether the
  // cancelled close brought it back.
  Form->MenuP->SetMenu({QStringLiteral("始点")}, true, QStringLiteral("◆線◆"), {}, 2);
  Ui.AnswerMessage(mvk::mrCancel);
  EXPECT_FALSE(Form->close());
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("b.mvk") + kModified});
  // Closing runs from the last tab, so c.mvk is already gone when b.mvk asks. The Cancel doesn't
  // bring it back, and a.mvk is never reached.
  EXPECT_EQ(OpenNames(), QStringList({QStringLiteral("a.mvk"), QStringLiteral("b.mvk")}));
  EXPECT_EQ(Form->FilesTC->count(), 2);
  EXPECT_EQ(Form->FilesTC->currentIndex(), 1);
  EXPECT_EQ(Form->Current().CurrentDoc, Form->Documents()[1].get());
  EXPECT_EQ(Form->Current().CurrentFileName, QStringLiteral("b.mvk"));
  EXPECT_TRUE(Form->Current().Modified);
  EXPECT_EQ(Form->MenuP->MenuLevel, 2) << "the command's menu is shown again";
  EXPECT_FALSE(SettingsWritten());
  EXPECT_EQ(PortClosed, 0);
}

TEST_F(Shutdown, AnAttachedAutomationClientIsWarnedAbout) {
  struct Case {
    mvk::TModalResult Answer;
    bool Closed;
  };
  // The refused close has to come first: it leaves all three drawings open, and the second round
  // closes that same form.
  for (const Case& C : {Case{mvk::mrNo, false}, Case{mvk::mrIgnore, true}}) {
    Form->Services().Automation = std::make_unique<TAttachedClients>();
    Ui.ClearCalls();
    Ui.AnswerMessage(C.Answer);
    // Ignore lets the shut-down go on to b.mvk, whose question needs a second answer. After No
    // there is no further question, so none is queued.
    if (C.Closed) Ui.AnswerMessage(mvk::mrNo);
    EXPECT_EQ(Form->FormClose(), C.Closed);
    ASSERT_FALSE(Ui.Calls().empty());
    EXPECT_EQ(Ui.Calls().front().Text, kAutomationWarning);
    EXPECT_EQ(Ui.Calls().front().Buttons, mvk::TMsgButtons::NoIgnore);
    // Two messages are the warning and b.mvk's question; one is the warning alone.
    EXPECT_EQ(Ui.Messages().size(), C.Closed ? 2 : 1);
    EXPECT_EQ(Form->Documents().size(), C.Closed ? 0u : 3u);
    EXPECT_EQ(SettingsWritten(), C.Closed);
  }
}

class ShutdownSettings : public MainFormTest {};

TEST_F(ShutdownSettings, TheWindowSizeAndTheGroupDialogAreStored) {
  struct Case {
    bool Maximised;
    bool Docked;
    bool FormSizeSave;
    int32_t PanelShowMode;
  };
  // The first case must turn both seeded values round, true to false and 0 to 1. The second must
  // leave them as seeded.
  for (const Case& C : {Case{true, true, false, 1}, Case{false, false, true, 0}}) {
    {
      const auto Key = OpenStoreKey(mvksettings::kSettingsKey, true);
      ASSERT_TRUE(Key->WriteBool("FormSizeSave", true));
      ASSERT_TRUE(Key->WriteInteger("PanelShowMode", 0));
    }
    Started();
    Form->resize(900, 700);
    if (C.Maximised) Form->setWindowState(Qt::WindowMaximized);
    if (C.Docked) {
      Form->GroupDlg->show();
      Form->DockIntoSidePanel(Form->GroupDlg, false);
    }
    EXPECT_TRUE(Form->FormClose());
    const auto Key = OpenStoreKey(mvksettings::kSettingsKey);
    EXPECT_EQ(Key->ReadBool("FormSizeSave"), C.FormSizeSave) << C.Maximised;
    EXPECT_EQ(Key->ReadInteger("PanelShowMode"), C.PanelShowMode) << C.Docked;
    if (!C.Maximised) {
      EXPECT_EQ(Key->ReadInteger("FormWidth"), 900);
      EXPECT_EQ(Key->ReadInteger("FormHeight"), 700);
    }
    // Drops the closed window so that the next round starts a new one from freshly seeded
    // settings.
    Form.reset();
  }
}

// Settings that cannot be written are lost, but the program still ends.
TEST_F(ShutdownSettings, AStoreThatCannotBeWrittenIsToldAndTheWindowStillCloses) {
  Started();
  ASSERT_TRUE(QFile::remove(StoreFile));
  // A directory now stands at the store file's path, so the settings can't be written there as a
  // file. This is done after Started(), so only the shut-down meets it.
  ASSERT_TRUE(QDir().mkpath(StoreFile));
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_TRUE(Form->FormClose());
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages().front().startsWith(QStringLiteral("設定を保存できませんでした。")))
      << Ui.Messages().front().toStdString();
  EXPECT_TRUE(Form->Documents().empty());
}

}  // namespace

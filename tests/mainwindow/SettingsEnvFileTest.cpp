// The settings dialog and environment files: values out of range in a file
// take their defaults with one message and never leave OK impossible; the
// buttons that write, read and import a file; and the start-up
// environment's edits written from the window and read at the next start.

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkEnvFileDefaults.h"
#include "mainwindow/dialogs/SettingsCellRules.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsEnvironment.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/EnvFileTestSupport.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Checks that settings survive the trip between an environment file, the settings dialog and the
// main window. One group spoils single values and expects the file reader to repair them. A second
// presses the dialog's file buttons, and a third runs the dialog over a real window with its
// registry store. The helpers turn a document into the values the dialog loads and queue the
// user's replies. Replies must be queued before the click or call that opens a box, and recorded
// calls are cleared where a later check should count only what follows.
bool WriteEnvFile(const QString& Path, const TMvkWorkData& Doc) { return WriteEnvironmentFile(Path, Doc); }

// Slots 1 and 2 of Print get the document's own print setting, so a print value spoiled in the
// document is spoiled in those slots as well, and a repaired one is good there too.
TSettingsValues EnvValuesOf(const TMvkWorkData& Doc) {
  TSettingsValues V;
  EnvironmentToSettings(Doc, V);
  V.Print[1] = V.Print[2] = Doc.PrintSetting;
  return V;
}

// The user picks PATH (or types a name) in the next file box.
void ChooseFile(mvk::TScriptedUi& Ui, const QString& Path) {
  // Path is captured by value because the lambda runs later, when the box opens, and the caller's
  // string may be gone by then. This only queues the reply, so it has to come before the click.
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [Path](QFileDialog& Box) { Box.selectFile(Path); });
}

// The dialog loaded with V; what OK would give, or nothing when it refuses.
bool DialogTakesOnOk(const TSettingsValues& V, TSettingsValues* Out = nullptr) {
  // True asks for the start-up environment mode. Any message from Load or Store goes to the
  // caller's scripted user, so a caller that expects a refusal queues its answer first.
  TInitSetDlg Dialog(true);
  Dialog.Load(V, {});
  TSettingsValues Stored;
  TTextKindChanges Changes;
  const bool Ok = Dialog.Store(Stored, Changes);
  if (Out != nullptr) *Out = Stored;
  return Ok;
}

// One spoiled value: Spoil puts it into a document and Field reads the same place back. Field
// returns double so that integer and float settings compare through one type without losing
// digits.
struct TOutOfRange {
  const char* Name;  // as the message names it
  std::function<void(TMvkWorkData&)> Spoil;
  std::function<double(const TMvkWorkData&)> Field;
  // False only skips the direct check against the dialog; the file reader must repair the value in
  // either case.
  bool DialogRefuses;  // OK of the dialog refuses the value as it stands
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TOutOfRange& C, std::ostream* Out) { *Out << C.Name; }

// Each row spoils a place no other row touches, so all of them can be applied to one document
// together. Name must match the reader's wording exactly. CharSets is indexed by kind number, with
// 11 for the dimension text. Keep CharSets[5] out of the table: the test below uses it to show
// that other values stay as read.
const TOutOfRange kOutOfRange[] = {
    {"文字種f3の高さ", [](TMvkWorkData& D) { D.CharSets[3].Height = -20; }, [](const TMvkWorkData& D) { return D.CharSets[3].Height; }, true},
    {"文字種f3の幅", [](TMvkWorkData& D) { D.CharSets[3].Width = 0; }, [](const TMvkWorkData& D) { return D.CharSets[3].Width; }, true},
    {"文字種f3の間隔", [](TMvkWorkData& D) { D.CharSets[3].Spacing = -3; }, [](const TMvkWorkData& D) { return D.CharSets[3].Spacing; }, true},
    {"文字種f10の高さ", [](TMvkWorkData& D) { D.CharSets[10].Height = 1000; }, [](const TMvkWorkData& D) { return D.CharSets[10].Height; }, true},
    {"文字種f1のペン", [](TMvkWorkData& D) { D.CharSets[1].Color = 7; }, [](const TMvkWorkData& D) { return D.CharSets[1].Color; }, true},
    {"寸法の文字の幅", [](TMvkWorkData& D) { D.CharSets[11].Width = 4; }, [](const TMvkWorkData& D) { return D.CharSets[11].Width; }, true},
    {"グリッドの原点（Ｘ）", [](TMvkWorkData& D) { D.Grid.OriginX = 1e30f; }, [](const TMvkWorkData& D) { return D.Grid.OriginX; }, true},
    {"グリッドの原点（Ｙ）", [](TMvkWorkData& D) { D.Grid.OriginY = -2e12f; }, [](const TMvkWorkData& D) { return D.Grid.OriginY; }, true},
    {"グリッドの間隔（横）", [](TMvkWorkData& D) { D.Grid.PitchX = -10.0f; }, [](const TMvkWorkData& D) { return D.Grid.PitchX; }, true},
    {"グリッドの間隔（縦）", [](TMvkWorkData& D) { D.Grid.PitchY = std::numeric_limits<float>::infinity(); }, [](const TMvkWorkData& D) { return D.Grid.PitchY; }, false},
    {"引出線の横離れ", [](TMvkWorkData& D) { D.LeaderOffsets[0] = 999; }, [](const TMvkWorkData& D) { return D.LeaderOffsets[0]; }, true},
    {"引出線の縦離れ", [](TMvkWorkData& D) { D.LeaderOffsets[1] = -1; }, [](const TMvkWorkData& D) { return D.LeaderOffsets[1]; }, true},
    {"引出線の矢印長さ", [](TMvkWorkData& D) { D.LeaderOffsets[2] = 41; }, [](const TMvkWorkData& D) { return D.LeaderOffsets[2]; }, true},
    {"寸法の矢印の長さ", [](TMvkWorkData& D) { D.DimensionSettings.ArrowLength = 0.0f; }, [](const TMvkWorkData& D) { return D.DimensionSettings.ArrowLength; }, true},
    {"寸法の矢印の内角", [](TMvkWorkData& D) { D.DimensionSettings.ArrowAngle = 100.0f; }, [](const TMvkWorkData& D) { return D.DimensionSettings.ArrowAngle; }, true},
    // The up-downs of these two hold them in range on the page.
    {"寸法の引出線の突出", [](TMvkWorkData& D) { D.DimensionSettings.ExtensionOver = 10.5f; }, [](const TMvkWorkData& D) { return D.DimensionSettings.ExtensionOver; }, false},
    {"寸法の文字と線の離れ", [](TMvkWorkData& D) { D.DimensionSettings.TextGap = -1.0f; }, [](const TMvkWorkData& D) { return D.DimensionSettings.TextGap; }, false},
    {"グループ0の縮尺", [](TMvkWorkData& D) { D.GroupScales[0] = 0; }, [](const TMvkWorkData& D) { return D.GroupScales[0]; }, true},
    {"グループFの縮尺", [](TMvkWorkData& D) { D.GroupScales[15] = -5; }, [](const TMvkWorkData& D) { return D.GroupScales[15]; }, false},
    {"印刷の線ピッチ", [](TMvkWorkData& D) { D.PrintSetting.DashDotPich[2] = 1000; }, [](const TMvkWorkData& D) { return D.PrintSetting.DashDotPich[2]; }, true},
    {"印刷の線太さ", [](TMvkWorkData& D) { D.PrintSetting.LineW[6] = 51; }, [](const TMvkWorkData& D) { return D.PrintSetting.LineW[6]; }, true},
    {"レイヤの線色", [](TMvkWorkData& D) { D.LayerColors[2][5] = 7; }, [](const TMvkWorkData& D) { return D.LayerColors[2][5]; }, false},
    {"線色・線種切替時のレイヤ", [](TMvkWorkData& D) { D.SwitchTables[0][3] = 16; }, [](const TMvkWorkData& D) { return D.SwitchTables[0][3]; }, false},
    {"文字列の基点位置", [](TMvkWorkData& D) { D.TextAnchor = 10; }, [](const TMvkWorkData& D) { return D.TextAnchor; }, false},
    {"引出線の点の色", [](TMvkWorkData& D) { D.LeaderColors[1] = 0; }, [](const TMvkWorkData& D) { return D.LeaderColors[1]; }, false},
    {"プロットマークの線色", [](TMvkWorkData& D) { D.SurveyMarkColor = 9; }, [](const TMvkWorkData& D) { return D.SurveyMarkColor; }, false},
    {"測量データが帰属するグループ", [](TMvkWorkData& D) { D.SurveyGroup = 17; }, [](const TMvkWorkData& D) { return D.SurveyGroup; }, false},
};

class EnvOutOfRange : public ::testing::TestWithParam<TOutOfRange> {
 protected:
  // Source starts as a file that reads without error, so the value a test spoils afterwards is the
  // only reason for a repair. Defaults holds what a repaired field must come back as.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(ReadEnvironmentFile(EnvFixture("env160.mvi"), Source, TEnvReadMode::Dialog).Ok());
    SetBuiltInEnvironment(Defaults);
  }
  QTemporaryDir Dir;
  TMvkWorkData Source{"", ""};
  TMvkWorkData Defaults{"", ""};
  // Stands in for the user during the test and records the boxes raised, so an empty call list at
  // the end means none appeared.
  mvk::TScopedScriptedUi Ui;
};

TEST_P(EnvOutOfRange, TakesItsDefaultWithAMessageAndOkWorksAfterwards) {
  const TOutOfRange& C = GetParam();
  const QString Path = Dir.filePath("hand.mvi");
  // Spoiled in memory first. The same document then serves both halves: loaded straight into the
  // dialog, and written to a file and read back.
  C.Spoil(Source);
  if (C.DialogRefuses) {
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_FALSE(DialogTakesOnOk(EnvValuesOf(Source))) << "the value as it stands blocks OK";
    // Drops the refusal just provoked, so that the check for no calls at the end covers only the
    // file read and the second dialog.
    Ui.ClearCalls();
  }
  // The writer is expected to store the bad value as it stands; bringing it into range is the
  // reader's work.
  ASSERT_TRUE(WriteEnvFile(Path, Source));
  TMvkWorkData Read("", "");
  const TEnvReadResult Result = ReadEnvironmentFile(Path, Read, TEnvReadMode::Dialog);
  ASSERT_TRUE(Result.Ok());
  // Comparing with a list of one name also proves that no good value was repaired along the way.
  EXPECT_EQ(Result.Repaired, QStringList{QString::fromUtf8(C.Name)});
  EXPECT_EQ(Result.Message, RepairedValuesMessage(Result.Repaired, Path));
  EXPECT_TRUE(Result.Message.endsWith(QString::fromUtf8(C.Name)));
  // Exact comparison is right even for floats, since the repaired value should be the built-in one
  // itself and not the nearest allowed value. A height of 1000, for example, must not come back as
  // the upper limit.
  EXPECT_EQ(C.Field(Read), C.Field(Defaults));
  EXPECT_EQ(Read.CharSets[5].Height, Source.CharSets[5].Height) << "the rest stays as read";
  EXPECT_TRUE(DialogTakesOnOk(EnvValuesOf(Read)));
  // The reader hands its message back in the result and raises no box itself; showing it is left
  // to the caller.
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();
}

// Cases are named by their index, as case0, case1 and so on, because GoogleTest takes only ASCII
// letters, digits and underscores in these names and the Japanese labels would be rejected.
// Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, EnvOutOfRange, ::testing::ValuesIn(kOutOfRange),
                         [](const auto& Info) { return "case" + std::to_string(Info.index); });

// A file with every value the dialog refuses at once: one message names
// them all, in the order of the pages.
TEST_F(EnvOutOfRange, OneMessageNamesEveryValueTakenBack) {
  QStringList Names;
  // Walks the table itself: this is a plain TEST_F on the parameterised fixture, where GetParam
  // has no value to give. The spoiled values pile up in the one Source.
  for (const TOutOfRange& C : kOutOfRange) {
    C.Spoil(Source);
    Names.append(QString::fromUtf8(C.Name));
  }
  const QString Path = Dir.filePath("hand.mvi");
  ASSERT_TRUE(WriteEnvFile(Path, Source));
  TMvkWorkData Read("", "");
  const TEnvReadResult Result = ReadEnvironmentFile(Path, Read, TEnvReadMode::Dialog);
  ASSERT_TRUE(Result.Ok());
  // The names in the table are all different, so equal counts together with every name being found
  // mean that nothing else was repaired.
  EXPECT_EQ(Result.Repaired.size(), Names.size());
  for (const QString& Name : Names) EXPECT_TRUE(Result.Repaired.contains(Name)) << Name.toStdString();
  EXPECT_TRUE(Result.Message.startsWith(QStringLiteral("環境ファイルの次の値は設定できる範囲にないため、既定値にしました。")));
  EXPECT_TRUE(DialogTakesOnOk(EnvValuesOf(Read)));
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();
}

TEST_F(EnvOutOfRange, TheTextKindImportNamesOnlyTheKindsItTakes) {
  // One bad value inside the text kinds and one outside them. The import must repair and name the
  // first and stay silent about the leader offset, which it does not take.
  Source.CharSets[2].Height = -20;
  Source.LeaderOffsets[0] = 999;
  const QString Path = Dir.filePath("hand.mvi");
  ASSERT_TRUE(WriteEnvFile(Path, Source));
  std::array<TCharSet, 12> Kinds{};
  const TEnvReadResult Result = ReadEnvironmentTextKinds(Path, Kinds);
  ASSERT_TRUE(Result.Ok());
  EXPECT_EQ(Result.Repaired, QStringList{QStringLiteral("文字種f2の高さ")});
  EXPECT_EQ(Kinds[2].Height, Defaults.CharSets[2].Height);
}

// The dialog's file buttons on their own.
class SettingsFileButtons : public ::testing::Test {
 protected:
  // Prepares two sets of values that differ: FromFile, also written to FilePath, and Opened, which
  // the dialog starts with. A test can then tell from a value whether it came from the file or was
  // there before.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // Every field away from its default and in range.
    ASSERT_TRUE(ReadEnvironmentFile(EnvFixture("env160.mvi"), FromFile, TEnvReadMode::Dialog).Ok());
    FilePath = Dir.filePath("env.mvi");
    ASSERT_TRUE(WriteEnvFile(FilePath, FromFile));
    SetBuiltInEnvironment(Opened);
    // A pitch set by hand, so that a written file can be recognised as holding the dialog's values
    // and not the built-in ones.
    Opened.Grid.PitchX = Opened.Grid.PitchY = 455.0f;
    OpenedValues = EnvValuesOf(Opened);
    // EnvValuesOf makes the PC print settings equal to the file's. This mark sets slot 1 apart, so
    // a test sees if a PC setting leaks into a file or a file overwrites it.
    OpenedValues.Print[1].LineW[0] = 9;
    Dialog.Load(OpenedValues, {});
    Dialog.BindEnvironmentFile(QStringLiteral("標準環境.mvi"));
    Dialog.SetFileFolder(Dir.path());
  }
  void Choose(const QString& Path) { ChooseFile(Ui, Path); }
  // Reads the pages the way OK does, through Store. If an entry is refused the test is marked as
  // failed but still runs on, so the returned values mean something only when the check passed.
  TSettingsValues Stored(TTextKindChanges* Changes = nullptr) {
    TSettingsValues V;
    TTextKindChanges Local;
    EXPECT_TRUE(Dialog.Store(V, Changes ? *Changes : Local));
    return V;
  }
  // Finds the first modal box on record, or null when none was opened. The pointer leads into the
  // recorded calls, so use it before ClearCalls.
  const mvk::TUiCall* FileBox() const {
    for (const mvk::TUiCall& Call : Ui.Calls()) {
      if (Call.Kind == mvk::TUiCallKind::ShowModal) return &Call;
    }
    return nullptr;
  }

  QTemporaryDir Dir;
  QString FilePath;
  TMvkWorkData FromFile{"", ""};
  TMvkWorkData Opened{"", ""};
  TSettingsValues OpenedValues;
  mvk::TScopedScriptedUi Ui;
  // Declared after Ui, so it is built after it and destroyed before it; the scripted user is there
  // for the dialog's whole life.
  TInitSetDlg Dialog{true};
};

TEST_F(SettingsFileButtons, OnlyTheStartUpEnvironmentHasTheFileButtons) {
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("起動時の環境設定-標準環境.mvi"));
  ASSERT_NE(Dialog.WriteOutButton, nullptr);
  EXPECT_EQ(Dialog.WriteOutButton->text(), QStringLiteral("環境ﾌｧｲﾙ書出"));
  EXPECT_EQ(Dialog.ReadInButton->text(), QStringLiteral("環境ﾌｧｲﾙ読込"));
  // For the current drawing the two file buttons are not created and their pointers stay null, so
  // code shared by both modes has to test them before use.
  TInitSetDlg Current(false);
  EXPECT_EQ(Current.WriteOutButton, nullptr);
  EXPECT_EQ(Current.ReadInButton, nullptr);
  EXPECT_EQ(Current.KindImportButton->text(), QStringLiteral("環境ファイルから読込")) << "both modes import text kinds";
}

TEST_F(SettingsFileButtons, WritingOutSavesThePagesAndBindsTheFile) {
  // Row 2 is kind f3, as rows count from 0 and kinds from 1. Column 2 is the height, kept in
  // tenths: 7.5 becomes the 75 checked below.
  Dialog.TextKindGrid->item(2, 2)->setText(QStringLiteral("7.5"));
  Dialog.GroupName->setText(QStringLiteral("意匠"));
  // Qt sends textEdited only for typing, not for setText, so the test emits it to make the dialog
  // take the name.
  emit Dialog.GroupName->textEdited(QStringLiteral("意匠"));
  Choose(Dir.filePath("新環境"));  // typed without its extension
  Ui.AnswerMessage(mvk::mrOk);
  Dialog.WriteOutButton->click();
  const QString Path = Dir.filePath("新環境.mvi");
  ASSERT_NE(FileBox(), nullptr);
  EXPECT_EQ(FileBox()->Caption, QStringLiteral("環境ファイル書き出し"));
  // The first entry of the transcript is the file box, checked above; what follows must be the
  // beep and the message and nothing more.
  EXPECT_EQ(Ui.Transcript().mid(1),
            QStringList({"beep", QStringLiteral("message: 環境ファイルを保存しました。ＯＫボタンを押すと終了次回から保存した環境で起動します。")}));
  ASSERT_TRUE(QFileInfo(Path).isFile());
  EXPECT_EQ(QFileInfo(Path).size(), 6574);
  EXPECT_EQ(Dialog.EnvironmentFile(), Path);
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("起動時の環境設定-新環境.mvi"));
  TMvkWorkData Written("", "");
  ASSERT_TRUE(ReadEnvironmentFile(Path, Written, TEnvReadMode::Dialog).Ok());
  EXPECT_EQ(Written.CharSets[3].Height, 75);
  EXPECT_EQ(mvk::Cp932ToQString(Written.GroupNames[0]), QStringLiteral("意匠"));
  EXPECT_EQ(Written.Grid.PitchX, 455.0f);
  EXPECT_EQ(Written.PrintSetting.LineW, Opened.PrintSetting.LineW) << "the file setting, not a PC setting";
}

TEST_F(SettingsFileButtons, ABadEntryOrACancelledBoxWritesNothing) {
  Ui.AnswerMessage(mvk::mrOk);
  Dialog.TextKindGrid->item(2, 2)->setText(QStringLiteral("0.2"));  // refused, put back
  Dialog.LeaderEdits[0]->setText(QStringLiteral("9.0"));             // checked on OK and on writing
  // Forgets the message about the refused cell, so the list checked below holds only what the
  // write button raised.
  Ui.ClearCalls();
  Choose(Dir.filePath("新環境.mvi"));
  Ui.AnswerMessage(mvk::mrOk);
  Dialog.WriteOutButton->click();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("設定可能範囲を超えています")});
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("新環境.mvi")));
  EXPECT_EQ(Dialog.EnvironmentFile(), QStringLiteral("標準環境.mvi"));
  Ui.AnswerModalAs<QFileDialog>(mvk::mrCancel, [](QFileDialog&) {});
  Dialog.WriteOutButton->click();
  // No reply is left over, so the first click opened the file box and only then checked the pages,
  // using both replies. The second click ended at the cancelled box, before the bad leader entry
  // could raise another message.
  EXPECT_EQ(Ui.PendingAnswers(), 0u);
  EXPECT_EQ(Dialog.EnvironmentFile(), QStringLiteral("標準環境.mvi"));
}

TEST_F(SettingsFileButtons, ReadingInFillsEveryPageFromTheFile) {
  Choose(FilePath);
  Dialog.ReadInButton->click();
  ASSERT_NE(FileBox(), nullptr);
  EXPECT_EQ(FileBox()->Caption, QStringLiteral("環境ファイル読み込み"));
  EXPECT_EQ(Ui.Messages(), QStringList());
  EXPECT_EQ(Dialog.EnvironmentFile(), FilePath);
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("起動時の環境設定-env.mvi"));
  TTextKindChanges Changes;
  const TSettingsValues V = Stored(&Changes);
  TMvkWorkData Taken("", "");
  SettingsToEnvironment(V, Taken);
  TMvkWorkData Expected("", "");
  ASSERT_TRUE(ReadEnvironmentFile(FilePath, Expected, TEnvReadMode::Dialog).Ok());
  // What the pages show is what the file holds, grid values to their last
  // digit: OK gives the file back.
  Taken.GroupStates = Expected.GroupStates;
  // Group and layer states are copied across to leave them out of the comparison; it is about the
  // values the pages give back.
  Taken.LayerStates = Expected.LayerStates;
  ExpectSameEnvironment(Taken, Expected);
  EXPECT_EQ(V.PrintIndex, 0) << "the file setting is shown";
  EXPECT_EQ(V.Print[1].LineW[0], 9) << "the PC settings are not in the file";
  EXPECT_TRUE(Changes.Size[3]) << "changes count against the drawing's kinds";
}

TEST_F(SettingsFileButtons, ARefusedFileLeavesTheDialogAsItWas) {
  const QString Newer = Dir.filePath("newer.mvi");
  std::vector<uint8_t> Bytes = FileBytes(FilePath);
  // Changes one digit of the version in an otherwise good file, so the version is the only ground
  // for refusal.
  Bytes[19] = '1';  // 1.61
  QFile File(Newer);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<qint64>(Bytes.size()));
  File.close();
  // Another magic: refused without a word.
  const QString Other = Dir.filePath("other.mvi");
  ASSERT_TRUE(QFile::copy(FilePath, Other));
  QFile Spoiled(Other);
  ASSERT_TRUE(Spoiled.open(QIODevice::ReadWrite));
  // Opening with ReadWrite does not cut the file, so these 16 bytes replace its beginning while
  // the length and everything after them stay as they were.
  Spoiled.write("not an env file!");
  Spoiled.close();
  // Taken before either file is tried; both refusals are measured against this one state, so a
  // change left by the first would also show up in the second.
  const TSettingsValues Before = Stored();
  struct TCase {
    QString Path;
    QStringList Messages;
  };
  const TCase Cases[] = {{Newer, {EnvNewerVersionMessage}}, {Other, {}}};
  for (const TCase& C : Cases) {
    Ui.ClearCalls();
    Choose(C.Path);
    // A reply is queued only where a message is due. The file with the wrong beginning must be
    // turned away without one.
    if (!C.Messages.isEmpty()) Ui.AnswerMessage(mvk::mrOk);
    Dialog.ReadInButton->click();
    EXPECT_EQ(Ui.Messages(), C.Messages) << C.Path.toStdString();
    EXPECT_EQ(Dialog.EnvironmentFile(), QStringLiteral("標準環境.mvi"));
    const TSettingsValues After = Stored();
    EXPECT_EQ(After.Grid, Before.Grid);
    EXPECT_EQ(After.CharSets[3].Height, Before.CharSets[3].Height);
    EXPECT_EQ(After.GroupNames, Before.GroupNames);
    EXPECT_EQ(After.Print[0], Before.Print[0]);
  }
}

TEST_F(SettingsFileButtons, TheTextKindImportTakesKindsOneToTenOnly) {
  Choose(FilePath);
  Dialog.KindImportButton->click();
  EXPECT_EQ(FileBox()->Caption, QStringLiteral("環境ファイル読み込み"));
  const TSettingsValues V = Stored();
  // Kinds 1 to 10 must match the file, while 11, the dimension text, must still be what the dialog
  // was opened with. The grid and leader checks below show that the other pages were left alone
  // too.
  for (std::size_t k = 1; k <= 10; ++k) ExpectSameTextKind(V.CharSets[k], FromFile.CharSets[k], static_cast<int>(k));
  ExpectSameTextKind(V.CharSets[11], Opened.CharSets[11], 11);
  EXPECT_EQ(V.Grid, OpenedValues.Grid);
  EXPECT_EQ(V.LeaderOffsets, OpenedValues.LeaderOffsets);
  EXPECT_EQ(Dialog.EnvironmentFile(), QStringLiteral("標準環境.mvi")) << "the dialog stays bound to its file";
}

// The start-up environment over a real window: edited, written from the
// window, and read at the next start.
class SettingsStartupEnvironment : public MainFormTest {};

TEST_F(SettingsStartupEnvironment, EditsWrittenFromTheWindowAreReadAtTheNextStart) {
  Started();
  const QString Path = QDir(DataDir).filePath("事務所.mvi");
  TMvkWorkData Source("", "");
  ASSERT_TRUE(ReadEnvironmentFile(EnvFixture("env160.mvi"), Source, TEnvReadMode::Dialog).Ok());
  const QString SourcePath = QDir(DataDir).filePath("env.mvi");
  ASSERT_TRUE(WriteEnvFile(SourcePath, Source));
  TSettingsValues Shown;
  // Only queued here; the body runs inside RunSettingsDialog below. Capturing by reference works
  // because the locals outlive that call. A failed ASSERT in the body leaves the lambda, not the
  // test.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [&](TInitSetDlg& D) {
    D.SetFileFolder(DataDir);
    // Every field away from the standard environment, then some by hand.
    ChooseFile(Ui, SourcePath);
    D.ReadInButton->click();
    D.GroupName->setText(QStringLiteral("設備"));
    emit D.GroupName->textEdited(QStringLiteral("設備"));
    D.GroupScale->setEditText(QStringLiteral("50"));
    D.LayerGrid->item(3, 2)->setText(QStringLiteral("4"));
    // Layers are typed as hexadecimal digits, so c is 12. Row 1 and column 2 end up at index 1 * 9
    // + 1 = 10 of the group's switch table.
    D.SwitchGrid->item(1, 2)->setText(QStringLiteral("c"));
    D.TextKindGrid->item(4, 3)->setText(QStringLiteral("12.5"));
    D.OriginX->setText(QStringLiteral("1820.00"));
    D.LeaderEdits[1]->setText(QStringLiteral("3.5"));
    TTextKindChanges Changes;
    // Keeps the edited values before the file is written, as the yardstick for what the next start
    // must read. Store does not close the dialog, so the write button can still be pressed.
    ASSERT_TRUE(D.Store(Shown, Changes));
    ChooseFile(Ui, Path);
    Ui.AnswerMessage(mvk::mrOk);
    D.WriteOutButton->click();
  });
  // Page 0 is the start-up environment. Its OK is what puts the bound file's path into the
  // settings record and the registry, where the next start looks for it.
  RunSettingsDialog(*Form, 0);
  EXPECT_EQ(Ui.PendingAnswers(), 0u);
  EXPECT_EQ(Form->SettingsRecord().InitFile, Path);
  {
    auto Reg = OpenStoreKey(mvksettings::kSettingsKey);
    ASSERT_TRUE(Reg);
    EXPECT_EQ(Reg->ReadString("InitFile"), std::optional<QString>(Path));
  }

  // Ends the first run completely, so the second Started builds a new window that can know the
  // edits only through the registry and the file.
  Form.reset();
  // Leaves the first run's boxes out of the check that the second start is silent.
  Ui.ClearCalls();
  Started();
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();
  const TMvkWorkData& Doc = *Form->Current().CurrentDoc;
  TMvkWorkData Expected("", "");
  SettingsToEnvironment(Shown, Expected);
  // The start-up read gives no survey data group and blanked survey texts.
  Expected.SurveyGroup = 0;
  Expected.SurveyLabelFill = 1;
  // Takes the states from the document itself, so that they cannot count as a difference.
  Expected.GroupStates = Doc.GroupStates;
  Expected.LayerStates = Doc.LayerStates;
  ExpectSameEnvironment(Doc, Expected);
  EXPECT_EQ(mvk::Cp932ToQString(Doc.GroupNames[0]), QStringLiteral("設備"));
  // Scales are kept in hundredths: the 50 typed above is 5000. Text sizes and leader offsets are
  // in tenths, so 12.5 gives 125 and 3.5 gives 35.
  EXPECT_EQ(Doc.GroupScales[0], 5000);
  EXPECT_EQ(Doc.LayerColors[0][3], 4);
  EXPECT_EQ(Doc.SwitchTables[0][1 * 9 + 1], 12) << "pen 2, dotted line";
  EXPECT_EQ(Doc.CharSets[5].Width, 125);
  EXPECT_EQ(Doc.Grid.OriginX, 1820.0f);
  EXPECT_EQ(Doc.LeaderOffsets[1], 35);
  // The window's own copy of the environment tables must follow the file as well, not just the
  // document.
  EXPECT_EQ(Form->EnvTables.LayerColors[0][3], 4);
}

TEST_F(SettingsStartupEnvironment, OnlyThePageOfTheStartUpEnvironmentWritesInitFile) {
  Started();
  const QString Other = QDir(DataDir).filePath("other.mvi");
  {
    auto Reg = OpenStoreKey(mvksettings::kSettingsKey);
    ASSERT_TRUE(Reg);
    // Put into the store behind the window's back, so any write of InitFile by the dialog shows up
    // as a change of this value.
    Reg->WriteString("InitFile", Other);
  }
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg&) {});
  // Page 3 edits the current drawing, and its OK must leave the start-up file name alone.
  RunSettingsDialog(*Form, 3);
  EXPECT_EQ(OpenStoreKey(mvksettings::kSettingsKey)->ReadString("InitFile"), std::optional<QString>(Other));
  // Page 0 writes the file it is bound to, read or written in it or not.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg& D) {
    EXPECT_EQ(D.windowTitle(), QStringLiteral("起動時の環境設定-標準環境.mvi"));
  });
  RunSettingsDialog(*Form, 0);
  EXPECT_EQ(OpenStoreKey(mvksettings::kSettingsKey)->ReadString("InitFile"),
            std::optional<QString>(QStringLiteral("標準環境.mvi")));
}

// Values out of range that a drawing brought (any format, or set by any
// other way): the dialog shows their defaults, says so once, and OK works
// and applies them; texts of a kind brought into range follow it.
TEST_F(SettingsStartupEnvironment, ADrawingsValuesOutOfRangeNeverBlockOk) {
  Started();
  TMvkCanvas& Canvas = *Form->CanvasP;
  // The three bad values are put in three different places, the canvas, the drawing values and the
  // current document, all of which the dialog gathers when it opens.
  Canvas.CharSets[3].Height = -20;
  Form->DrawingValues.LeaderOffsets[0] = 999;
  Form->Current().Grid.OriginX = 1e30f;
  auto Text = std::make_unique<TMvkText>(TFPoint{100, 100}, 0, static_cast<uint8_t>(3), "ABC", 0.0f, TFPoint{109, 100},
                                         stNormal, 0, 0);
  // The reference is taken before the pointer is moved into the list. The text keeps its place in
  // memory and the list owns it from then on, so Placed can be checked after the dialog.
  TMvkText& Placed = *Text;
  Form->Current().CurLists[lkTexts]->InsertData(std::move(Text));
  TMvkWorkData Defaults("", "");
  SetBuiltInEnvironment(Defaults);
  Ui.AnswerMessage(mvk::mrOk);
  QString Shown;
  // Notes what the fields show when the dialog is open, before OK applies anything: the leader
  // offset and the height of kind f3 must already be the defaults.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [&Shown](TInitSetDlg& D) {
    Shown = D.LeaderEdits[0]->text() + QLatin1Char('|') + D.TextKindGrid->item(2, 2)->text();
  });
  RunSettingsDialog(*Form, 3);
  // All three values share one message, grid first, then text kinds, then leaders, whatever order
  // they were spoiled in.
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("現図面の次の値は設定できる範囲にないため、既定値にしました。\n"
                                                      "グリッドの原点（Ｘ）、文字種f3の高さ、引出線の横離れ")});
  EXPECT_EQ(Shown, QStringLiteral(" 2.0| 3.0"));
  EXPECT_EQ(Ui.PendingAnswers(), 0u) << "OK closed the dialog";
  // OK was pressed with nothing typed, yet the defaults must reach the drawing itself, replacing
  // the bad values and not merely hiding them in the dialog.
  EXPECT_EQ(Form->DrawingValues.LeaderOffsets[0], Defaults.LeaderOffsets[0]);
  EXPECT_EQ(Form->Current().Grid.OriginX, 0.0f);
  EXPECT_EQ(Canvas.CharSets[3].Height, Defaults.CharSets[3].Height);
  EXPECT_EQ(Placed.GetTextKind(), 3) << "re-placed with the kind, as the box is checked";
  // The repaired height counts as a change of text kind, so OK leaves an undo step for it like an
  // edit by hand.
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【文字種変更】"));
}

}  // namespace

// Starting the program: the first run on an empty settings store, a store
// that cannot be read, the environment file named in the settings and its
// fallback, and a first document created later.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "platform/DesktopRegistration.h"
#include "tests/mainwindow/EnvFileTestSupport.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using namespace mvksettings;

class Startup : public MainFormTest {};

void ExpectOneUntitledTab(TMainForm& Form) {
  ASSERT_EQ(Form.Documents().size(), 1u);
  EXPECT_EQ(Form.FilesTC->count(), 1);
  EXPECT_EQ(Form.FilesTC->tabText(0), QStringLiteral("無題"));
  EXPECT_EQ(Form.FilesTC->currentIndex(), 0);
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("MORVEK - 無題"));
  EXPECT_EQ(Form.Current().CurrentDoc, Form.Documents()[0].get());
  EXPECT_EQ(Form.Current().CurrentFilePath, QStringLiteral("無題"));
  EXPECT_TRUE(Form.Current().CurrentFileName.isEmpty());
  EXPECT_FALSE(Form.Current().Modified);
}

TEST_F(Startup, FirstRunWritesTheDefaultsAndOpensOneUntitledDrawingOnTheFileCategory) {
  ASSERT_FALSE(QFile::exists(StoreFile));
  Ui.AnswerMessage(mvk::mrNo);
  const TStartupResult Result = Start();
  ASSERT_TRUE(Result.Continue);

  // The association question comes once, and then its key remembers it.
  ASSERT_EQ(Ui.Calls().size(), 1u);
  EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("初期設定－jwcファイルの関連付け（アイコン登録）設定"));
  EXPECT_EQ(Ui.Calls()[0].Buttons, mvk::TMsgButtons::YesNo);
  {
    auto Reg = OpenStoreKey(kSettingsKey);
    ASSERT_TRUE(Reg);
    EXPECT_EQ(Reg->ReadInteger("AutoSaveTime"), std::optional<int32_t>(5));
    EXPECT_EQ(Reg->ReadInteger("PaperSize"), std::optional<int32_t>(3));
    EXPECT_EQ(Reg->ReadString("InitFile"), std::optional<QString>("標準環境.mvi"));
    EXPECT_EQ(Reg->ReadString("InitialDir"), std::optional<QString>(ProgramDir + "/"));
    EXPECT_TRUE(Reg->KeyExists("\\" + kFileTypeSetKey));
    EXPECT_TRUE(OpenStoreKey(kPrnSetKey));
  }
  mvk::TRegistry Classes(mvk::HKEY_CLASSES_ROOT);
  EXPECT_FALSE(Classes.KeyExists("\\JWCfile"));

  ExpectOneUntitledTab(*Form);
  EXPECT_EQ(Form->MenuBtns->Selection(), TMvkMenuBtn::FileCategory);
  EXPECT_EQ(TMvkMenuBtn::CategoryCaption(Form->MenuBtns->Selection()), QStringLiteral("入出力"));
  EXPECT_EQ(Form->MenuP->MenuLevel, 0);
  EXPECT_EQ(Form->MenuP->ItemLabels(1)->text().contains(QStringLiteral("ファイル(L)")), true);
  EXPECT_TRUE(Form->CreationFinished());

  // The drawing and the template hold the standard environment; A3 paper.
  TMvkWorkData Standard("", "");
  ASSERT_TRUE(ReadEnvironmentFile(ProgramDir + "/標準環境.mvi", Standard).Ok());
  ExpectSameEnvironment(*Form->Documents()[0], Standard);
  ExpectSameEnvironment(*Form->SettingsTemplate(), Standard);
  EXPECT_EQ(Form->SettingsTemplate()->FilePath, "標準環境.mvi");
  EXPECT_EQ(Form->CanvasP->GetPaperSize(), A3);

  // The next start asks nothing.
  Ui.ClearCalls();
  ASSERT_TRUE(Start().Continue);
  EXPECT_TRUE(Ui.Calls().empty());
  ExpectOneUntitledTab(*Form);
}

TEST_F(Startup, AnsweringYesRegistersTheJwcAssociation) {
  // The desktop's files go to a folder of the test, and no XDG tool runs.
  QTemporaryDir DataHome;
  const QByteArray OldDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome.path()));
  QStringList ToolsRun;
  const mvk::TDesktopToolRunner OldRunner = mvk::SetDesktopToolRunner(
      [&ToolsRun](const QString& Tool, const QStringList&) { return ToolsRun << Tool, 0; });
  Ui.AnswerMessage(mvk::mrYes).AnswerMessage(mvk::mrOk);
  const bool Started = Start().Continue;
  mvk::SetDesktopToolRunner(OldRunner);
  OldDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", OldDataHome);
  ASSERT_TRUE(Started);
  ASSERT_EQ(Ui.Messages().size(), 2);
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("このデスクトップ")));
  EXPECT_TRUE(Ui.Messages()[1].startsWith(QStringLiteral("MORVEKとjwc・mvk・mvgファイルをこのデスクトップで関連付けました。")));
  EXPECT_TRUE(Ui.Messages()[1].contains(DataHome.filePath(QStringLiteral("applications/morvek.desktop"))));
  EXPECT_TRUE(QFile::exists(DataHome.filePath(QStringLiteral("mime/packages/morvek.xml"))));
  EXPECT_EQ(ToolsRun, (QStringList{QStringLiteral("update-mime-database"), QStringLiteral("update-desktop-database"),
                                   QStringLiteral("xdg-mime")}));
  mvk::TRegistry Classes(mvk::HKEY_CLASSES_ROOT);
  ASSERT_TRUE(Classes.OpenKey("\\.jwc", false));
  EXPECT_EQ(Classes.ReadString(""), std::optional<QString>("JWCfile"));
  ASSERT_TRUE(Classes.OpenKey("\\JWCfile\\Shell\\Open\\Command", false));
  EXPECT_TRUE(Classes.ReadString("")->endsWith("\" %1"));
}

TEST_F(Startup, AnUnreadableSettingsStoreShowsTheRegistryErrorAndEndsWithExitCodeOne) {
  QFile Damaged(StoreFile);
  ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
  Damaged.write("this is no registry\n");
  Damaged.close();
  Ui.AnswerMessage(mvk::mrYes);

  const TStartupResult Result = Start();
  EXPECT_FALSE(Result.Continue);
  EXPECT_EQ(Result.ExitCode, 1);
  ASSERT_EQ(Ui.Calls().size(), 1u);
  // The message names the file and the line that is wrong.
  EXPECT_TRUE(Ui.Calls()[0].Text.startsWith(kRegistryMissingMessage));
  EXPECT_TRUE(Ui.Calls()[0].Text.contains(QFileInfo(StoreFile).absoluteFilePath()));
  EXPECT_TRUE(Ui.Calls()[0].Text.contains(QStringLiteral("1 行目")));
  EXPECT_EQ(Ui.Calls()[0].Buttons, mvk::TMsgButtons::Yes);
  EXPECT_EQ(Ui.Calls()[0].Icon, mvk::TMsgIcon::Error);
  // The damaged store is left for the user to repair.
  ASSERT_TRUE(Damaged.open(QIODevice::ReadOnly));
  EXPECT_EQ(Damaged.readAll(), QByteArray("this is no registry\n"));
}

struct TInitFileCase {
  const char* Name;
  const char* InitFile;    // "" keeps the default; "@fixture" names the fixture's full path
  bool Missing;            // one beep and the message
  const char* ExpectedFile;  // the file whose settings the drawing gets (fixture name)
};

void PrintTo(const TInitFileCase& C, std::ostream* Out) { *Out << C.Name; }

class StartupInitFile : public MainFormTest, public ::testing::WithParamInterface<TInitFileCase> {};

// The program folder's 標準環境.mvi is a version 1.49 file here, so the test
// sees which file was read.
TEST_P(StartupInitFile, TheEnvironmentComesFromInitFileOrTheProgramFolder) {
  const TInitFileCase& C = GetParam();
  UseStandardEnvironment(Fixture("env/env149.mvi"));
  QString InitFile = QString::fromUtf8(C.InitFile);
  if (InitFile == "@fixture") InitFile = Fixture("env/env160.mvi");
  if (!InitFile.isEmpty()) {
    auto Reg = OpenStoreKey(kSettingsKey, true);
    ASSERT_TRUE(Reg);
    Reg->WriteString("InitFile", InitFile);
  }
  if (C.Missing) Ui.AnswerMessage(mvk::mrOk);
  // The fixtures hold layer values out of range on purpose: one message
  // names them.
  Ui.AnswerMessage(mvk::mrOk);
  Started();

  TMvkWorkData Expected("", "");
  const TEnvReadResult Read = ReadEnvironmentFile(Fixture(C.ExpectedFile), Expected);
  ASSERT_TRUE(Read.Ok());
  ASSERT_FALSE(Read.Repaired.isEmpty());
  const QString FileRead = C.Missing || InitFile.isEmpty() ? QDir(ProgramDir).filePath("標準環境.mvi") : InitFile;
  QStringList Said;
  if (C.Missing) Said << "beep" << "message: " + MissingEnvironmentMessage(InitFile);
  Said << "message: " + RepairedValuesMessage(Read.Repaired, FileRead);
  EXPECT_EQ(Ui.Transcript(), Said);
  ExpectSameEnvironment(*Form->Current().CurrentDoc, Expected);
  ExpectSameEnvironment(*Form->SettingsTemplate(), Expected);
  EXPECT_EQ(QString::fromStdString(Form->SettingsTemplate()->FileName), InitFile.isEmpty() ? "標準環境.mvi" : InitFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupInitFile,
    ::testing::Values(TInitFileCase{"Standard", "", false, "env/env149.mvi"},
                      TInitFileCase{"ElsewhereByFullPath", "@fixture", false, "env/env160.mvi"},
                      TInitFileCase{"MissingFile", "/nowhere/環境.mvi", true, "env/env149.mvi"},
                      TInitFileCase{"MissingRelativeName", "無い環境.mvi", true, "env/env149.mvi"}),
    [](const ::testing::TestParamInfo<TInitFileCase>& Info) { return std::string(Info.param.Name); });

TEST_F(Startup, ASettingsErrorAfterStartUpKeepsTheOpenDrawings) {
  TMainForm& F = Started();
  // The store is damaged while the program runs; a new drawing then gets
  // the settings known so far instead of ending the program.
  QFile Damaged(StoreFile);
  ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
  Damaged.write("damaged\n");
  Damaged.close();
  Ui.AnswerMessage(mvk::mrYes);

  EXPECT_TRUE(F.CreateFirstDocument());
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(kRegistryMissingMessage));
  ASSERT_EQ(F.Documents().size(), 2u);
  EXPECT_EQ(F.FilesTC->count(), 2);
  EXPECT_EQ(F.FilesTC->currentIndex(), 1);
  EXPECT_EQ(F.Current().CurrentDoc, F.Documents()[1].get());
  EXPECT_EQ(F.Documents()[1]->PaperSizeIndex, 3);
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - 無題"));
}

// The text-kind box, the kind the commands place and the drawing agree on
// the second entry from the start, and so does every new drawing, whatever
// kind was chosen in the one before.
TEST_F(Startup, TheBoxTheCommandsAndTheDrawingStartOnTheSecondTextKind) {
  TMainForm& F = Started();
  const auto ExpectSecondKind = [&F](const char* When) {
    EXPECT_EQ(F.ToolDialog->CharTypeCombo->currentIndex(), 1) << When;
    EXPECT_EQ(F.ToolTextKind, 2) << When;
    EXPECT_EQ(F.Command().CurrentTextKind, 2) << When;
    EXPECT_EQ(F.Current().CharTypeIndex, 1) << When;
    EXPECT_EQ(F.Current().CurrentDoc->CharTypeIndex, 1) << When;
  };
  ExpectSecondKind("at start");
  F.ToolDialog->SetCharType(5);
  ASSERT_TRUE(F.CreateFirstDocument());
  ExpectSecondKind("in a new drawing");
}

TEST_F(Startup, PanelShowModeOneDocksTheGroupDialogBelowTheToolButtons) {
  {
    auto Reg = OpenStoreKey(kSettingsKey, true);
    ASSERT_TRUE(Reg);
    Reg->WriteInteger("PanelShowMode", 1);
  }
  TMainForm& F = Started();
  EXPECT_EQ(F.DockClientCount(), 2);
  EXPECT_TRUE(F.IsDocked(F.BtnsDlg));
  EXPECT_TRUE(F.IsDocked(F.GroupDlg));
  EXPECT_GT(F.GroupDlg->y(), F.BtnsDlg->y());
}

}  // namespace

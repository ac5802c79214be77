// The file browser's name box typed into as a user would (keys, then Enter),
// and the folder each browser starts in.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "browsers/BrowsDlg.h"
#include "browsers/MvkShellComboBox.h"
#include "browsers/MvkShellListView.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

class BrowserNameBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Shown = QDir::cleanPath(ShownDir.path());
    Other = QDir::cleanPath(OtherDir.path());
    WriteBytes(Shown + QStringLiteral("/here.mvk"), MvkHead("here"));
    WriteBytes(Other + QStringLiteral("/there.mvk"), MvkHead("there"));
  }
  // A browser shown in the folder Shown, its name box emptied and typed
  // into, then Enter.
  std::unique_ptr<TBrows> TypeAndEnter(int Mode, const QString& Typed) {
    auto Dlg = std::make_unique<TBrows>();
    Dlg->SetDataDir(Data.path());
    Dlg->SetMode(Mode, 1, Shown, QString(), QStringLiteral("無題1"));
    Dlg->show();
    Dlg->FNameED->selectAll();
    QTest::keyClick(Dlg->FNameED, Qt::Key_Backspace);
    QTest::keyClicks(Dlg->FNameED, Typed);
    QTest::keyClick(Dlg->FNameED, Qt::Key_Return);
    return Dlg;
  }

  QTemporaryDir ShownDir, OtherDir, Data;
  QString Shown, Other;
};

// What each kind of typed name gives back, and the browser closes.
TEST_F(BrowserNameBox, ATypedNameOrPathIsTakenAsWritten) {
  const struct {
    int Mode;
    QString Typed;   // "%O" stands for the other folder
    QString Result;  // "%S" the shown folder, "%O" the other one
  } Cases[] = {
      {bmSaveAs, "plan", "%S/plan.mvk"},
      {bmSaveAs, "%O/plan", "%O/plan.mvk"},
      {bmSaveAs, "%O/plan.jwc", "%O/plan.jwc"},
      {bmSaveWorkGroup, "%O/team", "%O/team.mvg"},
      {bmOpenNew, "here.mvk", "%S/here.mvk"},
      {bmOpenNew, "%O/there.mvk", "%O/there.mvk"},
      {bmMerge, "%O/there.mvk", "%O/there.mvk"},
  };
  for (const auto& C : Cases) {
    QString Typed = C.Typed;
    Typed.replace(QStringLiteral("%O"), Other);
    SCOPED_TRACE(Typed.toStdString());
    mvk::TScopedScriptedUi Ui;
    auto Dlg = TypeAndEnter(C.Mode, Typed);
    EXPECT_EQ(Dlg->FNameED->text(), Typed) << "the name box takes typing";
    EXPECT_EQ(Dlg->result(), mvk::mrOk);
    QString Expected = C.Result;
    Expected.replace(QStringLiteral("%S"), Shown).replace(QStringLiteral("%O"), Other);
    EXPECT_EQ(Dlg->FileNames, QStringList{Expected});
    EXPECT_TRUE(Ui.Transcript().isEmpty()) << Ui.Transcript().join(QLatin1Char('|')).toStdString();
  }
}

// Choosing the other type while saving puts its extension on the name
// typed, whatever folders a typed path runs through.
TEST_F(BrowserNameBox, TheTypeChosenChangesOnlyTheNamesExtension) {
  const QString Dotted = Other + QStringLiteral("/a.b");
  ASSERT_TRUE(QDir().mkpath(Dotted));
  const struct {
    QString Typed;
    QString Shown;  // after choosing "Jwc形式"
  } Cases[] = {
      {"plan.mvk", "plan.jwc"},
      {"plan", "plan"},
      {Dotted + "/plan.mvk", Dotted + "/plan.jwc"},
      {Dotted + "/plan", Dotted + "/plan"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed.toStdString());
    mvk::TScopedScriptedUi Ui;
    TBrows Dlg;
    Dlg.SetDataDir(Data.path());
    Dlg.SetMode(bmSaveAs, 1, Shown, QString(), QStringLiteral("無題1"));
    Dlg.show();
    Dlg.FNameED->selectAll();
    QTest::keyClick(Dlg.FNameED, Qt::Key_Backspace);
    QTest::keyClicks(Dlg.FNameED, C.Typed);
    Dlg.FileTypeCB->setFocus();
    QTest::keyClick(Dlg.FileTypeCB, Qt::Key_Down);
    ASSERT_EQ(Dlg.FileTypeCB->currentText(), QStringLiteral("Jwc形式"));
    EXPECT_EQ(Dlg.FNameED->text(), C.Shown);
  }
}

// A name that cannot be used says why and leaves the browser open, so that
// the user can put it right.
TEST_F(BrowserNameBox, ANameInAMissingFolderOrOfNoFileKeepsTheBrowserOpen) {
  const struct {
    int Mode;
    QString Typed;
    QString Message;
  } Cases[] = {
      {bmSaveAs, "%O/gone/plan", "%O/gone\r指定フォルダが見つかりません"},
      {bmSaveAs, "sub/plan", "%S/sub\r指定フォルダが見つかりません"},
      {bmOpenNew, "%O/gone.mvk", "%O/gone.mvk\r指定ファイルが見つかりません"},
      {bmMerge, "missing.mvk", "%S/missing.mvk\r指定ファイルが見つかりません"},
      {bmOpenNew, "%O/pipe.$vk", "%O/pipe.$vk\r通常のファイルではありません"},
      {bmOpenNew, "%O/zero.mvk", "%O/zero.mvk\r通常のファイルではありません"},
      {bmMerge, "%O/dangling.mvk", "%O/dangling.mvk\rリンク先のファイルが見つかりません。"},
  };
  // What stands under a drawing's name without being one is named for what
  // it is, not as missing.
  ASSERT_EQ(mkfifo(QFile::encodeName(Other + "/pipe.$vk").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Other + "/zero.mvk"));
  ASSERT_TRUE(QFile::link(Other + "/gone", Other + "/dangling.mvk"));
  for (const auto& C : Cases) {
    QString Typed = C.Typed;
    Typed.replace(QStringLiteral("%O"), Other);
    SCOPED_TRACE(Typed.toStdString());
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    auto Dlg = TypeAndEnter(C.Mode, Typed);
    QString Message = C.Message;
    Message.replace(QStringLiteral("%S"), Shown).replace(QStringLiteral("%O"), Other);
    EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: " + Message}));
    EXPECT_EQ(Dlg->result(), 0);
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_EQ(Dlg->FNameED->text(), Typed);
  }
}

// A folder typed into the name box is gone to, in every mode.
TEST_F(BrowserNameBox, ATypedFolderIsOpenedInTheBrowser) {
  for (const int Mode : {bmSaveAs, bmOpenNew}) {
    mvk::TScopedScriptedUi Ui;
    auto Dlg = TypeAndEnter(Mode, Other);
    EXPECT_EQ(Dlg->result(), 0);
    EXPECT_EQ(Dlg->MvkShellListView1->Folder(), Other);
    EXPECT_EQ(Dlg->ShellComboBox1->PathText(), Other);
    ASSERT_EQ(Dlg->FileListView->ItemCount(), 1);
    EXPECT_EQ(Dlg->FileListView->Item(0).Path, Other + QStringLiteral("/there.mvk"));
  }
}

// Each browser starts in the folder it is given (the folder last used),
// written with or without a closing slash.
TEST_F(BrowserNameBox, EachBrowserStartsInTheFolderItIsGiven) {
  for (const int Mode : {bmSaveAs, bmOpenNew, bmMerge, bmOpenWorkGroup, bmSaveWorkGroup}) {
    for (const QString& Given : {Other, Other + QLatin1Char('/')}) {
      SCOPED_TRACE(Given.toStdString() + " mode " + std::to_string(Mode));
      TBrows Dlg;
      Dlg.SetDataDir(Data.path());
      Dlg.SetMode(Mode, 1, Given, QString(), QString());
      Dlg.show();
      EXPECT_EQ(Dlg.MvkShellListView1->Folder(), Other);
      EXPECT_EQ(Dlg.FileListView->Folder(), Other);
      EXPECT_EQ(Dlg.ShellComboBox1->PathText(), Other);
    }
  }
}

}  // namespace

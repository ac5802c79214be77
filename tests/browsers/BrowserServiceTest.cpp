// The main window's open and save-as commands through the file browser.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "browsers/BrowsDlg.h"
#include "browsers/MvkBrowserService.h"
#include "browsers/MvkShellComboBox.h"
#include "browsers/MvkShellListView.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Runs the main window's browse, save and open commands with TMvkBrowserService installed and the
// browser's modal run answered by the test. A test takes the form from Window(), queues an answer
// with Ui.AnswerModalAs and then calls a command of the form. The queued callback receives the
// TBrows, works its controls, and the test checks afterwards what the command left in the form,
// the file list or the folder. Callbacks fill local variables by reference, so those must live
// until the command returns.
class BrowserService : public MainFormTest {
 protected:
  TMainForm& Window() {
    TMainForm& F = Started();
    F.Services().Browsers = std::make_unique<TMvkBrowserService>(F);
    return F;
  }
};

TEST_F(BrowserService, OpenShowsTheDrawingsWithTheirMemosAndOpensTheChosenOne) {
  const QString Folder = Dir.filePath("drawings");
  QDir().mkpath(Folder);
  QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Folder + "/plan.mvk");
  TMainForm& F = Window();
  QStringList Listed, Memos;
  QString DataDir;
  // Nothing in this callback runs until BrowseFiles below opens the browser, so the lists are
  // still empty here and are checked only after that call.
  Ui.AnswerModalAs<TBrows>(mvk::mrOk, [&](TBrows& B) {
    DataDir = B.DataDir;
    for (int i = 0; i < B.FileListView->ItemCount(); ++i) {
      Listed << B.FileListView->Item(i).Name;
      Memos << B.FileListView->MemoText(i);
    }
    B.FileListViewDblClckExec(Folder + "/plan.mvk");
  });
  QStringList Files;
  ASSERT_TRUE(F.BrowseFiles(bmOpenNew, Files, Folder));
  EXPECT_EQ(Listed, QStringList{"plan.mvk"});
  EXPECT_EQ(Memos, QStringList{QStringLiteral("配置図メモ")});
  EXPECT_EQ(Files, QStringList{Folder + "/plan.mvk"});
  EXPECT_EQ(DataDir, F.DataDir() + QLatin1Char('/')) << "registered folders live in the data folder";
}

TEST_F(BrowserService, SaveAsHandsBackTheNameAndTheMemoAndKeepsTheView) {
  TMainForm& F = Window();
  const QString Folder = Dir.filePath("out");
  QDir().mkpath(Folder);
  Ui.AnswerModalAs<TBrows>(mvk::mrOk, [&](TBrows& B) {
    EXPECT_EQ(B.windowTitle(), QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(B.FNameED->text(), QStringLiteral("site"));
    B.SetViewMode(3, false);
    B.FNameED->setText("site");
    B.MemoED->setText(QStringLiteral("新しいメモ"));
    B.OKSBClick();
  });
  // The extension is dropped on the way in and a new one comes back: "site.dxf" shows as "site" in
  // the name box, and the same list then returns holding the full path of site.mvk.
  QStringList Files{"site.dxf"};
  ASSERT_TRUE(F.BrowseFiles(bmSaveAs, Files, Folder));
  EXPECT_EQ(Files, QStringList{Folder + "/site.mvk"});
  // The memo is typed as Unicode but the drawing holds it as CP932 bytes, so the expected text is
  // converted before comparing.
  EXPECT_EQ(F.Current().DrawingMemo, mvk::QStringToCp932(QStringLiteral("新しいメモ")));
  EXPECT_EQ(F.SettingsRecord().BrowsType, 3);
}

// Saving and opening by a whole path typed into the browser's name box: the
// file is written and read where the path says, and the next browser of
// the same kind starts in that folder.
TEST_F(BrowserService, APathTypedIntoTheNameBoxIsUsedAndItsFolderIsWhereTheNextBrowserStarts) {
  const QString Elsewhere = QDir::cleanPath(Dir.filePath("elsewhere"));
  QDir().mkpath(Elsewhere);
  TMainForm& F = Window();
  const auto TypeAndConfirm = [](TBrows& B, const QString& Typed) {
    B.show();
    B.FNameED->selectAll();
    QTest::keyClick(B.FNameED, Qt::Key_Backspace);
    QTest::keyClicks(B.FNameED, Typed);
    QTest::keyClick(B.FNameED, Qt::Key_Return);
  };
  QStringList Started;
  const auto Answer = [&](const QString& Typed) {
    // Typed is captured by copy because the callback runs after Answer has returned, when its
    // parameter no longer exists.
    Ui.AnswerModalAs<TBrows>(mvk::mrOk, [&, Typed](TBrows& B) {
      Started << B.ShellComboBox1->PathText();
      TypeAndConfirm(B, Typed);
    });
  };
  Answer(Elsewhere + "/typed");
  ASSERT_TRUE(F.SaveDrawing(false, false));
  EXPECT_TRUE(QFileInfo::exists(Elsewhere + "/typed.mvk"));
  // A bare name shows the starting folder at work: again.mvk can land in Elsewhere only if the
  // browser opened there.
  Answer("again");
  ASSERT_TRUE(F.SaveDrawing(false, false));
  EXPECT_TRUE(QFileInfo::exists(Elsewhere + "/again.mvk"));

  Answer(Elsewhere + "/typed.mvk");
  F.OpenFilesDialog(bmOpenNew);
  EXPECT_EQ(F.Current().CurrentFilePath.toStdString(), (Elsewhere + "/typed.mvk").toStdString());
  QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Elsewhere + "/other.mvk");
  Answer("other.mvk");
  F.OpenFilesDialog(bmOpenNew);
  EXPECT_EQ(F.Current().CurrentFilePath.toStdString(), (Elsewhere + "/other.mvk").toStdString());

  // Entries 0 and 1 come from the two saves, 2 and 3 from the two opens. Only 1 and 3 are
  // compared, each following an earlier command of its own kind.
  ASSERT_EQ(Started.size(), 4);
  EXPECT_EQ(Started[1].toStdString(), Elsewhere.toStdString()) << "the save browser starts where the last drawing was saved";
  EXPECT_EQ(Started[3].toStdString(), Elsewhere.toStdString()) << "the open browser starts where the last drawing came from";
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join(QLatin1Char('|')).toStdString();
}

}  // namespace

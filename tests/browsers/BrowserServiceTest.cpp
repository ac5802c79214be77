// The main window's open and save-as commands through the file browser.

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "browsers/BrowsDlg.h"
#include "browsers/MvkBrowserService.h"
#include "browsers/MvkShellListView.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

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
  QStringList Files{"site.dxf"};
  ASSERT_TRUE(F.BrowseFiles(bmSaveAs, Files, Folder));
  EXPECT_EQ(Files, QStringList{Folder + "/site.mvk"});
  EXPECT_EQ(F.Current().DrawingMemo, mvk::QStringToCp932(QStringLiteral("新しいメモ")));
  EXPECT_EQ(F.SettingsRecord().BrowsType, 3);
}

}  // namespace

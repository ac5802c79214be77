// The shape folder search and tree over a temporary folder tree, with a
// symbolic-link loop that must not be followed.

#include <QComboBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "browsers/DirTreeDlg.h"
#include "browsers/ShapeFolderScan.h"
#include "browsers/ZukeiDlg.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

class ShapeFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = QDir::cleanPath(Dir.path()) + QLatin1Char('/');
    WriteBytes(Root + "lib/doors/a.mvz", "x");
    WriteBytes(Root + "lib/doors/b.mvh", "mvh");
    WriteBytes(Root + "other/doors/c.mvz", "x");
    WriteBytes(Root + "jw/Zukei_1_/s.jwk", "x");
    WriteBytes(Root + ".hidden/d.mvz", "x");
    QDir(Root).mkpath("empty/deeper");
    // A loop back to the top and a link to a shape folder: neither is walked.
    QFile::link(Root, Root + "lib/loop");
    QFile::link(Root + "lib/doors", Root + "linked");
  }
  QTemporaryDir Dir;
  QString Root;
};

TEST_F(ShapeFolders, SearchFindsEachKindAndEndsDespiteALinkLoop) {
  const struct {
    int Kind;
    QStringList Found;
  } Cases[] = {
      {0, {"jw/"}},
      {1, {"lib/doors/", "other/doors/"}},
      {2, {"lib/doors/"}},
  };
  for (const auto& C : Cases) {
    QStringList Expected;
    for (const QString& F : C.Found) Expected << Root + F;
    const TScanResult R = ScanShapeFolders(Root, C.Kind);
    EXPECT_EQ(R.Found, Expected) << C.Kind;
    EXPECT_FALSE(R.Cancelled);
  }
}

// The search starts at the folder the settings name, beside which the
// user keeps the others, never at the file system's root.
TEST_F(ShapeFolders, TheSearchStartsBesideTheFolderTheSettingsName) {
  const QString Top = QDir::cleanPath(Root);
  EXPECT_EQ(SearchRootOf(Root + "lib/doors"), Top + "/lib");
  EXPECT_EQ(SearchRootOf(Root + "lib/doors/"), Top + "/lib");
  // A folder since removed: beside its nearest folder that exists.
  EXPECT_EQ(SearchRootOf(Root + "lib/gone/deeper"), Top);
  EXPECT_EQ(SearchRootOf(QStringLiteral("/")), QStringLiteral("/"));
  const QString UnderRoot = QDir::rootPath() + QStringLiteral("tmp");
  EXPECT_EQ(SearchRootOf(UnderRoot), UnderRoot);
  // The tree of a named folder shows it and its neighbours.
  TDirTreeDlg Dlg(1, Root + "data");
  Dlg.StartPath = Root + "lib/doors";
  Dlg.show();
  EXPECT_EQ(Dlg.DriveComboBox1->currentText(), Top + "/lib");
  EXPECT_EQ(Dlg.Found, QStringList{Root + "lib/doors/"});
}

TEST_F(ShapeFolders, ProgressCanStopTheSearch) {
  for (int i = 0; i < 100; ++i) QDir(Root).mkpath(QStringLiteral("many/f%1").arg(i));
  int Reports = 0;
  const TScanResult R = ScanShapeFolders(Root, 1, [&](int) { return ++Reports < 2; });
  EXPECT_TRUE(R.Cancelled);
  EXPECT_EQ(Reports, 2);
  EXPECT_EQ(R.Visited, 80);
}

TEST_F(ShapeFolders, TreeSharesLeadingComponentsAndOnlyQualifyingNodesCanBeChosen) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Data;
  TDirTreeDlg Dlg(1, Data.path());
  Dlg.StartPath = Root + "other/doors";
  ASSERT_TRUE(Dlg.BuildForDrive(Root, false));
  EXPECT_TRUE(QFileInfo::exists(ShapeFolderCacheName(Data.path(), 1)));
  ASSERT_EQ(Dlg.TreeView->topLevelItemCount(), 1);
  EXPECT_EQ(Dlg.TreeView->topLevelItem(0)->text(0), QStringLiteral("/"));
  QString Chosen = QStringLiteral("unchanged");
  Dlg.GetSelectedPath(Chosen);
  EXPECT_EQ(Chosen, Root + "other/doors");

  // Two "doors" under different parents are both there.
  const auto Doors = Dlg.TreeView->findItems(QStringLiteral("doors"), Qt::MatchExactly | Qt::MatchRecursive);
  EXPECT_EQ(Doors.size(), 2);

  // A folder on the way down cannot be chosen.
  Dlg.TreeView->setCurrentItem(Doors[0]->parent());
  Chosen = QStringLiteral("unchanged");
  Dlg.GetSelectedPath(Chosen);
  EXPECT_EQ(Chosen, QStringLiteral("unchanged"));
  Dlg.OkBtnClick();
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Dlg.result(), 0);

  // The cache answers the next opening, even for folders deleted since.
  QDir(Root + "other").removeRecursively();
  TDirTreeDlg Again(1, Data.path());
  ASSERT_TRUE(Again.BuildForDrive(Root, true));
  EXPECT_EQ(Again.Found, QStringList({Root + "lib/doors/", Root + "other/doors/"}));
}

TEST_F(ShapeFolders, NothingFoundKeepsTheTreeAndSaysSo) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Data;
  TDirTreeDlg Dlg(2, Data.path());
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Dlg.BuildForDrive(Root + "empty", false));
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: このドライブには図形フォルダが見つかりません"}));
}

TEST_F(ShapeFolders, PathsSplitAndJoinForTheTree) {
  EXPECT_EQ(SplitShapePath("/a/b/"), QStringList({"/", "a", "b"}));
  EXPECT_EQ(JoinShapePath({"/", "a", "b"}), QStringLiteral("/a/b"));
  EXPECT_EQ(JoinShapePath({"/"}), QStringLiteral("/"));
}

TEST(ShapeLibrary, GroupNamesAndDisplayOrder) {
  QTemporaryDir Dir;
  const QString Root = QDir::cleanPath(Dir.path()) + QLatin1Char('/');
  EXPECT_EQ(ShapeGroupFolderName(1), QStringLiteral("Zukei_1_"));
  EXPECT_EQ(ShapeGroupFolderName(10), QStringLiteral("Zukei_10"));
  WriteBytes(Root + "Zukei_1_/Zu_name.dat", "ABCDEFGHIJKLMN\r\n");
  QDir(Root).mkpath("Zukei_2_");
  EXPECT_EQ(ShapeGroupName(Root + "Zukei_1_", 1), QStringLiteral("ABCDEFGHIJ"));
  EXPECT_EQ(ShapeGroupName(Root + "Zukei_2_", 2), QStringLiteral("図形_2"));

  for (const char* F : {"a.mvz", "b.mvz", "c.mvz"}) WriteBytes(Root + F, "x");
  WriteBytes(Root + "DispOder.dat", "c.mvz\r\ngone.mvz\r\na.mvz\r\n");
  EXPECT_EQ(OrderedShapeFiles(Root), QStringList({"c.mvz", "a.mvz", "b.mvz"}));
}

}  // namespace

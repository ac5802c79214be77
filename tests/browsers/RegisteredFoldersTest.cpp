// The registered-folder files and the organise dialog.

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include "browsers/RegisteredFolders.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SmallDisk.h"

namespace {

// Checks that a registered folder's name and path stay together through loading, saving and
// organising. The two live in separate files and in two parallel lists, matched by position, so
// each test compares both sides after a change. TUsesdFldCDlg edits its own Folders, apart from
// the lists it was given.
TEST(RegisteredFolders, FilesOfUnequalLengthArePairedAndRewrittenTogether) {
  QTemporaryDir Dir;
  WriteBytes(Dir.filePath(kRegisteredNamesFile), "one\r\ntwo\r\nthree\r\n");
  WriteBytes(Dir.filePath(kRegisteredPathsFile), "/a\r\n/b\r\n");
  TRegisteredFolders F;
  F.Load(Dir.path());
  EXPECT_EQ(F.Names, QStringList({"one", "two"}));
  EXPECT_EQ(F.Paths, QStringList({"/a", "/b"}));
  ASSERT_TRUE(F.Save(Dir.path()));
  QFile Names(Dir.filePath(kRegisteredNamesFile));
  ASSERT_TRUE(Names.open(QIODevice::ReadOnly));
  EXPECT_EQ(Names.readAll(), QByteArray("one\r\ntwo\r\n"));

  // With no paths file there is nothing to pair, and Load also clears the pairs F held from
  // before.
  QFile::remove(Dir.filePath(kRegisteredPathsFile));
  F.Load(Dir.path());
  EXPECT_EQ(F.Count(), 0) << "names without their paths";
}

TEST(RegisteredFolders, AFullDiskKeepsTheFilesAsTheyWere) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk";
  WriteBytes(Disk.Path(kRegisteredNamesFile), "one\r\n");
  WriteBytes(Disk.Path(kRegisteredPathsFile), "/a\r\n");
  TRegisteredFolders F;
  F.Load(Disk.Path(QString()));
  // 400 names of 35 characters come to 14,000 characters before line ends, far more than the old
  // file held.
  F.Names = QStringList(400, QStringLiteral("a long folder name to fill the disk"));
  F.Paths = QStringList(400, QStringLiteral("/a/long/path/that/fills/the/disk"));
  Disk.FillLeaving(1024);
  EXPECT_FALSE(F.Save(Disk.Path(QString())));
  // Loading again replaces the long lists in memory, so the checks see what is on the disk.
  F.Load(Disk.Path(QString()));
  EXPECT_EQ(F.Names, QStringList({"one"}));
  EXPECT_EQ(F.Paths, QStringList({"/a"}));
}

TEST(RegisteredFolders, OrganiseMovesRenamesAndDeletesNameAndPathTogether) {
  mvk::TScopedScriptedUi Ui;
  TRegisteredFolders F;
  F.Add("a", "/pa");
  F.Add("b", "/pb");
  TUsesdFldCDlg Dlg(F);
  Dlg.NamesLB->setCurrentRow(1);
  Dlg.MoveBy(-1);
  EXPECT_EQ(Dlg.Folders.Names, QStringList({"b", "a"}));
  EXPECT_EQ(Dlg.Folders.Paths, QStringList({"/pb", "/pa"}));
  EXPECT_EQ(Dlg.NamesLB->currentRow(), 0);
  // The selection followed "b" to row 0, so a further step up has nowhere to go and changes
  // nothing.
  Dlg.MoveBy(-1);
  EXPECT_EQ(Dlg.Folders.Names, QStringList({"b", "a"}));

  Ui.AnswerInput(QString());
  Dlg.RenameBBClick();
  EXPECT_EQ(Dlg.Folders.Names, QStringList({"b", "a"})) << "an empty name keeps the old one";
  Ui.AnswerInput("c");
  Dlg.RenameBBClick();
  EXPECT_EQ(Dlg.Folders.Names, QStringList({"c", "a"}));

  Dlg.NamesLB->setCurrentRow(1);
  Dlg.DelBBClick();
  EXPECT_EQ(Dlg.Folders.Names, QStringList({"c"}));
  // "/pb" is still beside the entry renamed from "b" to "c"; deleting row 1 took "a" and "/pa"
  // together.
  EXPECT_EQ(Dlg.Folders.Paths, QStringList({"/pb"}));
  EXPECT_EQ(F.Count(), 2) << "the browser's lists change only on OK";
}

TEST(RegisteredFolders, AnEmptyNameIsRefused) {
  mvk::TScopedScriptedUi Ui;
  TUsesdFldAddDlg Dlg(QString(), "/p");
  Ui.AnswerMessage(mvk::mrOk);
  Dlg.OKBtnClick();
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: 無効な名前です"}));
  // 0 is not QDialog::Accepted, so the dialog was not confirmed.
  EXPECT_EQ(Dlg.result(), 0);
}

}  // namespace

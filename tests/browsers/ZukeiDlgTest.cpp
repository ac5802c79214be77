// The shape library browser's entry points: a line-symbol file in the
// transform mode and a shape file in the shape-read mode, with the folders
// taken from a scratch registry.

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "browsers/DirTreeDlg.h"
#include "browsers/LineSymbolFile.h"
#include "browsers/ZukeiDlg.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/BoundedRead.h"
#include "platform/Cp932.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"

namespace {

class ShapeBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    Old = qgetenv("MORVEK_REGISTRY");
    qputenv("MORVEK_REGISTRY", Registry.filePath(QStringLiteral("registry.ini")).toUtf8());
    Root = QDir::cleanPath(Folder.path()) + QLatin1Char('/');
  }
  void TearDown() override { qputenv("MORVEK_REGISTRY", Old); }

  QTemporaryDir Registry;
  QTemporaryDir Folder;
  QTemporaryDir Data;
  QString Root;
  QByteArray Old;
};

TEST_F(ShapeBrowser, TransformModeHandsTheChosenBlockOn) {
  // Line-symbol files are CP932 text.
  const QString Text = QStringLiteral(
      "mvh\r\nbegin \"片開き\"\r\nline(0,0,0,10,0,1,1,0)\r\nselect(1)\r\nend\r\n"
      "begin \"bad\"\r\nscale(0,0,0)\r\nend\r\n");
  WriteBytes(Root + "doors.mvh", QByteArray::fromStdString(mvk::QStringToCp932(Text)));
  TZukeiDlg Dlg(Data.path());
  QString Dir = Root;
  ASSERT_TRUE(Dlg.AccessRegistryValue(Dir, QStringLiteral("HenkeiDir"), QStringLiteral("W")));
  Dlg.SetTransformMode();
  Dlg.show();
  EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("線記号変形"));
  EXPECT_EQ(Dlg.CurrentGroup, QStringLiteral("doors.mvh"));
  QString Stored;
  EXPECT_TRUE(Dlg.AccessRegistryValue(Stored, QStringLiteral("HenkeiFile"), QStringLiteral("R")));
  EXPECT_EQ(Stored, QStringLiteral("doors.mvh"));
  EXPECT_EQ(Dlg.Canvases[0]->Caption, QStringLiteral("片開き"));
  EXPECT_EQ(Dlg.Canvases[1]->Caption, QStringLiteral("bad（scale不正：既定値）"));
  EXPECT_EQ(Dlg.Canvases[2]->Caption, QStringLiteral(" "));
  EXPECT_FALSE(Dlg.NextBtn->isEnabled());

  Dlg.CanvasClick(0);
  EXPECT_EQ(Dlg.result(), mvk::mrOk);
  EXPECT_EQ(Dlg.ChosenLines, QStringList({"0,12,0,0", "1,1", "2,0,0,0,10,0,1,1,0"}));
  EXPECT_EQ(Dlg.ChosenSelectCount, 1);
}

// A line-symbol file too large to read whole is refused with a message
// naming the limit, and offers no block.
TEST_F(ShapeBrowser, ALineSymbolFileTooLargeIsRefusedSayingSo) {
  const QString Path = Root + QStringLiteral("large.mvh");
  WriteBytes(Path, "mvh\r\nbegin \"late\"\r\n");
  QFile Grown(Path);
  ASSERT_TRUE(Grown.resize(kMaxSymbolFileBytes + 1));  // zeros that cost no disk
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TZukeiDlg Dlg(Data.path());
  QString Dir = Root;
  ASSERT_TRUE(Dlg.AccessRegistryValue(Dir, QStringLiteral("HenkeiDir"), QStringLiteral("W")));
  Dlg.SetTransformMode();
  Dlg.show();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("線記号ファイル\n") + Path + QStringLiteral("\nを読み込めません。\n") +
                                       mvk::FileTooLargeText(kMaxSymbolFileBytes + 1, kMaxSymbolFileBytes)});
  EXPECT_TRUE(Dlg.Transform.Blocks.empty());
  EXPECT_EQ(Dlg.Canvases[0]->Caption, QStringLiteral(" "));
}

TEST_F(ShapeBrowser, ShapeReadModeRescalesTheChosenShape) {
  QFile::copy(QString::fromStdString(FixturePath("jwc/door.mvz")), Root + "door.mvz");
  // The folder tree beside the browser reads its cache instead of searching the drive.
  WriteBytes(Data.filePath(QStringLiteral("Dirs1.tre")), Root.toUtf8() + "\r\n");
  TZukeiDlg Dlg(Data.path());
  Dlg.MainDrawScale = 2.0L;
  Dlg.SetShapeReadMode(Root);
  Dlg.show();
  EXPECT_EQ(Dlg.Canvases[0]->Caption, QStringLiteral("door"));
  EXPECT_GT(Dlg.Canvases[0]->DocLists[lkLines]->Count() + Dlg.Canvases[0]->DocLists[lkArcs]->Count(), 0);
  Dlg.CanvasClick(0);
  EXPECT_EQ(Dlg.result(), mvk::mrOk);
  std::size_t Taken = 0;
  for (const TMvkItems& Items : Dlg.ChosenLists) Taken += Items.size();
  EXPECT_GT(Taken, 1u) << "the shape and its base point";
  QString Stored;
  EXPECT_FALSE(Dlg.AccessRegistryValue(Stored, QStringLiteral("MvkZukeiDir"), QStringLiteral("R")))
      << "a folder given by the caller is not stored";
}

// The size mark ("【実寸法】" or "【図面寸法】", grey at (2, 31)) is written
// on the preview of a shape read whole, never on the empty preview of a
// file that could not be read.
TEST_F(ShapeBrowser, OnlyAShapeReadWholeCarriesItsSizeMark) {
  QFile::copy(QString::fromStdString(FixturePath("jwc/door.mvz")), Root + "door.mvz");
  QFile::copy(QString::fromStdString(FixturePath("shapes/library/broken.mvz")), Root + "broken.mvz");
  WriteBytes(Data.filePath(QStringLiteral("Dirs1.tre")), Root.toUtf8() + "\r\n");
  TZukeiDlg Dlg(Data.path());
  Dlg.SetShapeReadMode(Root);
  Dlg.show();
  QCoreApplication::processEvents();
  // Grey pixels of the mark's text, in the rows it is written on.
  const auto MarkPixels = [&Dlg](const QString& Caption) {
    for (TMvkCanvas* C : Dlg.Canvases) {
      if (C->Caption != Caption) continue;
      const QImage Shown = C->grab().toImage();
      int Grey = 0;
      for (int y = 31; y < 31 + 16 && y < Shown.height(); ++y) {
        for (int x = 2; x < Shown.width(); ++x) Grey += Shown.pixel(x, y) == qRgb(0xC0, 0xC0, 0xC0) ? 1 : 0;
      }
      return Grey;
    }
    ADD_FAILURE() << "no preview " << Caption.toStdString();
    return -1;
  };
  EXPECT_GT(MarkPixels(QStringLiteral("door")), 0);
  EXPECT_EQ(MarkPixels(QStringLiteral("broken")), 0);
}

// The folder tree beside the shape browser: 180 pixels wide, as high as the
// browser, left of it on a wide screen (the browser sits right of the
// screen's centre to leave it room) or at the screen's left edge, never
// widened by long mount paths.
TEST_F(ShapeBrowser, TheFolderTreeStandsBesideTheBrowser) {
  QFile::copy(QString::fromStdString(FixturePath("jwc/door.mvz")), Root + "door.mvz");
  WriteBytes(Data.filePath(QStringLiteral("Dirs1.tre")), Root.toUtf8() + "\r\n");
  TZukeiDlg Dlg(Data.path());
  Dlg.SetShapeReadMode(Root);
  Dlg.show();
  QCoreApplication::processEvents();
  TDirTreeDlg* Tree = Dlg.FolderTree();
  ASSERT_NE(Tree, nullptr);
  ASSERT_TRUE(Tree->isVisible());
  const QRect Screen = Dlg.screen()->geometry();
  EXPECT_EQ(Tree->width(), 180);
  EXPECT_EQ(Tree->height(), Dlg.height());
  EXPECT_EQ(Tree->geometry().top(), Dlg.geometry().top());
  EXPECT_FALSE(Dlg.GroupCBox->isVisible()) << "only the previews show";
  if (Screen.width() > 800) {
    EXPECT_EQ(Dlg.x(), Screen.left() + (Screen.width() - Dlg.width()) / 2 + 90);
    EXPECT_EQ(Tree->geometry().left(), Dlg.geometry().left() - 178);
  } else {
    EXPECT_EQ(Dlg.x(), Screen.left() + Screen.width() - Dlg.width());
    EXPECT_EQ(Tree->x(), Screen.left());
  }
  EXPECT_EQ(Dlg.y(), Screen.top() + (Screen.height() - Dlg.height()) / 2);
  // Long mount paths in the drive box do not widen it.
  Tree->DriveComboBox1->addItem(QStringLiteral("/run/media/user/a-very-long-volume-label-of-a-usb-stick-0123456789"));
  EXPECT_LE(Tree->minimumSizeHint().width(), 180);
}

TEST_F(ShapeBrowser, AnUnreadableSettingsStoreIsReportedOnceAndTheBrowserGoesOn) {
  mvk::TScopedScriptedUi Ui;
  WriteBytes(Registry.filePath(QStringLiteral("registry.ini")), "damaged");
  TZukeiDlg Dlg(Data.path());
  QString Value;
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Dlg.AccessRegistryValue(Value, QStringLiteral("ZukeiDir"), QStringLiteral("R")));
  EXPECT_FALSE(Dlg.AccessRegistryValue(Value, QStringLiteral("ZukeiDir"), QStringLiteral("R")));
  EXPECT_EQ(Ui.Messages().size(), 1);
}

}  // namespace

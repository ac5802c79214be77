// The shape library browser's entry points: a line-symbol file in the
// transform mode and a shape file in the shape-read mode, with the folders
// taken from a scratch registry.

#include <QPushButton>
#include <gtest/gtest.h>

#include "browsers/ZukeiDlg.h"
#include "core/canvas/MvkCanvas.h"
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

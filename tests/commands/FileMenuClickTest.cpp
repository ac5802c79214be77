// The file menu clicked as a user clicks it: ①ファイル(L) opens the menu with
// the recent-file box under it, and the click on any of the menu's items,
// which also closes the box, does what the item says at once. The clicks
// go to the window as the window system sends them, so the open box takes
// them first, as it does on the screen.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "mainwindow/MenuPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class FileMenuClick : public EngineWindowTest {
 protected:
  TMainForm& OpenFileMenu() {
    TMainForm& F = StartWithEngine();
    F.show();
    F.AddRecentFile(Dir.filePath(QStringLiteral("recent.mvk")), false);
    F.MenuP->ClickItem(1);
    EXPECT_EQ(F.MenuP->MenuLevel, 1);
    EXPECT_TRUE(F.FilesMenu->isVisible());
    return F;
  }
  // A left click on Target through the window, as the window system gives it.
  static void RealClick(TMainForm& F, QWidget* Target) {
    QWindow* Window = F.windowHandle();
    ASSERT_NE(Window, nullptr);
    const QPoint At = Target->mapTo(&F, Target->rect().center());
    QTest::mousePress(Window, Qt::LeftButton, Qt::NoModifier, At);
    QCoreApplication::processEvents();
    QTest::mouseRelease(Window, Qt::LeftButton, Qt::NoModifier, At);
    QCoreApplication::processEvents();
  }
  bool AskedModal() const {
    for (const QString& Line : Ui.Transcript()) {
      if (Line.startsWith(QStringLiteral("modal:"))) return true;
    }
    return false;
  }
};

// Each item of the menu, one click each: the menus it opens, the dialogs it
// shows (cancelled here), the list it clears.
TEST_F(FileMenuClick, EveryItemActsOnTheClickThatClosesTheRecentFileBox) {
  struct TCase {
    int Tag;
    const char* Caption;
    int Level;       // the menu level afterwards
    bool Dialog;     // the item shows a dialog
  };
  const TCase Cases[] = {
      {1, "保存(L)", 11, false},   {2, "開く(R)", 0, true},  {3, "閉じる", 13, false}, {4, "ﾌｧｲﾙ合成", 0, true},
      {5, "ﾌｧｲﾙ履歴ｸﾘｱ", 1, false}, {6, "別に開く", 1, true}, {7, "DXF", 17, false},  {8, "SXF", 18, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    TMainForm& F = OpenFileMenu();
    QLabel* Item = F.MenuP->ItemLabels(Case.Tag);
    ASSERT_TRUE(Item->text().endsWith(QString::fromUtf8(Case.Caption))) << Item->text().toStdString();
    if (Case.Dialog) Ui.AnswerModal(mvk::mrCancel);
    RealClick(F, Item);
    EXPECT_FALSE(F.FilesMenu->isVisible());
    EXPECT_EQ(F.MenuP->MenuLevel, Case.Level);
    EXPECT_EQ(AskedModal(), Case.Dialog);
    EXPECT_EQ(Ui.PendingAnswers(), 0u);
    if (Case.Tag == 5) {
      EXPECT_TRUE(F.RecentFiles.isEmpty());
    }
    Ui.ClearCalls();
    Form.reset();
  }
}

// A click inside the box still chooses a recent drawing.
TEST_F(FileMenuClick, TheBoxItselfStillTakesItsClicks) {
  TMainForm& F = OpenFileMenu();
  QAction* First = F.FilesMenu->actions().first();
  ASSERT_TRUE(First->isVisible());
  const QRect Box = F.FilesMenu->actionGeometry(First);
  Ui.AnswerMessage(mvk::mrOk);
  QTest::mouseClick(F.FilesMenu, Qt::LeftButton, Qt::NoModifier, Box.center());
  QCoreApplication::processEvents();
  // The recent drawing is not there: the program says so and offers the box again.
  EXPECT_EQ(Ui.Messages().value(0), QStringLiteral("このファイルは存在しません"));
  EXPECT_TRUE(F.FilesMenu->isVisible());
  F.FilesMenu->hide();
}

}  // namespace

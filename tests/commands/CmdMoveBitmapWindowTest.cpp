// The copy command's "ﾋﾞｯﾄﾏｯﾌﾟ" in a real main window: the rectangle the two
// clicks span reaches the clipboard, whichever way the mouse went, and the
// range band drawn meanwhile is not part of the picture.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/UtyDlg.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class CmdMoveBitmapWindow : public EngineWindowTest {
 protected:
  TMainForm& StartWithEngine() {
    return EngineWindowTest::StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
  }
  void Send(int32_t Index) { Form->MenuPItemClick(Form->MenuP, Index, 0, 0, 0, {}); }
  void MoveTo(QPoint P) { Form->CanvasPMouseMove(0, P.x(), P.y()); }
};

TEST_F(CmdMoveBitmapWindow, TheClipboardTakesTheSpannedRectangleWithoutItsBand) {
  TMainForm& F = StartWithEngine();
  F.MenuBtns->SetSelection(1);
  TMvkCanvas& Canvas = *F.CanvasP;
  Canvas.PaintNow();
  ASSERT_GE(Canvas.Screen.width(), 80);
  ASSERT_GE(Canvas.Screen.height(), 60);
  // A pattern in which every pixel differs, so any shift or band shows.
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) Canvas.Screen.setPixel(x, y, qRgb(x * 3, y * 4, (x + y) & 0xFF));
  }
  const QRect Rectangle(20, 30, 40, 20);
  const QImage Expected = Canvas.Screen.copy(Rectangle).convertToFormat(QImage::Format_RGB32);

  const struct {
    QPoint Corner;
    QPoint End;
  } Drags[] = {
      {{20, 30}, {60, 50}},  // down and right
      {{60, 50}, {20, 30}},  // up and left: the mirror image
      {{20, 50}, {60, 30}},  // up and right
  };
  for (const auto& Drag : Drags) {
    SCOPED_TRACE(testing::Message() << "from " << Drag.Corner.x() << "," << Drag.Corner.y());
    QGuiApplication::clipboard()->clear();
    Send(8);
    ASSERT_EQ(F.MenuP->MenuLevel, 8);
    MoveTo(Drag.Corner);
    Send(81);
    ASSERT_EQ(F.MenuP->MenuLevel, 81);
    MoveTo((Drag.Corner + Drag.End) / 2);
    MoveTo(Drag.End);
    // The band is on the screen while the dialog asks.
    ASSERT_NE(Canvas.Screen.copy(Rectangle).convertToFormat(QImage::Format_RGB32), Expected);
    Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& Dlg) { EXPECT_EQ(Dlg.Mode(), 3); });
    Send(811);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), Expected);
    EXPECT_EQ(F.MenuP->MenuLevel, 0);
    EXPECT_EQ(F.Command().CmdMode, 0);
    EXPECT_EQ(Canvas.Screen.copy(Rectangle).convertToFormat(QImage::Format_RGB32), Expected);
  }
}

TEST_F(CmdMoveBitmapWindow, ARectangleWithoutAreaCopiesNothingAndAsksForItAgain) {
  TMainForm& F = StartWithEngine();
  F.MenuBtns->SetSelection(1);
  F.CanvasP->PaintNow();
  QGuiApplication::clipboard()->clear();
  Send(8);
  MoveTo({40, 40});
  Send(81);
  MoveTo({40, 60});  // no width
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg&) {});
  Send(811);
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(F.MenuP->MenuLevel, 8);
  EXPECT_EQ(F.Command().CmdMode, 0);
}

}  // namespace

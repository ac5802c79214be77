// What the time shadow diagram puts on the window: the outlines "作図開始"
// adds reach the screen with that click, not at the next change of view.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// The parts of the canvas that were painted to the window, in order.
class TPaintedParts : public QObject {
 public:
  QRegion Painted;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(Event)->region();
    return false;
  }
};

class ShadowDiagramPaint : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    MarkFileTypeAsked();
    Form = std::make_unique<TMainForm>();
    Form->FileCtrl().OnPictureMissing = nullptr;
    Form->Services().Commands = std::make_unique<TMvkCommandDispatcher>(*Form);
    Form->Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(*Form));
    ASSERT_TRUE(Form->FormCreate(TStartupOptions{{}, ProgramDir, DataDir}).Continue);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->CanvasP->DrawScale = 200;
    const TFPoint Corners[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    for (int i = 0; i < 4; ++i) {
      Form->Current().CurLists[lkLines]->InsertInLayer(
          0, 0, std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % 4], 1, 1, 0, 0, 0));
    }
    Form->MenuBtns->SelectQuietly(26);
    Form->MenuBtnsBtnClick();
  }
  void Step(int32_t Index, TFPoint At = {0, 0}, int32_t Count = 0, Extended Value = 0) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(At);
    Form->MenuPItemClick(Form->MenuP, Index, Count, Value, 0, std::string());
  }
};

TEST_F(ShadowDiagramPaint, TimeDiagramReachesTheWindowWithTheClick) {
  // The building 10 m high, gathered, true north kept: level 633.
  Step(6);
  Step(61);
  Step(611, {5, 5});
  Step(6112, {45, 45});
  Step(621, {10, 10});
  Step(6210, {10, 10}, 1, 10);
  for (const TFPoint C : {TFPoint{40, 10}, TFPoint{40, 40}, TFPoint{10, 40}}) Step(622, C);
  Step(623);
  Step(633);
  ASSERT_EQ(Form->MenuP->MenuLevel, 633);
  TMvkCanvas& Canvas = *Form->CanvasP;
  Canvas.Invalidate();
  QCoreApplication::processEvents();
  const QImage Before = Canvas.Screen.copy();
  TPaintedParts Parts;
  Canvas.installEventFilter(&Parts);
  Form->MenuP->ClickItem(1);  // "作図開始", the first item shown
  ASSERT_EQ(Form->MenuP->MenuLevel, 6333);
  QCoreApplication::processEvents();
  Canvas.removeEventFilter(&Parts);
  ASSERT_NE(Canvas.Screen, Before) << "the diagram is drawn";
  // The window shows the old image where nothing was painted since.
  QImage Window = Before;
  for (const QRect& R : Parts.Painted) {
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
      for (int X = R.left(); X <= R.right(); ++X) Window.setPixel(X, Y, Canvas.Screen.pixel(X, Y));
    }
  }
  EXPECT_EQ(Window, Canvas.Screen) << "painted: " << Parts.Painted.boundingRect().width() << " x "
                                   << Parts.Painted.boundingRect().height();
}

}  // namespace

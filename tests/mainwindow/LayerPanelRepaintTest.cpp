// The canvas of a shown main window after clicks in the layer panel: what
// the user hides or shows there is on the screen at once, without the
// pointer moving over the canvas first.

#include <QApplication>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/panels/LayerPanel.h"
#include "tests/mainwindow/GridMouse.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Event-loop turns given to the window to paint what is pending; a count,
// not a time.
constexpr int kSettleTurns = 50;

class LayerPanelRepaint : public MainFormTest {
 protected:
  // The screen as the window left it once its pending events ran.
  QImage Settled() {
    for (int i = 0; i < kSettleTurns && Form->CanvasP->PaintPending(); ++i) QApplication::processEvents();
    return Form->CanvasP->Screen.copy();
  }
  // The screen the window paints for its drawing as it now stands.
  QImage Repainted() {
    Form->CanvasP->Invalidate();
    Form->CanvasP->PaintNow();
    return Form->CanvasP->Screen.copy();
  }
};

TEST_F(LayerPanelRepaint, HidingAndShowingLayersIsOnTheCanvasAtOnce) {
  TMainForm& F = Started();
  TMvkGrid& Grid = *F.LayerPanel->LayerGrid;
  const int Group = F.CanvasP->CurGroup;
  const int Layer = Grid.CurrentCell() == 3 ? 4 : 3;
  F.Current().CurrentDoc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(
      TFPoint{10, 10}, 0, TFPoint{200, 150}, 1, 1, stNormal, static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group)));
  F.show();
  // The window's own layout and first paint run before the clicks.
  for (int i = 0; i < kSettleTurns; ++i) QApplication::processEvents();
  QImage Before = Repainted();
  ASSERT_FALSE(F.CanvasP->PaintPending());

  struct TClick {
    const char* What;
    std::function<void()> Click;
  };
  const auto OnLayer = [&Grid, Layer] { ClickAt(Grid, Grid.CellRect(Layer).center()); };
  const TClick Clicks[] = {
      {"the line's layer hidden", OnLayer},
      {"the line's layer shown but not pickable", OnLayer},
      {"All: only the write layer shown", [&F] { ClickAt(*F.LayerPanel, QPoint(5, 5)); }},
      {"All with the right button: every layer pickable",
       [&F] { ClickAt(*F.LayerPanel, QPoint(5, 5), Qt::RightButton); }},
  };
  for (const TClick& C : Clicks) {
    SCOPED_TRACE(C.What);
    C.Click();
    const QImage After = Settled();
    EXPECT_NE(After, Before) << "the canvas still shows the layer as it was";
    EXPECT_EQ(After, Repainted());
    Before = After;
  }
}

}  // namespace

// The pen panel of a real main window follows the commands: the point
// commands offer the point colours, every other category the line colours,
// and a colour chosen while points are offered is the colour of new points.

#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

using PointPenWindow = EngineWindowTest;

TEST_F(PointPenWindow, ThePointCommandsOfferPointColoursAndOthersLineColours) {
  TMainForm& F = StartWithEngine();
  F.CanvasP->CurDotColor = 3;
  F.MenuBtns->SetSelection(12);
  EXPECT_EQ(F.PenPanel->BtnsMode(), bmDot);
  EXPECT_EQ(F.PenPanel->ColorNo(), 3);
  const uint8_t LineColour = F.CanvasP->CurColor;
  F.PenPanel->SetColorNo(5);
  EXPECT_EQ(F.CanvasP->CurDotColor, 5) << "the colour of new points";
  EXPECT_EQ(F.CanvasP->CurColor, LineColour);
  F.MenuBtns->SetSelection(5);
  EXPECT_EQ(F.PenPanel->BtnsMode(), bmLine);
  EXPECT_EQ(F.PenPanel->ColorNo(), F.CanvasP->CurColor);
  // Division points: item 1 of 分割 offers them, its Esc the lines again.
  F.MenuBtns->SetSelection(10);
  F.MenuPItemClick(F.MenuP, 1, 0, 0, 0, {});
  EXPECT_EQ(F.PenPanel->BtnsMode(), bmDot);
  F.MenuPItemClick(F.MenuP, -1, 0, 0, 0, {});
  EXPECT_EQ(F.PenPanel->BtnsMode(), bmLine);
}

}  // namespace

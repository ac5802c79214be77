// The layer/group grid control: the click cycle, the write cell, protection
// and pass cells, drags from the current cell, the display cycle and the
// red-mark mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/panels/MvkGrid.h"
#include "tests/mainwindow/GridMouse.h"

namespace {

// Sends mouse events and direct calls to one grid and checks its shown, pickable, protected and
// pass cells, its write cell and the order of its events. SetUp puts the 16 cells in a single row,
// so that Centre turns a cell number into a point to click, and records each write cell change in
// Events. A new grid has cell 0 as its write cell and its cells shown and pickable, so tests that
// need hidden cells first call SetFlagSet with kind 1 and the bit of cell 0.
class MvkGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Grid.SetGridOrdering(go16x1);
    Grid.resize(320, 24);
    Grid.OnWriteIndexChange = [this](TMvkGrid*, TEventMaker Maker) {
      // A maker other than emClick is recorded as "program".
      Events.push_back(Maker == emClick ? "click" : "program");
    };
  }
  QPoint Centre(int Cell) const { return Grid.CellRect(Cell).center(); }
  void Click(int Cell, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    ClickAt(Grid, Centre(Cell), Button, Mods);
  }
  bool Shown(int Cell) const { return Grid.HasLayerFlag(Cell, lfShown); }
  bool Pickable(int Cell) const { return Grid.HasLayerFlag(Cell, lfPickable); }

  TMvkGrid Grid;
  std::vector<std::string> Events;
};

TEST_F(MvkGridTest, LeftClicksCycleHiddenShownPickableAndTwoStepsInExclusiveMode) {
  struct TCase {
    int Mode;
    std::vector<std::pair<bool, bool>> Steps;  // shown, pickable after each click
  };
  // Each row ends with the cell hidden, the state it began in, so one row is a full turn: three
  // clicks in mode 0, two in mode 1, where a left click never makes the cell pickable.
  const TCase Cases[] = {{0, {{true, false}, {true, true}, {false, false}}},
                         {1, {{true, false}, {false, false}}}};
  for (const TCase& C : Cases) {
    Grid.SetGridMode(C.Mode);
    // Hides cell 5 again, so both modes start their turn from the same state.
    Grid.SetFlagSet(1, CellBit(0));  // only the current cell shown
    for (std::size_t i = 0; i < C.Steps.size(); ++i) {
      Click(5);
      EXPECT_EQ(Shown(5), C.Steps[i].first) << "mode " << C.Mode << " click " << i + 1;
      EXPECT_EQ(Pickable(5), C.Steps[i].second) << "mode " << C.Mode << " click " << i + 1;
    }
  }
  EXPECT_TRUE(Events.empty());
}

TEST_F(MvkGridTest, RightClickMakesTheWriteCellWithTheProgramThenTheClickEvent) {
  Grid.SetFlagSet(1, CellBit(0));
  Click(9, Qt::RightButton);
  EXPECT_EQ(Grid.CurrentCell(), 9);
  EXPECT_TRUE(Shown(9));
  EXPECT_TRUE(Pickable(9));
  // One click raises the event twice, first as a program change and then as a click, so a handler
  // that must act once has to look at the maker.
  EXPECT_EQ(Events, (std::vector<std::string>{"program", "click"}));

  // In exclusive mode the old write cell stops being pickable.
  Grid.SetGridMode(1);
  Events.clear();
  // The middle button chooses the write cell just as the right one does.
  Click(3, Qt::MiddleButton);
  EXPECT_EQ(Grid.CurrentCell(), 3);
  EXPECT_FALSE(Pickable(9));
  EXPECT_TRUE(Shown(9));
  EXPECT_EQ(Events, (std::vector<std::string>{"program", "click"}));
}

TEST_F(MvkGridTest, AVetoKeepsTheWriteCell) {
  // The handler answers through the reference: false stops the change before any event is raised.
  Grid.OnBeforWIChange = [](int Square, bool& Changeing) { Changeing = Square != 4; };
  Click(4, Qt::RightButton);
  EXPECT_EQ(Grid.CurrentCell(), 0);
  EXPECT_TRUE(Events.empty());
  Click(6, Qt::RightButton);
  EXPECT_EQ(Grid.CurrentCell(), 6);
}

TEST_F(MvkGridTest, CtrlClicksToggleProtectionOnAnyCellAndPassOnlyWhenUsed) {
  // Cell 0 is the write cell and 7 is not; protection can be toggled on both.
  for (int Cell : {0, 7}) {
    Click(Cell, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(Grid.HasLayerFlag(Cell, lfProtect));
    EXPECT_TRUE(Grid.HasLayerFlag(Cell, 5)) << "kind 5 reports protection too";
    Click(Cell, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(Grid.HasLayerFlag(Cell, lfProtect));
  }
  EXPECT_TRUE(Shown(7) && Pickable(7)) << "a Ctrl click does not cycle the display";
  std::vector<std::pair<int, bool>> Passes;
  Grid.OnPassChange = [&](int Square, bool Switch) { Passes.emplace_back(Square, Switch); };
  Click(2, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(Grid.IsPassFlags(), 0) << "pass cells are off unless used";
  Grid.UsesPass = true;
  Click(2, Qt::RightButton, Qt::ControlModifier);
  Click(2, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(Passes, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));
  // With Ctrl held the right button toggles pass and does not move the write cell.
  EXPECT_EQ(Grid.CurrentCell(), 0);
}

TEST_F(MvkGridTest, PressOnTheCurrentCellDragsAndReleasingThereReportsTheButton) {
  int Left = 0;
  int Right = 0;
  Grid.OnCurrentLMouseUp = [&] { ++Left; };
  Grid.OnCurrentRMouseUp = [&] { ++Right; };
  Grid.SetFlagSet(1, CellBit(0));
  // A right drag across cells 1..3 shows them (pickable in normal mode).
  SendMouse(Grid, QEvent::MouseButtonPress, Centre(0), Qt::RightButton);
  // A move is sent to the centre of each cell in turn, so none of the crossed cells is skipped.
  for (int Cell = 1; Cell <= 3; ++Cell) SendMouse(Grid, QEvent::MouseMove, Centre(Cell), Qt::RightButton);
  SendMouse(Grid, QEvent::MouseButtonRelease, Centre(3), Qt::RightButton);
  for (int Cell = 1; Cell <= 3; ++Cell) EXPECT_TRUE(Shown(Cell) && Pickable(Cell)) << Cell;
  EXPECT_EQ(Right, 0) << "released away from the current cell";
  // A left drag hides them again.
  SendMouse(Grid, QEvent::MouseButtonPress, Centre(0), Qt::LeftButton);
  // The drag touches cells 1 and 2 only, so 3 stays shown. The button is released over cell 0, the
  // current cell, and that is what raises the left button's callback.
  for (int Cell = 1; Cell <= 2; ++Cell) SendMouse(Grid, QEvent::MouseMove, Centre(Cell), Qt::LeftButton);
  SendMouse(Grid, QEvent::MouseButtonRelease, Centre(0), Qt::LeftButton);
  EXPECT_FALSE(Shown(1) || Shown(2));
  EXPECT_TRUE(Shown(3));
  EXPECT_EQ(Left, 1);
  // A plain click is a press and a release on the current cell, so it reports the button without
  // any drag.
  Click(0, Qt::RightButton);
  EXPECT_EQ(Right, 1);
  EXPECT_TRUE(Events.empty()) << "a press on the current cell changes no write cell";
}

TEST_F(MvkGridTest, TheDisplayCycleNeverHidesTheCurrentCell) {
  Grid.SetWriteingIndex(4);
  struct TState {
    T16Flags Shown;
    T16Flags Pickable;
  };
  // Each call with 9 goes one step on: only the current cell shown, then every cell shown but just
  // the current one pickable, then all pickable.
  const TState States[] = {{CellBit(4), CellBit(4)}, {kAllCells, CellBit(4)}, {kAllCells, kAllCells}};
  for (const TState& S : States) {
    Grid.CycleDisplayMode(9);
    EXPECT_EQ(Grid.DispFlags(), S.Shown);
    EXPECT_EQ(Grid.SearchFlags(), S.Pickable);
  }
  Grid.CycleDisplayMode(2);
  // The state with every cell pickable has the counter value 0, although it was asked for with 2.
  EXPECT_EQ(Grid.DisplayCycle(), 0);
  EXPECT_EQ(Grid.SearchFlags(), kAllCells);
}

TEST_F(MvkGridTest, PickableCellsStayASubsetOfShownOnes) {
  // Kind 1 sets the shown cells and kind 2 the pickable ones. Hiding a cell also takes it out of
  // the pickable set, and making it pickable shows it.
  Grid.SetFlagSet(1, 0);
  EXPECT_EQ(Grid.SearchFlags(), 0);
  Grid.SetFlagSet(2, kAllCells);
  EXPECT_EQ(Grid.DispFlags(), kAllCells);
  std::string Code;
  // Clearing the pickable set leaves the cells shown, hence "01" for cell 3; hiding them as well
  // gives "00".
  Grid.SetFlagSet(2, 0);
  Grid.LayerStateCode(3, Code);
  EXPECT_EQ(Code, "01");
  Grid.SetFlagSet(1, 0);
  Grid.LayerStateCode(3, Code);
  EXPECT_EQ(Code, "00");
}

TEST_F(MvkGridTest, RedMarkModeIgnoresClicksAndGivesTheColourBack) {
  Grid.SetMarkColor(0xFFFFFF);
  Grid.SetGridMode(2);
  EXPECT_EQ(Grid.MarkColor(), 0x0000FFu);
  Click(5);
  Click(6, Qt::RightButton);
  // In mode 0 this left click would have hidden cell 5, which starts shown and pickable.
  EXPECT_TRUE(Pickable(5));
  EXPECT_EQ(Grid.CurrentCell(), 0);
  // The colour set before mode 2 was entered is kept and comes back on leaving it.
  Grid.SetGridMode(0);
  EXPECT_EQ(Grid.MarkColor(), 0xFFFFFFu);
}

TEST_F(MvkGridTest, OrderingsSetColumnsRowsAndTheHitTest) {
  Grid.SetGridOrdering(go4x4);
  Grid.resize(100, 100);
  EXPECT_EQ(Grid.Cols(), 4);
  EXPECT_EQ(Grid.Rows(), 4);
  // The cells are 25 pixels square: x 60 falls in column 2 and y 30 in row 1, which gives 1 * 4 +
  // 2 = 6. The point far outside lands in the last column and row, 3 * 4 + 3 = 15.
  EXPECT_EQ(Grid.CellAt(QPoint(60, 30)), 6);
  EXPECT_EQ(Grid.CellAt(QPoint(500, 500)), 15) << "a point outside is clamped";
}

}  // namespace

// The window selections: which entities each one marks and with which
// state, for upright and turned windows, and that deleted entities never
// come back through a selection.

#include <gtest/gtest.h>

#include <cmath>

#include "core/MvkLine.h"
#include "operations/WindowSelect.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class WindowSelectTest : public OperationsTest {};

struct TLineCase {
  TFPoint A, B;
  // Select is the result of mode 1. The mode 2 result has no column because it is derived from
  // this one.
  uint8_t Select, Cut, Stretch;  // the state after each, from 0
};

// The window (10,10)-(30,30), every operation from state 0.
TEST_F(WindowSelectTest, EachOperationMarksTheLinesItNames) {
  const TLineCase Cases[] = {
      {{12, 12}, {28, 28}, stSelected, stSelected, stSelected},      // inside
      {{20, 20}, {50, 20}, stNormal, stPartlyInside, stDragStart},   // first end inside
      {{50, 20}, {20, 20}, stNormal, stPartlyInside, stDragEnd},     // second end inside
      {{0, 20}, {50, 20}, stNormal, stPartlyInside, stNormal},       // across, both ends out
      {{0, 50}, {50, 50}, stNormal, stNormal, stNormal},             // outside
  };
  for (const auto& C : Cases) {
    ClearList(lkLines);
    TMvkLine* L = PutLine(C.A, C.B);
    SelectInWindow(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 1, {});
    // Saved now, because the same line is reused and the next steps overwrite its state.
    const uint8_t Selected = L->State;
    // Mode 2 deselects only what lies wholly inside.
    L->State = stSelected;
    SelectInWindow(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 2, {});
    const uint8_t Deselected = L->State;
    L->State = stNormal;
    SelectForCut(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 1, {});
    const uint8_t Cut = L->State;
    L->State = stNormal;
    SelectForStretch(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 1, {});
    SCOPED_TRACE(testing::Message() << C.A.X << "," << C.A.Y << " - " << C.B.X << "," << C.B.Y);
    EXPECT_EQ(Selected, C.Select);
    // Starting from stSelected, only the line that mode 1 would select is cleared. The line
    // (20,20)-(50,20) has one end outside, so it stays stSelected.
    EXPECT_EQ(Deselected, C.Select == stSelected ? stNormal : stSelected);
    EXPECT_EQ(Cut, C.Cut);
    // Stretch ran last, so its result is still in the line and needs no copy.
    EXPECT_EQ(L->State, C.Stretch);
  }
}

// Both ends lie outside and the line only crosses the window. SelectInWindow in mode 2 would leave
// such a line selected, but the cut clears whatever it touches.
TEST_F(WindowSelectTest, CutInModeTwoClearsTheCrossingLine) {
  TMvkLine* L = PutLine({0, 20}, {50, 20});
  L->State = stSelected;
  SelectForCut(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 2, {});
  EXPECT_EQ(L->State, stNormal);
}

TEST_F(WindowSelectTest, TurnedWindowSelectsByItsPolygonNotItsBox) {
  constexpr Extended Quarter = 0.78539816339744830962L;  // 45 degrees: a diamond
  TMvkLine* Centre = PutLine({9, -1}, {11, 1});
  TMvkLine* Corner = PutLine({1, 7}, {2, 8});  // in the bounding box, outside the diamond
  // The two points are opposite corners, so the turned window has corners (0,0), (10,10), (20,0)
  // and (10,-10). A point is inside when |x-10| + |y| is at most 10: (9,-1) gives 2, (1,7) gives
  // 16.
  SelectInWindow(Host.Model, {0, 0}, {20, 0}, Quarter, {true, true, true}, 1, {});
  EXPECT_EQ(Centre->State, stSelected);
  EXPECT_EQ(Corner->State, stNormal);
}

TEST_F(WindowSelectTest, DeletedEntitiesAreNeverSelected) {
  TMvkLine* Gone = PutLine({12, 12}, {28, 28});
  Gone->State = stDeleted;
  SelectInWindow(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 1, {});
  SelectForStretch(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 1, {});
  SelectLinesInWindow(Host.Model, {10, 10}, {30, 30});
  SelectWriteLayer(Host.Model, true, true);
  EXPECT_EQ(Gone->State, stDeleted);
}

TEST_F(WindowSelectTest, LinesInWindowTakesOnlyTheWriteLayer) {
  // Both lines have the same ends, so only the layer, the last argument, can make their results
  // differ.
  TMvkLine* Own = PutLine({12, 12}, {28, 28}, 0, 0);
  TMvkLine* Other = PutLine({12, 12}, {28, 28}, 0, 3);
  SelectLinesInWindow(Host.Model, {10, 10}, {30, 30});
  EXPECT_EQ(Own->State, stSelected);
  EXPECT_EQ(Other->State, stNormal);
}

TEST_F(WindowSelectTest, UnpickableLayersAreNotVisited) {
  TMvkLine* Hidden = PutLine({12, 12}, {28, 28}, 0, 2);
  // The predicate returns true for layers that may be picked. The line lies wholly inside the
  // window, so only its layer 2 keeps it out.
  SelectInWindow(Host.Model, {10, 10}, {30, 30}, 0, {true, true, true}, 1,
                 [](int, int L) { return L != 2; });
  EXPECT_EQ(Hidden->State, stNormal);
}

TEST_F(WindowSelectTest, DeselectHiddenLayersDropsOnlySelectionStates) {
  const uint8_t States[] = {stSelected, stFiltered, stRemembered, stDeleted, stGrey, stDragStart, stDragEnd,
                            stPartlyInside};
  // Matched to States by index, so both arrays must keep the same length and order.
  const uint8_t After[] = {stNormal, stNormal, stNormal, stDeleted, stGrey, stNormal, stNormal, stNormal};
  for (std::size_t i = 0; i < std::size(States); ++i) {
    ClearList(lkLines);
    TMvkLine* Off = PutLine({0, 0}, {1, 1}, 0, 5);
    TMvkLine* On = PutLine({0, 0}, {1, 1}, 0, 6);
    Off->State = On->State = States[i];
    // Here true means the layer is to be deselected, the opposite sense to the predicate of
    // SelectInWindow.
    DeselectHiddenLayers(Host.Model, [](int, int L) { return L == 5; });
    // The cast prints the state as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(Off->State, After[i]) << int(States[i]);
    EXPECT_EQ(On->State, States[i]);
  }
}

}  // namespace

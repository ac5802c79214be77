// The floating copy: the direction option's constraint, the preview that
// follows the mouse and comes off cleanly, and the end of the mode keeping
// the selection as the previous range.

#include <gtest/gtest.h>

#include <cmath>

#include "core/MvkLine.h"
#include "operations/FloatingCopy.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// One row of the table below: the option, the axis angle in radians, the point to constrain and
// where it should land.
struct TConstrainCase {
  int Option;
  Extended Angle;
  TFPoint P, Expected;
};

TEST(FloatingCopyConstrain, KeepsThePointOnTheAxisTheOptionNames) {
  constexpr Extended Eighth = 0.78539816339744830962L;  // 45 degrees
  const TFPoint O{10, 10};
  // Option 0 leaves the point alone, 1 projects it onto the axis through O, 2 onto the
  // perpendicular. At 45 degrees {30, 10} lies (20, 0) from O: its part along the axis is (10,
  // 10), giving {20, 20}, and across it (10, -10), giving {20, 0}.
  const TConstrainCase Cases[] = {
      {0, 0, {30, 25}, {30, 25}},      {1, 0, {30, 25}, {30, 10}},      {2, 0, {30, 25}, {10, 25}},
      {0, Eighth, {30, 25}, {30, 25}}, {1, Eighth, {30, 10}, {20, 20}}, {2, Eighth, {30, 10}, {20, 0}},
  };
  for (const auto& C : Cases) {
    const TFPoint Q = ConstrainByOption(C.P, O, C.Option, C.Angle);
    EXPECT_NEAR(Q.X, C.Expected.X, 1e-4) << C.Option << " " << static_cast<double>(C.Angle);
    EXPECT_NEAR(Q.Y, C.Expected.Y, 1e-4) << C.Option << " " << static_cast<double>(C.Angle);
  }
}

class FloatingCopyTest : public OperationsTest {
 protected:
  TCommandState& S = Host.CommandState;
};

TEST_F(FloatingCopyTest, PreviewFollowsTheMouseAndEndsCleanKeepingThePreviousRange) {
  TMvkLine* Line = PutLine({10, 10}, {20, 10});
  Line->State = stSelected;
  FillFloatingCopy(Host.Model, {10, 10});
  const QImage Before = Host.Model.Screen.copy();
  S.CmdMode = 34;
  Ops.DrawRubberBand(S, TFPoint{30, 20}, 15);
  EXPECT_NE(Host.Model.Screen, Before);
  // No erase comes between the two moves, so this call must also take off the first preview, or
  // the comparison with Before fails.
  Ops.DrawRubberBand(S, TFPoint{35, 25}, 15);
  EraseCommandBand(Host.Model, S, 1);
  EXPECT_EQ(Host.Model.Screen, Before);
  S.RubberMode = 0;  // shown again at the last point
  DrawBandOf(Host.Model, S, 1, S.CurrentPoint);
  Ops.EndCommandMode(S);
  EXPECT_EQ(S.RubberMode, 1);
  // The line itself stays in the drawing; only its state changes from selected to remembered.
  EXPECT_EQ(Line->State, stRemembered);
}

TEST_F(FloatingCopyTest, TurningTurnsAboutTheOrigin) {
  TMvkLine* Line = PutLine({10, 10}, {20, 10});
  Line->State = stSelected;
  FillFloatingCopy(Host.Model, {10, 10});
  // A quarter turn: the end {20, 10} lies (10, 0) from the base point {10, 10} and turns to (0,
  // 10).
  TurnFloatingCopy(Host.Model, 1.5707963267948966L);
  const auto& Copy = *static_cast<TMvkLine*>(Host.Model.CopyLists[lkLines]->Item(0));
  EXPECT_NEAR(Copy.GetEndPos().X, 0, 1e-5);
  EXPECT_NEAR(Copy.GetEndPos().Y, 10, 1e-5);
}

}  // namespace

// The chain line: straight continuations, the moving bend and the rounded
// corner that must fit its two segments.
#include <cmath>

#include "operations/ChainLine.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class ChainLineTest : public OperationsTest {
 protected:
  ChainLineTest() {
    ChainLineState() = TChainLineState{};
    // The previous segment runs from (0, 0) to the bend (10, 0).
    S.SecondPoint = TFPoint{0, 0};
    S.StartPoint = TFPoint{10, 0};
    S.AngleStepBase = 0;
    S.StepAngle = PiExt / 2;
    S.CmdMode = 14;
  }
  ~ChainLineTest() override { ChainLineState() = TChainLineState{}; }
  TChainMade Create(TFPoint P) {
    TChainMade Made;
    ChainLine(Host.Model, S, 1, P, lbCreate, &Made);
    return Made;
  }

  TCommandState& S = Host.CommandState;
};

TEST_F(ChainLineTest, StraightOnOrBackKeepsTheBendAndMakesNoArc) {
  ChainLineState().CornerKind = 2;
  ChainLineState().CornerRadiusPaper = 1;
  const TFPoint End = ChainLine(Host.Model, S, 1, TFPoint{20, 0.4f}, lbCompute);
  EXPECT_NEAR(End.X, 20, 1e-5);
  EXPECT_NEAR(End.Y, 0, 1e-5);
  const TChainMade Made = Create(TFPoint{20, 0.4f});
  ASSERT_NE(Made.Line, nullptr);
  EXPECT_EQ(Made.Arc, nullptr);
  EXPECT_EQ(Made.Line->GetEndPos(), (TFPoint{10, 0}));
  EXPECT_EQ(S.SecondPoint, (TFPoint{10, 0}));
  EXPECT_TRUE(ChainLineState().PlacedInStep);
}

TEST_F(ChainLineTest, TheBendFollowsTheMouseAlongThePreviousSegment) {
  // Up from (7, 5): the bend moves back to (7, 0).
  Create(TFPoint{7, 5});
  ASSERT_EQ(Doc(lkLines).Count(), 1);
  EXPECT_EQ(Doc(lkLines).Item(0)->GetPos(), (TFPoint{0, 0}));
  TFPoint B;
  Doc(lkLines).Item(0)->GetEndPos(B);
  EXPECT_EQ(B, (TFPoint{7, 0}));
  EXPECT_NEAR(static_cast<double>(S.AngleStepBase), static_cast<double>(PiExt / 2), 1e-12);
  // With the bend fixed the end is projected instead.
  ChainLineState().BendMode = 1;
  S.SecondPoint = TFPoint{0, 0};
  S.StartPoint = TFPoint{10, 0};
  S.AngleStepBase = 0;
  const TFPoint End = ChainLine(Host.Model, S, 1, TFPoint{7, 5}, lbCompute);
  EXPECT_NEAR(End.X, 10, 1e-5);
  EXPECT_NEAR(End.Y, 5, 1e-5);
}

TEST_F(ChainLineTest, RoundedCornerOnlyWhenItsTangentsFitBothSegments) {
  ChainLineState().BendMode = 1;
  ChainLineState().CornerKind = 2;
  ChainLineState().CornerRadiusPaper = 2;
  TChainMade Made = Create(TFPoint{10, 8});
  ASSERT_NE(Made.Arc, nullptr);
  EXPECT_EQ(Made.Line->GetEndPos(), (TFPoint{8, 0}));
  EXPECT_EQ(Made.Arc->GetPos(), (TFPoint{8, 2}));
  EXPECT_FLOAT_EQ(Made.Arc->GetRadius(), 2.0f);
  EXPECT_EQ(S.SecondPoint, (TFPoint{10, 2}));  // the new segment starts at its tangent point

  // A radius whose tangent length exceeds the new segment: a sharp corner.
  S.SecondPoint = TFPoint{0, 0};
  S.StartPoint = TFPoint{10, 0};
  S.AngleStepBase = 0;
  ChainLineState().CornerRadiusPaper = 20;
  Made = Create(TFPoint{10, 8});
  EXPECT_EQ(Made.Arc, nullptr);
  EXPECT_EQ(Made.Line->GetEndPos(), (TFPoint{10, 0}));
}

TEST_F(ChainLineTest, TheFirstMoveAfterASegmentOnlyReArms) {
  Create(TFPoint{10, 8});
  const QImage Before = Host.Model.Screen.copy();
  S.RubberMode = 1;
  Ops.DrawRubberBand(S, TFPoint{20, 8}, 15);
  EXPECT_EQ(Host.Model.Screen, Before);
  EXPECT_FALSE(ChainLineState().PlacedInStep);
  Ops.DrawRubberBand(S, TFPoint{20, 9}, 15);
  EXPECT_NE(Host.Model.Screen, Before);
  Ops.EndCommandMode(S);
  EXPECT_EQ(Host.Model.Screen, Before);
}

}  // namespace

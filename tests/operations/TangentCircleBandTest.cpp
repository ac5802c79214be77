// The circle of given radius touching two elements: its construction from
// the command's picks and its band (mode 54).
#include <cmath>

#include "core/MvkGeometry.h"
#include "operations/ShapeBand.h"
#include "operations/TangentCircleBand.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class TangentCircleBandTest : public OperationsTest {
 protected:
  TangentCircleBandTest() : KeptRadius(ShapeToolState().CircleRadius) {}
  ~TangentCircleBandTest() override {
    ShapeToolState().CircleRadius = KeptRadius;
    TangentCircleState().Ready = false;
  }

  TCommandState& S = Host.CommandState;
  Extended KeptRadius;
};

// Between a horizontal and a vertical line a fillet of radius 5 is made
// in the corner of the mouse, touching both lines, and logged for undo.
TEST_F(TangentCircleBandTest, FilletBetweenPerpendicularLinesTouchesBoth) {
  S.PickedEntity2 = PutLine({10, 10}, {70, 10});
  S.PickedEntity = PutLine({20, 0}, {20, 60});
  ShapeToolState().CircleRadius = 5;
  Extended MinRadius = -1;
  ASSERT_EQ(FilletCenters(S, 1, MinRadius), TFilletResult::Found);
  EXPECT_EQ(MinRadius, -1);
  TMvkArc* Made = nullptr;
  ASSERT_TRUE(TangentCircleRubberBand(Host.Model, {30, 20}, lbCreate, &Made));
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Doc(lkArcs).Count(), 1);
  EXPECT_NEAR(Made->GetPos().X, 25, 1e-5);
  EXPECT_NEAR(Made->GetPos().Y, 15, 1e-5);
  EXPECT_FLOAT_EQ(Made->GetRadius(), 5);
  EXPECT_FALSE(Made->IsOpenArc());
  EXPECT_NEAR(double(PerpendicularDistance(Made->GetPos(), {10, 10}, {70, 10})), 5, 1e-4);
  EXPECT_NEAR(double(PerpendicularDistance(Made->GetPos(), {20, 0}, {20, 60})), 5, 1e-4);
  EXPECT_TRUE(Host.Model.CloseUndoStep("接円"));
}

// Parallel lines have no candidate: nothing is drawn or made, whatever an
// earlier construction left in the slots.
TEST_F(TangentCircleBandTest, ParallelLinesDrawAndMakeNothing) {
  ShapeToolState().CircleRadius = 5;
  Extended MinRadius = 0;
  S.PickedEntity2 = PutLine({10, 10}, {70, 10});
  S.PickedEntity = PutLine({20, 0}, {20, 60});
  ASSERT_EQ(FilletCenters(S, 1, MinRadius), TFilletResult::Found);
  S.PickedEntity = PutLine({10, 20}, {70, 20});
  EXPECT_EQ(FilletCenters(S, 1, MinRadius), TFilletResult::Undefined);
  const QImage Before = Host.Model.Screen;
  S.CmdMode = kTangentCircleMode;
  EXPECT_TRUE(HasBand(kTangentCircleMode));
  DrawBandOf(Host.Model, S, 1, {30, 15});
  EXPECT_EQ(Host.Model.Screen, Before);
  TMvkArc* Made = nullptr;
  EXPECT_FALSE(TangentCircleRubberBand(Host.Model, {30, 15}, lbCreate, &Made));
  EXPECT_EQ(Made, nullptr);
  EXPECT_EQ(Doc(lkArcs).Count(), 0);
}

// The band is drawn in XOR: a second call at the same point takes it off.
TEST_F(TangentCircleBandTest, BandDrawnTwiceLeavesTheScreen) {
  S.PickedEntity2 = PutArc({30, 15}, 5, 0, 6.2831855f);
  S.PickedEntity = nullptr;
  S.SecondPoint = TFPoint{45, 15};
  S.SecondEndPoint = TFPoint{30, 15};
  ShapeToolState().CircleRadius = 6;
  Extended MinRadius = 0;
  ASSERT_EQ(FilletCenters(S, 1, MinRadius), TFilletResult::Found);
  S.CmdMode = kTangentCircleMode;
  const QImage Before = Host.Model.Screen;
  DrawBandOf(Host.Model, S, 1, {40, 20});
  EXPECT_NE(Host.Model.Screen, Before);
  DrawBandOf(Host.Model, S, 1, {40, 20});
  EXPECT_EQ(Host.Model.Screen, Before);
}

// Too small a radius for a point 20 mm from a line at 1:100: the smallest
// radius that reaches is given in real millimetres.
TEST_F(TangentCircleBandTest, TooSmallRadiusGivesTheBoundInRealMillimetres) {
  S.PickedEntity2 = PutLine({10, 10}, {70, 10});
  S.PickedEntity = nullptr;
  S.SecondPoint = TFPoint{40, 30};
  S.SecondEndPoint = TFPoint{40, 10};
  ShapeToolState().CircleRadius = 500;
  Extended MinRadius = 0;
  EXPECT_EQ(FilletCenters(S, 0.01L, MinRadius), TFilletResult::TooSmall);
  EXPECT_NEAR(double(MinRadius), 1000, 1e-6);
  EXPECT_FALSE(TangentCircleRubberBand(Host.Model, {40, 20}, lbPreview));
}

}  // namespace

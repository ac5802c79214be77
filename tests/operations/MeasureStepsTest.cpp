// The measuring arithmetic: arcs walked with either button, and the
// records cut back to the permanent first one.
#include <cmath>
#include <gtest/gtest.h>

#include "core/MvkArc.h"
#include "operations/MeasureSteps.h"

namespace {

TEST(MeasureStepsTest, CircleWalkRunsAnticlockwiseForTheLeftButton) {
  struct TCase {
    bool Right;
    double Length;
    TFPoint RecordPoint;
    double PreviewStart;
    double PreviewEnd;
  };
  const TCase Cases[] = {{false, 5 * M_PI, {10, 0}, 0, M_PI / 2}, {true, 15 * M_PI, {0, 10}, M_PI / 2, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Right);
    TArcWalk W;
    // The click lies off the circle: the walk ends on it.
    ASSERT_TRUE(WalkCircle({0, 0}, 10, {10, 0}, {0, 12}, C.Right, W));
    EXPECT_NEAR(static_cast<double>(W.Length), C.Length, 1e-6);
    EXPECT_NEAR(W.End.X, 0, 1e-5);
    EXPECT_NEAR(W.End.Y, 10, 1e-5);
    EXPECT_NEAR(W.RecordPoint.X, C.RecordPoint.X, 1e-5);
    EXPECT_NEAR(W.RecordPoint.Y, C.RecordPoint.Y, 1e-5);
    EXPECT_NEAR(static_cast<double>(W.PreviewStart), C.PreviewStart, 1e-9);
    EXPECT_NEAR(static_cast<double>(W.PreviewEnd), C.PreviewEnd, 1e-9);
  }
  TArcWalk Left;
  ASSERT_TRUE(WalkCircle({0, 0}, 10, {10, 0}, {0, 10}, false, Left));
  // The bulge's point lies halfway along the walked arc.
  EXPECT_NEAR(Left.Middle.X, 7.0710678, 1e-5);
  EXPECT_NEAR(Left.Middle.Y, 7.0710678, 1e-5);
  TArcWalk None;
  EXPECT_FALSE(WalkCircle({0, 0}, 0, {10, 0}, {0, 10}, false, None));
}

TEST(MeasureStepsTest, EllipseWalkMeasuresAlongTheOutline) {
  const TMvkArc Ellipse({0, 0}, 0, 0.0f, 0.0f, 0.0f, 0.5f, 20, 1, 1, 0, 0, 0);
  TArcWalk W;
  ASSERT_TRUE(WalkEllipse(Ellipse, {20, 0}, {0, 10}, false, W));
  // A quarter of an ellipse of semi-axes 20 and 10: about 24.22.
  EXPECT_NEAR(static_cast<double>(W.Length), 24.2211, 1e-2);
  EXPECT_NEAR(W.End.X, 0, 1e-2);
  EXPECT_NEAR(W.End.Y, 10, 1e-2);
}

TEST(MeasureStepsTest, CutLeavesOnlyTheFirstRecord) {
  TMeasureState M;
  M.MeasureValues.resize(3);
  M.MeasureValues[2].Value1 = 7;
  M.ScratchList.resize(2);
  M.MeasureTotal = 9;
  LastMeasure(M).Value2 = 4;
  CutMeasureValues(M, false);
  EXPECT_EQ(M.MeasureValues.size(), 1u);
  EXPECT_EQ(M.MeasureTotal, 0);
  EXPECT_EQ(M.MeasureResult.Value1, 0);
  EXPECT_EQ(M.ScratchList.size(), 2u);
  CutMeasureValues(M, true);
  EXPECT_TRUE(M.ScratchList.empty());
  TMeasureState Empty;
  LastMeasure(Empty).Value1 = 1;
  EXPECT_EQ(Empty.MeasureValues.size(), 1u);
}

}  // namespace

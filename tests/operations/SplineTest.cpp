/*
 * Checks a spline fit and the curve sampled from it. The fit is evaluated by a parameter from 0 to
 * 1, the share of the summed chord lengths, while the curve is a list of points whose number
 * depends on the step. A typed step is first rounded or refused as 0, and a step of 0 gives an
 * empty curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "operations/Spline.h"

namespace {

double Gap(TFPoint A, TFPoint B) { return std::hypot(double(A.X) - B.X, double(A.Y) - B.Y); }

TEST(SplineFit, PassesThroughItsPointsAtTheirChordParameters) {
  const std::vector<TFPoint> Points{{0, 0}, {30, 20}, {60, -10}, {100, 15}};
  const TSplineFit Fit(Points);
  ASSERT_TRUE(Fit.Valid());
  double Along = 0;
  for (std::size_t i = 0; i < Points.size(); ++i) {
    // The chords are about 36.1, 42.4 and 47.2, so the second point is expected at 36.1 / 125.7,
    // about 0.29.
    if (i > 0) Along += Gap(Points[i - 1], Points[i]);
    EXPECT_LT(Gap(Fit.At(Along / Fit.Length()), Points[i]), 0.01) << i;
  }
}

TEST(SplineFit, CoincidentPointsAreDroppedNotDividedBy) {
  const TSplineFit Fit({{0, 0}, {10, 0}, {10, 0}, {20, 10}});
  ASSERT_TRUE(Fit.Valid());
  // The repeated point adds no chord: 10 + 14.14.
  EXPECT_NEAR(Fit.Length(), 10 + std::hypot(10.0, 10.0), 1e-6);
  const TFPoint Mid = Fit.At(10 / Fit.Length());
  EXPECT_LT(Gap(Mid, {10, 0}), 0.01);
  EXPECT_FALSE(TSplineFit({{5, 5}, {5, 5}, {5, 5}}).Valid());
  EXPECT_TRUE(SplineCurvePoints({{5, 5}, {5, 5}}, 1).empty());
}

TEST(SplineCurve, SegmentCountFollowsTheStepButNeverBelowTen) {
  struct Case { std::vector<TFPoint> Points; double Step; std::size_t Segments; };
  // Length 20 at step 3 needs under 7 segments, so the minimum of 10 applies.
  const Case Cases[] = {
      {{{0, 0}, {250, 0}}, 1, 250},
      {{{0, 0}, {100, 0}, {250, 0}}, 1, 250},
      {{{0, 0}, {5, 0}}, 1, 10},
      {{{0, 0}, {20, 0}}, 3, 10},
  };
  for (const Case& C : Cases) {
    const auto Curve = SplineCurvePoints(C.Points, C.Step);
    // Fatal, because front() and back() need a curve with points.
    ASSERT_EQ(Curve.size(), C.Segments + 1);
    EXPECT_LT(Gap(Curve.front(), C.Points.front()), 1e-4);
    EXPECT_LT(Gap(Curve.back(), C.Points.back()), 1e-4);
  }
  // Two points give the straight segment between them.
  for (const TFPoint P : SplineCurvePoints({{0, 0}, {5, 0}}, 1)) EXPECT_NEAR(P.Y, 0, 1e-6);
}

TEST(SplineCurve, StepsRoundToOneDecimalAndRefuseBelowATenth) {
  struct Case { double Typed, Step; };
  for (const Case C : {Case{2.34, 2.3}, Case{0.1, 0.1}, Case{0.16, 0.2}, Case{0.04, 0}, Case{0, 0}, Case{-1, 0},
                       Case{NAN, 0}}) {
    EXPECT_NEAR(SketchStepOf(C.Typed), C.Step, 1e-9) << C.Typed;
  }
  EXPECT_TRUE(SplineCurvePoints({{0, 0}, {5, 0}}, 0).empty());
}

}  // namespace

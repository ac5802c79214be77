/*
 * Checks the arithmetic that fits a picture to four marks: the turn, the two scales and the moved
 * corners are worked out from the marks before and after, then held against a known turn or
 * stretch. Rectangle builds the sets in one fixed order, so that mark n of one answers mark n of
 * the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "operations/PictureCorrection.h"

namespace {

constexpr double kDeg = M_PI / 180;

// The marks of an axis-parallel W x H rectangle at Origin turned by Turn
// (radians, clockwise) about Origin.
TCorrectionMarks Rectangle(TFPoint Origin, double W, double H, double Turn) {
  const double C = std::cos(Turn), S = std::sin(Turn);
  const auto At = [&](double X, double Y) {
    return TFPoint{static_cast<float>(Origin.X + X * C + Y * S), static_cast<float>(Origin.Y - X * S + Y * C)};
  };
  // With Y upwards the marks run from the top left, to the right and then down. A quarter turn
  // takes (W, 0) to (0, -W), which is clockwise.
  return {At(0, 0), At(W, 0), At(W, -H), At(0, -H)};
}

TEST(PictureCorrection, TurnsAreNormalisedBeforeTheyAreAveraged) {
  const TCorrectionMarks Before = Rectangle({0, 0}, 40, 40, 0);
  // At -179 the directions atan2 gives change by 179 degrees for two sides and by -181 for the
  // other two; their plain mean would be -1.
  for (const double Turn : {0.5, -0.5, 10.0, -179.0}) {
    Extended Angle = 0;
    ASSERT_TRUE(CorrectionAngle(Before, Rectangle({5, 5}, 40, 40, Turn * kDeg), Angle));
    EXPECT_NEAR(Angle / kDeg, Turn, 1e-3) << Turn;
  }
  // One side read a little each way gives their mean, not half a turn.
  TCorrectionMarks After = Before;
  After[1] = {40, 40 * static_cast<float>(std::tan(-0.5 * kDeg))};
  After[2] = {40, -40};
  // Starts at 1 radian, far over the bound below, so that an angle left unwritten fails.
  Extended Angle = 1;
  ASSERT_TRUE(CorrectionAngle(Before, After, Angle));
  EXPECT_LT(std::abs(Angle), 1 * kDeg);
  constexpr Extended Pi = std::numbers::pi_v<Extended>;
  // The range is open at -Pi and closed at Pi, so a half turn has one value.
  EXPECT_EQ(NormalizedTurn(Pi), Pi);
  EXPECT_EQ(NormalizedTurn(-Pi), Pi);
  EXPECT_NEAR(NormalizedTurn(2 * M_PI - 0.01), -0.01, 1e-12);
}

TEST(PictureCorrection, LongerSidesWeighMore) {
  const TCorrectionMarks Before = Rectangle({0, 0}, 10, 10, 0);
  TCorrectionMarks After = Rectangle({0, 0}, 30, 10, 0);
  Extended Angle = 0, SX = 0, SY = 0;
  ASSERT_TRUE(FourPointCorrection(Before, After, Angle, SX, SY));
  EXPECT_NEAR(Angle, 0, 1e-9);
  EXPECT_NEAR(SX, 3, 1e-6);
  EXPECT_NEAR(SY, 1, 1e-6);
}

TEST(PictureCorrection, RectangleCorrectionPutsTheMarksOnTheirTargets) {
  const TCorrectionMarks Before = Rectangle({10, 50}, 20, 10, 0);
  const TCorrectionMarks After = Rectangle({100, 200}, 40, 30, 0);
  Extended SX = 0, SY = 0;
  ASSERT_TRUE(CorrectionScales(Before, After, SX, SY));
  // The scales are 40 / 20 = 2 and 30 / 10 = 3, so C1 goes to (100 - 10 * 2, 200 + 10 * 3) = (80,
  // 230) and C2.X to 80 + 40 * 2 = 160.
  TFPoint C1{0, 60}, C2{40, 30};
  RectangleCorrectedCorners(C1, C2, Before, After, SX, SY);
  // Mark 1 at (10, 50) on the picture lies 10 right of, 10 below C1.
  EXPECT_NEAR(C1.X + 10 * SX, 100, 1e-3);
  EXPECT_NEAR(C1.Y - 10 * SY, 200, 1e-3);
  EXPECT_NEAR(C2.X - C1.X, 40 * SX, 1e-3);
}

TEST(PictureCorrection, CoincidentMarksAreFoundAndGiveNoScale) {
  const TCorrectionMarks M = Rectangle({0, 0}, 10, 10, 0);
  // The point equals mark 1: it is a repeat when offered as mark 2, but not when offered as mark 1
  // itself.
  EXPECT_TRUE(RepeatsMark(M, 2, {10, 0}));
  EXPECT_FALSE(RepeatsMark(M, 1, {10, 0}));
  const TCorrectionMarks Spot{TFPoint{1, 1}, TFPoint{1, 1}, TFPoint{1, 1}, TFPoint{1, 1}};
  Extended SX = 0, SY = 0, A = 0;
  EXPECT_FALSE(CorrectionScales(Spot, M, SX, SY));
  EXPECT_FALSE(CorrectionAngle(M, Spot, A));
}

}  // namespace

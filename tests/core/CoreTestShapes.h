#pragma once
// Helpers that several core tests use alike: reference angles and
// tolerances, transforms of points computed in double, point comparisons and
// selection quadrilaterals.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/MvkTypes.h"

inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kDeg = std::numbers::pi / 180;
inline constexpr float kPos = 1e-3f;  // single-precision positions in mm

// Reflection of P in the line through A at math angle theta, in double.
inline TFPoint Reflect(TFPoint P, TFPoint A, double theta) {
  const double dx = P.X - A.X, dy = P.Y - A.Y;
  const double c = std::cos(2 * theta), s = std::sin(2 * theta);
  return {static_cast<float>(A.X + c * dx + s * dy), static_cast<float>(A.Y + s * dx - c * dy)};
}

// P turned about the origin, in double.
inline TFPoint Turn(TFPoint P, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {static_cast<float>(c * P.X - s * P.Y), static_cast<float>(s * P.X + c * P.Y)};
}

inline void ExpectNear(TFPoint actual, TFPoint expected, float tol, const std::string& what) {
  EXPECT_NEAR(actual.X, expected.X, tol) << what;
  EXPECT_NEAR(actual.Y, expected.Y, tol) << what;
}

// Within kPos.
inline void ExpectPosNear(TFPoint Actual, TFPoint Expected, const std::string& What = "") {
  EXPECT_NEAR(Actual.X, Expected.X, kPos) << What;
  EXPECT_NEAR(Actual.Y, Expected.Y, kPos) << What;
}

inline void ExpectPointNear(TFPoint Actual, TFPoint Expected, float Tolerance = 1e-4f,
                            const std::string& What = "") {
  EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
  EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
}

// The selection quadrilateral of a box, corner by corner: upper-left,
// lower-left, lower-right, upper-right.
inline std::vector<TFPoint> Quad(float X1, float Y1, float X2, float Y2) {
  return {{X1, Y2}, {X1, Y1}, {X2, Y1}, {X2, Y2}};
}

// The same quadrilateral with its first corner repeated at the end.
inline std::array<TFPoint, 5> ClosedQuad(float x1, float y1, float x2, float y2) {
  return {TFPoint{x1, y2}, TFPoint{x1, y1}, TFPoint{x2, y1}, TFPoint{x2, y2}, TFPoint{x1, y2}};
}

// The paired pixel mapping against the scalar one it stands for: the same
// pixels, and a refusal exactly where either scalar call refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/CanvasRounding.h"
#include "platform/CanvasRoundingPair.h"

namespace {

struct TMapping {
  float Drag, Origin;
  double Zoom;
};

void ExpectSameAsScalar(float X0, float X1, const TMapping& M) {
  int S0 = -7, S1 = -7, P0 = -7, P1 = -7;
  const bool Ok0 = mvk::PixelCoordIfClear(X0, M.Drag, M.Origin, M.Zoom, S0);
  const bool Ok1 = mvk::PixelCoordIfClear(X1, M.Drag, M.Origin, M.Zoom, S1);
  const bool Ok = mvk::PixelPairIfClear(X0, X1, M.Drag, M.Origin, M.Zoom, P0, P1);
  ASSERT_EQ(Ok, Ok0 && Ok1) << X0 << " " << X1 << " zoom " << M.Zoom;
  if (!Ok) {
    EXPECT_EQ(P0, -7);
    EXPECT_EQ(P1, -7);
    return;
  }
  EXPECT_EQ(P0, S0) << X0 << " zoom " << M.Zoom << " origin " << M.Origin;
  EXPECT_EQ(P1, S1) << X1 << " zoom " << M.Zoom << " origin " << M.Origin;
}

TEST(CanvasRoundingPair, EdgesOfRoundingAndRange) {
  const float Inf = std::numeric_limits<float>::infinity();
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const std::vector<TMapping> Mappings = {
      {0, 0, 1}, {0, 0, -1}, {0.25f, -3.5f, 4.571428571}, {-1e6f, 1e6f, 1e-3}, {0, 0, 1e9}};
  // Halves both ways, zero of both signs, values beyond an int, NaN and
  // infinities, a subnormal.
  const std::vector<float> Values = {0.0f,   -0.0f,  0.5f,   -0.5f,  1.5f,   -1.5f,  2.4999999f,
                                     -2.5f,  1e9f,   -1e9f,  3e9f,   1e30f,  -1e30f, Inf,
                                     -Inf,   NaN,    1e-40f, 0.49999997f, -0.50000006f};
  for (const TMapping& M : Mappings) {
    for (float A : Values) {
      for (float B : Values) ExpectSameAsScalar(A, B, M);
    }
  }
}

TEST(CanvasRoundingPair, RandomSheets) {
  std::mt19937 Random(20261213u);
  std::uniform_real_distribution<float> Coord(-2000.0f, 2000.0f);
  std::uniform_real_distribution<double> Zoom(0.01, 80.0);
  for (int i = 0; i < 20000; ++i) {
    const TMapping M{Coord(Random) / 100.0f, Coord(Random), i % 3 == 0 ? -Zoom(Random) : Zoom(Random)};
    // Every fourth pair lands on a pixel's edge exactly.
    float A = Coord(Random), B = Coord(Random);
    if (i % 4 == 0) A = static_cast<float>((std::round(A * M.Zoom) + 0.5) / M.Zoom) - M.Drag + M.Origin;
    ExpectSameAsScalar(A, B, M);
  }
}

}  // namespace

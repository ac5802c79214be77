#include <gtest/gtest.h>

#include <cmath>

#include "operations/Clothoid.h"

namespace {

double Dist(TFPoint A, TFPoint B) { return std::hypot(double(A.X) - B.X, double(A.Y) - B.Y); }

TEST(ClothoidElements, ParameterSixtyRadiusHundred) {
  const TClothoidElements E = ComputeClothoid(60, 100, 60);
  EXPECT_NEAR(E.L, 36, 1e-12);
  EXPECT_NEAR(E.Tau, 0.18, 1e-12);
  EXPECT_EQ(DmsText(E.Tau * 180 / M_PI), QStringLiteral(" 10_18_48"));
  EXPECT_NEAR(E.Alpha, 60 - 2 * 0.18 * 180 / M_PI, 1e-9);
  EXPECT_NEAR(E.CL, 2 * E.L + E.Lc, 1e-12);
  EXPECT_NEAR(E.D, E.XM + E.W, 1e-12);
  EXPECT_GT(E.Lc, 0);
  EXPECT_LT(ComputeClothoid(60, 100, 20).Lc, 0);  // the clothoids alone turn by more than IA
}

TEST(ClothoidInput, DegreesMinutesSecondsAndRanges) {
  Extended D = 0;
  EXPECT_TRUE(ParseDms(QStringLiteral(" 45_30_00"), D));
  EXPECT_NEAR(D, 45.5, 1e-12);
  for (const char* Bad : {" 45_60_00", " 45_30_99", "4x_00_00", "45_00_00_00", "_30_00"}) {
    EXPECT_FALSE(ParseDms(QString::fromLatin1(Bad), D)) << Bad;
  }
  EXPECT_FALSE(ClothoidParameterValid(1000));
  EXPECT_FALSE(ClothoidAngleValid(180));
  EXPECT_FALSE(StationSpacingValid(0));
  EXPECT_TRUE(EdgeWidthValid(0));
  EXPECT_FALSE(EdgeWidthValid(100));
}

// Stations every L2 from L1 up to KA2 lie on the route: on the arc at R from
// its centre, and the second clothoid mirrors the first about the bisector
// of IA, whatever the angle.
TEST(ClothoidStations, LieOnTheRouteForEveryAngle) {
  constexpr double Paper = 1000.0 / 1000;  // 1:1000, mm per metre
  for (const double IA : {60.0, 90.0, 120.0}) {
    const TClothoidElements E = ComputeClothoid(60, 100, IA);
    const TClothoidLayout Lay = LayOutClothoid(E, {0, 0}, Paper);
    EXPECT_NEAR(Dist(Lay.KE1, Lay.M), Lay.Radius, 1e-3);
    EXPECT_NEAR(Dist(Lay.KE2, Lay.M), Lay.Radius, 1e-3);
    EXPECT_NEAR(Dist(Lay.KA1, Lay.IP), Dist(Lay.KA2, Lay.IP), 1e-3);
    std::vector<TClothoidPoint> Points;
    ASSERT_TRUE(ClothoidStations(E, Lay, Paper, {10, 5, 0, 0}, Points));
    const auto Expected = static_cast<std::size_t>(std::floor((E.CL - 10) / 5)) + 1;
    ASSERT_EQ(Points.size(), Expected) << IA;
    for (std::size_t k = 0; k < Points.size(); ++k) {
      const double P = 10 + 5.0 * k;
      if (P >= E.L && P <= E.L + E.Lc) {
        EXPECT_NEAR(Dist(Points[k].P, Lay.M), Lay.Radius, 1e-3);
      }
      if (P > E.L + E.Lc) {
        // Mirror station on the first clothoid at the same distance from its KA.
        const double O = E.CL - P, Rho = 60.0 * 60 / O;
        const TFPoint First{static_cast<float>(Lay.KA1.X + ClothoidX(O, Rho) * Paper),
                            static_cast<float>(Lay.KA1.Y + ClothoidY(O, Rho) * Paper)};
        EXPECT_NEAR(Dist(Points[k].P, Lay.IP), Dist(First, Lay.IP), 1e-3) << IA << " " << P;
      }
    }
  }
}

TEST(ClothoidStations, FirstStationBeyondTheClothoidAndEdgePoints) {
  const TClothoidElements E = ComputeClothoid(60, 100, 60);
  const TClothoidLayout Lay = LayOutClothoid(E, {0, 0}, 1);
  std::vector<TClothoidPoint> Points;
  // L1 beyond L: the first station lies on the arc.
  ASSERT_TRUE(ClothoidStations(E, Lay, 1, {40, 5, 0, 0}, Points));
  EXPECT_NEAR(Dist(Points.front().P, Lay.M), Lay.Radius, 1e-3);
  ASSERT_TRUE(ClothoidStations(E, Lay, 1, {10, 5, 3, 2}, Points));
  ASSERT_GE(Points.size(), 3u);
  EXPECT_EQ(Points[0].Colour, 3);
  EXPECT_EQ(Points[1].Colour, 4);
  EXPECT_NEAR(Dist(Points[0].P, Points[1].P), 3, 1e-3);
  EXPECT_NEAR(Dist(Points[0].P, Points[2].P), 2, 1e-3);
  EXPECT_GT(Points[1].P.Y, Points[2].P.Y);  // left of a route heading +X
  EXPECT_FALSE(ClothoidStations(E, Lay, 1, {0, 5, 0, 0}, Points));
  EXPECT_FALSE(ClothoidStations(E, Lay, 1, {10, 5, -1, 0}, Points));
}

}  // namespace

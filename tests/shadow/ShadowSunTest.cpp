// The sun's position against values computed apart from the program (the
// azimuth there by the atan2 form), and the panel's time and season items.

#include <gtest/gtest.h>

#include <cmath>

#include "shadow/ShadowSun.h"

namespace {

constexpr double kTokyo = 35 + 41 / 60.0;
constexpr double kWinter = -23.45;

double Deg(Extended Radians) { return static_cast<double>(Radians / RadiansPerDegree); }

struct TSunCase {
  int TimeItem;  // panel time item: 0 = 8:00, 8 = 12:00, 16 = 16:00
  double HourAngle, Altitude, Azimuth;
};

TEST(ShadowSun, TokyoWinterSolsticeAtTrueSolarTimes) {
  EXPECT_DOUBLE_EQ(SeasonDeclinations[static_cast<std::size_t>(SeasonItemOf(kWinter))], kWinter);
  const TSunCase Cases[] = {{0, -60, 8.0744, -53.3650}, {8, 0, 30.8667, 0.0}, {16, 60, 8.0744, 53.3650}};
  for (const TSunCase& C : Cases) {
    SCOPED_TRACE(C.TimeItem);
    EXPECT_DOUBLE_EQ(TimeItemAngle(C.TimeItem), C.HourAngle);
    const TSunPosition S = SunPosition(kTokyo * RadiansPerDegree, kWinter * RadiansPerDegree,
                                       C.HourAngle * RadiansPerDegree);
    EXPECT_NEAR(Deg(S.Altitude), C.Altitude, 0.1);
    EXPECT_NEAR(Deg(S.Azimuth), C.Azimuth, 0.1);
  }
}

TEST(ShadowSun, ShadowPointsAwayFromTheSunAndNeverVanishes) {
  const TSunPosition Noon = SunPosition(kTokyo * RadiansPerDegree, kWinter * RadiansPerDegree, 0);
  // 1:100, plane 4 m: a 10 m corner casts 6 m north, one at the plane 0.01 m.
  const TShadowCast Cast = ShadowCastFor(Noon, 0, 4, 0.01L);
  const TFPoint High = ShadowPoint(Cast, {0, 0}, 10);
  EXPECT_NEAR(High.X, 0, 1e-4);
  EXPECT_NEAR(High.Y, 60 / std::tan(30.8667 * M_PI / 180), 0.01);
  const TFPoint Low = ShadowPoint(Cast, {0, 0}, 3);
  EXPECT_NEAR(Low.Y, 0.1 / std::tan(30.8667 * M_PI / 180), 0.001);
  // True north turned 10 degrees: the noon shadow follows it.
  const TShadowCast Turned = ShadowCastFor(Noon, 10, 4, 0.01L);
  EXPECT_LT(ShadowPoint(Turned, {0, 0}, 10).X, -1);
}

TEST(ShadowSun, PanelTextsAndRules) {
  EXPECT_EQ(TimeLabelOf(-60), QStringLiteral("8:00"));
  EXPECT_EQ(TimeLabelOf(-52.5), QStringLiteral("8:30"));
  EXPECT_EQ(TimeLabelOf(52.5), QStringLiteral("15:30"));
  EXPECT_EQ(TimeLabelOf(60), QStringLiteral("16:00"));
  EXPECT_NEAR(*LatitudeOfText(LatitudeText(kTokyo)), kTokyo, 1 / 3600.0);
  EXPECT_FALSE(LatitudeOfText(QStringLiteral("ab")).has_value());
  EXPECT_FALSE(LatitudeInJapan(LatitudeText(24.5)));
  EXPECT_TRUE(LatitudeInJapan(LatitudeText(25)));
  EXPECT_FALSE(LatitudeInJapan(LatitudeText(47)));
  EXPECT_EQ(HokkaidoOf(41.395), THokkaido::No);
  EXPECT_EQ(HokkaidoOf(41 + 32 / 60.0 + 38 / 3600.0), THokkaido::Ask);
  EXPECT_EQ(HokkaidoOf(41 + 32 / 60.0 + 39 / 3600.0), THokkaido::Yes);
}

}  // namespace

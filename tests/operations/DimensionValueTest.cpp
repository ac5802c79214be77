// The length value of dimensions: decimals, rounding, separators, trailing
// zeros, units and full-width digits as the drawing's settings ask.
#include <gtest/gtest.h>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/AngleDimension.h"
#include "operations/AngleInput.h"
#include "operations/DimensionValue.h"
#include "tests/operations/OperationsFixture.h"

namespace {

struct TValueCase {
  const char* Name;
  Extended Length;
  Extended InvScale;
  uint8_t Decimals, Rounding, Grouping, ShowZeros, UnitShown, Unit, FullWidth;
  std::string Expected;
};

TEST(DimensionValue, FollowsTheSettings) {
  const TValueCase Cases[] = {
      {"two decimals", 12.5, 1, 2, 0, 0, 1, 0, 0, 0, "12.50"},
      {"zeros stripped", 12.5, 1, 2, 0, 0, 0, 0, 0, 0, "12.5"},
      {"point stripped", 12, 1, 2, 0, 0, 0, 0, 0, 0, "12"},
      {"no point keeps zeros", 1200, 1, 0, 0, 0, 0, 0, 0, 0, "1200"},
      {"separator", 12345, 1, 0, 0, 1, 0, 0, 0, 0, "12,345"},
      {"separator and decimals", 1234567.25, 1, 2, 0, 1, 1, 0, 0, 0, "1,234,567.25"},
      {"half away", 0.5, 1, 0, 0, 0, 0, 0, 0, 0, "1"},
      {"down", 0.5, 1, 0, 1, 0, 0, 0, 0, 0, "0"},
      {"up", 0.5, 1, 0, 2, 0, 0, 0, 0, 0, "1"},
      {"scale 1:100", 12.345, 0.01, 0, 0, 0, 0, 0, 0, 0, "1235"},
      {"metres with unit", 1500, 1, 3, 0, 0, 0, 1, 1, 0, "1.5m"},
      {"millimetres with unit", 25, 1, 0, 0, 0, 0, 1, 0, 0, "25mm"},
      {"full width with unit", 12.5, 1, 1, 0, 0, 0, 1, 0, 1,
       "\x82\x50\x82\x51\x81\x44\x82\x54\x82\x8D\x82\x8D"},
  };
  for (const TValueCase& C : Cases) {
    TDimensionSettings D;
    D.Decimals = C.Decimals;
    D.Rounding = C.Rounding;
    D.ThousandsComma = C.Grouping;
    D.TrailingZeros = C.ShowZeros;
    D.UnitShown = C.UnitShown;
    D.Unit = C.Unit;
    D.FullWidthDigits = C.FullWidth;
    EXPECT_EQ(FormatDimensionLength(C.Length, C.InvScale, D), C.Expected) << C.Name;
  }
}

class AngleDimensionTest : public OperationsTest {};

TEST_F(AngleDimensionTest, ArcLengthIsWrittenAsALengthAtTheDrawingsScale) {
  TCommandState S;
  S.StartPoint = TFPoint{10, 10};
  SetAngleDimensionRays(S, TFPoint{20, 10}, TFPoint{10, 20});
  SetAngleDimensionLeaderStart(S, TFPoint{14, 10});
  EXPECT_EQ(S.SecondEndPoint, (TFPoint{14, 10}));
  EXPECT_NEAR(S.AngleDimPointB.X, 10, 1e-6);
  EXPECT_NEAR(S.AngleDimPointB.Y, 14, 1e-6);
  AngleInputResult() = 90;
  TAngleDimensionValues V;
  V.InvScale = 0.01;  // 1:100
  V.ArcRadius = 12;
  V.Settings.Decimals = 0;
  V.Settings.ThousandsComma = 1;
  const TMvkSize* D = MakeAngleDimension(Host.Model, S, V, TFPoint{22, 10}, true, dkArcLength);
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->DimKind, dkArcLength);
  // 12 mm x pi/2 on the sheet is 1885 mm in the world.
  EXPECT_EQ(D->Label->Text, "1,885");
  EXPECT_EQ(Doc(lkSizes).Count(), 1);
  EXPECT_EQ(Host.Model.UndoPending(), 1);
  // The arc through the vertex itself has no size: nothing is made.
  EXPECT_EQ(MakeAngleDimension(Host.Model, S, V, TFPoint{10, 10}, true, dkAngle), nullptr);
  EXPECT_EQ(Doc(lkSizes).Count(), 1);
}

}  // namespace

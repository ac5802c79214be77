// The length value of dimensions: decimals, rounding, separators, trailing
// zeros, units and full-width digits as the drawing's settings ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/AngleDimension.h"
#include "operations/AngleInput.h"
#include "operations/DimensionBuild.h"
#include "operations/DimensionValue.h"
#include "tests/operations/OperationsFixture.h"
#include "platform/NumberText.h"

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
    EXPECT_EQ(FormatDimensionLength({C.Length, 0}, C.InvScale, D), C.Expected) << C.Name;
  }
}

// Lengths of a whole number of units, measured as the dimension command
// measures them: between single-precision points at any place on the
// sheet, at any scale, decimals and rounding.
class ExactValueTest : public OperationsTest {
 protected:
  ExactValueTest() {
    UsePlainTextKinds();
    DimensionCommandValues() = TDimensionCommandValues{};
  }
  struct TRun {
    Extended Scale;
    int Decimals;
    uint8_t Rounding;
  };
  TDimensionValues ValuesFor(const TRun& R) const {
    TDimensionValues V;
    V.InvScale = 1 / R.Scale;
    V.Settings.Decimals = static_cast<uint8_t>(R.Decimals);
    V.Settings.Rounding = R.Rounding;
    V.Settings.TrailingZeros = 1;
    V.Settings.DiameterMark = 0;
    V.Settings.EndMark = 0;
    return V;
  }
  // Units of the digits as the paper length they stand for.
  static Extended PaperOf(const TRun& R, Extended Units) { return Units / std::pow(10.0L, R.Decimals) / R.Scale; }
  static std::string Expected(const TRun& R, Extended Units) {
    const std::string Format = "%." + std::to_string(R.Decimals) + "f";
    return mvk::FormatNumber(Format.c_str(), Units / std::pow(10.0L, R.Decimals));
  }
  static TFPoint At(TFPoint From, Extended Length, Extended Angle) {
    return {static_cast<float>(From.X + Length * std::cos(Angle)), static_cast<float>(From.Y + Length * std::sin(Angle))};
  }
  std::string Line(const TRun& R, TFPoint From, Extended Angle, Extended Units) {
    bool Outside = false;
    const TFPoint To = At(From, PaperOf(R, Units), Angle);
    const auto Text = FormatDimValue(Host.Model, ValuesFor(R), From, To, {}, dkAligned, dpAbove, Outside);
    return Text ? Text->Text : "(none)";
  }
  // A circle of the paper radius of Units (halved for a diameter), read
  // with the pointer outside it in direction Angle.
  std::string Circle(const TRun& R, TFPoint Centre, Extended Angle, Extended Units, uint8_t Kind) {
    ClearList(lkArcs);
    ClearList(lkSizes);
    const Extended Radius = PaperOf(R, Kind == dkDiameter ? Units / 2 : Units);
    TDimensionCommandValues& C = DimensionCommandValues();
    C.Values = ValuesFor(R);
    C.CircleDimKind = Kind;
    C.PickedArc = PutArc(Centre, static_cast<float>(Radius), 0, 0);
    const TMvkSize* Made = CircleDimension(Host.Model, Host.CommandState, At(Centre, Radius * 1.5L, Angle), true);
    return Made && Made->Label ? Made->Label->Text : "(none)";
  }
  // An arc of radius 20 on the sheet about Centre, from Angle on, whose
  // length is Units.
  std::string ArcLength(const TRun& R, TFPoint Centre, Extended Angle, Extended Units) {
    ClearList(lkSizes);
    constexpr float Radius = 20;
    const Extended Sweep = PaperOf(R, Units) / Radius;
    TCommandState& S = Host.CommandState;
    S.StartPoint = Centre;
    const TFPoint A = At(Centre, Radius, Angle);
    AngleInputResult() = SetAngleDimensionRays(S, A, At(Centre, Radius, Angle + Sweep));
    SetAngleDimensionLeaderStart(S, A);
    TAngleDimensionValues V;
    V.Settings = ValuesFor(R).Settings;
    V.InvScale = 1 / R.Scale;
    V.ArcRadius = Radius;
    const TMvkSize* Made = MakeAngleDimension(Host.Model, S, V, At(Centre, Radius + 5, Angle + Sweep / 2), true,
                                              dkArcLength);
    return Made && Made->Label ? Made->Label->Text : "(none)";
  }
  // How many units of the digits the singles at Place hold a length of
  // Units to: four in their last place (the rounding's own allowance).
  static Extended UnitsHeld(const TRun& R, TFPoint Place, Extended Units) {
    const Extended Reach = std::max(std::fabs(Place.X), std::fabs(Place.Y)) + PaperOf(R, Units) + 25;
    return 4 * Reach / (1 << 24) * R.Scale * std::pow(10.0L, R.Decimals);
  }
  // The value read is Units exactly where the singles hold the digits;
  // where they do not, it is no farther from Units than they allow.
  static void ExpectUnits(const TRun& R, TFPoint Place, const std::string& Read, Extended Units, const char* What) {
    const Extended Held = UnitsHeld(R, Place, Units);
    if (Held < 0.5L) {
      EXPECT_EQ(Read, Expected(R, Units)) << What;
      return;
    }
    const Extended Value = mvk::ParseExtendedNumber(Read).value_or(NAN) * std::pow(10.0L, R.Decimals);
    EXPECT_LE(std::fabs(Value - Units), Held + 0.5L) << What << ": " << Read;
  }
  // Every kind of value for Units at one place and direction: exact in
  // every mode, and, one half unit more, away from zero in mode 0.
  void ExpectEveryKind(const TRun& R, TFPoint Place, Extended Angle, Extended Units) {
    SCOPED_TRACE(testing::Message() << "1:" << static_cast<double>(R.Scale) << ", " << R.Decimals
                                    << " decimals, rounding " << int{R.Rounding} << ", at (" << Place.X << ","
                                    << Place.Y << "), angle " << static_cast<double>(Angle) << ", units "
                                    << static_cast<double>(Units));
    ExpectUnits(R, Place, Line(R, Place, Angle, Units), Units, "line");
    ExpectUnits(R, Place, Circle(R, Place, Angle, Units, dkRadius), Units, "radius");
    ExpectUnits(R, Place, Circle(R, Place, Angle, 2 * Units, dkDiameter), 2 * Units, "diameter");
    ExpectUnits(R, Place, ArcLength(R, Place, Angle, Units), Units, "arc length");
    if (R.Rounding != 0) return;
    ExpectUnits(R, Place, Line(R, Place, Angle, Units + 0.5L), Units + 1, "line, a half");
    ExpectUnits(R, Place, Circle(R, Place, Angle, Units + 0.5L, dkRadius), Units + 1, "radius, a half");
  }
};

TEST_F(ExactValueTest, WholeUnitsReadBackAtEveryScaleDecimalsRoundingAndPlace) {
  const TFPoint Places[] = {{0, 0}, {270, 60}, {-380.7f, 251.3f}, {12.5f, -290}, {400, 280}};
  for (const Extended Scale : {1.0L, 7.0L, 100.0L, 200.0L, 1000.0L}) {
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
      for (const uint8_t Rounding : {0, 1, 2}) {
        const TRun R{Scale, Decimals, Rounding};
        // About 7.77 mm on the sheet, whatever the scale and decimals.
        const Extended Units = std::round(7.77L * Scale * std::pow(10.0L, Decimals));
        int Step = 0;
        for (const TFPoint Place : Places) ExpectEveryKind(R, Place, 0.3L + 1.1L * Step++, Units);
      }
    }
  }
}

// The cases that were read one unit off: a radius of 3770 mm at 1:1000
// about (270, 60), a 2280 mm line at 1:200 from x 70.3 to 81.7, a radius
// of 2000 mm at 1:200 with one decimal, and a radius of 1000.5 mm at
// 1:100 in every direction of the pointer.
TEST_F(ExactValueTest, TheNamedCasesReadTheirValues) {
  for (const uint8_t Rounding : {0, 1, 2}) {
    const TRun R1000{1000, 0, Rounding}, R200{200, 1, Rounding}, R100{100, 0, 0};
    EXPECT_EQ(Circle(R1000, {270, 60}, 0.8L, 3770, dkRadius), "3770");
    EXPECT_EQ(Circle(R1000, {270, 60}, 2.1L, 5860, dkDiameter), "5860");
    const TDimensionValues V = ValuesFor(R200);
    bool Outside = false;
    const auto Text = FormatDimValue(Host.Model, V, {70.3f, 40}, {81.7f, 40}, {}, dkAligned, dpAbove, Outside);
    ASSERT_TRUE(Text);
    EXPECT_EQ(Text->Text, "2280.0");
    EXPECT_EQ(Circle(R200, {123.4f, 56.7f}, 0.37L, 20000, dkRadius), "2000.0");
    for (int Direction = 0; Direction < 10; ++Direction) {
      EXPECT_EQ(Circle(R100, {123.4f, 56.7f}, 0.37L + Direction * 2 * PiExt / 10, 1000.5L, dkRadius), "1001")
          << "direction " << Direction;
    }
  }
}

TEST_F(ExactValueTest, RandomWholeValuesAtRandomPlacesReadBack) {
  std::mt19937 Random(71);
  std::uniform_real_distribution<double> Coordinate(-420, 420), Angle(-3.14159, 3.14159), Paper(0.5, 60);
  std::uniform_int_distribution<int> Pick(0, 4), Digits(0, 3), Mode(0, 2);
  const Extended Scales[] = {1, 7, 50, 200, 1000};
  for (int i = 0; i < 300; ++i) {
    const TRun R{Scales[Pick(Random)], Digits(Random), static_cast<uint8_t>(Mode(Random))};
    const Extended Units = std::round(Paper(Random) * R.Scale * std::pow(10.0L, R.Decimals));
    const TFPoint Place{static_cast<float>(Coordinate(Random)), static_cast<float>(Coordinate(Random))};
    ExpectEveryKind(R, Place, Angle(Random), Units);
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

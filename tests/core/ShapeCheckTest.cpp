#include "core/MvkShapeCheck.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"

namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// A number as a hostile row may give it, with what it is as a coordinate
// and as a size.
struct HostileNumber {
  Extended V;
  bool Coordinate;
  bool Size;
};

const std::vector<HostileNumber>& HostileNumbers() {
  static const std::vector<HostileNumber> Table = {
      {kNaN, false, false},
      {-kNaN, false, false},
      {kInf, false, false},
      {-kInf, false, false},
      {1e41L, false, false},
      {-1e41L, false, false},
      {3.5e40L, false, false},
      {3.5e38L, false, false},  // just beyond a single's range
      {1e20L, false, false},
      {1e18L, false, false},
      {1.0000001e9L, false, false},
      {1e9L, true, true},
      {-1e9L, true, false},
      {1e-50L, true, false},    // rounds to 0 as a single
      {1e-400L, true, false},   // only an extended holds it
      {-1e-400L, true, false},
      {1e-40L, true, false},    // a subnormal single
      {1e-45L, true, false},
      {0.0L, true, false},
      {-0.0L, true, false},
      {-5.0L, true, false},
      {-1e-3L, true, false},
      {1e-30L, true, true},
      {1e-3L, true, true},
      {1.0L, true, true},
      {1234.5L, true, true},
      {1e8L, true, true},
  };
  return Table;
}

}  // namespace

TEST(ShapeCheck, NumbersAreJudgedAsTheyWillBeStored) {
  for (const HostileNumber& N : HostileNumbers()) {
    SCOPED_TRACE(static_cast<double>(N.V));
    EXPECT_EQ(IsStorableCoordinate(N.V), N.Coordinate);
    EXPECT_EQ(IsStorablePoint(N.V, 1), N.Coordinate);
    EXPECT_EQ(IsStorablePoint(1, N.V), N.Coordinate);
    EXPECT_EQ(MakesPoint(N.V, N.V), N.Coordinate);
    EXPECT_EQ(IsShapeSize(N.V), N.Size);
  }
}

TEST(ShapeCheck, EveryKindRefusesEachHostileNumberInEachPlace) {
  for (const HostileNumber& N : HostileNumbers()) {
    SCOPED_TRACE(static_cast<double>(N.V));
    // Lines: each of the four coordinates, and a line to itself.
    EXPECT_EQ(MakesLine(N.V, 0, 10, 10), N.Coordinate);
    EXPECT_EQ(MakesLine(0, N.V, 10, 10), N.Coordinate);
    EXPECT_EQ(MakesLine(0, 0, N.V, 10), N.Coordinate);
    EXPECT_EQ(MakesLine(0, 0, 10, N.V), N.Coordinate);
    EXPECT_FALSE(MakesLine(N.V, N.V, N.V, N.V));
    // Arcs: the centre, the radius, the flatness and each angle.
    EXPECT_EQ(MakesArc(N.V, 0, 5, 1, 0, 1, 0), N.Coordinate);
    EXPECT_EQ(MakesArc(0, N.V, 5, 1, 0, 1, 0), N.Coordinate);
    EXPECT_EQ(MakesArc(0, 0, N.V, 1, 0, 1, 0), N.Size);
    EXPECT_EQ(MakesArc(0, 0, 1, N.V, 0, 1, 0), N.Size);
    const bool FiniteAngle = std::isfinite(N.V) && std::fabs(N.V) <= FLT_MAX;
    EXPECT_EQ(MakesArc(0, 0, 5, 1, N.V, 1, 0), FiniteAngle);
    EXPECT_EQ(MakesArc(0, 0, 5, 1, 0, N.V, 0), FiniteAngle);
    EXPECT_EQ(MakesArc(0, 0, 5, 1, 0, 1, N.V), FiniteAngle);
    // Texts: the place, the height and the width.
    EXPECT_EQ(MakesText(N.V, 0, 0, 2.5L, 2.5L, "A"), N.Coordinate);
    EXPECT_EQ(MakesText(0, 0, 0, N.V, 2.5L, "A"), N.Size);
    EXPECT_EQ(MakesText(0, 0, 0, 2.5L, N.V, "A"), N.Size);
    EXPECT_EQ(MakesText(0, 0, N.V, 2.5L, 2.5L, "A"), FiniteAngle);
  }
}

TEST(ShapeCheck, ShapesWithoutSizeAreRefused) {
  EXPECT_FALSE(MakesLine(TFPoint{1, 2}, TFPoint{1, 2}));
  // Distinct as extended numbers, one point as singles.
  EXPECT_FALSE(MakesLine(1, 1, 1 + 1e-12L, 1));
  EXPECT_TRUE(MakesLine(TFPoint{1, 2}, TFPoint{1, 3}));
  EXPECT_FALSE(MakesText(0, 0, 0, 2.5L, 2.5L, ""));
  // A flat ellipse whose other semi-axis rounds to nothing, or a long one
  // whose other semi-axis leaves the paper.
  EXPECT_FALSE(MakesArc(0, 0, 1e-30L, 1e-20L, 0, 0, 0));
  EXPECT_FALSE(MakesArc(0, 0, 1e3L, 1e7L, 0, 0, 0));
  EXPECT_TRUE(MakesArc(0, 0, 1e3L, 0.5L, 0, 0, 0));
}

TEST(ShapeCheck, TypedDisplacementsAndScales) {
  struct Case { Extended X, Y; bool Ok; };
  for (Case C : {Case{1e41L, 0, false}, {0, 1e41L, false}, {kNaN, 0, false}, {0, 0, false},
                 {1e-50L, 0, false}, {-0.0L, 0, false}, {1e20L, 1, false}, {-100, 0, true},
                 {0, 1e-3L, true}, {1e9L, -1e9L, true}}) {
    SCOPED_TRACE(static_cast<double>(C.X));
    EXPECT_EQ(IsTypedDisplacement(C.X, C.Y), C.Ok);
  }
  struct ScaleCase { Extended V; bool Ok; };
  for (ScaleCase C : {ScaleCase{2e6L, false}, {1e6L, true}, {1, true}, {0.5L, true}, {1e-6L, true},
                      {1e-7L, false}, {0, false}, {-2, false}, {kNaN, false}, {kInf, false}}) {
    SCOPED_TRACE(static_cast<double>(C.V));
    EXPECT_EQ(IsTypedScale(C.V), C.Ok);
  }
}

TEST(ShapeCheck, BuiltEntitiesAreJudgedByTheirStoredNumbers) {
  const float Inf = std::numeric_limits<float>::infinity();
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  auto Line = [](TFPoint A, TFPoint B) { return std::make_unique<TMvkLine>(A, 0, B, 1, 1, 0, 0, 0); };
  EXPECT_TRUE(MakesShape(*Line({0, 0}, {1, 1})));
  EXPECT_FALSE(MakesShape(*Line({0, 0}, {0, 0})));
  EXPECT_FALSE(MakesShape(*Line({0, 0}, {Inf, Inf})));
  EXPECT_FALSE(MakesShape(*Line({NaN, 0}, {1, 1})));
  auto Arc = [](float R, float F) {
    return std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, 0.0f, 0.0f, 0.0f, F, R, 1, 1, 0, 0, 0);
  };
  EXPECT_TRUE(MakesShape(*Arc(5, 1)));
  EXPECT_FALSE(MakesShape(*Arc(Inf, 1)));
  EXPECT_FALSE(MakesShape(*Arc(0, 1)));
  EXPECT_FALSE(MakesShape(*Arc(5, 0)));
  auto Scaled = Line({0, 0}, {1, 1});
  Scaled->ScaleFactor = NaN;
  EXPECT_FALSE(MakesShape(*Scaled));
  TMvkText Text({0, 0}, 0, 0, "A", 0, {1, 0}, 0, 0, 0);
  Text.CharHeight = 25;
  Text.CharWidth = 25;
  EXPECT_TRUE(MakesShape(Text));
  Text.CharHeight = 0;
  EXPECT_FALSE(MakesShape(Text));
  TMvkText KindText({0, 0}, 0, 3, "", 0, {1, 0}, 0, 0, 0);
  EXPECT_FALSE(MakesShape(KindText));
  KindText.SetText("B");
  EXPECT_TRUE(MakesShape(KindText));
  KindText.EndPos = {Inf, 0};
  EXPECT_FALSE(MakesShape(KindText));
  TMvkDot Dot({1e20f, 0}, 0, 1, 0, 0, 0);
  EXPECT_FALSE(MakesShape(Dot));
  TMvkDot Near({3, 4}, 0, 1, 0, 0, 0);
  EXPECT_TRUE(MakesShape(Near));
}

// Random rows of wild and tame numbers: whatever the check lets through is
// finite, on the paper and of a size once stored.
TEST(ShapeCheck, RandomRowsThatPassAreSoundAsSingles) {
  std::mt19937_64 Rng(86);
  const std::vector<HostileNumber>& Table = HostileNumbers();
  std::uniform_int_distribution<std::size_t> Pick(0, Table.size() - 1);
  std::uniform_real_distribution<double> Exponent(-60, 60);
  std::bernoulli_distribution Wild(0.5);
  auto Number = [&]() -> Extended {
    if (Wild(Rng)) return Table[Pick(Rng)].V;
    const Extended Magnitude = std::pow(10.0L, static_cast<Extended>(Exponent(Rng)));
    return Wild(Rng) ? -Magnitude : Magnitude;
  };
  // Judged in extended precision, so that no conversion can overflow;
  // a hair over the reach may still round to it as a single.
  auto Sound = [](Extended V) { return std::isfinite(V) && std::fabs(V) <= 1.0000001e9L; };
  for (int Row = 0; Row < 20000; ++Row) {
    const Extended X1 = Number(), Y1 = Number(), X2 = Number(), Y2 = Number(), R = Number(), F = Number();
    if (MakesLine(X1, Y1, X2, Y2)) {
      ASSERT_TRUE(Sound(X1) && Sound(Y1) && Sound(X2) && Sound(Y2));
      ASSERT_FALSE(static_cast<float>(X1) == static_cast<float>(X2) &&
                   static_cast<float>(Y1) == static_cast<float>(Y2));
    }
    if (MakesArc(X1, Y1, R, F, X2, Y2, 0)) {
      ASSERT_TRUE(Sound(X1) && Sound(Y1) && Sound(R));
      ASSERT_GT(static_cast<float>(R), 0.0f);
      ASSERT_GT(static_cast<float>(R) * static_cast<float>(F), 0.0f);
    }
    if (MakesText(X1, Y1, 0, R, F, "x")) {
      ASSERT_TRUE(Sound(X1) && Sound(Y1) && Sound(R) && Sound(F));
      ASSERT_GT(static_cast<float>(R), 0.0f);
      ASSERT_GT(static_cast<float>(F), 0.0f);
    }
  }
}

TEST(ShapeCheck, DropShapelessFreesOnlyWhatMakesNoShape) {
  const float Inf = std::numeric_limits<float>::infinity();
  TMvkList List(lkLines);
  std::vector<std::unique_ptr<TMvkData>> Items;
  const TFPoint Ends[][2] = {{{0, 0}, {1, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {Inf, 0}}, {{2, 2}, {3, 3}}};
  for (const auto& E : Ends) {
    List.InsertInLayer(0, 0, std::make_unique<TMvkLine>(E[0], 0, E[1], 1, 1, 0, 0, 0));
    Items.push_back(std::make_unique<TMvkLine>(E[0], 0, E[1], 1, 1, 0, 0, 0));
  }
  Items.push_back(nullptr);
  EXPECT_EQ(DropShapeless(List), 2);
  EXPECT_EQ(List.Count(), 2);
  for (int i = 0; i < List.Count(); ++i) EXPECT_TRUE(MakesShape(*List.Item(i)));
  EXPECT_EQ(DropShapeless(Items), 3);
  EXPECT_EQ(Items.size(), 2u);
}

// Judged on the paper: a curve whose smaller semi-axis is below the
// singles' spacing at its centre draws nothing but its centre; a line whose
// ends are two singles a denormal apart measures nothing.
TEST(ShapeCheck, SizesTooSmallForThePaperAtTheirPlaceAreRefused) {
  struct TCase {
    Extended X, Radius, Flatness;
    bool Shape;
  };
  for (const TCase& C : {TCase{0, 1e-30L, 1, true}, {50, 1e-32L, 1, false}, {50, 1e-5L, 1, true},
                         {1e8L, 1, 1, false}, {1e8L, 100, 1, true}, {1e9L, 5, 1, false}, {1e9L, 500, 1, true},
                         {50, 10, 1e-9L, false}, {50, 10, 1e-3L, true}}) {
    SCOPED_TRACE(static_cast<double>(C.X));
    EXPECT_EQ(MakesArc(C.X, C.X, C.Radius, C.Flatness, 0, 1, 0), C.Shape) << static_cast<double>(C.Radius);
  }
  EXPECT_FALSE(MakesLine(TFPoint{0, 0}, TFPoint{1e-41f, 0}));
  EXPECT_FALSE(MakesLine(0, 0, 1e-39L, 0));
  // A line the paper holds but the file does not give back is made by no
  // door (KeepsLineSize).
  EXPECT_FALSE(MakesLine(TFPoint{0, 0}, TFPoint{1e-37f, 0}));
  EXPECT_TRUE(MakesLine(-1e9L, 0, 1e9L, 0));
}

// What a drawing read from a file keeps: what makes a shape, and empty texts
// whose numbers are sound; nothing else that the shape check refuses.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"

namespace {

std::unique_ptr<TMvkData> Text(TFPoint P, const std::string& Characters, float Angle = 0) {
  return std::make_unique<TMvkText>(P, 0, 1, Characters, Angle, TFPoint{P.X + 5, P.Y}, stNormal, 0, 0);
}

}  // namespace

TEST(KeepsShape, AnEmptyTextIsKeptOnlyWhenItsNumbersAreSound) {
  const float Nan = std::nanf("");
  const struct {
    const char* Name;
    std::unique_ptr<TMvkData> Data;
    bool Makes, Keeps;
  } Cases[] = {
      {"text", Text({1, 1}, "W"), true, true},
      {"empty text", Text({1, 1}, ""), false, true},
      {"empty text past the reach", Text({2e9f, 1}, ""), false, false},
      {"empty text at NaN", Text({Nan, 1}, ""), false, false},
      {"empty text at an infinite angle", Text({1, 1}, "", INFINITY), false, false},
      {"line", std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 0}, 1, 1, stNormal, 0, 0), true, true},
      {"line of no length", std::make_unique<TMvkLine>(TFPoint{3, 3}, 0, TFPoint{3, 3}, 1, 1, stNormal, 0, 0), false,
       false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(MakesShape(*Case.Data), Case.Makes);
    EXPECT_EQ(KeepsShape(*Case.Data), Case.Keeps);
  }
}

// Every class of the kinds that have no parts, and those derived from them
// (a sun-shadow line, an elevation label, an arrow), is judged by the rule
// of its kind, whatever way the check tells its class; none has parts the
// file would leave out, and a scale factor of no size fails them all.
TEST(KeepsShape, ClassesDerivedFromTheCommonKindsAreJudgedAsTheirKind) {
  const float Nan = std::nanf("");
  auto HLine = [](TFPoint A, TFPoint B) { return std::make_unique<TMvkHLine>(A, B, 1, 1, stNormal, 0, 0); };
  auto Label = [](const std::string& Characters, float X) {
    return std::make_unique<TMvkHeight>(TFPoint{X, 1}, 1, Characters, 0.0f, TFPoint{X + 5, 1}, stNormal, 0, 0);
  };
  const struct {
    const char* Name;
    std::unique_ptr<TMvkData> Data;
    bool Makes, Keeps;
  } Cases[] = {
      {"sun line", HLine({0, 0}, {1, 0}), true, true},
      {"sun line of no length", HLine({3, 3}, {3, 3}), false, false},
      {"sun line below the kept size", HLine({0, 0}, {0.0005f, 0}), false, false},
      {"elevation label", Label("12.5", 1), true, true},
      {"empty elevation label", Label("", 1), false, true},
      {"empty elevation label at NaN", Label("", Nan), false, false},
      {"arrow", std::make_unique<TMvkArrow>(TFPoint{1, 1}, 0.0f, 0.5f, 3.0f, 1, stNormal, 0, 0), true, true},
      {"arrow past the reach", std::make_unique<TMvkArrow>(TFPoint{2e9f, 1}, 0.0f, 0.5f, 3.0f, 1, stNormal, 0, 0),
       false, false},
      {"point", std::make_unique<TMvkDot>(TFPoint{3, 4}, 0, 1, stNormal, 0, 0), true, true},
      {"arc", std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f, 1, 1, 0, 0, 0), true, true},
      {"line below the kept size",
       std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{0.0005f, 0}, 1, 1, stNormal, 0, 0), false, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(MakesShape(*Case.Data), Case.Makes);
    EXPECT_EQ(KeepsShape(*Case.Data), Case.Keeps);
    EXPECT_EQ(UnkeptParts(*Case.Data), 0);
    EXPECT_EQ(TrimUnkeptParts(*Case.Data), 0);
    const std::unique_ptr<TMvkData> Unscaled = Case.Data->Clone();
    ASSERT_NE(Unscaled, nullptr);
    Unscaled->ScaleFactor = Nan;
    EXPECT_FALSE(KeepsShape(*Unscaled));
  }
}

// A point of singles is judged as the same numbers are when they come to
// be stored: at the paper's reach, beyond it, at a single's extremes.
TEST(KeepsShape, APointOfSinglesIsJudgedAsItsNumbersAreStored) {
  const float Reach = static_cast<float>(kPaperReach);
  const std::vector<float> Values = {0.0f, -0.0f, 1.0f, -1.0f, FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN, Reach, -Reach,
                                     std::nextafter(Reach, INFINITY), std::nextafter(Reach, 0.0f), FLT_MAX,
                                     -FLT_MAX, INFINITY, -INFINITY, std::nanf("")};
  for (const float X : Values) {
    for (const float Y : Values) {
      SCOPED_TRACE(std::to_string(X) + ", " + std::to_string(Y));
      EXPECT_EQ(IsStorablePoint(TFPoint{X, Y}), IsStorablePoint(Extended{X}, Extended{Y}));
      EXPECT_EQ(IsStorablePoint(TFPoint{X, Y}), IsStorableCoordinate(X) && IsStorableCoordinate(Y));
    }
  }
}

// What a drawing read from a file keeps: what makes a shape, and empty texts
// whose numbers are sound; nothing else that the shape check refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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

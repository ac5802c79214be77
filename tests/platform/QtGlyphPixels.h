#pragma once
// Comparing what the canvas set from its glyph records with what Qt draws.
//
// Large characters are filled by FreeType's rasterizer from Qt's outline of
// them: an edge pixel's coverage may be off Qt's by up to three units of
// 255, and a channel of a mixed pixel moves by no more than the coverage
// does. Where antialiased edges of several glyphs meet in a pixel (texts
// that overlap, or one drawn twice over) those differences add up, so a
// comparison says how many layers of glyphs it allows. That nothing differs
// inside the characters is checked on the coverage itself
// (tests/platform/CanvasOutlineFillTest.cpp).
//
// Qt also rounds the points of an outline at negative coordinates otherwise
// than at positive ones, so its own drawing of a large character that the
// image's left or top edge cuts is off by a unit of coverage or so along the
// cut; a record, made where the whole character stands at positive
// coordinates, is not. Within a few pixels of those edges that difference
// comes on top.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

namespace mvk::test {

constexpr int kEdgeDiffer = 3;  // units of coverage, and so in each channel
constexpr int kCutReach = 8;    // pixels in from the left and top edges
constexpr int kCutDiffer = 3;   // more there

inline bool Within(QRgb a, QRgb b, int differ) {
  return std::abs(qRed(a) - qRed(b)) <= differ && std::abs(qGreen(a) - qGreen(b)) <= differ &&
         std::abs(qBlue(a) - qBlue(b)) <= differ && qAlpha(a) == qAlpha(b);
}

// Whether SET holds Qt's pixels DRAWN within the allowances above for
// LAYERS glyphs meeting in a pixel; else how many differ, and where the
// first few do.
inline testing::AssertionResult SameGlyphPixels(const QImage& set, const QImage& drawn,
                                                int layers = 1) {
  if (set.size() != drawn.size()) return testing::AssertionFailure() << "sizes differ";
  int differ = 0;
  std::string first;
  for (int y = 0; y < set.height(); ++y) {
    for (int x = 0; x < set.width(); ++x) {
      const QRgb a = set.pixel(x, y), b = drawn.pixel(x, y);
      const bool cut = x < kCutReach || y < kCutReach;
      if (a == b || Within(a, b, kEdgeDiffer * layers + (cut ? kCutDiffer : 0))) continue;
      if (++differ <= 8) {
        first += " (" + std::to_string(x) + "," + std::to_string(y) + ": " +
                 QString::number(a, 16).toStdString() + " " + QString::number(b, 16).toStdString() +
                 ")";
      }
    }
  }
  if (differ == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differ << " pixels differ:" << first;
}

}  // namespace mvk::test

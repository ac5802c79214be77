#pragma once
// Comparing what the canvas set from its glyph records with what Qt draws.
//
// Qt rounds the points of an outline at negative coordinates otherwise than
// at positive ones, so its own drawing of a large character that the image's
// left or top edge cuts is off by a unit of coverage or so along the cut; a
// record, made where the whole character stands at positive coordinates, is
// not. Within a few pixels of those edges a small difference is allowed;
// everywhere else the pixels must be the same.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

namespace mvk::test {

constexpr int kCutReach = 8;    // pixels in from the left and top edges
constexpr int kCutDiffer = 3;   // in each channel

inline bool WithinCut(int x, int y, QRgb a, QRgb b) {
  if (x >= kCutReach && y >= kCutReach) return false;
  return std::abs(qRed(a) - qRed(b)) <= kCutDiffer &&
         std::abs(qGreen(a) - qGreen(b)) <= kCutDiffer &&
         std::abs(qBlue(a) - qBlue(b)) <= kCutDiffer && qAlpha(a) == qAlpha(b);
}

// Whether SET holds Qt's pixels DRAWN (along the left and top edges within
// the cut's allowance); else how many differ, and where the first few do.
inline testing::AssertionResult SameGlyphPixels(const QImage& set, const QImage& drawn) {
  if (set.size() != drawn.size()) return testing::AssertionFailure() << "sizes differ";
  int differ = 0;
  std::string first;
  for (int y = 0; y < set.height(); ++y) {
    for (int x = 0; x < set.width(); ++x) {
      const QRgb a = set.pixel(x, y), b = drawn.pixel(x, y);
      if (a == b || WithinCut(x, y, a, b)) continue;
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

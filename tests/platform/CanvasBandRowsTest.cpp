// The segment writer for one band of rows of an image (StrokeRows), which
// deferred lines inside the image are drawn with, against the general
// writer on a surface of those rows (StrokeSegment): the same pixels for
// every segment, band, style and start of the pattern.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platform/PixelLine.h"
#include "platform/PixelSurface.h"

using namespace mvk;

namespace band_rows_test {

// Draws each segment twice, with StrokeRows into one image and with StrokeSegment into another
// whose bounds are the same rows, then compares the two images. Both writers get the ends in
// whole-image coordinates and must do the cutting to the band themselves.
TEST(CanvasBandRows, CutToRowsAsTheGeneralWriter) {
  constexpr int W = 90, H = 200;
  std::vector<std::pair<QPoint, QPoint>> segments = {
      {{0, 0}, {89, 199}},   {{89, 199}, {0, 0}},  {{0, 199}, {89, 0}},   {{10, 0}, {10, 199}},
      {{11, 199}, {11, 0}},  {{0, 63}, {89, 64}},  {{89, 64}, {0, 63}},   {{5, 60}, {80, 70}},
      {{30, 30}, {89, 89}},  {{40, 40}, {40, 40}}, {{0, 100}, {89, 100}}, {{3, 127}, {4, 128}},
      {{20, 20}, {60, 60}},  {{60, 20}, {20, 60}},
  };
  std::mt19937 rng(41);
  for (int i = 0; i < 300; ++i) {
    segments.push_back(
        {QPoint(int(rng() % W), int(rng() % H)), QPoint(int(rng() % W), int(rng() % H))});
  }
  // First and last row, both included. The first four part the 200 rows into bands of 64, 64, 64
  // and 8; then come a single row and the whole image.
  const std::pair<int, int> bands[] = {{0, 63},    {64, 127}, {128, 191},
                                       {192, 199}, {60, 60},  {0, 199}};
  const TLineStyle* styles[] = {&TLineStyle::Of(psSolid), &TLineStyle::Of(psDashDot),
                                &TLineStyle::Of(psDot), &TLineStyle::EveryThird()};
  for (const auto& [top, bottom] : bands) {
    for (const TLineStyle* style : styles) {
      for (std::size_t n = 0; n < segments.size(); ++n) {
        const auto& [a, b] = segments[n];
        // StrokeRows is told the rows but no width, so both ends must lie inside the image.
        if (a.x() >= W || b.x() >= W || a.y() >= H || b.y() >= H) continue;
        // Runs from -4 to 24, so patterns also start before their zero point: n = 0 gives -4, n =
        // 28 gives 24.
        const int64_t phase = int64_t(n % 29) - 4;
        QImage rows(W, H, QImage::Format_RGB32), general(W, H, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so both need the same ground before they can be
        // compared.
        rows.fill(0xFF203040u);
        general.fill(0xFF203040u);
        StrokeRows(reinterpret_cast<uint32_t*>(rows.bits()), rows.bytesPerLine() / 4, a, b, top,
                   bottom, *style, phase, 0xFFE0A010u);
        // QRect takes a height, hence the + 1: the band 60..60 is one row high.
        const TPixelSurface s{reinterpret_cast<uint32_t*>(general.bits()),
                              general.bytesPerLine() / 4,
                              QPoint(0, 0),
                              QRect(0, top, W, bottom - top + 1),
                              nullptr,
                              pmCopy};
        StrokeSegment(s, a, b, *style, phase, 0xFFE0A010u);
        // The whole images are compared, so a pixel set outside the band fails too.
        ASSERT_EQ(rows, general) << a.x() << "," << a.y() << " " << b.x() << "," << b.y()
                                 << " rows " << top << ".." << bottom;
      }
    }
  }
}

}  // namespace band_rows_test

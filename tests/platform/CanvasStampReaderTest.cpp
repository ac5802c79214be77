// Reading a glyph record from a scratch: random rows of black, white, greys
// and colours, with ink on the border or not, read as a pixel-by-pixel
// reading takes them.
#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <vector>

#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasStampReader.h"

namespace {

using mvk::TGlyphStamp;
using mvk::TTake;

// The reading pixel by pixel, in the order of the pixels: the first pixel
// that decides the outcome decides it.
TTake ReadOneByOne(const QImage& image, QPoint origin, bool mixes, TGlyphStamp& stamp) {
  stamp.Spans.clear();
  stamp.Edges.clear();
  const int w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    const auto ry = static_cast<int16_t>(y + origin.y());
    for (int x = 0; x < w; ++x) {
      const uint32_t v = row[x] & 0xFFFFFFu;
      if (v == 0) continue;
      if (y == 0 || y == h - 1 || x == 0 || x == w - 1) return TTake::Clipped;
      const uint32_t c = v & 0xFFu;
      if (v != c * 0x010101u) return TTake::Unfit;
      if (c != 0xFFu) {
        if (!mixes) return TTake::Unfit;
        stamp.Edges.push_back({ry, static_cast<int16_t>(x + origin.x()), static_cast<uint8_t>(c)});
        continue;
      }
      int end = x;
      while (end + 1 < w && (row[end + 1] & 0xFFFFFFu) == 0xFFFFFFu) ++end;
      if (end == w - 1) return TTake::Clipped;
      stamp.Spans.push_back({ry, static_cast<int16_t>(x + origin.x()),
                             static_cast<int16_t>(end - x + 1)});
      x = end;
    }
  }
  return TTake::Held;
}

bool SameSpans(const TGlyphStamp& a, const TGlyphStamp& b) {
  if (a.Spans.size() != b.Spans.size() || a.Edges.size() != b.Edges.size()) return false;
  for (std::size_t i = 0; i < a.Spans.size(); ++i) {
    const auto &p = a.Spans[i], &q = b.Spans[i];
    if (p.Y != q.Y || p.X != q.X || p.Length != q.Length) return false;
  }
  for (std::size_t i = 0; i < a.Edges.size(); ++i) {
    const auto &p = a.Edges[i], &q = b.Edges[i];
    if (p.Y != q.Y || p.X != q.X || p.Coverage != q.Coverage) return false;
  }
  return true;
}

class CanvasStampReader : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { was_ = mvk::UseWideCompares(GetParam()); }
  void TearDown() override { mvk::UseWideCompares(was_); }

 private:
  bool was_ = true;
};

TEST_P(CanvasStampReader, ReadsAsPixelByPixel) {
  std::mt19937 rng(87);
  // Mostly glyph-like rows (long runs of black and white with greys between)
  // and now and then a colour or ink on the border; widths across the word
  // size of the bit rows, alpha bytes that do not count.
  int held = 0, clipped = 0, unfit = 0;
  for (int round = 0; round < 3000; ++round) {
    const int w = 1 + static_cast<int>(rng() % 200), h = 1 + static_cast<int>(rng() % 12);
    QImage image(w, h, QImage::Format_RGB32);
    const bool border = rng() % 4 == 0, colour = rng() % 6 == 0;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      uint32_t run = 0;
      for (int x = 0; x < w; ++x) {
        if (rng() % 9 == 0) run = rng() % 3 == 0 ? 0xFFFFFFu : 0;
        uint32_t v = run;
        if (rng() % 7 == 0) v = (rng() % 254 + 1) * 0x010101u;
        if (colour && rng() % 50 == 0) v = rng() & 0xFFFFFFu;
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        if (edge && !border) v = 0;
        row[x] = v | (rng() % 2 == 0 ? 0xFF000000u : 0u);
      }
    }
    const QPoint origin(static_cast<int>(rng() % 100) - 50, static_cast<int>(rng() % 100) - 50);
    const bool mixes = rng() % 5 != 0;
    TGlyphStamp fast, slow;
    const TTake got = mvk::ReadStamp(image, origin, mixes, fast);
    const TTake want = ReadOneByOne(image, origin, mixes, slow);
    ASSERT_EQ(got, want) << "round " << round << " width " << w;
    if (want == TTake::Held) {
      ASSERT_TRUE(SameSpans(fast, slow)) << "round " << round;
    }
    held += want == TTake::Held;
    clipped += want == TTake::Clipped;
    unfit += want == TTake::Unfit;
  }
  // Every outcome came up often.
  EXPECT_GT(held, 300);
  EXPECT_GT(clipped, 300);
  EXPECT_GT(unfit, 100);
}

// Sixteen pixels a compare where the processor has them, and four.
INSTANTIATE_TEST_SUITE_P(Compares, CanvasStampReader, testing::Bool());

}  // namespace

// The canvas's dotted run (PlotDottedLine) against the dots plotted one by
// one: the midpoint walk from A to B with both ends, stepped here pixel by
// pixel along the longer axis (the y axis where both are as long), a dot at
// steps 0, 2, 5, 8, ... Set at once, kept as one line while lines are
// deferred, and through a painter, the run must leave the image byte for
// byte as PlotPixels leaves it with those dots.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/Canvas.h"
#include "platform/PixelLine.h"
#include "platform/Region.h"
#include "tests/canvas/ReferenceWalk.h"
#include "tests/platform/RandomPixels.h"

using namespace mvk;

namespace dotted_run_test {

// 150 x 200 pixels: rows 63/64 and 127/128 part the bands of deferred
// lines, row 192 starts the last one.
constexpr int W = 150, H = 200;

std::vector<std::pair<QPoint, QPoint>> Runs() {
  std::vector<std::pair<QPoint, QPoint>> r = {
      {{10, 10}, {10, 10}},     // one dot
      {{10, 10}, {11, 10}},     {{10, 10}, {12, 10}},  // the end a dot or not
      {{10, 10}, {13, 12}},     {{5, 63}, {140, 64}},  // along a band's edge
      {{20, 60}, {20, 130}},    {{21, 130}, {21, 60}},  // across bands, both ways
      {{30, 0}, {60, 199}},     {{0, 199}, {149, 0}},  // image edge to edge
      {{40, 40}, {90, 90}},     {{90, 40}, {40, 90}},  // diagonals: y the longer axis
      {{-1, 64}, {150, 127}},   {{75, -1}, {75, 200}},  // just off the image
      {{-30, -20}, {180, 230}}, {{149, 128}, {200, 128}},
      {{-40000, 100}, {40000, 103}},  // far off, cut to the image
      {{70, -40000}, {71, 40000}},    {{-39000, -41000}, {41000, 39000}},
      {{300, 300}, {400, 500}},       // off the image
  };
  std::mt19937 rng(17);
  for (int i = 0; i < 150; ++i) {
    const auto coord = [&](int span) { return int(rng() % span) - span / 5; };
    r.push_back({QPoint(coord(190), coord(250)), QPoint(coord(190), coord(250))});
  }
  return r;
}

TEST(CanvasDottedRun, SetAtOnceInEveryModeAndClippingAsDotByDot) {
  const std::vector<std::pair<QPoint, QPoint>> runs = Runs();
  TRegion notched(10, 10, 140, 190);
  notched.Subtract(TRegion(50, 50, 90, 140));
  const TRegion box(20, 30, 130, 170);
  const TRegion* clips[] = {nullptr, &box, &notched};
  for (const TRegion* clip : clips) {
    for (int mode = pmBlack; mode <= pmNotXor; ++mode) {
      QImage one = RandomPixels(W, H, 3), run = one.copy();
      TCanvas a(&one), b(&run);
      for (TCanvas* c : {&a, &b}) {
        c->Pen = TPen{0x3090E0, mode % 3 == 0 ? 3 : 1, psSolid, TPenMode(mode)};
        c->SetClipRegion(clip);
      }
      for (const auto& [p, q] : runs) {
        a.PlotPixels(ReferenceDots(p, q));
        b.PlotDottedLine(p, q);
      }
      ASSERT_EQ(one, run) << "mode " << mode << " clip "
                          << (clip == nullptr ? 0 : clip == &box ? 1 : 2);
    }
  }
}

// While deferred the runs are kept among lines and pixels and drawn band by
// band; they must land in the same order as set one by one.
TEST(CanvasDottedRun, KeptAmongDeferredLinesAsDotByDot) {
  const std::vector<std::pair<QPoint, QPoint>> runs = Runs();
  for (const bool defer : {true, false}) {
    QImage one = RandomPixels(W, H, 5), run = one.copy();
    TCanvas a(&one), b(&run);
    a.DeferLines(true);
    b.DeferLines(defer);
    TColor colour = 0x102030;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const auto& [p, q] = runs[i];
      colour = (colour * 7 + 0x1F3A5) & 0xFFFFFF;
      for (TCanvas* c : {&a, &b}) {
        c->Pen = TPen{colour, 1, i % 5 == 4 ? psDashDot : psSolid, i % 11 == 10 ? pmXor : pmCopy};
        // A line to the run's start, kept or drawn before it in another
        // colour.
        c->LineThroughInside(QPoint(75, 100), QPoint(std::clamp(p.x(), 0, W - 1),
                                                     std::clamp(p.y(), 0, H - 1)));
        c->Pen.Color ^= 0x808080;
      }
      a.PlotPixels(ReferenceDots(p, q));
      b.PlotDottedLine(p, q);
    }
    a.DeferLines(false);
    b.DeferLines(false);
    ASSERT_EQ(one, run) << (defer ? "both deferred" : "one deferred");
  }
}

TEST(CanvasDottedRun, ThroughAPainterAsDotByDot) {
  const std::vector<std::pair<QPoint, QPoint>> runs = Runs();
  for (TPenMode mode : {pmCopy, pmXor}) {
    QImage one = RandomPixels(W, H, 7), run = one.copy();
    {
      QPainter pa(&one), pb(&run);
      TCanvas a(&pa), b(&pb);
      for (TCanvas* c : {&a, &b}) c->Pen = TPen{0xC05010, 1, psSolid, mode};
      for (std::size_t i = 0; i < runs.size(); i += 4) {
        const auto& [p, q] = runs[i];
        if (std::abs(p.x()) > 1000 || std::abs(p.y()) > 1000) continue;  // a fill per dot
        for (const QPoint& d : ReferenceDots(p, q)) a.PlotPixel(d.x(), d.y());
        b.PlotDottedLine(p, q);
      }
    }
    ASSERT_EQ(one, run) << "mode " << int(mode);
  }
}

// Ends near the limits of int: the run is cut to the image without walking
// the billions of steps before it, kept or set alike.
TEST(CanvasDottedRun, FarEndsCutToTheImage) {
  const std::pair<QPoint, QPoint> runs[] = {
      {{-2147483000, 100}, {2147483000, 103}},
      {{75, -2147483000}, {76, 2147483000}},
      {{-2147483000, -2147483000}, {2147483000, 2147483000}},
  };
  for (const auto& [p, q] : runs) {
    QImage kept = RandomPixels(W, H, 9), set = kept.copy();
    TCanvas a(&kept), b(&set);
    a.DeferLines(true);
    a.PlotDottedLine(p, q);
    a.DeferLines(false);
    b.PlotDottedLine(p, q);
    EXPECT_EQ(kept, set);
    EXPECT_NE(kept, RandomPixels(W, H, 9));
  }
}

// The walk's state after K steps in closed form, as the cut segments start
// it, against stepping there: 64-bit and 128-bit sums alike.
TEST(CanvasDottedRun, WalkStateInClosedFormAsStepped) {
  std::mt19937_64 rng(23);
  const int64_t majors[] = {1, 2, 3, 7, 64, 1000, 65536, (int64_t{1} << 31) - 1,
                            int64_t{1} << 31, int64_t{3} << 32};
  for (const int64_t dMajor : majors) {
    for (int n = 0; n < 12; ++n) {
      const int64_t dMinor = n == 0   ? 0
                             : n == 1 ? dMajor
                             : n == 2 ? dMajor - 1
                                      : int64_t(rng() % uint64_t(dMajor + 1));
      int64_t m = 0, err = dMajor / 2;
      const int64_t steps = std::min<int64_t>(dMajor, 3000);
      for (int64_t k = 0; k <= steps; ++k) {
        int64_t mk, ek;
        detail::WalkStateAt(k, dMajor, dMinor, mk, ek);
        ASSERT_EQ(mk, m) << dMajor << " " << dMinor << " k " << k;
        ASSERT_EQ(ek, err) << dMajor << " " << dMinor << " k " << k;
        err -= dMinor;
        if (err < 0) {
          err += dMajor;
          ++m;
        }
      }
    }
  }
}

}  // namespace dotted_run_test

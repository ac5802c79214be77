/*
 * Draws on small images in memory through TCanvas and reads the pixels back, so that raster
 * operations, lines, shapes, text, clipping and the kinds of target are checked by exact pixels. A
 * typical test makes a white or noise image, points a canvas at it, sets Pen, Brush or Font,
 * draws, and then compares single pixels, the bounding box of the ink or the set of changed
 * pixels. Expected values come from literal numbers, from a second way of drawing the same thing,
 * or from a reference such as ApplyRasterOp, TRegion or Qt's own font metrics. Settings and the
 * pen position stay on a canvas between calls, so the order of calls within a test matters. The
 * last tests put a QPainter between the canvas and an image or a PDF page.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/PixelLine.h"
#include "platform/RasterOp.h"
#include "tests/platform/RandomPixels.h"

using namespace mvk;

namespace {

// Compared as a full 32-bit word, alpha included, so a white pixel whose alpha byte is not FF
// counts as ink in the helpers below.
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;

// The loops that run to a literal 120 rely on this default size; change both together.
QImage WhiteImage(int w = 120, int h = 120) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhitePixel);
  return img;
}

// A screen with every pixel different, so that a raster operation that is
// wrong on any bit shows up.
QImage NoiseImage(int w = 120, int h = 120) { return RandomPixels(w, h, 7); }

// Reads the raw word with no bounds check, so x and y must lie inside an image of 32 bits per
// pixel. constScanLine does not detach, which lets the tests on shared buffers read without
// disturbing the sharing.
uint32_t Px(const QImage& img, int x, int y) {
  return reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x];
}

// Runs over the size of a and reads b at the same places, so b must be at least as large.
// Returning coordinates rather than a count lets two drawings be compared for having touched the
// same pixels.
std::set<std::pair<int, int>> ChangedPixels(const QImage& a, const QImage& b) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (Px(a, x, y) != Px(b, x, y)) out.insert({x, y});
  return out;
}

// Bounding box of the pixels that differ from white.
QRect Ink(const QImage& img) {
  // Starts as a null rectangle, which a union ignores, so the first inked pixel sets the box and a
  // blank image gives back the null rectangle. Right and bottom of the result are inclusive: ink
  // in columns 10 to 29 has right() 29.
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Px(img, x, y) != kWhitePixel) r |= QRect(x, y, 1, 1);
  return r;
}

// Writes '#' for whatever is not white and ends each row with a newline, the last one too, so an
// expected string for a single row needs its "\n".
std::string Dump(const QImage& img, QRect r) {
  std::string s;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) s += Px(img, x, y) == kWhitePixel ? '.' : '#';
    s += '\n';
  }
  return s;
}

}  // namespace

// ---- raster operations ----

TEST(CanvasRasterOp, SoftwareOperationsFollowTheirFormulaAndKeepAlpha) {
  // The two alpha bytes differ, FF for the pen and 7F for the screen, so the result shows whose
  // alpha was kept. For pmXor, 3C5AF0 ^ 96A50F is AAFFFF and the expected pixel is 7FAAFFFF.
  const uint32_t p = 0xFF3C5AF0u, s = 0x7F96A50Fu;
  const uint32_t P = p & 0xFFFFFF, S = s & 0xFFFFFF;
  const std::pair<TPenMode, uint32_t> cases[] = {{pmBlack, 0},
                                                 {pmWhite, 0xFFFFFF},
                                                 {pmNop, S},
                                                 {pmNot, ~S},
                                                 {pmCopy, P},
                                                 {pmNotCopy, ~P},
                                                 {pmMergePenNot, P | ~S},
                                                 {pmMaskPenNot, P & ~S},
                                                 {pmMergeNotPen, ~P | S},
                                                 {pmMaskNotPen, ~P & S},
                                                 {pmMerge, P | S},
                                                 {pmNotMerge, ~(P | S)},
                                                 {pmMask, P & S},
                                                 {pmNotMask, ~(P & S)},
                                                 {pmXor, P ^ S},
                                                 {pmNotXor, ~(P ^ S)}};
  for (auto [mode, expect] : cases) {
    // The complements in the table also set the top byte, so the colour is cut to 24 bits before
    // the screen's alpha is put back.
    EXPECT_EQ(ApplyRasterOp(mode, p, s), (expect & 0xFFFFFF) | 0x7F000000u) << int(mode);
  }
}

// The mapping used for devices that do raster operations themselves must
// give what the software operations give on an image.
TEST(CanvasRasterOp, CompositionModesAgreeWithSoftware) {
  const QImage noise = NoiseImage(16, 4);
  const uint32_t pen = 0xFF3C5AF0u;
  for (int m = 0; m < 16; ++m) {
    // Relies on the pen modes having the values 0 to 15; a mode numbered beyond that would go
    // unchecked here.
    const auto mode = static_cast<TPenMode>(m);
    if (mode == pmNop) continue;
    QImage viaQt = noise;
    {
      // The inner block ends the painter before the result is read.
      QPainter p(&viaQt);
      p.setCompositionMode(RasterOpCompositionMode(mode));
      p.fillRect(viaQt.rect(), QColor::fromRgb(pen));
    }
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(Px(viaQt, x, y), ApplyRasterOp(mode, pen, Px(noise, x, y))) << m;
  }
}

// ---- XOR drawn twice gives the image back ----

namespace {

// The test below calls draw twice on one canvas, so a figure has to set its own starting point and
// whatever it changes in Brush or Font; the second call begins with what the first one left.
struct TFigure {
  const char* name;
  std::function<void(TCanvas&)> draw;
};

// The lambdas capture the point lists by value because the lists are locals, gone by the time a
// figure is drawn.
std::vector<TFigure> Figures() {
  const std::vector<QPoint> zigzag{{5, 5}, {100, 20}, {10, 60}, {110, 100}, {60, 2}, {20, 110}};
  // The second segment lies exactly on the first, so drawing segment by segment in an XOR mode
  // would wipe it out again.
  const std::vector<QPoint> retrace{{10, 10}, {90, 40}, {10, 10}, {50, 100}};
  return {
      {"LineTo chain",
       [](TCanvas& c) {
         // MoveTo also restarts the dash pattern. Without it the second drawing would begin in
         // mid-pattern and hit other pixels than the first.
         c.MoveTo(3, 7);
         c.LineTo(110, 50);
         c.LineTo(20, 100);
         c.LineTo(3, 7);
       }},
      {"Polyline crossing", [zigzag](TCanvas& c) { c.Polyline(zigzag); }},
      {"Polyline retracing", [retrace](TCanvas& c) { c.Polyline(retrace); }},
      {"Polygon filled",
       [zigzag](TCanvas& c) {
         c.Brush.Style = bsSolid;
         c.Polygon(zigzag);
       }},
      {"Polygon winding hatched",
       [zigzag](TCanvas& c) {
         c.Brush.Style = bsDiagCross;
         c.PolyFillMode = fmWinding;
         c.Polygon(zigzag);
       }},
      {"Polygon hollow",
       [zigzag](TCanvas& c) {
         c.Brush.Style = bsClear;
         c.Polygon(zigzag);
       }},
      {"Rectangle", [](TCanvas& c) { c.Rectangle(10, 12, 90, 70); }},
      {"Ellipse", [](TCanvas& c) { c.Ellipse(8, 20, 111, 95); }},
      {"Arc", [](TCanvas& c) { c.Arc(8, 8, 110, 80, 110, 10, 8, 80); }},
      {"Chord", [](TCanvas& c) { c.Chord(8, 8, 110, 80, 110, 10, 8, 80); }},
      {"Pie", [](TCanvas& c) { c.Pie(8, 8, 110, 80, 8, 80, 110, 10); }},
      {"TextOut",
       [](TCanvas& c) {
         c.Font.Height = -22;
         c.TextOut(4, 30, QString::fromUtf8("線引き Ab"));
       }},
      {"TextOut turned opaque",
       [](TCanvas& c) {
         c.Font.Height = -22;
         // Escapement counts tenths of a degree, so this is 30 degrees; the solid brush adds the
         // filled cell behind the turned text.
         c.Font.Escapement = 300;
         c.Font.Italic = true;
         c.Brush.Style = bsSolid;
         c.TextOut(10, 100, QString::fromUtf8("線引き Ab"));
       }},
      {"TextRect", [](TCanvas& c) { c.TextRect(5, 5, 60, 30, 8, 6, QStringLiteral("Clip me")); }},
      {"PlotPixel",
       [](TCanvas& c) {
         for (int i = 0; i < 50; ++i) c.PlotPixel(i * 2, i);
       }},
  };
}

}  // namespace

// Runs the figures through twelve pen settings: two modes, two widths and three styles. It works
// because (s ^ p) ^ p is s again, and the complement in pmNotXor cancels in the same way, provided
// that both drawings touch the same pixels equally often.
TEST(CanvasXor, EveryFigureDrawnTwiceRestoresTheImage) {
  const QImage original = NoiseImage();
  for (const TFigure& f : Figures()) {
    for (TPenMode mode : {pmXor, pmNotXor}) {
      for (int width : {1, 3}) {
        for (TPenStyle style : {psSolid, psDash, psDot}) {
          QImage img = original;
          TCanvas c(&img);
          c.Pen = TPen{clRed, width, style, mode};
          c.Brush = TBrush{clAqua, bsClear};
          c.Font.Color = clBlue;
          const auto label = std::string(f.name) + " mode " + std::to_string(mode) + " width " +
                             std::to_string(width) + " style " + std::to_string(style);
          f.draw(c);
          // Without this check a figure that drew nothing would pass the comparison with the
          // original.
          EXPECT_GT(ChangedPixels(img, original).size(), 20u) << label;
          f.draw(c);
          EXPECT_TRUE(img == original) << label;
          EXPECT_EQ(img.format(), QImage::Format_RGB32);
        }
      }
    }
  }
}

// A figure touches each pixel once: fill and outline do not cancel, a
// retraced segment stays visible, and the pen colour lands on the outline,
// the brush colour inside.
TEST(CanvasXor, EachPixelOfAFigureChangesOnce) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Pen = TPen{clRed, 1, psSolid, pmXor};
  c.Brush = TBrush{clBlue, bsSolid};
  // Covers columns and rows 10 to 29, which makes (10, 20) and (29, 29) outline and (20, 20)
  // inside. Were the fill to reach under the outline, the outline pixel would be white ^ blue ^
  // red, not white ^ red.
  c.Rectangle(10, 10, 30, 30);
  const uint32_t white = kWhitePixel;
  EXPECT_EQ(Px(img, 10, 20), ApplyRasterOp(pmXor, ColorToPixel(clRed), white));
  EXPECT_EQ(Px(img, 29, 29), ApplyRasterOp(pmXor, ColorToPixel(clRed), white));
  EXPECT_EQ(Px(img, 20, 20), ApplyRasterOp(pmXor, ColorToPixel(clBlue), white));

  // Goes out and comes back over the same pixels; a pixel toggled by both segments would be white
  // again. The loop ends before the turning point at x = 100.
  const std::vector<QPoint> back{{40, 50}, {100, 50}, {40, 50}};
  c.Polyline(back);
  for (int x = 40; x < 100; ++x) ASSERT_NE(Px(img, x, 50), white) << x;
}

TEST(CanvasXor, ChainedLineToTogglesEachVertexOnce) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Pen = TPen{clWhite, 1, psSolid, pmXor};  // white on white gives black
  c.MoveTo(10, 10);
  for (QPoint p : {QPoint(50, 10), QPoint(50, 60), QPoint(10, 60), QPoint(10, 10)})
    c.LineTo(p.x(), p.y());
  // A corner belongs to two lines. Drawn by both it would be white again, drawn by neither it
  // would have stayed white, so black proves exactly one toggle.
  for (QPoint v : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 60), QPoint(10, 60)})
    EXPECT_EQ(Px(img, v.x(), v.y()), 0xFF000000u) << v.x() << "," << v.y();
  // A line leaves out its last pixel, so it changes as many pixels as it is long: 40 + 50 + 40 +
  // 50 = 180. The closing line leaves out the start, which the first line has already set.
  EXPECT_EQ(ChangedPixels(img, WhiteImage()).size(), 2u * 40 + 2u * 50);
}

// ---- lines ----

TEST(CanvasLine, LineToLeavesOutItsLastPixelAndMovesThePen) {
  const QPoint a(60, 60);
  // Ends along both axes, on a diagonal, in flat and steep directions, and a single step away. The
  // step to (61, 61) must set one pixel, the start.
  for (QPoint b : {QPoint(90, 60), QPoint(30, 60), QPoint(60, 95), QPoint(60, 20), QPoint(90, 90),
                   QPoint(30, 75), QPoint(75, 10), QPoint(20, 35), QPoint(61, 61)}) {
    QImage img = WhiteImage();
    TCanvas c(&img);
    c.MoveTo(a.x(), a.y());
    c.LineTo(b.x(), b.y());
    EXPECT_EQ(c.PenPos(), b);
    EXPECT_EQ(Px(img, a.x(), a.y()), 0xFF000000u) << b.x() << "," << b.y();
    EXPECT_EQ(Px(img, b.x(), b.y()), kWhitePixel) << b.x() << "," << b.y();
    // The longer axis decides the number of pixels: from (60, 60) to (30, 75) the distances are 30
    // and 15, so 30 pixels change.
    const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    EXPECT_EQ(ChangedPixels(img, WhiteImage()).size(), size_t(steps));
  }
}

TEST(CanvasLine, PolylineAndPolygonEnds) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.MoveTo(1, 1);
  const std::vector<QPoint> pts{{10, 10}, {40, 10}, {40, 30}};
  c.Polyline(pts);
  EXPECT_EQ(c.PenPos(), QPoint(1, 1));  // neither used nor moved
  EXPECT_EQ(Px(img, 10, 10), 0xFF000000u);
  EXPECT_EQ(Px(img, 40, 10), 0xFF000000u);
  EXPECT_EQ(Px(img, 40, 30), kWhitePixel);

  // With no fill, black on the diagonal can only come from the closing edge. That edge runs from
  // (40, 30) to (10, 10) and passes its midpoint at (25, 20).
  c.Brush.Style = bsClear;
  c.Polygon(pts);  // closed: the closing edge reaches every vertex
  EXPECT_EQ(Px(img, 40, 30), 0xFF000000u);
  EXPECT_EQ(Px(img, 25, 20), 0xFF000000u);  // on the closing diagonal
}

TEST(CanvasLine, DashPatternsCountPixelsAndRunOnAcrossJoints) {
  // The pattern string has one character per pixel in Dump's notation, so its length is the
  // period: 6 for psDot and 24 for the other three styles.
  struct Case {
    TPenStyle style;
    const char* pattern;  // one period
  };
  for (Case k : {Case{psDash, "##################......"}, Case{psDot, "###..."},
                 Case{psDashDot, "#########......###......"},
                 Case{psDashDotDot, "#########...###...###..."}}) {
    QImage img = WhiteImage();
    TCanvas c(&img);
    c.Pen.Style = k.style;
    c.MoveTo(0, 5);
    c.LineTo(50, 5);
    // The joint at 50 falls inside a period on purpose. For psDot, 50 mod 6 is 2, so pixel 50 is
    // the last of a dash and 51 is blank; a pattern begun afresh at the joint would set 50, 51 and
    // 52.
    c.LineTo(100, 5);  // the pattern runs on at the joint
    // A hundred pixels, 0 to 99, because the second line leaves out x = 100.
    std::string row = Dump(img, QRect(0, 5, 100, 1));
    std::string expect;
    while (expect.size() < 100) expect += k.pattern;
    EXPECT_EQ(row, expect.substr(0, 100) + "\n") << int(k.style);
    c.MoveTo(0, 7);  // a move starts it afresh
    c.LineTo(30, 7);
    EXPECT_EQ(Dump(img, QRect(0, 7, 30, 1)), expect.substr(0, 30) + "\n");
  }
}

TEST(CanvasLine, WidePenSpreadsToBothSides) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Pen.Width = 5;
  c.Pen.Style = psDash;  // wide pens are solid
  c.MoveTo(20, 50);
  c.LineTo(80, 50);
  // Five pixels wide means two to either side of the axis, rows 48 to 52. The ends reach two
  // pixels further as well, 18 to 82, so the end point is covered here, unlike with a one-pixel
  // pen.
  EXPECT_EQ(Ink(img), QRect(QPoint(18, 48), QPoint(82, 52)));
  for (int x = 20; x <= 80; ++x) ASSERT_EQ(Px(img, x, 50), 0xFF000000u) << x;
}

// The walk skips straight to the visible part: a far-off end costs nothing
// and the visible pixels are those of the whole line.
TEST(CanvasLine, ClippedWalkGivesTheSamePixelsAsTheWholeWalk) {
  const QRect small(0, 0, 100, 100);
  const QRect whole(-20000, -20000, 40000, 40000);
  const TLineStyle solid(psSolid);
  // Long lines whose ends lie far outside the small square while their middle crosses it. The
  // slopes are uneven, so a walk that skipped ahead with a wrong rounding remainder would step to
  // the next row or column at another place.
  for (auto [a, b] : {std::pair{QPoint(-15000, -7000), QPoint(15013, 7041)},
                      std::pair{QPoint(19000, 50), QPoint(-19000, 61)},
                      std::pair{QPoint(37, -18000), QPoint(60, 18000)}}) {
    std::set<std::pair<int, int>> clipped, full;
    WalkLine(a, b, small, solid, 0, [&](int x, int y) { clipped.insert({x, y}); });
    WalkLine(a, b, whole, solid, 0, [&](int x, int y) {
      if (small.contains(x, y)) full.insert({x, y});
    });
    // Two empty sets would be equal too, so the line must be shown to cross the square.
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, full);
  }
  QImage img = WhiteImage();
  TCanvas c(&img);
  // The ends are 4,000,000,000 apart, more than a 32-bit signed int holds, so the distance has to
  // be worked out in a wider type.
  c.MoveTo(-2000000000, 5);
  c.LineTo(2000000000, 5);
  EXPECT_EQ(Ink(img), QRect(0, 5, 120, 1));
}

// ---- shapes ----

TEST(CanvasShape, RectangleExcludesRightAndBottom) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Brush.Color = clRed;
  c.Rectangle(30, 40, 10, 20);  // corners in either order
  EXPECT_EQ(Ink(img), QRect(QPoint(10, 20), QPoint(29, 39)));
  EXPECT_EQ(Px(img, 29, 39), 0xFF000000u);
  EXPECT_EQ(Px(img, 20, 30), ColorToPixel(clRed));

  // Without an outline the fill is one column and one row smaller.
  QImage img2 = WhiteImage();
  TCanvas c2(&img2);
  c2.Pen.Style = psClear;
  c2.Brush.Color = clRed;
  c2.Rectangle(10, 20, 30, 40);
  EXPECT_EQ(Ink(img2), QRect(QPoint(10, 20), QPoint(28, 38)));

  c2.Pen.Style = psSolid;
  c2.Rectangle(50, 50, 51, 54);  // one column wide: all outline
  // The intersection keeps the rectangle drawn earlier on this image out of the box.
  EXPECT_EQ(Ink(img2) & QRect(50, 50, 10, 10), QRect(50, 50, 1, 4));
}

TEST(CanvasShape, FillRectAndFrameRectUseTheBrushInCopyMode) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Pen.Mode = pmXor;  // ignored by both
  c.Brush.Color = clBlue;
  c.FillRect(10, 20, 30, 25);
  EXPECT_EQ(Ink(img), QRect(QPoint(10, 20), QPoint(29, 24)));
  EXPECT_EQ(Px(img, 15, 22), ColorToPixel(clBlue));
  c.FillRect(40, 40, 40, 50);  // empty
  EXPECT_EQ(Ink(img), QRect(QPoint(10, 20), QPoint(29, 24)));

  QImage img2 = WhiteImage();
  TCanvas c2(&img2);
  c2.Brush.Color = clGreen;
  c2.FrameRect(10, 10, 20, 16);
  EXPECT_EQ(Ink(img2), QRect(QPoint(10, 10), QPoint(19, 15)));
  EXPECT_EQ(Px(img2, 19, 15), ColorToPixel(clGreen));
  // Inside the frame the white must remain: the border is one pixel wide and nothing is filled.
  EXPECT_EQ(Px(img2, 15, 12), kWhitePixel);
}

// Two fills of the same noise start at different corners, (0, 0) and (5, 3). A hatch laid out from
// the corner of the rectangle would be shifted by three rows in the second, and the shared area
// would differ.
TEST(CanvasShape, HatchesDrawOnlyTheirLinesAlignedToTheTarget) {
  QImage a = NoiseImage(), b = NoiseImage();
  TCanvas ca(&a), cb(&b);
  ca.Brush = cb.Brush = TBrush{clRed, bsHorizontal};
  ca.FillRect(0, 0, 64, 64);
  cb.FillRect(5, 3, 64, 64);
  const auto changed = ChangedPixels(a, NoiseImage());
  EXPECT_GT(changed.size(), 0u);
  // A solid fill would change nearly all of the 4096 pixels; fewer than 1024 shows that the gaps
  // between the lines were left alone.
  EXPECT_LT(changed.size(), 64u * 64u / 4);
  for (int y = 3; y < 64; ++y)
    for (int x = 5; x < 64; ++x) ASSERT_EQ(Px(a, x, y), Px(b, x, y)) << x << "," << y;

  // In another pen mode the same hatch pixels change.
  QImage copied = WhiteImage(), xored = WhiteImage();
  TCanvas cc(&copied), cx(&xored);
  const std::vector<QPoint> tri{{3, 7}, {90, 20}, {40, 100}};
  cc.Brush = cx.Brush = TBrush{clBlack, bsDiagCross};
  cc.Pen.Style = cx.Pen.Style = psClear;
  // Black under pmNotXor turns white into ~(000000 ^ FFFFFF), which is black, so the hatch shows.
  // Under pmXor black would leave white as it is and there would be nothing to compare.
  cx.Pen.Mode = pmNotXor;
  cc.Polygon(tri);
  cx.Polygon(tri);
  EXPECT_GT(ChangedPixels(copied, WhiteImage()).size(), 100u);
  EXPECT_EQ(ChangedPixels(copied, WhiteImage()), ChangedPixels(xored, WhiteImage()));
}

TEST(CanvasShape, EllipseFillsItsBoxAndNoMore) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Brush.Color = clRed;
  // Right and bottom are excluded, so the box is 10 to 70 by 20 to 50 with its centre at (40, 35).
  // The pixels checked below are that centre and the leftmost and lowest points of the outline.
  c.Ellipse(10, 20, 71, 51);
  EXPECT_EQ(Ink(img), QRect(QPoint(10, 20), QPoint(70, 50)));
  EXPECT_EQ(Px(img, 40, 35), ColorToPixel(clRed));
  EXPECT_EQ(Px(img, 10, 35), 0xFF000000u);
  EXPECT_EQ(Px(img, 40, 50), 0xFF000000u);
}

namespace {

// Pixels set in each quadrant about (cx, cy), leaving out the axes.
std::array<int, 4> Quadrants(const QImage& img, int cx, int cy) {
  std::array<int, 4> q{};  // upper right, upper left, lower left, lower right
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Leaves out a band of five pixels along both axes, so that an arc ending on an axis does
      // not count for the neighbouring quadrant by a pixel or two of rounding.
      if (Px(img, x, y) == kWhitePixel || std::abs(x - cx) < 3 || std::abs(y - cy) < 3) continue;
      // y grows downwards, so y < cy is the upper half. The indices run counter-clockwise from the
      // upper right, the direction in which arcs are drawn.
      q[x > cx ? (y < cy ? 0 : 3) : (y < cy ? 1 : 2)]++;
    }
  return q;
}

}  // namespace

TEST(CanvasShape, ArcRunsCounterClockwiseFromStartRayToEndRay) {
  // Circle of the box (10,10)-(91,91): centre pixel (50, 50), radius 40.
  struct Case {
    QPoint start, end;
    std::array<bool, 4> lit;
  };
  // The points only give directions from the centre. From the right to the top is the upper right
  // quarter; the same points swapped give the other three quarters; two equal points give the
  // whole ellipse.
  for (Case k : {Case{{100, 50}, {50, 0}, {true, false, false, false}},
                 Case{{50, 0}, {100, 50}, {false, true, true, true}},
                 Case{{0, 50}, {50, 100}, {false, false, true, false}},
                 Case{{100, 60}, {100, 60}, {true, true, true, true}}}) {
    QImage img = WhiteImage();
    TCanvas c(&img);
    c.Arc(10, 10, 91, 91, k.start.x(), k.start.y(), k.end.x(), k.end.y());
    const auto q = Quadrants(img, 50, 50);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i] > 0, k.lit[i]) << i << " start " << k.start.x();
  }
  // The ends lie where the rays meet the curve.
  QImage img = WhiteImage();
  TCanvas c(&img);
  // A quarter of radius 40 about (50, 50), so its ends are (90, 50) and (50, 10). The pixels two
  // further on, past either end, must still be white.
  c.Arc(10, 10, 91, 91, 100, 50, 50, 0);
  EXPECT_NE(Px(img, 90, 50) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Px(img, 90, 52), kWhitePixel);
  EXPECT_NE(Px(img, 50, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Px(img, 48, 10), kWhitePixel);
}

TEST(CanvasShape, EllipticArcEndsOnTheRayNotOnTheStretchedAngle) {
  // Box (0,0)-(101,41): centre (50, 20), semi-axes 50 and 20. The ray at
  // 45 degrees meets the ellipse at about (69.1, 1.9); on the circle
  // stretched to the ellipse 45 degrees would end at about (85.9, 6.4).
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.Arc(0, 0, 101, 41, 100, 20, 70, 0);
  const QRect ink = Ink(img);
  // The arc runs from the rightmost point up to its end, so the left edge of the ink is the end
  // itself: about 69 along the ray, about 86 along the stretched angle.
  EXPECT_NEAR(ink.left(), 69, 1);
  EXPECT_EQ(ink.right(), 100);
  EXPECT_EQ(ink.bottom(), 20);
}

TEST(CanvasShape, ChordAndPieCloseTheirArcs) {
  QImage chord = WhiteImage(), pie = WhiteImage();
  TCanvas c1(&chord), c2(&pie);
  c1.Brush.Color = c2.Brush.Color = clRed;
  // Both figures span the quarter from (90, 50) to (50, 10), and the chord joins those points
  // along x - y = 40. (75, 25) has a difference of 50 and lies beyond it in the segment; (52, 48)
  // has 4 and lies on the centre's side, inside the pie only.
  c1.Chord(10, 10, 91, 91, 100, 50, 50, 0);
  c2.Pie(10, 10, 91, 91, 100, 50, 50, 0);
  EXPECT_EQ(Px(chord, 52, 48), kWhitePixel);  // the chord cuts the centre off
  EXPECT_EQ(Px(pie, 53, 47), ColorToPixel(clRed));
  EXPECT_EQ(Px(pie, 50, 50), 0xFF000000u);  // the radii meet at the centre
  EXPECT_EQ(Px(chord, 75, 25), ColorToPixel(clRed));
  EXPECT_EQ(Quadrants(pie, 50, 50)[2], 0);
}

// Random corners make polygons that may cross themselves, where the two fill modes can differ.
// TRegion, built from the same points and mode, says which pixels must be filled; the pen is clear
// so that no outline hides an error at the edge.
TEST(CanvasShape, PolygonFillIsItsRegion) {
  std::mt19937 rng(3);
  for (int n = 0; n < 12; ++n) {
    std::vector<QPoint> pts;
    // Three to eight corners, with coordinates from 5 to 114, so the polygon stays inside the
    // image.
    for (int i = 0; i < 3 + n % 6; ++i)
      pts.emplace_back(int(rng() % 110) + 5, int(rng() % 110) + 5);
    for (TFillMode mode : {fmAlternate, fmWinding}) {
      QImage img = WhiteImage();
      TCanvas c(&img);
      c.Pen.Style = psClear;
      c.Brush.Color = clBlack;
      c.PolyFillMode = mode;
      c.Polygon(pts);
      const TRegion r(pts, mode);
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
          ASSERT_EQ(Px(img, x, y) != kWhitePixel, r.PtInRegion(x, y)) << n << " " << x << "," << y;
    }
  }
}

// ---- text ----

namespace {

// The hollow brush and the height are set before setup runs, so setup can override them. The image
// is 200 by 200: a blank to compare it with must be made in that size, not in the default one.
QImage TextImage(const std::function<void(TCanvas&)>& setup, int X, int Y, const QString& text) {
  QImage img = WhiteImage(200, 200);
  TCanvas c(&img);
  c.Brush.Style = bsClear;
  c.Font.Height = -20;
  setup(c);
  c.TextOut(X, Y, text);
  return img;
}

}  // namespace

TEST(CanvasText, JapaneseTextDrawsThroughTheIpaFonts) {
  for (const char* face : {"IPAGothic", "IPAゴシック", "ＭＳ ゴシック", "ＭＳ 明朝"}) {
    const QImage img = TextImage([&](TCanvas& c) { c.Font.Name = QString::fromUtf8(face); }, 10, 10,
                                 QString::fromUtf8("線引き"));
    EXPECT_GT(ChangedPixels(img, WhiteImage(200, 200)).size(), 60u) << face;
    TFont f;
    f.Name = QString::fromUtf8(face);
    // Ink alone would not show which font was used, so the resolved family is checked too: the
    // other face names must end up at an IPA font, which has to be installed.
    EXPECT_TRUE(QFontInfo(TResolvedFont::Resolve(f).Font).family().startsWith("IPA")) << face;
  }
}

TEST(CanvasText, CharacterAdvancesAreThoseOfTheShapedText) {
  // Each character measured alone is what Qt's layout of it as a text
  // measures, to the bit: faces of both designs and western ones, sizes in
  // and beyond the glyph cache, bold and italic, and characters of every
  // kind a drawing holds (marks, spaces and controls included, which are
  // shaped).
  std::vector<char16_t> chars = {0x09, 0x20, 0x3000, 0x3099, 0x309A, 0x0301, 0x2103, 0x33A1,
                                 0x2460, 0x00B0, 0x00B1, 0x00D7, 0x2015, 0x301C, 0x3001, 0x3002,
                                 0x00A5, 0x2212, 0x339C, 0x25CB, 0x2192, 0xE000, 0x0378};
  // From here on the large ranges are sampled in steps rather than walked in full; the step of 61
  // takes 345 of the characters from 4E00 up to A000.
  for (char16_t c = 0x21; c < 0x7F; ++c) chars.push_back(c);
  for (char16_t c = 0x3041; c < 0x3100; c += 3) chars.push_back(c);
  for (char16_t c = 0x4E00; c < 0xA000; c += 61) chars.push_back(c);
  for (char16_t c = 0xFF01; c < 0xFF60; c += 2) chars.push_back(c);
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "Arial", "Times New Roman"}) {
    for (const int height : {-13, -40, 65, 90, -257}) {
      for (const int weight : {400, 700}) {
        TFont font;
        font.Name = QString::fromUtf8(face);
        font.Height = height;
        font.Weight = weight;
        font.Italic = weight == 700;
        const TResolvedFont f = TResolvedFont::Resolve(font);
        for (const char16_t c : chars) {
          // The comparison below is of exact values on purpose. A tolerance would hide small
          // differences that add up along a line of text.
          const QString text(QChar{c});
          ASSERT_EQ(f.FontAdvance(text), QFontMetricsF(f.Font).horizontalAdvance(text))
              << face << " " << height << " " << weight << " U+" << std::hex << int(c);
        }
      }
    }
  }
}

TEST(CanvasText, CellSitsRightOfAndBelowThePointAndTurnsUpwardsAt900) {
  const QString text = QStringLiteral("ABCDEFG");
  QImage flat = TextImage([](TCanvas&) {}, 50, 150, text);
  // A canvas without a target can still measure. Its height must be the one TextImage sets, or the
  // cell would not be that of the drawn text.
  TCanvas probe;
  probe.Font.Height = -20;
  const QSize cell = probe.TextExtent(text);
  EXPECT_EQ(cell.width(), 70);  // IPAGothic is monospaced: 7 half-width cells
  QRect ink = Ink(flat);
  EXPECT_TRUE(QRect(50, 150, cell.width(), cell.height()).contains(ink))
      << ink.x() << "," << ink.y();

  QImage up = TextImage([](TCanvas& c) { c.Font.Escapement = 900; }, 50, 150, text);
  ink = Ink(up);
  EXPECT_GT(ink.height(), ink.width());
  // Turned by a quarter, the width of the cell becomes its height: the box reaches from 150 up to
  // 150 - 70 = 80. The extra pixel allows for the rounding of the turned outline.
  EXPECT_TRUE(QRect(50, 150 - cell.width(), cell.height() + 1, cell.width() + 1).contains(ink))
      << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  // The first letter is at the bottom: the baseline runs upwards.
  QImage a = TextImage([](TCanvas& c) { c.Font.Escapement = 900; }, 50, 150, QStringLiteral("A"));
  // One letter advances by 10 pixels, so at the start of an upward line its ink stays within 12
  // pixels of the reference point.
  EXPECT_GT(Ink(a).top(), 150 - 12);
}

// Draws the same text at one point under several alignments and expects the ink of the default
// alignment moved by whole cell measures. For right alignment that is the full text width to the
// left, for bottom alignment the full height up.
TEST(CanvasText, AlignmentMovesTheReferencePointOnTheCell) {
  TCanvas probe;
  probe.Font.Height = -20;
  const QString text = QStringLiteral("HHHH");
  const int w = probe.TextWidth(text), h = probe.TextHeight(text), asc = probe.TextAscent();
  const QRect base = Ink(TextImage([](TCanvas&) {}, 100, 100, text));
  struct Case {
    TTextHAlign ha;
    TTextVAlign va;
    QPoint shift;
  };
  for (Case k : {Case{TTextHAlign::Right, TTextVAlign::Top, {-w, 0}},
                 Case{TTextHAlign::Center, TTextVAlign::Baseline, {-w / 2, -asc}},
                 Case{TTextHAlign::Left, TTextVAlign::Bottom, {0, -h}}}) {
    const QRect ink = Ink(TextImage(
        [&](TCanvas& c) {
          c.TextAlignH = k.ha;
          c.TextAlignV = k.va;
        },
        100, 100, text));
    EXPECT_EQ(ink, base.translated(k.shift)) << int(k.ha) << int(k.va);
  }
}

TEST(CanvasText, HeightWidthAndPosition) {
  TCanvas c;
  c.Font.Height = 24;  // cell height
  EXPECT_EQ(c.TextHeight(QStringLiteral("A")), 24);
  c.Font.Height = -24;  // character height: the cell is taller
  EXPECT_GT(c.TextHeight(QStringLiteral("A")), 24);
  c.Font.Width = 7;
  EXPECT_EQ(c.TextWidth(QStringLiteral("x")), 7);
  // A full-width character takes twice the set width: 2 * 14 = 28.
  EXPECT_EQ(c.TextWidth(QString::fromUtf8("線引")), 28);

  QImage img = WhiteImage();
  c.SetTarget(&img);
  c.TextOut(5, 6, QStringLiteral("abc"));
  // TextOut moves the pen to the right end of the text, here 3 * 7 = 21 pixels on, and leaves y as
  // it was. The font was set before the target and is still in force.
  EXPECT_EQ(c.PenPos(), QPoint(5 + 21, 6));
}

TEST(CanvasText, SolidBrushFillsTheCellAndStylesAddInk) {
  QImage opaque = TextImage(
      [](TCanvas& c) {
        c.Brush = TBrush{clRed, bsSolid};
      },
      10, 10, QStringLiteral("ab"));
  TCanvas probe;
  probe.Font.Height = -20;
  const QSize cell = probe.TextExtent(QStringLiteral("ab"));
  // The ink must be the measured cell exactly, which ties what TextExtent reports to what TextOut
  // fills.
  EXPECT_EQ(Ink(opaque), QRect(QPoint(10, 10), cell));
  EXPECT_EQ(Px(opaque, 10, 10), ColorToPixel(clRed));

  const auto inkCount = [](const QImage& i) {
    return ChangedPixels(i, WhiteImage(200, 200)).size();
  };
  // The plain text is the yardstick for both styles. The underline has to add more than 20 pixels,
  // since three characters of 10 pixels are underlined.
  const size_t plain = inkCount(TextImage([](TCanvas&) {}, 10, 10, QStringLiteral("abc")));
  EXPECT_GT(inkCount(TextImage([](TCanvas& c) { c.Font.Underline = true; }, 10, 10,
                               QStringLiteral("abc"))),
            plain + 20);
  EXPECT_GT(inkCount(TextImage([](TCanvas& c) { c.Font.SetStyle(fsBold); }, 10, 10,
                               QStringLiteral("abc"))),
            plain);
}

TEST(CanvasText, VerticalFaceStandsFullWidthCharactersUp) {
  const QString kanji = QString::fromUtf8("線");
  const QImage plain = TextImage([](TCanvas&) {}, 50, 50, kanji);
  const QImage vertical = TextImage([](TCanvas& c) { c.Font.Name = "@IPAGothic"; }, 50, 50, kanji);
  const QImage turned = TextImage([](TCanvas& c) { c.Font.Escapement = 900; }, 50, 150, kanji);
  // Dump is taken over the ink box only, so the shapes are compared wherever they stand on the
  // image.
  EXPECT_NE(Dump(vertical, Ink(vertical)), Dump(plain, Ink(plain)));
  // Turned a quarter counter-clockwise: the same glyph as the text turned by
  // the escapement, give or take the rounding of the turned outline.
  const QRect vi = Ink(vertical), ti = Ink(turned);
  EXPECT_NEAR(vi.width(), ti.width(), 1);
  EXPECT_NEAR(vi.height(), ti.height(), 1);
  // Half-width letters are not turned.
  const QString latin = QStringLiteral("A");
  const QImage a1 = TextImage([](TCanvas&) {}, 50, 50, latin);
  const QImage a2 = TextImage([](TCanvas& c) { c.Font.Name = "@IPAGothic"; }, 50, 50, latin);
  EXPECT_TRUE(a1 == a2);
}

// ---- clipping ----

TEST(CanvasClip, RectangleAndRegionLimitEveryCall) {
  // Declared ahead of the canvas, whose clip is set through a pointer to it, so the region
  // outlives the canvas.
  const std::vector<QPoint> tri{{10, 10}, {100, 20}, {30, 90}};
  const TRegion region(tri, fmAlternate);
  for (bool useRegion : {false, true}) {
    QImage img = WhiteImage();
    TCanvas c(&img);
    if (useRegion) {
      c.SetClipRegion(&region);
    } else {
      c.SetClipRect(20, 30, 60, 50);
    }
    const auto inside = [&](int x, int y) {
      // The same area as SetClipRect(20, 30, 60, 50), whose right and bottom are excluded, written
      // as a position with width 40 and height 20.
      return useRegion ? region.PtInRegion(x, y) : QRect(20, 30, 40, 20).contains(x, y);
    };
    c.Brush.Color = clBlue;
    c.FillRect(0, 0, 120, 120);
    c.Pen.Mode = pmXor;
    c.Pen.Color = clRed;
    c.MoveTo(0, 40);
    c.LineTo(120, 42);
    c.Ellipse(0, 0, 120, 120);
    c.TextOut(0, 35, QStringLiteral("WWWWWWWW"));
    c.SetPixel(0, 0, clRed);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) {
        // Only the outside is judged; inside, the calls may leave any colour. A single call that
        // ignored the clip would show here.
        if (!inside(x, y)) {
          ASSERT_EQ(Px(img, x, y), kWhitePixel) << useRegion << " " << x << "," << y;
        }
      }
    // Reading obeys the clip as well: (0, 0) lies outside both shapes and gives clInvalid until
    // the clip is taken away.
    EXPECT_EQ(c.GetPixel(0, 0), clInvalid);
    c.SetClipRegion(nullptr);
    EXPECT_FALSE(c.HasClip());
    EXPECT_EQ(c.GetPixel(0, 0), clWhite);
  }
  // Narrowing: only the overlap remains.
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.SetClipRect(10, 10, 50, 50);
  // Columns 10 to 49 and 30 to 99 overlap in 30 to 49, rows 10 to 49 and 0 to 39 in 10 to 39.
  c.IntersectClipRect(30, 0, 100, 40);
  c.Brush.Color = clBlack;
  c.FillRect(0, 0, 120, 120);
  EXPECT_EQ(Ink(img), QRect(QPoint(30, 10), QPoint(49, 39)));
  c.TextRect(0, 0, 5, 5, 0, 0, QStringLiteral("x"));  // its own clip is undone afterwards
  // Had TextRect dropped the clip instead of putting the earlier one back, this second fill would
  // cover the whole image.
  c.FillRect(0, 0, 120, 120);
  EXPECT_EQ(Ink(img), QRect(QPoint(30, 10), QPoint(49, 39)));
}

// ---- pixels, pictures, targets ----

TEST(CanvasPixels, ColoursKeepTheirByteOrder) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  // Three different bytes, so that swapping red and blue would show as 563412.
  c.SetPixel(3, 4, RGBColor(0x12, 0x34, 0x56));
  EXPECT_EQ(Px(img, 3, 4), 0xFF123456u);
  EXPECT_EQ(c.GetPixel(3, 4), RGBColor(0x12, 0x34, 0x56));
  EXPECT_EQ(c.GetPixel(-1, 4), clInvalid);
  EXPECT_EQ(c.GetPixel(3, 120), clInvalid);
  c.SetPixel(500, 500, clRed);  // outside: nothing
  TCanvas none;
  EXPECT_EQ(none.GetPixel(0, 0), clInvalid);
  none.LineTo(10, 10);  // no target: nothing, but the pen moves
  EXPECT_EQ(none.PenPos(), QPoint(10, 10));
}

TEST(CanvasPixels, StretchDrawAndCopyRectScaleWithoutSmoothing) {
  QImage pic(2, 2, QImage::Format_RGB32);
  pic.setPixel(0, 0, 0xFFFF0000u);
  pic.setPixel(1, 0, 0xFF00FF00u);
  pic.setPixel(0, 1, 0xFF0000FFu);
  pic.setPixel(1, 1, 0xFF000000u);
  QImage img = WhiteImage();
  TCanvas c(&img);
  // Doubled in size, a source pixel becomes a block of two by two: (12, 11) is column 2 and row 1
  // of the result, which is source pixel (1, 0), green. Smoothing would mix the neighbouring
  // colours.
  c.StretchDraw(10, 10, 14, 14, pic);
  EXPECT_EQ(Px(img, 11, 11), 0xFFFF0000u);
  EXPECT_EQ(Px(img, 12, 11), 0xFF00FF00u);
  EXPECT_EQ(Px(img, 13, 13), 0xFF000000u);
  c.Draw(50, 50, pic);
  EXPECT_EQ(Px(img, 51, 50), 0xFF00FF00u);
  // The target rectangle comes first, then the source canvas and its rectangle. Halving the
  // doubled picture has to give the four original pixels again.
  c.CopyRect(60, 60, 62, 62, c, 10, 10, 14, 14);  // from itself, halved
  EXPECT_EQ(Px(img, 60, 60), 0xFFFF0000u);
  EXPECT_EQ(Px(img, 61, 61), 0xFF000000u);
}

TEST(CanvasTarget, ImageSharedOrReplacedIsNeverDrawnBehindItsOwnersBack) {
  QImage img = WhiteImage();
  TCanvas c(&img);
  c.MoveTo(0, 0);
  c.LineTo(50, 0);
  const QImage copy = img;  // shares the buffer
  // The canvas has to detach the image before it writes. Drawing through a pixel pointer kept from
  // the earlier LineTo would change the copy as well.
  c.LineTo(50, 50);
  EXPECT_EQ(Px(img, 50, 10), 0xFF000000u);
  EXPECT_EQ(Px(copy, 50, 10), kWhitePixel);

  img = WhiteImage(60, 60);  // replaced between calls
  // Starts at (50, 50), where the last line ended: the pen position survives the new image, while
  // size and pixels must be taken from that image.
  c.LineTo(0, 50);
  EXPECT_EQ(Px(img, 20, 50), 0xFF000000u);
  EXPECT_EQ(c.Width(), 60);

  QImage indexed(10, 10, QImage::Format_Indexed8);
  indexed.fill(0);
  // The caller's own image is converted in place, so its format has changed after this call.
  c.SetTarget(&indexed);
  EXPECT_EQ(indexed.format(), QImage::Format_RGB32);
}

TEST(CanvasTarget, PainterOnAnImageUsesQtRasterOperations) {
  const QImage original = NoiseImage();
  QImage img = original;
  QPainter painter(&img);
  TCanvas c(&painter);
  EXPECT_EQ(c.Width(), 120);
  c.Pen = TPen{clRed, 1, psSolid, pmNotXor};
  c.Brush.Style = bsClear;
  const std::vector<QPoint> pts{{5, 5}, {100, 30}, {40, 110}};
  // The second round must undo the first. Polygon and rectangle overlap, which does no harm, as
  // XOR gives the same result in any order.
  for (int i = 0; i < 2; ++i) {
    c.Polygon(pts);
    c.Rectangle(10, 10, 60, 60);
  }
  painter.end();
  EXPECT_TRUE(img == original);
}

TEST(CanvasTarget, PainterKeepsItsOwnClippingUnlessTheCanvasSelectsOne) {
  QImage img = WhiteImage();
  QPainter painter(&img);
  painter.setClipRect(QRect(0, 0, 50, 50));
  TCanvas c(&painter);
  c.Brush.Color = clBlack;
  c.FillRect(0, 0, 120, 120);
  EXPECT_EQ(Ink(img), QRect(0, 0, 50, 50));
  // This clip lies wholly outside the painter's 50 by 50, so the black found at (105, 105) shows
  // that it replaces the painter's clip and is not intersected with it.
  c.SetClipRect(100, 100, 110, 110);
  c.FillRect(0, 0, 120, 120);
  // Taking the canvas's clip away brings the painter's back: the red fill reaches (10, 10) but not
  // (60, 60).
  c.SetClipRegion(nullptr);
  c.Brush.Color = clRed;
  c.FillRect(0, 0, 120, 120);
  painter.end();
  EXPECT_EQ(Px(img, 105, 105), 0xFF000000u);
  EXPECT_EQ(Px(img, 10, 10), ColorToPixel(clRed));
  EXPECT_EQ(Px(img, 60, 60), kWhitePixel);
}

TEST(CanvasTarget, PdfPageTakesEveryCallInCopyMode) {
  QTemporaryDir dir;
  const QString path = dir.filePath("page.pdf");
  {
    // Writer and painter live in this block, so that the painter ends and the file is completed
    // before it is opened below.
    QPdfWriter pdf(path);
    QPainter painter(&pdf);
    TCanvas c(&painter);
    // The page is measured in fine device units, which gives room for coordinates up to 2000.
    EXPECT_GT(c.Width(), 1000);
    for (TPenMode mode : {pmCopy, pmXor, pmNotCopy}) {
      c.Pen = TPen{clBlue, 1, psDash, mode};
      c.MoveTo(100, 100);
      c.LineTo(2000, 300);
      c.Rectangle(100, 400, 900, 900);
      c.Ellipse(1000, 400, 1800, 900);
      c.Pie(100, 1000, 900, 1800, 900, 1400, 500, 1000);
      c.Font.Height = -120;
      c.Font.Escapement = 450;
      c.TextOut(1000, 1500, QString::fromUtf8("線引き"));
      c.PlotPixel(5, 5);
    }
    // A page that is only written to has no pixels to read, so clInvalid comes back.
    EXPECT_EQ(c.GetPixel(5, 5), clInvalid);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Header and size show only that a document with some content was written; what the page looks
  // like is not checked.
  EXPECT_TRUE(f.read(5) == "%PDF-");
  EXPECT_GT(f.size(), 1000);
}

// The canvas's fast paths against the plain forms they stand in for: the
// straight segment writer against the midpoint walk, the batched pixel and
// line calls against their one-by-one forms, and a series of texts (drawn
// through recorded glyphs where it can) against one TextOut per text. Each
// pair must give the same image byte for byte.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <random>
#include <vector>

#include "platform/Canvas.h"
#include "platform/PixelLine.h"
#include "platform/PixelSurface.h"
#include "platform/RasterOp.h"
#include "platform/Region.h"
#include "tests/platform/RandomPixels.h"

using namespace mvk;

namespace {

TPixelSurface SurfaceOf(QImage& img, QRect bounds, const QRegion* region, TPenMode mode) {
  return TPixelSurface{reinterpret_cast<uint32_t*>(img.bits()),
                       img.bytesPerLine() / 4,
                       QPoint(0, 0),
                       bounds,
                       region,
                       mode};
}

// Clippings of many rectangles over a W x H image, as a repair's region
// of dozens of boxes: scattered boxes, a slanted line's pieces, single
// pixels on a lattice and thin strips, so that strokes end inside, on and
// beyond the rectangles' edges and pass between them.
std::vector<TRegion> ManyRectangleClips(int W, int H) {
  std::mt19937 rng(29);
  std::vector<TRegion> clips(4);
  for (int k = 0; k < 40; ++k) {
    const int x = int(rng() % unsigned(W)) - 5, y = int(rng() % unsigned(H)) - 5;
    clips[0].Union(TRegion(x, y, x + 1 + int(rng() % 25), y + 1 + int(rng() % 20)));
  }
  for (int k = 0; k < 34; ++k) {
    const int x = k * W / 34 - 4, y = k * H / 40 + 2;
    clips[1].Union(TRegion(x, y, x + W / 20 + 3, y + H / 16 + 2));
  }
  for (int y = 1; y < H; y += 7) {
    for (int x = 2; x < W; x += 5) clips[2].Union(TRegion(x, y, x + 1, y + 1 + (x % 3)));
  }
  for (int k = 0; k < 12; ++k) {
    const int x = int(rng() % unsigned(W)), y = int(rng() % unsigned(H));
    clips[3].Union(TRegion(x, 0, x + 1 + k % 2, H));
    clips[3].Union(TRegion(0, y, W, y + 1));
  }
  return clips;
}

TEST(CanvasFastPath, StrokeSegmentSetsTheWalksPixels) {
  std::mt19937 rng(11);
  const QRegion holes = QRegion(10, 10, 60, 60) - QRegion(30, 30, 12, 12);
  struct TClip {
    QRect Bounds;
    const QRegion* Region;
  };
  std::vector<TClip> clips = {{QRect(0, 0, 90, 80), nullptr},
                              {QRect(15, 5, 50, 60), nullptr},
                              {QRect(10, 10, 60, 60), &holes}};
  std::vector<QRegion> many;
  for (const TRegion& r : ManyRectangleClips(90, 80)) many.push_back(r.Pixels());
  for (const QRegion& r : many) clips.push_back({QRect(0, 0, 90, 80), &r});
  const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear};
  const TPenMode modes[] = {pmCopy, pmXor, pmNotXor, pmMerge, pmNot};
  for (const auto& clip : clips) {
    for (TPenStyle style : styles) {
      for (TPenMode mode : modes) {
        for (int n = 0; n < 40; ++n) {
          // Ends inside, across the edges and far off, in every direction;
          // every other segment a few pixels long.
          const auto coord = [&](int span) { return int(rng() % span) - span / 4; };
          const QPoint a(coord(n % 3 == 0 ? 3000 : 120), coord(110));
          const QPoint b = n % 2 == 1 ? a + QPoint(int(rng() % 61) - 30, int(rng() % 61) - 30)
                                      : QPoint(coord(120), coord(n % 5 == 0 ? 3000 : 110));
          const int64_t phase = int64_t(rng() % 50) - 10;
          QImage fast = RandomPixels(90, 80, n), walked = fast.copy();
          const TLineStyle& lineStyle = TLineStyle::Of(style);
          const int64_t fastEnd = StrokeSegment(SurfaceOf(fast, clip.Bounds, clip.Region, mode), a,
                                                b, lineStyle, phase, 0xFF3C8A1Fu);
          const TPixelSurface s = SurfaceOf(walked, clip.Bounds, clip.Region, mode);
          const int64_t walkEnd = WalkLine(a, b, s.Bounds, lineStyle, phase, [&](int x, int y) {
            s.PlotInBounds(x, y, 0xFF3C8A1Fu);
          });
          ASSERT_EQ(fast, walked) << a.x() << "," << a.y() << " " << b.x() << "," << b.y()
                                  << " style " << int(style) << " mode " << int(mode);
          ASSERT_EQ(fastEnd, walkEnd);
        }
      }
    }
  }
}

// What a canvas sets under a clipping of many rectangles, kept for the
// bands or drawn at once, is what it sets unclipped where the clipping
// holds, and nothing elsewhere: lines, dotted runs and texts, across the
// bands of kept records.
TEST(CanvasFastPath, ClippedDrawingIsTheUnclippedMasked) {
  constexpr int W = 300, H = 200;
  std::mt19937 rng(41);
  std::vector<std::pair<QPoint, QPoint>> lines;
  for (int i = 0; i < 900; ++i) {
    const auto coord = [&](int span) { return int(rng() % unsigned(span)) - span / 6; };
    const QPoint a(coord(i % 7 == 0 ? 4000 : W + W / 3), coord(H + H / 3));
    const QPoint b = i % 2 == 1 ? a + QPoint(int(rng() % 41) - 20, int(rng() % 41) - 20)
                                : QPoint(coord(W + W / 3), coord(i % 5 == 0 ? 4000 : H + H / 3));
    lines.emplace_back(a, b);
  }
  const std::vector<TRegion> clips = ManyRectangleClips(W, H);
  for (std::size_t n = 0; n < clips.size(); ++n) {
    for (const bool keep : {true, false}) {
      const QImage start = RandomPixels(W, H, 13);
      QImage clipped = start.copy(), whole = start.copy();
      TCanvas c(&clipped), u(&whole);
      c.SetClipRegion(&clips[n]);
      for (TCanvas* v : {&c, &u}) v->DeferLines(keep);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [a, b] = lines[i];
        for (TCanvas* v : {&c, &u}) {
          v->Pen = TPen{TColor(0x0A0503 + 0x101010 * (i % 15)), 1, i % 4 == 3 ? psDashDot : psSolid,
                        pmCopy};
          v->Brush.Style = bsClear;
          if (i % 61 == 0) {
            v->TextOut(a.x(), a.y(), QStringLiteral("線分 A1"));
          } else if (i % 3 == 0) {
            if (!v->LineThroughInside(a, b)) {
              v->MoveTo(a.x(), a.y());
              v->LineThrough(b.x(), b.y());
            }
          } else if (i % 3 == 1) {
            v->MoveTo(a.x(), a.y());
            v->LineTo(b.x(), b.y());
          } else {
            v->PlotDottedLine(a, b);
          }
        }
      }
      for (TCanvas* v : {&c, &u}) v->DeferLines(false);
      QImage masked = start.copy();
      for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
          if (clips[n].PtInRegion(x, y)) masked.setPixel(x, y, whole.pixel(x, y));
        }
      }
      ASSERT_EQ(clipped, masked) << "clip " << n << (keep ? " kept" : " at once");
    }
  }
}

TEST(CanvasFastPath, BatchedPixelsAndLinesMatchTheirSingleForms) {
  std::mt19937 rng(5);
  for (TPenMode mode : {pmCopy, pmXor, pmNotXor, pmNop}) {
    for (TPenStyle style : {psSolid, psDashDot, psClear}) {
      QImage one = RandomPixels(100, 90, 3), batch = one.copy();
      TCanvas a(&one), b(&batch);
      for (TCanvas* c : {&a, &b}) {
        c->Pen.Mode = mode;
        c->Pen.Style = style;
        c->Pen.Color = 0x2080F0;
      }
      std::vector<QPoint> dots;
      for (int i = 0; i < 200; ++i) dots.emplace_back(int(rng() % 120) - 10, int(rng() % 110) - 10);
      for (const QPoint& p : dots) a.PlotPixel(p.x(), p.y());
      b.PlotPixels(dots);
      for (std::size_t i = 0; i + 1 < dots.size(); i += 2) {
        a.MoveTo(dots[i].x(), dots[i].y());
        a.LineTo(dots[i + 1].x(), dots[i + 1].y());
        a.PlotPixel(dots[i + 1].x(), dots[i + 1].y());
        b.MoveTo(dots[i].x(), dots[i].y());
        b.LineThrough(dots[i + 1].x(), dots[i + 1].y());
        ASSERT_EQ(a.PenPos(), b.PenPos());
      }
      EXPECT_EQ(one, batch) << "mode " << int(mode) << " style " << int(style);
    }
  }
}

// A series of texts as TextOuts draws it and as TextOut draws it text by
// text, twice in a row (the second time from what the first recorded).
void ExpectTextOutsLikeTextOut(const std::vector<TTextPiece>& pieces, TPenMode mode,
                               TBrushStyle brush, TTextHAlign h, TTextVAlign v) {
  QImage plain = RandomPixels(260, 200, 9), series = plain.copy();
  TCanvas a(&plain), b(&series);
  for (TCanvas* c : {&a, &b}) {
    c->Pen.Mode = mode;
    c->Brush = TBrush{0x40C0A0, brush};
    c->TextAlignH = h;
    c->TextAlignV = v;
  }
  const TFont kept = b.Font;
  for (int round = 0; round < 2; ++round) {
    for (const TTextPiece& piece : pieces) {
      a.Font = *piece.Font;
      a.TextOut(piece.X, piece.Y, piece.Text);
    }
    b.TextOuts(pieces);
    ASSERT_EQ(plain, series) << "mode " << int(mode) << " brush " << int(brush) << " align "
                             << int(h) << int(v) << " round " << round;
    EXPECT_EQ(a.PenPos(), b.PenPos());
    EXPECT_EQ(b.Font, kept);
  }
}

TEST(CanvasFastPath, TextSeriesDrawsAsTextOutDoes) {
  const auto font = [](const char* name, int height, int width, int escapement) {
    TFont f;
    f.Name = QString::fromUtf8(name);
    f.Height = height;
    f.Width = width;
    f.Escapement = escapement;
    f.Color = 0x1060E0;
    return f;
  };
  // Small and large glyphs, every exact right-angle turn and some others,
  // vertical writing, styles that add lines, a second colour.
  std::vector<TFont> fonts = {font("ＭＳ ゴシック", 14, 7, 0), font("IPAGothic", 18, 0, 900),
                              font("ＭＳ 明朝", 12, 5, -900),  font("IPAGothic", 16, 8, 2700),
                              font("IPAGothic", 16, 8, -1800), font("IPAGothic", 16, 8, 1800),
                              font("IPAGothic", 15, 9, 450),   font("@ＭＳ ゴシック", 16, 8, 2700),
                              font("IPAGothic", 90, 45, 0),    font("IPAGothic", -20, 0, 0)};
  fonts.push_back(fonts[0]);
  fonts.back().Underline = true;
  fonts.push_back(fonts[1]);
  fonts.back().SetStyle(fsBold | fsItalic | fsStrikeOut);
  fonts.push_back(fonts[0]);
  fonts.back().Color = 0xF02010;
  const QString texts[] = {QString::fromUtf8("洋"), QStringLiteral("W"),
                           QString::fromUtf8("㎡"), QStringLiteral("12"),
                           QString::fromUtf8("ー"), QStringLiteral(" ")};
  std::vector<TTextPiece> pieces;
  std::mt19937 rng(21);
  for (std::size_t i = 0; i < 60; ++i) {
    // Some pieces overlap, some stand partly off the image.
    pieces.push_back(TTextPiece{int(rng() % 300) - 20, int(rng() % 240) - 20,
                                &fonts[i % fonts.size()], texts[i % std::size(texts)]});
  }
  for (TPenMode mode : {pmCopy, pmXor}) {
    for (TBrushStyle brush : {bsClear, bsSolid}) {
      ExpectTextOutsLikeTextOut(pieces, mode, brush, TTextHAlign::Left, TTextVAlign::Top);
    }
  }
  ExpectTextOutsLikeTextOut(pieces, pmCopy, bsClear, TTextHAlign::Right, TTextVAlign::Baseline);
  ExpectTextOutsLikeTextOut(pieces, pmCopy, bsClear, TTextHAlign::Center, TTextVAlign::Bottom);
}

TEST(CanvasFastPath, TextSeriesEndsThePenAfterItsLastPiece) {
  // The pen ends where TextOut of the last piece leaves it, whether that
  // piece was set from a record (its width kept there), filled by Qt or
  // drawn by Qt, in the series that records and in the one that reads.
  struct Case {
    const char* Name;
    const char* Face;
    int Height, Width, Escapement;
    bool Underline;
    TPenMode Mode;
    const char* Text;
  };
  const Case cases[] = {
      {"small", "IPAGothic", 14, 7, 0, false, pmCopy, "洋"},
      {"small turned", "ＭＳ ゴシック", 14, 5, 900, false, pmCopy, "W"},
      {"two characters", "IPAGothic", 16, 8, 0, false, pmCopy, "12"},
      {"large", "ＭＳ 明朝", 90, 45, 0, false, pmCopy, "畳"},
      {"vertical", "@ＭＳ ゴシック", 16, 8, 2700, false, pmCopy, "洋"},
      {"other turn", "IPAGothic", 15, 9, 450, false, pmCopy, "g"},
      {"underlined", "IPAGothic", 14, 7, 0, true, pmCopy, "A"},
      {"xor", "IPAGothic", 14, 7, 0, false, pmXor, "A"},
      {"empty", "IPAGothic", 14, 7, 0, false, pmCopy, ""},
  };
  TFont first;
  first.Height = 12;
  first.Width = 6;
  for (const Case& c : cases) {
    TFont f;
    f.Name = QString::fromUtf8(c.Face);
    f.Height = c.Height;
    f.Width = c.Width;
    f.Escapement = c.Escapement;
    f.Underline = c.Underline;
    QImage plain = RandomPixels(200, 160, 6), series = plain.copy();
    TCanvas a(&plain), b(&series);
    for (TCanvas* canvas : {&a, &b}) {
      canvas->Brush.Style = bsClear;
      canvas->Pen.Mode = c.Mode;
    }
    const std::vector<TTextPiece> pieces = {{5, 5, &first, QStringLiteral("B")},
                                            {60, 70, &f, QString::fromUtf8(c.Text)}};
    for (int round = 0; round < 2; ++round) {
      for (const TTextPiece& piece : pieces) {
        a.Font = *piece.Font;
        a.TextOut(piece.X, piece.Y, piece.Text);
      }
      b.TextOuts(pieces);
      EXPECT_EQ(b.PenPos(), a.PenPos()) << c.Name << " round " << round;
      EXPECT_EQ(plain, series) << c.Name << " round " << round;
    }
  }
}

TEST(CanvasFastPath, FontAssignTakesEveryField) {
  // One font assigned in turn from fonts that differ in each field, in the
  // name by its text, by a string shared with the last one, or by raw data.
  static const char16_t raw1[] = u"IPAGothic", raw2[] = u"IPAMincho";
  TFont base;
  base.Name = QString::fromUtf8("ＭＳ 明朝");
  std::vector<TFont> from(9, base);
  from[1].Height = 33;
  from[2].Width = 7;
  from[3].Escapement = 900;
  from[4].Weight = 700;
  from[5].Italic = true;
  from[6].Underline = true;
  from[6].StrikeOut = true;
  from[7].Color = 0x123456;
  from[7].Name = QString::fromRawData(reinterpret_cast<const QChar*>(raw1), 9);
  from[8].Name = QString::fromRawData(reinterpret_cast<const QChar*>(raw2), 9);
  TFont font;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      font.Assign(from[i]);
      EXPECT_EQ(font, from[i]) << "font " << i << " pass " << pass;
    }
  }
}

TEST(CanvasFastPath, TextSeriesKeepsTheClipping) {
  TFont f;
  f.Height = 16;
  f.Width = 8;
  const std::vector<TTextPiece> pieces = {{10, 10, &f, QStringLiteral("A")},
                                          {40, 30, &f, QString::fromUtf8("線")},
                                          {70, 50, &f, QStringLiteral("g")}};
  for (bool fine : {false, true}) {
    QImage plain = RandomPixels(120, 100, 4), series = plain.copy();
    TCanvas a(&plain), b(&series);
    TRegion clip(15, 15, 80, 60);
    if (fine) clip.Subtract(TRegion(40, 30, 50, 40));
    for (TCanvas* c : {&a, &b}) {
      c->Brush.Style = bsClear;
      c->SetClipRegion(&clip);
    }
    for (const TTextPiece& piece : pieces) {
      a.Font = *piece.Font;
      a.TextOut(piece.X, piece.Y, piece.Text);
    }
    b.TextOuts(pieces);
    EXPECT_EQ(plain, series) << (fine ? "notched" : "rectangle");
  }
}

}  // namespace

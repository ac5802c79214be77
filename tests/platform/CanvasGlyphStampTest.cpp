// Glyphs beyond the size of Qt's glyph cache, which Qt fills as antialiased
// outlines: a series of texts (set from recorded pixels where it can) must
// leave the image as Qt's own drawing of each text does, within what
// FreeType's fill of the outlines may differ by along their edges
// (tests/platform/QtGlyphPixels.h), and the records of a canvas stay within
// their budget.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasKeptOutlines.h"
#include "platform/CanvasTextRun.h"
#include "platform/PixelSurface.h"
#include "tests/platform/QtGlyphPixels.h"
#include "tests/platform/RandomPixels.h"

using namespace mvk;

namespace {

QImage StampNoise(int w, int h, QImage::Format format, unsigned seed) {
  return RandomPixels(w, h, seed, format);
}

// Where two images of one size first differ, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return QStringLiteral("(%1,%2): %3 against %4")
            .arg(x)
            .arg(y)
            .arg(a.pixel(x, y), 8, 16)
            .arg(b.pixel(x, y), 8, 16)
            .toStdString();
      }
    }
  }
  return "none";
}

// Sets IMAGE's pixels to FROM's (of the same size and format) in place: a
// canvas keeps drawing on the image it was given.
void Restore(QImage& image, const QImage& from) {
  std::memcpy(image.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
}

// Draws each piece on IMAGE by Qt, as TextOut draws it on a canvas on a
// painter (which keeps no records), the canvas set up by SETUP.
void DrawEachByQt(QImage& image, const std::vector<TTextPiece>& pieces,
                  const std::function<void(TCanvas&)>& setUp) {
  QPainter p(&image);
  TCanvas byQt(&p);
  setUp(byQt);
  for (const TTextPiece& piece : pieces) {
    byQt.Font = *piece.Font;
    byQt.TextOut(piece.X, piece.Y, piece.Text);
  }
}

TFont LargeFont(const char* face, int height, int width, int escapement, uint8_t style) {
  TFont f;
  f.Name = QString::fromUtf8(face);
  f.Height = height;
  f.Width = width;
  f.Escapement = escapement;
  f.SetStyle(style);
  f.Color = 0x2080F0;
  return f;
}

TEST(CanvasGlyphStamp, LargeGlyphsDrawAsQtFillsThem) {
  // Sizes from about the glyph cache's limit to a character filling most of
  // the image; natural and squeezed widths; every exact turn, one other turn;
  // bold and italic.
  std::vector<TFont> fonts = {
      LargeFont("IPAGothic", 80, 0, 0, 0),       LargeFont("ＭＳ ゴシック", 96, 41, 900, 0),
      LargeFont("ＭＳ 明朝", 130, 70, -900, 0),  LargeFont("IPAGothic", 150, 61, 1800, fsBold),
      LargeFont("Arial", 110, 50, 2700, fsItalic), LargeFont("ＭＳ 明朝", 260, 130, 0, 0),
      LargeFont("IPAGothic", 120, 60, 450, 0),   LargeFont("@ＭＳ ゴシック", 100, 50, 2700, 0),
      // About the glyph cache's limit, squeezed and widened.
      LargeFont("IPAGothic", -64, 30, 0, 0),     LargeFont("ＭＳ ゴシック", -63, 35, 900, 0)};
  fonts[0].Height = -90;  // a character height rather than a cell height
  const QString texts[] = {QString::fromUtf8("洋"), QString::fromUtf8("畳"), QStringLiteral("W"),
                           QStringLiteral("g"),     QString::fromUtf8("㎡"), QStringLiteral("1,8")};
  struct Case {
    QImage::Format Format;
    TTextHAlign H;
    TTextVAlign V;
    bool Clipped;
  };
  const Case cases[] = {
      {QImage::Format_RGB32, TTextHAlign::Left, TTextVAlign::Top, false},
      {QImage::Format_ARGB32_Premultiplied, TTextHAlign::Left, TTextVAlign::Bottom, false},
      {QImage::Format_RGB32, TTextHAlign::Center, TTextVAlign::Baseline, true},
      {QImage::Format_ARGB32, TTextHAlign::Right, TTextVAlign::Top, false},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(5);
    // Wide enough for places in several binades of the coordinates.
    const QImage noise = StampNoise(1100, 620, c.Format, 3);
    QImage plain = noise.copy(), series = noise.copy();
    const auto setUp = [&](TCanvas& canvas) {
      canvas.Brush.Style = bsClear;
      canvas.TextAlignH = c.H;
      canvas.TextAlignV = c.V;
      if (c.Clipped) canvas.SetClipRect(37, 21, 1030, 590);
    };
    TCanvas b(&series);
    setUp(b);
    // Five times over: the first series records, the second sets the
    // records at other places, some across the image's edges, the others
    // at the first series' places again (where texts across the edges are
    // set from the records of their places). Each on the screen as it was,
    // and where texts overlap, two glyphs' edges may meet in a pixel.
    std::vector<TTextPiece> firstPieces;
    for (int round = 0; round < 5; ++round) {
      std::vector<TTextPiece> pieces;
      for (std::size_t i = 0; i < 2 * fonts.size() * std::size(texts); ++i) {
        pieces.push_back(TTextPiece{int(rng() % 1240) - 70, int(rng() % 760) - 70,
                                    &fonts[i % fonts.size()], texts[i % std::size(texts)]});
      }
      if (round == 0) firstPieces = pieces;
      if (round >= 2) pieces = firstPieces;
      Restore(plain, noise);
      Restore(series, noise);
      DrawEachByQt(plain, pieces, setUp);
      b.TextOuts(pieces);
      ASSERT_TRUE(test::SameGlyphPixels(series, plain, 2))
          << "format " << int(c.Format) << " align " << int(c.H) << int(c.V) << " round " << round;
    }
  }
}

// Every way the canvas sets a large character gives the same pixels,
// whatever records were made before, the budget left for them and the
// thread a record is made on: a screen painted again must equal the one it
// replaces. Qt's own drawing of a character is off a record's along the
// edges, so no way may leave to Qt a character a record can be made of.
TEST(CanvasGlyphStamp, EveryWayOfSettingACharacterSetsTheSamePixels) {
  // FreeType's fill of a squeezed width, Qt's of the face's own width, a
  // turned bold one, and glyphs of Qt's cache; some across the image's left
  // and top edges.
  const TFont fonts[] = {LargeFont("IPAGothic", 96, 41, 0, 0), LargeFont("ＭＳ 明朝", 110, 0, 0, 0),
                         LargeFont("ＭＳ ゴシック", 100, 43, 900, fsBold),
                         LargeFont("IPAGothic", 24, 9, 0, 0)};
  const QString texts[] = {QString::fromUtf8("洋"), QString::fromUtf8("畳"), QStringLiteral("W"),
                           QStringLiteral("g"), QStringLiteral("1,8")};
  std::vector<TTextPiece> pieces;
  for (std::size_t i = 0; i < std::size(fonts) * std::size(texts); ++i) {
    pieces.push_back(TTextPiece{int(i % 6) * 110 - 31, int(i / 6) * 130 - 23 + int(i % 3) * 30,
                                &fonts[i % std::size(fonts)], texts[i % std::size(texts)]});
  }
  const std::size_t roomy = GlyphRecordBudget();
  struct TWay {
    const char* Name;
    std::size_t Budget;
    bool Paint;    // in a paint, where band workers make the records
    bool Runs;     // each text kept whole as a run, as a paint keeps texts
    int Rounds;    // each round on the screen as it was
    bool KeptOutlines = true;  // FreeType fills the outlines kept across sizes
  };
  const TWay ways[] = {
      {"made anew and set again", roomy, false, false, 2},
      {"in paints", roomy, true, false, 2},
      {"as runs in paints", roomy, true, true, 2},
      {"past the budget", 0, false, false, 2},
      {"past the budget in paints", 0, true, false, 2},
      // Kept and not kept by turns, the records trimmed as each paint starts.
      {"past the budget after trims", 4096, true, false, 3},
      {"as runs past the budget after trims", 4096, true, true, 3},
      {"from Qt's outlines", roomy, false, false, 1, false},
      {"from Qt's outlines in paints", roomy, true, false, 1, false},
  };
  const QImage noise = StampNoise(640, 480, QImage::Format_RGB32, 11);
  QImage reference = noise.copy();
  {
    TCanvas c(&reference);
    c.Brush.Style = bsClear;
    c.TextOuts(pieces);
  }
  for (const TWay& way : ways) {
    struct TBudget {
      std::size_t Before;
      ~TBudget() { SetGlyphRecordBudget(Before); }
    } budget{SetGlyphRecordBudget(way.Budget)};
    struct TOutlines {
      bool Before;
      ~TOutlines() { UseKeptOutlines(Before); }
    } outlines{UseKeptOutlines(way.KeptOutlines)};
    QImage screen = noise.copy();
    TCanvas c(&screen);
    c.Brush.Style = bsClear;
    for (int round = 0; round < way.Rounds; ++round) {
      Restore(screen, noise);
      if (way.Paint) c.DeferLines(true);
      for (const TTextPiece& piece : pieces) {
        const std::span<const TTextPiece> one(&piece, 1);
        const std::string text = piece.Text.toStdString();
        const TTextRunKey key{uint64_t(piece.Font - fonts), 0, 0, 0, text};
        const TTextRun* run = nullptr;
        if (way.Runs && c.KeepingTextRuns()) {
          run = c.FindTextRun(key);
          if (run == nullptr) run = c.MakeTextRun(key, one, QPoint(piece.X, piece.Y));
        }
        if (run != nullptr) {
          c.KeepTextRun(*run, piece.X, piece.Y, piece.Font->Color);
        } else {
          c.TextOuts(one);
        }
      }
      if (way.Paint) c.DeferLines(false);
      ASSERT_TRUE(screen == reference)
          << way.Name << ", round " << round << ": " << FirstDifference(screen, reference);
    }
  }
}

TEST(CanvasGlyphStamp, QtMixesEdgesLikeMixPixel) {
  // A large glyph on a plain screen of one colour per row: every mixed pixel
  // must be the mix of the pen and that row's colour at some coverage.
  QImage img(300, 300, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    std::fill_n(reinterpret_cast<uint32_t*>(img.scanLine(y)), img.width(),
                0xFF000000u | (0x3A11C7u * uint32_t(y + 1) & 0xFFFFFFu));
  }
  const QImage screen = img.copy();
  const uint32_t pen = 0xFF2080F0u;  // the font's colour as a pixel
  {
    // Drawn by Qt: a canvas on a painter keeps no records.
    QPainter p(&img);
    TCanvas c(&p);
    c.Brush.Style = bsClear;
    c.Font = LargeFont("ＭＳ 明朝", 240, 100, 0, 0);
    c.Font.Color = 0xF08020;
    c.TextOut(20, 20, QString::fromUtf8("永"));
  }
  int mixed = 0;
  for (int y = 0; y < img.height(); ++y) {
    const uint32_t under = screen.pixel(0, y);
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t got = img.pixel(x, y);
      if (got == under || got == pen) continue;
      bool found = false;
      for (uint32_t k = 1; k < 255 && !found; ++k) found = MixPixel(pen, k, under) == got;
      ASSERT_TRUE(found) << "pixel " << x << "," << y;
      ++mixed;
    }
  }
  EXPECT_GT(mixed, 100);  // the edges are antialiased: the mix is what is tested
}

TEST(CanvasGlyphStamp, TextsAcrossTheClippingFollowItsChanges) {
  // Large texts across the edges of the clipping, drawn at the same places
  // under one clipping and then under others: the records are cut by each.
  const TFont font = LargeFont("ＭＳ 明朝", 200, 90, 0, 0);
  const QRect clips[] = {{100, 80, 400, 240}, {60, 40, 480, 320}, {130, 100, 300, 200},
                         {0, 0, 640, 420}};
  std::vector<TTextPiece> pieces;
  for (int i = 0; i < 4; ++i) {
    pieces.push_back(TTextPiece{40 + 100 * i, 20 + 60 * i, &font, QString::fromUtf8("永")});
  }
  pieces.push_back(TTextPiece{560, 300, &font, QString::fromUtf8("畳")});  // across the image's corner
  const QImage noise = StampNoise(640, 420, QImage::Format_RGB32, 12);
  QImage plain = noise.copy(), series = noise.copy();
  TCanvas b(&series);
  for (std::size_t c = 0; c < std::size(clips); ++c) {
    const auto setUp = [&](TCanvas& canvas) {
      canvas.Brush.Style = bsClear;
      canvas.SetClipRect(clips[c].left(), clips[c].top(), clips[c].right() + 1,
                         clips[c].bottom() + 1);
    };
    setUp(b);
    for (int round = 0; round < 3; ++round) {
      Restore(plain, noise);
      Restore(series, noise);
      DrawEachByQt(plain, pieces, setUp);
      b.TextOuts(pieces);
      // The texts overlap.
      ASSERT_TRUE(test::SameGlyphPixels(series, plain, 2))
          << "clipping " << c << " round " << round;
    }
  }
}

TEST(CanvasGlyphStamp, EdgesOfManyPensMixAsQtMixesThem) {
  // One large font in more colours than a paint keeps the pen's shares of:
  // every text's edges must mix its own colour, in the first series and
  // when set from the records in the second.
  const TColor colours[] = {0x2080F0, 0xF08020, 0x000000, 0xFFFFFF, 0x00FF00, 0x0000FF,
                            0xFF0000, 0x808080, 0x123456, 0xFEDCBA, 0x2080F1};
  std::vector<TFont> fonts;
  for (TColor c : colours) {
    fonts.push_back(LargeFont("ＭＳ 明朝", 240, 100, 0, 0));
    fonts.back().Color = c;
  }
  const QImage noise = StampNoise(1300, 560, QImage::Format_RGB32, 8);
  QImage plain = noise.copy(), series = noise.copy();
  TCanvas b(&series);
  b.Brush.Style = bsClear;
  std::vector<TTextPiece> pieces;
  for (std::size_t i = 0; i < 2 * fonts.size(); ++i) {
    pieces.push_back(TTextPiece{int(20 + 100 * (i % 11)), int(20 + 260 * (i / 11)),
                                &fonts[i % fonts.size()], QString::fromUtf8(i % 2 == 0 ? "永" : "畳")});
  }
  for (int round = 0; round < 2; ++round) {
    Restore(plain, noise);
    Restore(series, noise);
    DrawEachByQt(plain, pieces, [](TCanvas& canvas) { canvas.Brush.Style = bsClear; });
    b.TextOuts(pieces);
    // Neighbours overlap.
    ASSERT_TRUE(test::SameGlyphPixels(series, plain, 2)) << "round " << round;
  }
}

TEST(CanvasGlyphStamp, RecordsAreFoundByTextAndPlacingAmongMany) {
  // More characters and placings than are kept in front of the map: each is
  // found as its own record, again after the records were dropped and made
  // anew.
  const uint32_t placings[] = {0, 5, (3u << 8) | 5u};
  const auto text = [](int i) { return QString(QChar(char16_t(0x4E00 + i))); };
  TGlyphStamps stamps;
  for (int generation = 0; generation < 2; ++generation) {
    for (int i = 0; i < 300; ++i) {
      for (int j = 0; j < 3; ++j) {
        auto s = std::make_shared<TGlyphStamp>();
        s->Advance = generation * 100000 + i * 10 + j;
        stamps.Add(text(i), placings[j], std::move(s));
      }
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 3; ++j) {
          const auto* found = stamps.Find(text(i), placings[j]);
          ASSERT_NE(found, nullptr) << i << " placing " << placings[j];
          EXPECT_EQ((*found)->Advance, generation * 100000 + i * 10 + j)
              << i << " placing " << placings[j] << " pass " << pass;
        }
        EXPECT_EQ(stamps.Find(text(i), 6), nullptr);
      }
      EXPECT_EQ(stamps.Find(text(300), 0), nullptr);
    }
    stamps.Clear();
    for (int i = 0; i < 300; ++i) EXPECT_EQ(stamps.Find(text(i), 0), nullptr);
  }
}

TEST(CanvasGlyphStamp, TrimDropsTheFontsAskedForLeastLately) {
  const auto record = [](int pixels) {
    auto s = std::make_shared<TGlyphStamp>();
    s->Usable = true;
    s->Spans.resize(static_cast<std::size_t>(pixels));
    return s;
  };
  struct Case {
    std::size_t Budget;
    std::vector<bool> Kept;  // fonts by last use 30, 10, 20
  };
  const Case cases[] = {
      {1 << 20, {true, true, true}},     // within the budget: nothing dropped
      {27000, {true, false, true}},      // the oldest goes
      {20000, {true, false, false}},     // down to three quarters of the budget
      {100, {false, false, false}},      // even the one asked for last
  };
  for (const Case& c : cases) {
    TGlyphStamps fonts[3];
    const uint64_t uses[3] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) {
      fonts[i].Add(QStringLiteral("A"), 0, record(1000));
      fonts[i].Add(QStringLiteral("AB"), 1, record(500));
      fonts[i].SetLastUse(uses[i]);
      EXPECT_NE(fonts[i].Find(QStringLiteral("A"), 0), nullptr);
    }
    TGlyphStamps* all[] = {&fonts[0], &fonts[1], &fonts[2]};
    const std::size_t held = TrimGlyphStamps(all, c.Budget);
    std::size_t sum = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(fonts[i].Size() != 0, c.Kept[i]) << "budget " << c.Budget << " font " << i;
      EXPECT_EQ(fonts[i].Find(QStringLiteral("A"), 0) != nullptr, c.Kept[i]);
      sum += fonts[i].Bytes();
    }
    EXPECT_EQ(held, sum);
    if (held > c.Budget) ADD_FAILURE() << "over budget " << c.Budget;
  }
}

}  // namespace

namespace {

// A record of random spans in row order on rows TOP.. of at most WIDTH
// columns from LEFT, as a glyph from the glyph cache gives: spans alone.
TGlyphStamp RandomSpans(std::mt19937& rng, int left, int top, int width, int rows) {
  TGlyphStamp s;
  s.Usable = true;
  for (int y = top; y < top + rows; ++y) {
    int x = left + static_cast<int>(rng() % 3);
    while (x < left + width) {
      const int length = 1 + static_cast<int>(rng() % std::min(9, left + width - x));
      if (rng() % 4 != 0) {
        s.Spans.push_back(TGlyphStamp::TSpan{static_cast<int16_t>(y), static_cast<int16_t>(x),
                                             static_cast<int16_t>(length)});
      }
      x += length + 1 + static_cast<int>(rng() % 4);
    }
  }
  s.Box();
  return s;
}

// A band of IMAGE of SIZE, 5 and 40 pixels in from ORIGIN, on a surface
// whose pixels start away from the image's corner.
TPixelSurface OffsetBand(QImage& image, QPoint origin, QSize size) {
  return TPixelSurface{reinterpret_cast<uint32_t*>(image.bits()) + 3,
                       image.bytesPerLine() / 4,
                       origin,
                       QRect(QPoint(origin.x() + 5, origin.y() + 40), size),
                       nullptr,
                       pmCopy};
}

// Random pixels of IMAGE's size set two ways, by SET_A and SET_B (each
// taking a surface, x, y and a pixel), on a band of BAND's size from
// ORIGIN: COUNT times at places in AREA moved by ORIGIN, in random opaque
// colours. Both images.
template <typename TSetA, typename TSetB>
std::pair<QImage, QImage> SetTwoWays(std::mt19937& rng, QSize image, QPoint origin, QSize band,
                                     QRect area, int count, TSetA setA, TSetB setB) {
  std::pair<QImage, QImage> set{RandomPixels(image.width(), image.height(), 11), QImage()};
  set.second = set.first.copy();
  const TPixelSurface a = OffsetBand(set.first, origin, band);
  const TPixelSurface b = OffsetBand(set.second, origin, band);
  for (int i = 0; i < count; ++i) {
    const int x = origin.x() + area.left() + static_cast<int>(rng() % unsigned(area.width()));
    const int y = origin.y() + area.top() + static_cast<int>(rng() % unsigned(area.height()));
    const uint32_t pixel = 0xFF000000u | (rng() & 0xFFFFFFu);
    setA(a, x, y, pixel);
    setB(b, x, y, pixel);
  }
  return set;
}

}  // namespace

TEST(CanvasGlyphStamp, MasksSetTheSpansPixels) {
  // Records of every width about the masks' sizes, set with and without
  // their masks on a band of an image and on a surface whose pixels start
  // away from the image's corner: at places wholly inside, across each edge
  // and beyond; the same pixels each time, and nothing else touched.
  std::mt19937 rng(7);
  bool masked = false;
  for (const int width : {1, 7, 8, 9, 15, 16, 17, 33, 63, 64, 65, 90}) {
    const TGlyphStamp stamp = RandomSpans(rng, -width / 2, -12, width, 14);
    masked = masked || stamp.MaskChunks != 0;
    EXPECT_TRUE(width <= 8 * TGlyphStamp::MaxMaskChunks || stamp.MaskChunks == 0) << width;
    TGlyphStamp plain = stamp;
    plain.Masks = {};
    plain.MaskChunks = 0;
    for (const QPoint origin : {QPoint(0, 0), QPoint(30, 20)}) {
      const auto [withMasks, withSpans] = SetTwoWays(
          rng, QSize(160, 120), origin, QSize(120, 50), QRect(-40, 20, 220, 90), 200,
          [&](const TPixelSurface& a, int x, int y, uint32_t p) { stamp.Apply(a, x, y, p); },
          [&](const TPixelSurface& b, int x, int y, uint32_t p) { plain.Apply(b, x, y, p); });
      ASSERT_EQ(withMasks, withSpans)
          << "width " << width << " first at " << FirstDifference(withMasks, withSpans);
    }
  }
  if (!masked) GTEST_SKIP() << "this processor sets no pixels under a mask";
}

TEST(CanvasGlyphStamp, PlacedStampsSetAsEachAlone) {
  // A text's glyphs set together with their masks, as a run sets them on a
  // band: the pixels of setting each alone from its spans, across the
  // band's top and bottom edges too.
  std::mt19937 rng(3);
  std::vector<TGlyphStamp> stamps, plain;
  for (const int width : {7, 14, 14, 20, 7}) {
    stamps.push_back(RandomSpans(rng, 0, -13, width, 14));
    plain.push_back(stamps.back());
    plain.back().Masks = {};
    plain.back().MaskChunks = 0;
  }
  if (stamps.front().MaskChunks == 0) GTEST_SKIP() << "this processor sets no pixels under a mask";
  std::vector<TPlacedStamp> placed;
  int dx = 0;
  for (const TGlyphStamp& s : stamps) {
    placed.push_back(TPlacedStamp{&s, static_cast<int16_t>(dx), static_cast<int16_t>(dx % 3)});
    dx += s.Right + 2;
  }
  QImage together = RandomPixels(200, 100, 5);
  QImage alone = together.copy();
  const auto band = [](QImage& image) {
    return TPixelSurface{reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine() / 4,
                         QPoint(0, 0), QRect(0, 30, 200, 40), nullptr, pmCopy};
  };
  const TPixelSurface a = band(together), b = band(alone);
  for (const int y : {20, 35, 50, 70, 82, 84}) {
    const int x = 5 + y;
    ApplyMasked(placed, a, x, y, 0xFF102030u + static_cast<uint32_t>(y));
    for (std::size_t i = 0; i < plain.size(); ++i) {
      plain[i].Apply(b, x + placed[i].Dx, y + placed[i].Dy, 0xFF102030u + static_cast<uint32_t>(y));
    }
  }
  EXPECT_EQ(together, alone) << FirstDifference(together, alone);
}

namespace {

// A record of spans and edges as a large character's fill gives: on rows
// TOP.. of at most WIDTH columns from LEFT, runs of full pixels of every
// length from one to forty, each row's partly covered pixels apart from
// them.
TGlyphStamp RandomSpansAndEdges(std::mt19937& rng, int left, int top, int width, int rows) {
  TGlyphStamp s;
  s.Usable = true;
  s.Filled = true;
  for (int y = top; y < top + rows; ++y) {
    int x = left + static_cast<int>(rng() % 3);
    while (x < left + width) {
      const int length = 1 + static_cast<int>(rng() % std::min(40, left + width - x));
      const auto ry = static_cast<int16_t>(y);
      if (rng() % 3 != 0) {
        s.Spans.push_back(
            TGlyphStamp::TSpan{ry, static_cast<int16_t>(x), static_cast<int16_t>(length)});
      } else {
        for (int k = 0; k < length; ++k) {
          s.Edges.push_back(TGlyphStamp::TEdge{ry, static_cast<int16_t>(x + k),
                                               static_cast<uint8_t>(1 + rng() % 254)});
        }
      }
      x += length + static_cast<int>(rng() % 3);
    }
  }
  s.Box();
  return s;
}

// What setting STAMP means, pixel by pixel: the spans' pixels set, the
// edges' mixed, inside the surface's bounds.
void SetPixelByPixel(const TGlyphStamp& stamp, const TPixelSurface& surface, int X, int Y,
                     uint32_t pixel) {
  for (const TGlyphStamp::TSpan& s : stamp.Spans) {
    for (int x = X + s.X; x < X + s.X + s.Length; ++x) {
      if (surface.Bounds.contains(x, Y + s.Y)) surface.At(x, Y + s.Y) = pixel;
    }
  }
  for (const TGlyphStamp::TEdge& e : stamp.Edges) {
    if (!surface.Bounds.contains(X + e.X, Y + e.Y)) continue;
    uint32_t& d = surface.At(X + e.X, Y + e.Y);
    d = MixPixel(pixel, e.Coverage, d);
  }
}

}  // namespace

TEST(CanvasGlyphStamp, SetsWhatItsSpansAndEdgesMean) {
  // Records of full runs of every length and partly covered pixels, set on
  // a band of an image whose surface starts away from its corner: wholly
  // inside, across each edge of the band and beyond it; the pixels of
  // setting each pixel of the record by itself, and nothing else touched.
  std::mt19937 rng(17);
  for (const int width : {3, 9, 17, 40, 90, 130}) {
    const TGlyphStamp stamp = RandomSpansAndEdges(rng, -width / 2, -30, width, 34);
    for (const QPoint origin : {QPoint(0, 0), QPoint(30, 20)}) {
      const auto [set, byPixel] = SetTwoWays(
          rng, QSize(260, 160), origin, QSize(200, 64), QRect(-60, 20, 330, 110), 120,
          [&](const TPixelSurface& a, int x, int y, uint32_t p) { stamp.Apply(a, x, y, p); },
          [&](const TPixelSurface& b, int x, int y, uint32_t p) {
            SetPixelByPixel(stamp, b, x, y, p);
          });
      ASSERT_EQ(set, byPixel) << "width " << width << " first at " << FirstDifference(set, byPixel);
    }
  }
}

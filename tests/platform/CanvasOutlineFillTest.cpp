// FreeType's fill of an outline against Qt's antialiased fill of the same
// path: within three units of coverage along the edges, the same inside and
// outside. Random shapes of curves and lines under the scales and turns the
// canvas places texts by, then large characters as the canvas records them
// against the records Qt's fill of their outlines makes at the same place.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasCounters.h"
#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasOutlineFill.h"

using namespace mvk;

namespace {

constexpr int kFillDiffer = 3;  // units of coverage along the edges

// Faces of both designs and western ones, for the records of large
// characters.
const char* const kRecordFaces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "Arial",
                             "Times New Roman"};

// The coverage a record sets, on an image of SIZE with the record's origin
// at its top-left.
std::vector<int> CoverageOf(const TGlyphStamp& stamp, QSize size) {
  std::vector<int> c(std::size_t(size.width() * size.height()), 0);
  const auto at = [&](int x, int y) -> int& { return c[std::size_t(y * size.width() + x)]; };
  for (const TGlyphStamp::TSpan& s : stamp.Spans) {
    for (int x = s.X; x < s.X + s.Length; ++x) at(x, s.Y) = 255;
  }
  for (const TGlyphStamp::TEdge& e : stamp.Edges) at(e.X, e.Y) = e.Coverage;
  return c;
}

// Whether Qt's coverage at (X, Y) of IMAGE (white on black) is that of all
// its neighbours: a pixel no edge passes through.
bool FlatCoverage(const QImage& image, int x, int y) {
  const int v = qRed(image.pixel(x, y));
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() &&
          qRed(image.pixel(nx, ny)) != v) {
        return false;
      }
    }
  }
  return true;
}

// Compares the coverage FILLED with Qt's drawing DRAWN in white on black,
// allowing a difference where ON_EDGE says an edge passes the pixel: the
// number of pixels off the allowance, and the first few.
testing::AssertionResult CoverageAsQts(const std::vector<int>& filled, const QImage& drawn,
                                       const std::function<bool(int x, int y)>& onEdge) {
  int wrong = 0;
  std::string first;
  for (int y = 0; y < drawn.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    for (int x = 0; x < drawn.width(); ++x) {
      const int q = qRed(row[x]);
      const int f = filled[std::size_t(y * drawn.width() + x)];
      if (q == f) continue;
      const int allowed = onEdge(x, y) ? kFillDiffer : 0;
      if (std::abs(q - f) <= allowed) continue;
      if (++wrong <= 6) {
        first += " (" + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(f) +
                 " against " + std::to_string(q) + ")";
      }
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels off:" << first;
}

// A closed shape of a few contours of lines and curves within SPAN units.
QPainterPath RandomShape(std::mt19937& rng, double span) {
  std::uniform_real_distribution<double> along(0, span);
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  const int contours = 1 + int(rng() % 3);
  for (int c = 0; c < contours; ++c) {
    path.moveTo(along(rng), along(rng));
    const int pieces = 2 + int(rng() % 6);
    for (int i = 0; i < pieces; ++i) {
      if (rng() % 3 == 0) {
        path.lineTo(along(rng), along(rng));
      } else {
        path.cubicTo(along(rng), along(rng), along(rng), along(rng), along(rng), along(rng));
      }
    }
    if (rng() % 2 == 0) path.closeSubpath();
  }
  return path;
}

// PATH with every contour closed, as a fill closes them.
QPainterPath Closed(const QPainterPath& path) {
  QPainterPath closed;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      if (i > 0) closed.closeSubpath();
      closed.moveTo(e);
    } else if (e.isLineTo()) {
      closed.lineTo(e);
    } else if (e.isCurveTo()) {
      closed.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
      i += 2;
    }
  }
  closed.closeSubpath();
  return closed;
}

// A placing as the canvas's: scaled along the axes (across alone, or both),
// turned by a whole number of right angles, moved by part pixels.
QTransform RandomPlace(std::mt19937& rng) {
  std::uniform_real_distribution<double> scale(0.3, 2.6);
  const double sx = scale(rng);
  const double sy = rng() % 3 == 0 ? scale(rng) : 1.0;
  QTransform turn;
  turn.rotate(90.0 * double(rng() % 4));
  return QTransform::fromScale(sx, sy) * turn;
}

}  // namespace

// Rounds of the randomized comparisons: a few by default, more where
// MORVEK_FILL_ROUNDS asks.
int FillRounds(int fewest) {
  return std::max(fewest, qEnvironmentVariableIntValue("MORVEK_FILL_ROUNDS"));
}

TEST(CanvasOutlineFill, ShapesFillAsQtFillsThem) {
  std::mt19937 rng(11);
  const QSize size(420, 420);
  const int rounds = FillRounds(60);
  for (int round = 0; round < rounds; ++round) {
    const QPainterPath shape = RandomShape(rng, 40 + double(rng() % 120));
    QTransform place = RandomPlace(rng);
    // Moved into the image by whole and part pixels, a few pixels from its
    // edges.
    const QRectF bounds = place.map(shape).controlPointRect();
    std::uniform_real_distribution<double> part(0, 1);
    place *= QTransform::fromTranslate(4 - bounds.left() + part(rng), 4 - bounds.top() + part(rng));
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(0xFF000000u);
    {
      QPainter p(&drawn);
      p.setRenderHint(QPainter::Antialiasing);
      p.setTransform(place);
      p.fillPath(shape, Qt::white);
    }
    TGlyphStamp stamp;
    ASSERT_EQ(FillOutline(shape, place, QRect(QPoint(0, 0), size), QPoint(0, 0), stamp),
              TTake::Held)
        << round;
    // An edge passes a pixel where a contour comes within half a pixel of
    // it (Qt's chords of the curves stray from them by less); inside the
    // fill too, where contours overlap.
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    const QPainterPath edges = stroker.createStroke(place.map(Closed(shape)));
    const auto onEdge = [&](int x, int y) { return edges.intersects(QRectF(x, y, 1, 1)); };
    ASSERT_TRUE(CoverageAsQts(CoverageOf(stamp, size), drawn, onEdge)) << "round " << round;
  }
}

namespace {

// FreeType's own coverage of the polygon of PATH's lines (its points mapped
// by PLACE and rounded to 1/64 pixel) within a view of SIZE at the origin,
// taken from its spans pixel by pixel: what a record of the fill must set.
std::vector<int> FreeTypeCoverage(const QPainterPath& path, const QTransform& place, QSize size) {
  std::vector<FT_Vector> points;
  std::vector<short> ends;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo() && !points.empty()) ends.push_back(static_cast<short>(points.size() - 1));
    const QPointF p = place.map(QPointF(e.x, e.y));
    points.push_back(FT_Vector{qRound(p.x() * 64), qRound(p.y() * 64)});
  }
  ends.push_back(static_cast<short>(points.size() - 1));
  std::vector<char> tags(points.size(), static_cast<char>(FT_CURVE_TAG_ON));
  FT_Outline outline{};
  outline.n_points = static_cast<decltype(outline.n_points)>(points.size());
  outline.n_contours = static_cast<decltype(outline.n_contours)>(ends.size());
  outline.points = points.data();
  outline.tags = tags.data();
  outline.contours = reinterpret_cast<decltype(outline.contours)>(ends.data());
  struct TCoverage {
    std::vector<int> Pixels;
    int Width = 0;
  } coverage{std::vector<int>(std::size_t(size.width() * size.height()), 0), size.width()};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = [](int y, int count, const FT_Span* spans, void* user) {
    auto& c = *static_cast<TCoverage*>(user);
    for (const FT_Span* s = spans; s != spans + count; ++s) {
      for (int x = s->x; x < s->x + s->len; ++x) c.Pixels[std::size_t(y * c.Width + x)] = s->coverage;
    }
  };
  params.user = &coverage;
  params.clip_box = FT_BBox{0, 0, size.width(), size.height()};
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_Outline_Render(library, &outline, &params), 0);
  FT_Done_FreeType(library);
  return coverage.Pixels;
}

// A star of LINES points about (CX, CY), its points at random distances, so
// that its contour crosses itself and runs slanted, across and along.
QPainterPath RandomStar(std::mt19937& rng, double cx, double cy, double reach) {
  std::uniform_real_distribution<double> along(0.1 * reach, reach);
  QPainterPath star;
  star.setFillRule(Qt::WindingFill);
  const int lines = 3 + int(rng() % 9);
  const int step = 1 + int(rng() % 3);
  for (int i = 0; i < lines; ++i) {
    const double angle = 2 * M_PI * double(i * step) / lines;
    const QPointF p(cx + along(rng) * std::cos(angle), cy + along(rng) * std::sin(angle));
    if (i == 0) {
      star.moveTo(p);
    } else {
      star.lineTo(p);
    }
  }
  if (rng() % 2 == 0) star.addRect(QRectF(cx - reach / 3, cy - reach / 4, reach / 2, reach / 5));
  return star;
}

}  // namespace

TEST(CanvasOutlineFill, RecordsHoldFreeTypesCoverageExactly) {
  // Polygons under the placings of the canvas's texts, filled into records:
  // each pixel is FreeType's own coverage of the same polygon, the full
  // pixels as spans joined along their rows, the others as edges, both in
  // row order.
  std::mt19937 rng(23);
  const QSize size(260, 260);
  for (int round = 0; round < FillRounds(80); ++round) {
    const QPainterPath star = RandomStar(rng, 0, 0, 10 + double(rng() % 36));
    QTransform place = RandomPlace(rng);
    const QRectF bounds = place.map(star).controlPointRect();
    std::uniform_real_distribution<double> part(0, 1);
    place *= QTransform::fromTranslate(3 - bounds.left() + part(rng), 3 - bounds.top() + part(rng));
    TGlyphStamp stamp;
    ASSERT_EQ(FillOutline(star, place, QRect(QPoint(0, 0), size), QPoint(0, 0), stamp),
              TTake::Held)
        << round;
    ASSERT_EQ(CoverageOf(stamp, size), FreeTypeCoverage(star, place, size)) << "round " << round;
    for (std::size_t i = 1; i < stamp.Spans.size(); ++i) {
      const TGlyphStamp::TSpan &a = stamp.Spans[i - 1], &b = stamp.Spans[i];
      ASSERT_TRUE(a.Y < b.Y || (a.Y == b.Y && a.X + a.Length < b.X)) << "round " << round;
    }
    for (std::size_t i = 1; i < stamp.Edges.size(); ++i) {
      const TGlyphStamp::TEdge &a = stamp.Edges[i - 1], &b = stamp.Edges[i];
      ASSERT_TRUE(a.Y < b.Y || (a.Y == b.Y && a.X < b.X)) << "round " << round;
    }
  }
}

TEST(CanvasOutlineFill, RecordsHoldWhatTheViewHolds) {
  // A square of 10 by 10 pixels with soft edges, and the record's places
  // about a reference point.
  QPainterPath square;
  square.addRect(QRectF(0.5, 0.25, 10, 10));
  const QTransform place = QTransform::fromTranslate(20, 30);
  TGlyphStamp stamp;
  // Held, each pixel at its place less the view's corner plus the origin.
  ASSERT_EQ(FillOutline(square, place, QRect(10, 20, 40, 40), QPoint(-5, -7), stamp),
            TTake::Held);
  ASSERT_FALSE(stamp.Spans.empty());
  EXPECT_EQ(stamp.Spans.front().Y, 31 - 20 - 7);
  EXPECT_EQ(stamp.Spans.front().X, 21 - 10 - 5);
  EXPECT_EQ(stamp.Spans.front().Length, 9);
  for (std::size_t i = 1; i < stamp.Spans.size(); ++i) {
    EXPECT_LE(stamp.Spans[i - 1].Y, stamp.Spans[i].Y);
  }
  for (std::size_t i = 1; i < stamp.Edges.size(); ++i) {
    EXPECT_LE(int{stamp.Edges[i - 1].Y}, int{stamp.Edges[i].Y});  // packed: compared by value
  }
  // Ink on any side of the view: it may not hold all of it.
  for (const QRect view : {QRect(21, 20, 40, 40), QRect(10, 31, 40, 40), QRect(0, 0, 31, 60),
                           QRect(0, 0, 60, 40)}) {
    EXPECT_EQ(FillOutline(square, place, view, QPoint(0, 0), stamp), TTake::Clipped)
        << view.x() << "," << view.y() << " " << view.width() << "x" << view.height();
  }
  // Nothing to fill: held, empty.
  EXPECT_EQ(FillOutline(QPainterPath(), place, QRect(0, 0, 40, 40), QPoint(0, 0), stamp),
            TTake::Held);
  EXPECT_TRUE(stamp.Spans.empty() && stamp.Edges.empty());
  // More points than FreeType's outline counts, a view beyond the spans'
  // reach, and a projection: left to Qt.
  QPainterPath many;
  many.moveTo(0, 0);
  for (int i = 0; i < 40000; ++i) many.lineTo(1 + (i % 2) * 0.01, 1 + i * 0.001);
  EXPECT_EQ(FillOutline(many, place, QRect(0, 0, 100, 100), QPoint(0, 0), stamp), TTake::Unfit);
  EXPECT_EQ(FillOutline(square, place, QRect(0, 0, 9000, 40), QPoint(0, 0), stamp), TTake::Unfit);
  QTransform projection;
  projection.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
  EXPECT_EQ(FillOutline(square, projection, QRect(0, 0, 40, 40), QPoint(0, 0), stamp),
            TTake::Unfit);
}

TEST(CanvasOutlineFill, LargeCharactersWithinQtsCoverage) {
  // Faces of both designs and western ones, cell and character heights
  // beyond the glyph cache, widths squeezed and widened, bold and italic
  // (made by Qt where the face has no such style), the exact turns, single
  // characters and short strings: FreeType fills them, and each pixel is
  // Qt's but for a few units along the edges.
  const char* const texts[] = {"永", "畳", "鬱", "W", "g", "㎡", "Q&", "1,8", "北側"};
  const int turns[] = {0, 900, -900, 1800, 2700};
  std::mt19937 rng(21);
  // Room for the widest text turned any way about the middle.
  QImage set(900, 900, QImage::Format_RGB32), drawn = set.copy();
  std::vector<int> coverage(std::size_t(set.width() * set.height()));
  CanvasCounters().Reset();
  const int rounds = FillRounds(50);
  for (int round = 0; round < rounds; ++round) {
    TFont font;
    font.Name = QString::fromUtf8(kRecordFaces[rng() % std::size(kRecordFaces)]);
    const int height = 66 + int(rng() % 140);
    font.Height = rng() % 3 == 0 ? -height : height;
    font.Width = height * (25 + int(rng() % 30)) / 100;
    font.Escapement = turns[rng() % std::size(turns)];
    font.SetStyle(static_cast<uint8_t>(rng() % 4));
    font.Color = clWhite;
    const QString text = QString::fromUtf8(texts[rng() % std::size(texts)]);
    // The same records made by Qt's fill of the outline: only the
    // rasterizer differs.
    for (const bool freeType : {true, false}) {
      QImage& image = freeType ? set : drawn;
      image.fill(0xFF000000u);
      const bool was = UseFreeTypeFills(freeType);
      TCanvas records(&image);
      records.Brush.Style = bsClear;
      records.Font = font;
      records.TextOut(450, 450, text);
      UseFreeTypeFills(was);
    }
    for (int y = 0; y < set.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(set.constScanLine(y));
      for (int x = 0; x < set.width(); ++x) {
        coverage[std::size_t(y * set.width() + x)] = qRed(row[x]);
      }
    }
    // One character on black: a pixel whose neighbours all have its
    // coverage in Qt's drawing lies inside or outside it.
    const auto onEdge = [&](int x, int y) { return !FlatCoverage(drawn, x, y); };
    ASSERT_TRUE(CoverageAsQts(coverage, drawn, onEdge))
        << "round " << round << ": " << font.Name.toStdString() << " " << font.Height << "/"
        << font.Width << " turn " << font.Escapement << " style " << int(font.Style()) << " "
        << text.toStdString();
  }
  // Not all: at the face's own width Qt sets whole pixels, and draws those
  // records itself.
  EXPECT_GT(CanvasCounters().FreeTypeRecords.load(), uint64_t(rounds) / 2);
}

TEST(CanvasOutlineFill, RecordsHoldAllOfTheirCharactersInk) {
  // A large character's record is looked for in the box its glyph's
  // metrics give, with a margin. Characters whose ink stands high, low or
  // wide of the line, in faces of both designs and western ones, in every
  // style (bold and italic made by Qt where the face has none), at random
  // heights and exact turns, filled by FreeType and by Qt (at the face's
  // own width): every record holds all of its ink, and none is left to Qt.
  const char* const texts[] = {"―", "、", "。", "g", "j", "_", "^", "¯", "Å", "É", "ÿ", "|",
                               ",", "'", "〜", "ゃ", "ﾟ", "♪", "→", "漢", "㎡", "@", "Q&"};
  const int turns[] = {0, 900, 1800, 2700};
  std::mt19937 rng(5);
  QImage image(900, 900, QImage::Format_RGB32);
  CanvasCounters().Reset();
  int asked = 0;
  for (const char* face : kRecordFaces) {
    for (const char* text : texts) {
      for (uint8_t style = 0; style < 4; ++style) {
        TFont font;
        font.Name = QString::fromUtf8(face);
        const int height = 66 + int(rng() % 140);
        font.Height = rng() % 2 == 0 ? -height : height;
        font.Width = rng() % 3 == 0 ? 0 : height * (25 + int(rng() % 30)) / 100;
        font.Escapement = turns[rng() % std::size(turns)];
        font.SetStyle(style);
        image.fill(0xFF000000u);
        TCanvas canvas(&image);
        canvas.Brush.Style = bsClear;
        canvas.Font = font;
        canvas.TextOut(450, 450, QString::fromUtf8(text));
        ++asked;
        EXPECT_EQ(CanvasCounters().UnheldRecords.exchange(0), 0u)
            << face << " " << text << " " << font.Height << "/" << font.Width << " turn "
            << font.Escapement << " style " << int(style);
      }
    }
  }
  // Not all made records: smaller characters come from Qt's glyph cache,
  // in whole pixels.
  const uint64_t records = CanvasCounters().Records.load();
  EXPECT_GT(records, uint64_t(asked) / 2);
  EXPECT_GT(CanvasCounters().FreeTypeRecords.load(), 0u);
  EXPECT_LT(CanvasCounters().FreeTypeRecords.load(), records);
}

// Outlines kept across sizes against Qt's own path of the same text: every
// element the same, for faces, weights, slants, widths, sizes and kinds of
// characters, the second time too, when the path is made from the kept
// outline alone; and filled straight from the kept outline, the same
// record as the fill of Qt's path.

#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <array>
#include <optional>
#include <vector>

#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasKeptOutlines.h"
#include "platform/CanvasOutlineFill.h"

using namespace mvk;

namespace {

struct TFontCase {
  const char* Family;
  int Weight;
  bool Italic;
  int Stretch;  // 0: the face's own
};

QFont MakeFont(const TFontCase& c, int pixels) {
  QFont f;
  f.setFamilies(QStringList{QString::fromUtf8(c.Family), QStringLiteral("IPAGothic")});
  f.setPixelSize(pixels);
  f.setWeight(QFont::Weight(c.Weight));
  f.setItalic(c.Italic);
  if (c.Stretch != 0) f.setStretch(c.Stretch);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setKerning(false);
  return f;
}

QPainterPath QtPath(QPointF at, const QFont& font, const QString& text) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  path.addText(at, font, text);
  return path;
}

::testing::AssertionResult SamePath(const QPainterPath& kept, const QPainterPath& qt) {
  if (kept.elementCount() != qt.elementCount()) {
    return ::testing::AssertionFailure()
           << kept.elementCount() << " elements, Qt's " << qt.elementCount();
  }
  for (int k = 0; k < qt.elementCount(); ++k) {
    const QPainterPath::Element a = kept.elementAt(k);
    const QPainterPath::Element b = qt.elementAt(k);
    if (a.type != b.type || a.x != b.x || a.y != b.y) {
      return ::testing::AssertionFailure() << "element " << k << " (" << a.x << ", " << a.y
                                           << ") where Qt's is (" << b.x << ", " << b.y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRecord(const TGlyphStamp& a, const TGlyphStamp& b) {
  const auto spans = [](const TGlyphStamp& s) {
    std::vector<std::array<int, 3>> v;
    for (const TGlyphStamp::TSpan& x : s.Spans) v.push_back({x.Y, x.X, x.Length});
    return v;
  };
  const auto edges = [](const TGlyphStamp& s) {
    std::vector<std::array<int, 3>> v;
    for (const TGlyphStamp::TEdge& x : s.Edges) v.push_back({x.Y, x.X, x.Coverage});
    return v;
  };
  if (spans(a) != spans(b)) return ::testing::AssertionFailure() << "the spans differ";
  if (edges(a) != edges(b)) return ::testing::AssertionFailure() << "the edges differ";
  return ::testing::AssertionSuccess();
}

const std::vector<TFontCase> kFonts = {
    {"IPAGothic", 400, false, 0},   {"IPAMincho", 400, false, 0},   {"IPAPGothic", 400, false, 0},
    {"IPAGothic", 700, false, 0},   {"IPAMincho", 400, true, 0},    {"IPAGothic", 700, true, 0},
    {"DejaVu Sans", 400, false, 0}, {"IPAGothic", 400, false, 150},
};
const QStringList kTexts = {QStringLiteral("漢"), QStringLiteral("あ"), QStringLiteral("ア"),
                            QStringLiteral("A"),  QStringLiteral("g"),  QStringLiteral("1"),
                            QStringLiteral("."),  QStringLiteral("～"), QStringLiteral("㎡"),
                            QStringLiteral("Ω"),  QStringLiteral("ゃ"), QStringLiteral("鬱"),
                            QStringLiteral(" ")};

}  // namespace

TEST(KeptOutlines, MakeQtsPathOfEveryFaceSizeAndCharacter) {
  const std::vector<int> sizes = {40, 63, 64, 65, 97, 150, 301};
  const bool was = UseKeptOutlines(true);
  const TKeptOutlineCounts before = KeptOutlineCounts();
  int kept = 0;
  for (const TFontCase& c : kFonts) {
    for (const int px : sizes) {
      const QFont font = MakeFont(c, px);
      for (const QString& text : kTexts) {
        SCOPED_TRACE(testing::Message()
                     << c.Family << " " << c.Weight << (c.Italic ? " italic " : " ") << c.Stretch
                     << " " << px << "px " << text.toStdString());
        const QPointF at(0, px * 0.9);
        const QPainterPath qt = QtPath(at, font, text);
        // The first time checks against Qt's path, the second does not.
        for (int round = 0; round < 2; ++round) {
          if (const std::optional<TKeptOutline> outline = FindKeptOutline(at, font, text)) {
            EXPECT_TRUE(SamePath(TracedPath(*outline, Qt::WindingFill), qt));
            ++kept;
          }
        }
      }
    }
  }
  UseKeptOutlines(was);
  const TKeptOutlineCounts after = KeptOutlineCounts();
  EXPECT_EQ(after.Failed, before.Failed) << "a check against Qt's path failed";
  // Every character the faces hold is found (DejaVu Sans has no kana or
  // kanji: Qt takes them from another face, and so they are left to Qt),
  // and the checks are the first of each character of a face.
  EXPECT_GT(kept, int(kFonts.size() * sizes.size() * kTexts.size()));
  EXPECT_EQ(after.Found - before.Found, kept);
  EXPECT_LT(after.Checked - before.Checked, kept / 4);
}

// The kept outline goes to the fill without a path between: its record
// must be the very one the fill of Qt's path makes, under the scales and
// turns texts are placed by.
TEST(KeptOutlines, FillAsQtsPathFills) {
  const bool was = UseKeptOutlines(true);
  const std::vector<QTransform> places = {
      QTransform::fromTranslate(3, 4),
      QTransform::fromScale(0.6, 1) * QTransform::fromTranslate(5, 2),
      QTransform::fromScale(1.7, 1) * QTransform().rotate(30) * QTransform::fromTranslate(90, 10)};
  int filled = 0;
  for (const TFontCase& c : kFonts) {
    for (const int px : {66, 120}) {
      const QFont font = MakeFont(c, px);
      for (const QString& text : kTexts) {
        const std::optional<TKeptOutline> kept = FindKeptOutline(QPointF(0, px), font, text);
        if (!kept) continue;
        for (const QTransform& place : places) {
          SCOPED_TRACE(testing::Message() << c.Family << " " << px << "px " << text.toStdString()
                                          << " " << place.m11() << "," << place.m12());
          const QRect view(-40, -40, 400, 400);
          TGlyphStamp fromKept, fromPath;
          const TTake a = FillOutline(*kept, place, view, QPoint(0, 0), fromKept);
          const TTake b =
              FillOutline(QtPath(QPointF(0, px), font, text), place, view, QPoint(0, 0), fromPath);
          ASSERT_EQ(a, b);
          EXPECT_TRUE(SameRecord(fromKept, fromPath));
          ++filled;
        }
      }
    }
  }
  UseKeptOutlines(was);
  EXPECT_GT(filled, 200);
}

TEST(KeptOutlines, LeaveToQtWhatTheyCannotTell) {
  const QFont font = MakeFont({"IPAGothic", 400, false, 0}, 80);
  const QPointF at(0, 70);
  const bool was = UseKeptOutlines(true);
  for (const QString& text : {QString(), QStringLiteral("漢字"), QStringLiteral("a\u0301")}) {
    EXPECT_FALSE(FindKeptOutline(at, font, text)) << text.toStdString();
  }
  QFont underlined = font;
  underlined.setUnderline(true);
  EXPECT_FALSE(FindKeptOutline(at, underlined, QStringLiteral("漢")));
  EXPECT_TRUE(FindKeptOutline(at, font, QStringLiteral("漢")));
  UseKeptOutlines(false);
  EXPECT_FALSE(FindKeptOutline(at, font, QStringLiteral("漢")));
  UseKeptOutlines(was);
}

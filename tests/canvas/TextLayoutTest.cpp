// Text kinds in pixels and the character-by-character layout of a text line.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <cmath>

#include "core/MvkTextLayout.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"

namespace {

using mvk::Utf8ToCp932;

const QDateTime kMorning(QDate(2007, 3, 4), QTime(9, 5, 6));
const QDateTime kEvening(QDate(2025, 11, 28), QTime(15, 45, 0));

TTextLine Horizontal(int x1, int x2, int y, int hw = 10, int h = 20) {
  return TTextLine{QPoint(x1, y), QPoint(x2, y), 0.0L, h, hw};
}

std::vector<int> Xs(const std::vector<TTextGlyph>& g) {
  std::vector<int> xs;
  for (const auto& x : g) xs.push_back(x.Pixel.x());
  return xs;
}

QString Texts(const std::vector<TTextGlyph>& g) {
  QString s;
  for (const auto& x : g) s += x.Text;
  return s;
}

}  // namespace

TEST(TextKindPixels, SizesFollowTheZoomAndSmallKindsAreNotDrawable) {
  struct Case {
    int16_t Height, Width, Spacing;
    Extended Scale;
    int PixelHeight, HalfWidth;
    float Spacing_;
    bool Drawable;
  };
  const Case cases[] = {
      // 2.0 mm at actual size: 6.54 px high, half of 6.54 wide.
      {20, 20, 0, 1.0L, 7, 3, 0.0f, true},
      {40, 30, 10, 2.0L, 26, 10, 6.54f, true},
      // 1.3 mm at 1.0: 4.251 px -> 4, drawn as its box only; 1.6 mm -> 5.
      {13, 13, 0, 1.0L, 4, 2, 0.0f, false},
      {16, 16, 0, 1.0L, 5, 3, 0.0f, true},
  };
  for (const Case& c : cases) {
    TCharSet set;
    set.Height = c.Height;
    set.Width = c.Width;
    set.Spacing = c.Spacing;
    EXPECT_EQ(UpdateCharSetPixels(set, c.Scale, 3.27L), c.Drawable) << c.Height;
    EXPECT_EQ(set.PixelHeight, c.PixelHeight) << c.Height;
    EXPECT_EQ(set.PixelHalfWidth, c.HalfWidth) << c.Height;
    EXPECT_NEAR(set.PixelSpacing, c.Spacing_, 1e-4) << c.Height;
  }
}

TEST(TextLayout, CharactersSpreadFromTheFirstPointToTheSecond) {
  struct Case {
    const char* Text;  // UTF-8
    std::vector<int> Xs;
    const char* Drawn;
  };
  // Baseline 10..110, byte cell 10 px.
  const Case cases[] = {
      // Four cells over 100 px: pitch 30, the last cell ends at 110.
      {"ABCD", {10, 40, 70, 100}, "ABCD"},
      // Double-byte characters take two cells: 2 x 20 = 40 over 100 px.
      {"日本", {10, 90}, "日本"},
      // Trailing "・" neither draw nor count: the two letters fill the line.
      {"AB・・", {10, 100}, "AB"},
      // A text of "・" alone is drawn.
      {"・", {10}, "・"},
      {"・・", {10, 90}, "・・"},
      // One character starts at the first point.
      {"A", {10}, "A"},
      // A "・" among other characters counts and draws; only trailing ones
      // are left out.
      {"A・B・", {10, 40, 100}, "A・B"},
      // One character before the fillers: the whole text is spread.
      {"洋・", {10, 90}, "洋・"},
  };
  for (const Case& c : cases) {
    const auto g = LayoutText(Utf8ToCp932(c.Text), Horizontal(10, 110, 50), kMorning);
    EXPECT_EQ(Xs(g), c.Xs) << c.Text;
    EXPECT_EQ(Texts(g), QString::fromUtf8(c.Drawn)) << c.Text;
    for (const auto& x : g) EXPECT_EQ(x.Pixel.y(), 50) << c.Text;
  }
  EXPECT_TRUE(LayoutText("", Horizontal(10, 110, 50), kMorning).empty());
}

TEST(TextLayout, OffsetsRoundHalfAwayFromTheFirstPoint) {
  // Three cells over 101 px: pitch 45.5, so the second character's offset
  // is a tie, rightwards and leftwards, left and right of the origin.
  struct Case {
    TTextLine Line;
    std::vector<int> Xs;
  };
  const Case cases[] = {
      {Horizontal(10, 111, 50), {10, 56, 101}},
      {TTextLine{QPoint(111, 50), QPoint(10, 50), PiExt, 20, 10}, {111, 65, 20}},
      {Horizontal(-200, -99, 50), {-200, -154, -109}},
      {TTextLine{QPoint(-99, 50), QPoint(-200, 50), PiExt, 20, 10}, {-99, -145, -190}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Xs(LayoutText("ABC", c.Line, kMorning)), c.Xs) << c.Line.P1.x();
  }
}

TEST(TextLayout, TurnedBaselineRunsAlongTheAngle) {
  // Upwards on the screen (90 degrees): y falls, x stays.
  const TTextLine up{QPoint(50, 200), QPoint(50, 100), PiExt / 2, 20, 10};
  const auto g = LayoutText("ABCD", up, kMorning);
  ASSERT_EQ(g.size(), 4u);
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_EQ(g[i].Pixel, QPoint(50, 200 - 30 * static_cast<int>(i)));
  }
  // Downwards (270 degrees), as vertical texts run.
  const TTextLine down{QPoint(50, 100), QPoint(50, 200), PiExt * 1.5L, 20, 10};
  EXPECT_EQ(LayoutText("ABCD", down, kMorning).back().Pixel, QPoint(50, 190));
}

TEST(TextLayout, BaselineDirectionsOfManyAnglesInTurn) {
  // More angles than are kept, asked for in turn and again in another
  // order: each gets its own sines and cosines, and -0 keeps its sign.
  std::vector<Extended> angles = {0.0L, -0.0L, static_cast<float>(PiExt / 2), PiExt,
                                  PiExt * 1.5L, -PiExt / 2, 1e-30L};
  for (int i = 1; i <= 6; ++i) angles.push_back(0.3L * i);
  const auto same = [](Extended a, Extended b) {
    return a == b && std::signbit(a) == std::signbit(b);
  };
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t k = 0; k < angles.size(); ++k) {
      const Extended a = angles[pass == 1 ? angles.size() - 1 - k : (k * 5) % angles.size()];
      const TBaselineDirections& d = BaselineDirections(a);
      EXPECT_TRUE(same(d.CosAlong, std::cos(a)) && same(d.SinAlong, std::sin(a)) &&
                  same(d.CosAcross, std::cos(a + HalfPi)) &&
                  same(d.SinAcross, std::sin(a + HalfPi)))
          << "angle " << static_cast<double>(a) << " pass " << pass;
    }
  }
}

TEST(TextLayout, CaretCodesShrinkRaiseAndOverstrike) {
  // Cells of 10 px, pitch 10 (no extra spacing), height 20: raise h/2 = 10,
  // quarter raise 5; P1 at (0, 100) so positions read as 10 x cell.
  struct Case {
    const char* Text;
    std::vector<TTextGlyph> Expected;
  };
  const auto G = [](const char* t, double cell, int x, int y, bool half) {
    return TTextGlyph{QString::fromUtf8(t), static_cast<Extended>(cell), QPoint(x, y), half};
  };
  const Case cases[] = {
      {"X^u2Y", {G("X", 0, 0, 100, false), G("2", 1, 10, 90, true), G("Y", 2, 20, 100, false)}},
      {"X^d2Y", {G("X", 0, 0, 100, false), G("2", 1, 10, 100, true), G("Y", 2, 20, 100, false)}},
      // Over the previous character, which keeps its cell.
      {"X^o2Y", {G("X", 0, 0, 100, false), G("2", 0.75, 8, 95, true), G("Y", 1, 10, 100, false)}},
      {"X^c2Y", {G("X", 0, 0, 100, false), G("2", 1.25, 13, 95, true), G("Y", 2, 20, 100, false)}},
      {"X^b2Y", {G("X", 0, 0, 100, false), G("2", 0.75, 8, 100, false), G("Y", 2, 20, 100, false)}},
      {"X^B2Y", {G("X", 0, 0, 100, false), G("2", 0.25, 3, 100, false), G("Y", 2, 20, 100, false)}},
      // After a double-byte character the overstrike steps back two cells.
      {"日^o2", {G("日", 0, 0, 100, false), G("2", 0.75, 8, 95, true)}},
      // Not a caret code: drawn as it stands.
      {"^x", {G("^", 0, 0, 100, false), G("x", 1, 10, 100, false)}},
  };
  for (const Case& c : cases) {
    const std::string s = Utf8ToCp932(c.Text);
    // The line is exactly as long as the bytes at 10 px each: pitch 10.
    const TTextLine line{QPoint(0, 100), QPoint(10 * static_cast<int>(s.size()), 100), 0.0L, 20,
                         10};
    const auto g = LayoutText(s, line, kMorning);
    ASSERT_EQ(g.size(), c.Expected.size()) << c.Text;
    for (std::size_t i = 0; i < g.size(); ++i) {
      EXPECT_EQ(g[i].Text, c.Expected[i].Text) << c.Text << " #" << i;
      EXPECT_NEAR(static_cast<double>(g[i].Cell), static_cast<double>(c.Expected[i].Cell), 1e-9)
          << c.Text << " #" << i;
      EXPECT_EQ(g[i].HalfSize, c.Expected[i].HalfSize) << c.Text << " #" << i;
      EXPECT_EQ(g[i].Pixel.y(), c.Expected[i].Pixel.y()) << c.Text << " #" << i;
    }
  }
}

TEST(TextLayout, DateAndTimeFieldsTakeTwoCells) {
  struct Case {
    const char* Text;
    const QDateTime* Now;
    const char* Drawn;
    std::size_t Glyphs;
  };
  const Case cases[] = {
      {"$y", &kMorning, " 7", 2},  // leading zero becomes a blank
      {"%y", &kMorning, "07", 2},  // "%" keeps it
      {"&m", &kMorning, " 3", 2}, {"$d", &kEvening, "28", 2},
      {"%Y", &kMorning, "19", 2},                              // Heisei 19
      {"%Y", &kEvening, "07", 2},                              // Reiwa 7
      {"$H", &kEvening, "15", 2}, {"%h", &kEvening, "03", 2},  // 12-hour clock
      {"$n", &kMorning, "am", 2}, {"$N", &kMorning, "前", 1},  // one double-width cell
      {"$N", &kEvening, "後", 1}, {"%M", &kMorning, "05", 2},
      {"%S", &kMorning, "06", 2}, {"$q", &kMorning, "$q", 2},  // no field
      {"$", &kMorning, "$", 1},
  };
  for (const Case& c : cases) {
    const auto g = LayoutText(c.Text, Horizontal(0, 20, 50), *c.Now);
    EXPECT_EQ(Texts(g), QString::fromUtf8(c.Drawn)) << c.Text;
    EXPECT_EQ(g.size(), c.Glyphs) << c.Text;
  }
  // A field fills its two cells: the next character follows them.
  const auto g = LayoutText("$yA", Horizontal(0, 30, 50), kMorning);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(Xs(g), (std::vector<int>{0, 10, 20}));
}

TEST(TextKindFontTest, FaceSizeAngleAndStyle) {
  TCharSet kind;
  kind.FontName = Utf8ToCp932("ＭＳ 明朝");
  kind.PixelHeight = 24;
  kind.PixelHalfWidth = 9;
  const mvk::TFont f = TextKindFont(kind, PiExt / 6, tfBold | tfItalic, false);
  EXPECT_EQ(f.Name, QStringLiteral("ＭＳ 明朝"));
  EXPECT_EQ(f.Height, 24);
  EXPECT_EQ(f.Width, 9);
  EXPECT_EQ(f.Escapement, 300);
  EXPECT_EQ(f.Weight, 700);
  EXPECT_TRUE(f.Italic);
  const mvk::TFont v = TextKindFont(kind, PiExt * 1.5L, 0, true);
  EXPECT_EQ(v.Name, QStringLiteral("@ＭＳ 明朝"));
  EXPECT_EQ(v.Escapement, 2700);
  EXPECT_EQ(v.Weight, 400);
  const mvk::TFont half = HalfSizeFont(TextKindFont(kind, 0, 0, false));
  EXPECT_EQ(half.Height, 12);
  EXPECT_EQ(half.Width, 4);
}

TEST(FaceSubstitution, WindowsFacesMapToInstalledFamiliesOfTheirDesign) {
  struct Case {
    const char* Face;
    const char* Family;  // the substitute before the final IPAGothic
  };
  const Case cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},      {"ＭＳゴシック", "IPAGothic"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"},   {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},       {"MS Gothic", "IPAGothic"},
      {"MS PMincho", "IPAPMincho"},        {"MS UI Gothic", "IPAPGothic"},
      {"HG丸ｺﾞｼｯｸM-PRO", "IPAGothic"},     {"HGP創英角ｺﾞｼｯｸUB", "IPAPGothic"},
      {"HGS明朝E", "IPAMincho"},           {"メイリオ", "IPAPGothic"},
      {"Times New Roman", "DejaVu Serif"}, {"Arial", "DejaVu Sans"},
      {"@ＭＳ ゴシック", "IPAGothic"},     {"MS Sans Serif", "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    const QStringList families = mvk::FaceSubstitutes(QString::fromUtf8(c.Face));
    ASSERT_GE(families.size(), 2) << c.Face;
    EXPECT_FALSE(families.front().startsWith(QChar('@'))) << c.Face;
    EXPECT_TRUE(families.contains(QString::fromUtf8(c.Family))) << c.Face;
    EXPECT_EQ(families.back(), QStringLiteral("IPAGothic")) << c.Face;
    // The face actually drawn with is installed, for Japanese as for Latin.
    mvk::TFont font;
    font.Name = QString::fromUtf8(c.Face);
    font.Height = 20;
    const QFont qf = mvk::TResolvedFont::Resolve(font).Font;
    EXPECT_TRUE(QFontMetrics(qf).inFont(QChar(0x65E5))) << c.Face;  // 日
  }
}

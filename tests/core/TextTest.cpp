/*
 * Exercises TMvkText, and TMvkHeight where it adds to it, through construction, kinds, placement,
 * transformations, hit tests and copies. Many tests take one of two constant samples and let
 * MakeText build a fresh object from it, so changes made in one test do not reach the next.
 * Expected points are either written out or computed by shared helpers such as Reflect and Turn. A
 * stored coordinate and the same coordinate read through ScaleFactor can differ, and several tests
 * set the factor to tell the two apart. Coordinates are in millimetres, character sizes in tenths
 * of one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "platform/Region.h"
#include "tests/core/CoreTestShapes.h"

using mvk::Utf8ToCp932;

namespace {

using std::numbers::pi;

// A horizontal text of kind 3 and a vertical one of kind 3 running down.
struct TextSample {
  // Goes into the failure messages, since the same checks run over several samples.
  const char* name;
  TFPoint p1;
  // The text kind, plus 100 when the text is vertical: 103 is kind 3 written vertically.
  uint8_t kind;
  const char* utf8;
  // In radians, and it has to agree with the direction from p1 to p2, because the mirror test
  // compares the resulting angle with one computed from the points.
  float angle;
  TFPoint p2;
};

// Both samples have a baseline 12 mm long, this one from x = 10 to x = 22 at y = 20.
const TextSample kHorizontal{"horizontal", {10, 20}, 3, "ABC", 0, {22, 20}};
// Y grows upwards, so running down means the end lies at the smaller y: 20 - 12 = 8, at an angle
// of minus a quarter turn.
const TextSample kVertical{"vertical", {10, 20}, 103, "縦書き", static_cast<float>(-pi / 2), {10, 8}};

// Every sample gets tag 5, state 0, layer 2 and layer group 3. The copy tests compare against
// these numbers, so changing them here means changing them there.
TMvkText MakeText(const TextSample& s) {
  return TMvkText(s.p1, 5, s.kind, Utf8ToCp932(s.utf8), s.angle, s.p2, 0, 2, 3);
}

// Reads the end through GetEndPos, which applies ScaleFactor, where the field EndPos holds the
// unscaled value.
TFPoint EndOf(const TMvkText& t) {
  TFPoint p;
  t.GetEndPos(p);
  return p;
}

void ExpectRect(const TFRect& r, const TFRect& e, const std::string& what) {
  EXPECT_NEAR(r.x1, e.x1, kPos) << what;
  EXPECT_NEAR(r.y1, e.y1, kPos) << what;
  EXPECT_NEAR(r.x2, e.x2, kPos) << what;
  EXPECT_NEAR(r.y2, e.y2, kPos) << what;
}

// Repeats bytes, not characters, so a two-byte CP932 character given as s stays whole in each
// repetition. For n = 0 the result is empty.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// ---- Construction and fields ------------------------------------------------

TEST(Text, ConstructorStoresTheValuesInTheirOrder) {
  // The numeric arguments differ from one another, so two swapped parameters would show up. Layer
  // 17 lies above the highest layer on purpose.
  const TMvkText t({1, 2}, -4, 105, Utf8ToCp932("ＡＢ"), 0.5f, {3, 4}, 1, 17, 2);
  EXPECT_EQ(t.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(t.DataTag, -4);
  EXPECT_EQ(t.Kind, 105);  // the vertical flag is kept as given
  EXPECT_EQ(t.Text, Utf8ToCp932("ＡＢ"));
  EXPECT_FLOAT_EQ(t.Angle, 0.5f);
  EXPECT_EQ(t.EndPos, (TFPoint{3, 4}));
  EXPECT_EQ(t.State, 1);
  // A layer beyond the range ends up at 15, the highest one. It is not wrapped around, which would
  // have made 17 into 1.
  EXPECT_EQ(t.Layer, 15);
  EXPECT_EQ(t.LayerGroup, 2);
  // From here on the fields have no constructor argument, so these are the defaults a new text
  // starts with.
  EXPECT_EQ(t.FillBack, 0);
  EXPECT_EQ(t.Anchor, 1);
  EXPECT_EQ(t.CharHeight, 0);
  EXPECT_EQ(t.CharWidth, 0);
  EXPECT_EQ(t.CharSpacing, 0);
  EXPECT_TRUE(t.FontName.empty());
  EXPECT_EQ(t.FontStyle, 0);
}

// The limit is 255 bytes, and a two-byte character that would straddle it is dropped whole. One
// "a" and 128 kana take 257 bytes and are cut to 1 + 127 * 2 = 255. 128 kana alone take 256 bytes,
// and as a cut at 255 would split the last one, 254 remain.
TEST(Text, LongTextsAreCutAtACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t bytes;
  };
  const std::string a = Utf8ToCp932("あ");
  for (const Case& c : {Case{Repeat("a", 300), 255},
                        {"a" + Repeat(a, 128), 255},
                        {Repeat(a, 128), 254},
                        {Repeat(a, 127), 254},
                        {"", 0}}) {
    // The constructor and SetText are checked with the same strings, because both ways of setting
    // the text have to keep the limit.
    const TMvkText t({0, 0}, 0, 1, c.text, 0, {1, 0}, 0, 0, 0);
    EXPECT_EQ(t.Text, c.text.substr(0, c.bytes));
    TMvkText u({0, 0}, 0, 1, "x", 0, {1, 0}, 0, 0, 0);
    u.SetText(c.text);
    EXPECT_EQ(u.Text, c.text.substr(0, c.bytes));
  }
}

TEST(Text, KindKeepsTheVerticalFlag) {
  struct Case {
    uint8_t kind, set, expect;
  };
  // The flag survives when either the old or the new kind carries it, and it is never added twice:
  // 103 set to 105 gives 105, not 205. Setting 5 on a vertical text therefore leaves it vertical,
  // and SetVertical is the call that takes the flag away.
  for (Case c : {Case{103, 5, 105},
                 {3, 5, 5},
                 {103, 100, 100},
                 {103, 105, 105},
                 {3, 105, 105},
                 {100, 0, 100},
                 {0, 11, 11}}) {
    TMvkText t({0, 0}, 0, c.kind, "a", 0, {1, 0}, 0, 0, 0);
    t.SetTextKind(c.set);
    EXPECT_EQ(t.Kind, c.expect) << int(c.kind) << " <- " << int(c.set);
  }
  struct Get {
    uint8_t kind, text;
    bool vertical;
  };
  // GetTextKind leaves out the 100 of the flag, so 111 reads as kind 11 and a bare 100 as a
  // vertical kind 0.
  for (Get g : {Get{103, 3, true}, {3, 3, false}, {100, 0, true}, {0, 0, false}, {111, 11, true}}) {
    TMvkText t({0, 0}, 0, g.kind, "a", 0, {1, 0}, 0, 0, 0);
    EXPECT_EQ(t.GetTextKind(), g.text) << int(g.kind);
    EXPECT_EQ(t.IsVertical(), g.vertical) << int(g.kind);
  }
  struct Flip {
    uint8_t kind;
    bool flag;
    uint8_t expect;
    bool was;
  };
  // SetVertical returns the flag as it was before the call, whether or not the call changes it.
  for (Flip f : {Flip{105, false, 5, true},
                 {5, true, 105, false},
                 {105, true, 105, true},
                 {5, false, 5, false}}) {
    TMvkText t({0, 0}, 0, f.kind, "a", 0, {1, 0}, 0, 0, 0);
    EXPECT_EQ(t.SetVertical(f.flag), f.was) << int(f.kind);
    EXPECT_EQ(t.Kind, f.expect) << int(f.kind);
  }
}

TEST(Text, SettersChangeTheirField) {
  TMvkText t = MakeText(kHorizontal);
  struct Case {
    int which;
    int32_t value;
  };
  // The numbers choose the attribute: 1 colour, 2 height, 3 width, 4 spacing. The 9 names none of
  // these, and the checks below show that its 99 reaches none of the four.
  for (Case c : {Case{1, 7}, {2, 35}, {3, 30}, {4, 5}, {9, 99}}) t.SetAttr(c.which, c.value);
  EXPECT_EQ(t.Color, 7);
  EXPECT_EQ(t.CharHeight, 35);
  EXPECT_EQ(t.CharWidth, 30);
  EXPECT_EQ(t.CharSpacing, 5);
  t.SetFontName(Utf8ToCp932("ＭＳ 明朝"));
  t.SetFontStyle(3);
  t.SetAngle(1.25f);
  EXPECT_EQ(t.FontName, Utf8ToCp932("ＭＳ 明朝"));
  EXPECT_EQ(t.FontStyle, 3);
  EXPECT_FLOAT_EQ(t.Angle, 1.25f);

  t.SetBaseline({TFPoint{1, 2}, TFPoint{3, 4}});
  EXPECT_EQ(t.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(t.EndPos, (TFPoint{3, 4}));
  // The index 1 stands for X and 2 for Y. Both are set while the factor is still 1, so 6 and 8 are
  // stored as they are, and the factor of 0.5 set afterwards makes them read as 3 and 4.
  t.SetEndCoord(1, 6);
  t.SetEndCoord(2, 8);
  t.ScaleFactor = 0.5f;
  EXPECT_FLOAT_EQ(t.GetEndCoord(1), 3);
  EXPECT_FLOAT_EQ(t.GetEndCoord(2), 4);
  // An index other than 1 and 2 reads as Y.
  EXPECT_FLOAT_EQ(t.GetEndCoord(7), 4);
  EXPECT_EQ(EndOf(t), (TFPoint{3, 4}));
}

// ---- Placement ---------------------------------------------------------------------

TEST(Text, FitToStringPutsTheEndAtTheTextLength) {
  // "ab" in width 20 and spacing 10 is 2.5 mm long.
  TMvkText t({1, 2}, 0, 0, "ab", static_cast<float>(pi / 2), {0, 0}, 0, 0, 0);
  // Each letter takes half the character width, so two letters at 2 mm make 2 mm, and the spacing
  // adds 0.5 mm. With the text turned upwards the end goes from y = 2 to 4.5.
  t.FitToString(20, 10);
  ExpectNear(t.EndPos, {1, 4.5f}, kPos, "upwards");
  t.ScaleFactor = 2;
  t.FitToString(20, 10);
  // The length asked for is the length as read, so it is divided by the factor before storing: 2.5
  // / 2 = 1.25 above y = 2. Read back, the end is (1, 3.25) * 2 = (2, 6.5), again 2.5 above the
  // start, which reads as (2, 4).
  ExpectNear(t.EndPos, {1, 3.25f}, kPos, "stored unscaled");
  ExpectNear(EndOf(t), {2, 6.5f}, kPos, "read scaled");
}

TEST(Text, SetAnchorPlacesTheGivenPointOnTheTextBox) {
  // Ten letters in width 40: 20 mm long; height 50: 5 mm.
  struct Case {
    uint8_t anchor;
    TFPoint start;
  };
  // Anchors 1 to 8 go round the box from the start of the baseline: along the bottom, up the far
  // end, back along the top and down to the middle of the near end. 9 is the centre. 0 and 10
  // place the text as 1 does, yet the number is stored as given.
  for (Case c : {Case{0, {100, 100}},
                 {1, {100, 100}},
                 {2, {90, 100}},
                 {3, {80, 100}},
                 {4, {80, 97.5f}},
                 {5, {80, 95}},
                 {6, {90, 95}},
                 {7, {100, 95}},
                 {8, {100, 97.5f}},
                 {9, {90, 97.5f}},
                 {10, {100, 100}}}) {
    TMvkText t({100, 100}, 0, 3, "ABCDEFGHIJ", 0, {0, 0}, 0, 0, 0);
    t.SetAnchor(c.anchor, 40, 0, 50);
    ExpectNear(t.Pos, c.start, kPos, "anchor " + std::to_string(c.anchor));
    ExpectNear(t.EndPos, {c.start.X + 20, c.start.Y}, kPos, "anchor " + std::to_string(c.anchor));
    EXPECT_EQ(t.Anchor, c.anchor);
  }
  // Turned texts: the height runs a quarter turn counter-clockwise of the baseline.
  struct Turned {
    double angle;
    TFPoint start, end;
  };
  // With the centre as anchor the start lies 10 mm back along the baseline and 2.5 mm down the
  // height. At a quarter turn the baseline points up and the height points left, so the start is
  // (100 + 2.5, 100 - 10).
  for (Turned c :
       {Turned{pi / 2, {102.5f, 90}, {102.5f, 110}},
        Turned{7 * pi / 4, {100 - 8.8388f, 100 + 5.3033f}, {100 + 5.3033f, 100 - 8.8388f}}}) {
    TMvkText t({100, 100}, 0, 3, "ABCDEFGHIJ", static_cast<float>(c.angle), {0, 0}, 0, 0, 0);
    t.SetAnchor(9, 40, 0, 50);
    ExpectNear(t.Pos, c.start, kPos, "turned start " + std::to_string(c.angle));
    ExpectNear(t.EndPos, c.end, kPos, "turned end " + std::to_string(c.angle));
  }
}

// ---- Transformations ----------------------------------------------------------

TEST(Text, MoveShiftsBothPointsInEveryState) {
  for (const TextSample& s : {kHorizontal, kVertical}) {
    // The same result is expected for each of these states, so a move must not depend on State.
    for (uint8_t state : {0, 6, 7}) {
      TMvkText t = MakeText(s);
      t.State = state;
      t.Move({2, -3});
      EXPECT_EQ(t.Pos, (TFPoint{s.p1.X + 2, s.p1.Y - 3})) << s.name << " " << int(state);
      EXPECT_EQ(t.EndPos, (TFPoint{s.p2.X + 2, s.p2.Y - 3})) << s.name << " " << int(state);
      EXPECT_EQ(t.Angle, s.angle);
    }
  }
}

TEST(Text, ScaleMovesTheTextWithoutResizingIt) {
  for (const TextSample& s : {kHorizontal, kVertical}) {
    TMvkText t = MakeText(s);
    // Only the first point is scaled, and the end follows at its old distance. The horizontal
    // sample goes to (20, 60) and ends at (32, 60), still 12 mm long, where scaling both points
    // would have stretched it to 24.
    t.Scale(2, 3);
    EXPECT_EQ(t.Pos, (TFPoint{s.p1.X * 2, s.p1.Y * 3})) << s.name;
    EXPECT_EQ(t.EndPos, (TFPoint{s.p1.X * 2 + (s.p2.X - s.p1.X), s.p1.Y * 3 + (s.p2.Y - s.p1.Y)}))
        << s.name;
    EXPECT_EQ(t.Angle, s.angle);
  }
}

TEST(Text, MirrorKeepsTheTextReadingForward) {
  struct Line {
    TFPoint a, b;
  };
  // A vertical, a horizontal and a diagonal axis, and one that misses the origin, so that a
  // reflection ignoring the axis point would fail.
  const Line lines[] = {{{0, 0}, {0, 1}}, {{0, 0}, {1, 0}}, {{1, 1}, {3, 3}}, {{5, -2}, {4, 7}}};
  for (const TextSample& s : {kHorizontal, kVertical}) {
    for (const Line& l : lines) {
      TMvkText t = MakeText(s);
      t.Mirror(l.a, l.b);
      const double theta = std::atan2(l.b.Y - l.a.Y, l.b.X - l.a.X);
      const std::string what = std::string(s.name) + " about " + std::to_string(theta);
      // The two ends change places: the new first point is the reflection of the old end. Without
      // the exchange the baseline would run backwards after a reflection about the Y axis.
      const TFPoint p1 = Reflect(s.p2, l.a, theta), p2 = Reflect(s.p1, l.a, theta);
      ExpectNear(t.Pos, p1, kPos, what + " first");
      ExpectNear(t.EndPos, p2, kPos, what + " end");
      EXPECT_NEAR(t.Angle, std::atan2(p2.Y - p1.Y, p2.X - p1.X), 1e-5) << what;
      EXPECT_EQ(t.Kind, s.kind);
    }
  }
  // About the Y axis a horizontal text is horizontal again.
  TMvkText t = MakeText(kHorizontal);
  // Reflected, the points are (-10, 20) and (-22, 20). Exchanged, the text runs from -22 to -10,
  // so its angle stays 0 rather than becoming a half turn.
  t.Mirror({0, 0}, {0, 1});
  ExpectNear(t.Pos, {-22, 20}, kPos, "first point from the old end");
  ExpectNear(t.EndPos, {-10, 20}, kPos, "end from the old first point");
  EXPECT_NEAR(t.Angle, 0, 1e-6);
}

TEST(Text, RotateTurnsBothPointsAndTheAngle) {
  for (const TextSample& s : {kHorizontal, kVertical}) {
    for (double turn : {pi / 2, 1.0, -0.5}) {
      TMvkText t = MakeText(s);
      t.Rotate(turn);
      const std::string what = std::string(s.name) + " by " + std::to_string(turn);
      ExpectNear(t.Pos, Turn(s.p1, turn), kPos, what + " first");
      ExpectNear(t.EndPos, Turn(s.p2, turn), kPos, what + " end");
      EXPECT_NEAR(t.Angle, s.angle + turn, 1e-6) << what;
    }
  }
  struct Case {
    double angle, turn, expect;
  };
  // A sum that reaches a full turn is brought back, 350 + 20 degrees giving 10. A negative angle
  // is left negative and not raised to three quarters of a turn.
  for (Case c : {Case{350 * kDeg, 20 * kDeg, 10 * kDeg}, {pi, pi, 0}, {0, -pi / 2, -pi / 2}}) {
    TMvkText t({0, 0}, 0, 1, "a", static_cast<float>(c.angle), {1, 0}, 0, 0, 0);
    t.Rotate(c.turn);
    EXPECT_NEAR(t.Angle, c.expect, 1e-6) << c.angle << " + " << c.turn;
  }
}

// ---- Hit tests -----------------------------------------------------------------

TEST(Text, InRectInsideAndTouching) {
  struct Case {
    const char* name;
    TextSample text;
    TFPoint c1, c2, offset;
    uint8_t mode;
    bool expect;
  };
  // Runs along y = x, so it misses the window from (8, 0) to (10, 2) used in the last case.
  const TextSample diagonal{"diagonal", {0, 0}, 1, "a", static_cast<float>(pi / 4), {10, 10}};
  const Case cases[] = {
      {"inside", kHorizontal, {9, 19}, {23, 21}, {0, 0}, 0, true},
      {"inside, corners swapped", kHorizontal, {23, 21}, {9, 19}, {0, 0}, 0, true},
      {"inside is strict", kHorizontal, {10, 19}, {23, 21}, {0, 0}, 0, false},
      {"offset pushes the end out", kHorizontal, {9, 19}, {23, 21}, {1, 0}, 0, false},
      {"vertical inside", kVertical, {9, 7}, {11, 21}, {0, 0}, 0, true},
      {"vertical end out", kVertical, {9, 9}, {11, 21}, {0, 0}, 0, false},
      {"touch: both right of the window", kHorizontal, {0, 0}, {9, 30}, {0, 0}, 3, false},
      {"touch: window over the middle", kHorizontal, {15, 0}, {18, 30}, {0, 0}, 3, true},
      {"touch: both below the window", kHorizontal, {11, 21}, {20, 30}, {0, 0}, 3, false},
      {"touch: offset lifts it in", kHorizontal, {11, 21}, {20, 30}, {0, 1.5f}, 3, true},
      {"touch: bounds count", kHorizontal, {22, 20}, {30, 30}, {0, 0}, 3, true},
      {"touch: vertical left of the window", kVertical, {10.5f, 0}, {20, 30}, {0, 0}, 3, false},
      {"touch: vertical through the window", kVertical, {9, 12}, {11, 14}, {0, 0}, 3, true},
      // Only ends beyond one side rule a text out: a baseline passing a
      // corner still counts.
      {"touch: baseline passing a corner", diagonal, {8, 0}, {10, 2}, {0, 0}, 3, true},
  };
  // Mode 0 wants both ends strictly inside the window, and mode 3 takes a text unless both ends
  // lie beyond the same side. The offset is added to the text before the comparison: with (1, 0)
  // the end at 22 comes to lie on the edge at 23 and no longer counts as inside.
  for (const Case& c : cases) {
    EXPECT_EQ(MakeText(c.text).InRect(c.c1, c.c2, c.mode, c.offset), c.expect) << c.name;
  }
}

TEST(Text, PolygonRelationByTheTwoEnds) {
  struct Case {
    const char* name;
    TextSample text;
    std::array<TFPoint, 5> quad;
    uint8_t expect;
  };
  const Case cases[] = {
      {"inside", kHorizontal, ClosedQuad(9, 19, 23, 21), prInside},
      {"one end inside", kHorizontal, ClosedQuad(15, 19, 30, 21), prCrossing},
      {"outside", kHorizontal, ClosedQuad(30, 30, 40, 40), prOutside},
      {"window between the ends", kHorizontal, ClosedQuad(14, 19, 16, 21), prOutside},
      {"vertical inside", kVertical, ClosedQuad(9, 7, 11, 21), prInside},
      {"vertical one end inside", kVertical, ClosedQuad(9, 15, 11, 30), prCrossing},
  };
  // Only the ends are looked at: both inside gives prInside, one gives prCrossing, none gives
  // prOutside. A window between the ends is therefore outside although the baseline runs through
  // it.
  for (const Case& c : cases) EXPECT_EQ(MakeText(c.text).PolygonRelation(c.quad), c.expect) << c.name;
}

TEST(Text, InRegionNeedsBothEnds) {
  // Zoom 10 on a canvas 300 high: (10, 20) is pixel (100, 100); the region's
  // right and bottom edges are excluded.
  struct Case {
    const char* name;
    TextSample text;
    int l, t, r, b;
    TFPoint offset;
    bool expect;
  };
  const Case cases[] = {
      {"both ends", kHorizontal, 100, 100, 221, 101, {0, 0}, true},
      {"end on the excluded edge", kHorizontal, 100, 100, 220, 101, {0, 0}, false},
      {"first point outside", kHorizontal, 101, 100, 221, 101, {0, 0}, false},
      {"offset", kHorizontal, 90, 100, 211, 101, {-1, 0}, true},
      {"vertical", kVertical, 100, 100, 101, 221, {0, 0}, true},
      {"vertical end outside", kVertical, 100, 100, 101, 220, {0, 0}, false},
  };
  // The end (22, 20) falls on pixel 220, so a right edge of 221 still holds it and one of 220 does
  // not. For the vertical sample y = 8 becomes 300 - 80 = 220, and the bottom edge decides in the
  // same way.
  for (const Case& c : cases) {
    const mvk::TRegion region(c.l, c.t, c.r, c.b);
    EXPECT_EQ(MakeText(c.text).InRegion(region, 300, 10, c.offset), c.expect) << c.name;
  }
}

TEST(Text, ExtentIsTheTextBoxWhereTheTextKnowsItsHeight) {
  struct Case {
    const char* name;
    TMvkText text;
    TFRect expect;
  };
  const float c30 = static_cast<float>(std::cos(30 * kDeg)), s30 = 0.5f;
  // Not const, because the loop below sets a height on some of these texts.
  Case cases[] = {
      // Kinds 1 to 11 take their height from the canvas: the baseline's box.
      {"kind 3", MakeText(kHorizontal), {10, 20, 22, 20}},
      {"vertical kind 3", MakeText(kVertical), {10, 8, 10, 20}},
      {"kind 0, 5 mm", TMvkText({10, 20}, 0, 0, "a", 0, {22, 20}, 0, 0, 0), {10, 20, 22, 25}},
      {"kind 0 at 30 degrees",
       TMvkText({0, 0}, 0, 0, "a", static_cast<float>(30 * kDeg), {10 * c30, 10 * s30}, 0, 0, 0),
       {-5 * s30, 0, 10 * c30, 10 * s30 + 5 * c30}},
      {"vertical kind 0 running down",
       TMvkText({10, 20}, 0, 100, "a", static_cast<float>(-pi / 2), {10, 8}, 0, 0, 0),
       {10, 8, 15, 20}},
  };
  for (Case& c : cases) {
    // GetTextKind leaves out the vertical flag, so kind 100 gets its 5 mm here as well. In the
    // turned case the height adds the vector (-2.5, 4.33), which widens the box to the left and
    // upwards.
    if (c.text.GetTextKind() == 0) c.text.SetAttr(2, 50);
    // Filled with a large box beforehand, so a GetExtent that merely widened the given rectangle
    // would fail.
    TFRect r{-99, -99, 99, 99};
    c.text.GetExtent(r);
    ExpectRect(r, c.expect, c.name);
  }
  // With the height of its kind the box of any text can be had.
  TMvkText t = MakeText(kHorizontal);
  t.ScaleFactor = 2;
  TFRect r;
  // The factor applies to the points and not to the height handed in: the baseline reads from (20,
  // 40) to (44, 40), and 35 adds 3.5 mm.
  t.GetBoxExtent(r, 35);
  ExpectRect(r, {20, 40, 44, 43.5f}, "scaled kind 3 with its height");
}

// ---- Copies ----------------------------------------------------------------------

TEST(Text, CloneCopiesScaledValuesWithFactorOne) {
  for (const TextSample& s : {kHorizontal, kVertical}) {
    TMvkText t = MakeText(s);
    // With a factor of 2 the clone has to hold doubled points and a factor of 1. Copying the
    // points as stored, or keeping the factor too, would change where the text reads.
    t.ScaleFactor = 2;
    t.State = 3;
    t.Color = 6;
    t.CharHeight = 35;
    t.CharWidth = 30;
    t.CharSpacing = 4;
    t.FontName = Utf8ToCp932("ＭＳ ゴシック");
    t.FontStyle = 2;
    t.FillBack = 1;
    t.Anchor = 9;
    std::unique_ptr<TMvkData> copy = t.Clone();
    auto* c = dynamic_cast<TMvkText*>(copy.get());
    ASSERT_NE(c, nullptr) << s.name;
    // A plain text must not come back as an elevation label, which also passes the cast to
    // TMvkText above.
    EXPECT_EQ(dynamic_cast<TMvkHeight*>(copy.get()), nullptr);
    EXPECT_EQ(c->Pos, (TFPoint{s.p1.X * 2, s.p1.Y * 2})) << s.name;
    EXPECT_EQ(c->EndPos, (TFPoint{s.p2.X * 2, s.p2.Y * 2})) << s.name;
    EXPECT_FLOAT_EQ(c->ScaleFactor, 1.0f);
    EXPECT_EQ(c->DataTag, 0);  // texts do not keep their tag
    EXPECT_EQ(c->Kind, s.kind);
    EXPECT_EQ(c->Text, t.Text);
    EXPECT_EQ(c->Angle, s.angle);
    EXPECT_EQ(c->State, 3);
    EXPECT_EQ(c->Layer, 2);
    EXPECT_EQ(c->LayerGroup, 3);
    EXPECT_EQ(c->Color, 6);
    EXPECT_EQ(c->CharHeight, 35);
    EXPECT_EQ(c->CharWidth, 30);
    EXPECT_EQ(c->CharSpacing, 4);
    EXPECT_EQ(c->FontName, t.FontName);
    EXPECT_EQ(c->FontStyle, 2);
    EXPECT_EQ(c->FillBack, 1);
    // Changes the clone and then looks at the source, which still has its own text and its
    // unscaled first point.
    EXPECT_EQ(c->Anchor, 9);
    // The copy is its own object.
    c->SetText("changed");
    c->Move({1, 1});
    EXPECT_EQ(t.Text, Utf8ToCp932(s.utf8));
    EXPECT_EQ(t.Pos, s.p1);
  }
}

TEST(Text, AssignCopiesEveryFieldWithTheVerticalFlag) {
  TMvkText source = MakeText(kVertical);
  source.Color = 4;
  source.LineType = 9;
  source.SubKind = 4;
  source.CharHeight = 25;
  source.CharWidth = 20;
  source.CharSpacing = 1;
  source.FontName = "Font";
  source.FontStyle = 1;
  source.FillBack = 1;
  source.Anchor = 5;
  // Starts from the horizontal sample, so the vertical flag, the end point and the angle can only
  // have come from the source.
  TMvkText target = MakeText(kHorizontal);
  target.Assign(source);
  EXPECT_TRUE(target.IsVertical());
  EXPECT_EQ(target.Kind, 103);
  EXPECT_EQ(target.Pos, kVertical.p1);
  EXPECT_EQ(target.EndPos, kVertical.p2);
  EXPECT_EQ(target.Angle, kVertical.angle);
  EXPECT_EQ(target.Text, source.Text);
  EXPECT_EQ(target.Color, 4);
  EXPECT_EQ(target.LineType, 9);
  EXPECT_EQ(target.SubKind, 4);
  EXPECT_EQ(target.DataTag, 5);
  EXPECT_EQ(target.CharHeight, 25);
  EXPECT_EQ(target.CharWidth, 20);
  EXPECT_EQ(target.CharSpacing, 1);
  EXPECT_EQ(target.FontName, "Font");
  EXPECT_EQ(target.FontStyle, 1);
  EXPECT_EQ(target.FillBack, 1);
  EXPECT_EQ(target.Anchor, 5);
  EXPECT_FLOAT_EQ(target.ScaleFactor, 1.0f);
}

TEST(Text, ElevationLabelKeepsItsInsertionPoint) {
  // The constructor takes no tag, and InsertPos starts out equal to the first point.
  TMvkHeight h({3, 4}, 2, "H=1.500", 0, {9, 4}, 0, 1, 2);
  EXPECT_EQ(h.InsertPos, (TFPoint{3, 4}));
  EXPECT_EQ(h.Pos, (TFPoint{3, 4}));
  EXPECT_EQ(h.DataTag, 0);
  EXPECT_EQ(h.SubKind, 0);
  h.SubKind = 4;
  // Moved away from Pos, so the clone shows that InsertPos is copied and scaled by itself: (1, 1)
  // * 2, not the doubled (3, 4).
  h.InsertPos = {1, 1};
  h.ScaleFactor = 2;
  std::unique_ptr<TMvkData> copy = h.Clone();
  auto* c = dynamic_cast<TMvkHeight*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->InsertPos, (TFPoint{2, 2}));
  EXPECT_EQ(c->Pos, (TFPoint{6, 8}));
  EXPECT_EQ(c->EndPos, (TFPoint{18, 8}));
  EXPECT_EQ(c->Text, "H=1.500");
  EXPECT_FLOAT_EQ(c->ScaleFactor, 1.0f);

  TMvkHeight target({0, 0}, 1, "", 0, {1, 0}, 0, 0, 0);
  target.Assign(*c);
  EXPECT_EQ(target.InsertPos, (TFPoint{2, 2}));
  EXPECT_EQ(target.Text, "H=1.500");
  // From a plain text only the text's fields come over.
  target.Assign(MakeText(kHorizontal));
  EXPECT_EQ(target.InsertPos, (TFPoint{2, 2}));
  EXPECT_EQ(target.Text, "ABC");
}

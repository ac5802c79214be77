/*
 * Checks circles, circular arcs, tilted ellipses and elliptic arcs, all held by one entity type,
 * against geometry worked out independently. A table of plain shapes is turned into fresh
 * entities, one operation runs on each, and the result is compared with a formula, a hand-worked
 * number or a dense sampling of the outline. Transformations are judged mainly by where points of
 * the old outline land, since the same figure can be stored with different angles. Nothing is
 * shared between tests except the constant shapes, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "platform/Region.h"
#include "tests/core/CoreTestShapes.h"

namespace {

using std::numbers::pi;

// The shapes every operation is checked on.
struct Shape {
  const char* name;
  // radius is the semi-axis along the tilt direction and flatness the ratio of the other semi-axis
  // to it, which may exceed 1. start and end are outline parameters counted from the tilted axis;
  // on an ellipse they are not the directions seen from the centre.
  float cx, cy, radius, flatness, tilt, start, end;
};

const Shape kCircle{"circle", 5, 3, 10, 1, 0, 0, static_cast<float>(kTwoPi)};
// Runs over the top from 45 to 135 degrees, so it starts near (12.07, 10.07), peaks at (5, 13) and
// ends near (-2.07, 10.07). Many expected windows and pixels below are built on these three
// points.
const Shape kArc{
    "arc", 5, 3, 10, 1, 0, static_cast<float>(pi / 4), static_cast<float>(3 * pi / 4)};
// The end is smaller than the start, so the sweep passes through angle 0: pi/2 up to 2pi plus pi/3
// after it, 5pi/6 in total.
const Shape kWrappingArc{
    "wrapping arc", -2, 4, 8, 1, 0, static_cast<float>(3 * pi / 2), static_cast<float>(pi / 3)};
// Semi-axes are 10 and 5, the long one raised 30 degrees.
const Shape kEllipse{"tilted ellipse",          5, 3, 10, 0.5f, static_cast<float>(pi / 6), 0,
                     static_cast<float>(kTwoPi)};
const Shape kEllipticArc{"tilted elliptic arc",       5,    3,   10, 0.4f,
                         static_cast<float>(pi / 6), 0.2f, 1.5f};

// The constructor takes the end angle before the start angle, the reverse of the order in Shape.
// The trailing arguments are line type 3, colour 2, state 0, layer 4 and layer group 5, which
// later tests expect by number.
TMvkArc MakeArc(const Shape& s, int16_t tag = 7) {
  return TMvkArc({s.cx, s.cy}, tag, s.tilt, s.end, s.start, s.flatness, s.radius, 3, 2, 0, 4, 5);
}

// A full figure keeps its angles (its end is commonly stored as 2pi).
void ExpectFolded(const TMvkArc& a, const std::string& what) {
  // The end of a closed figure is replaced by 0 so that a stored 2pi passes; the start and the
  // tilt must be folded for every shape.
  for (float v : {a.StartAngle, a.IsOpenArc() ? a.EndAngle : 0.0f, a.Tilt}) {
    EXPECT_GE(v, 0.0f) << what;
    // The range is half open and compared in double. The float nearest to 2pi lies slightly above
    // it, so an open arc holding that float instead of 0 fails here.
    EXPECT_LT(static_cast<double>(v), kTwoPi) << what;
  }
}

// A full ellipse does not count: its points can still be followed by parameter after a
// transformation. On a full circle the angles stay as they are while the outline turns, so a
// parameter no longer marks the same point.
bool IsFullCircle(const TMvkArc& a) {
  return !a.IsOpenArc() && a.Flatness == 1.0f && a.Tilt == 0.0f;
}

// The box of many outline samples over the swept range.
TFRect DenseBox(const TMvkArc& a) {
  const double sweep = static_cast<double>(a.Sweep());
  // The box starts inside out, so the first sample sets all four sides.
  TFRect r{1e9f, 1e9f, -1e9f, -1e9f};
  // Both ends of the sweep are sampled. Over a full turn the step is about 0.0003 radians, so on a
  // radius of 10 an extreme between two samples is missed by roughly a ten-millionth of a unit.
  for (int i = 0; i <= 20000; ++i) {
    const TFPoint p = a.PointAt(a.StartAngle + sweep * i / 20000);
    r = {std::min(r.x1, p.X), std::min(r.y1, p.Y), std::max(r.x2, p.X), std::max(r.y2, p.Y)};
  }
  return r;
}

}  // namespace

// ---- Construction and fields ------------------------------------------------

TEST(Arc, ConstructorStoresTheValuesInTheirOrder) {
  TMvkArc a({1, 2}, -3, 0.5f, 2.0f, 1.0f, 0.25f, 12, 14, 11, 1, 16, 20);
  EXPECT_EQ(a.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(a.DataTag, -3);
  EXPECT_FLOAT_EQ(a.Tilt, 0.5f);
  EXPECT_FLOAT_EQ(a.EndAngle, 2.0f);
  EXPECT_FLOAT_EQ(a.StartAngle, 1.0f);
  EXPECT_FLOAT_EQ(a.Flatness, 0.25f);
  EXPECT_FLOAT_EQ(a.Radius, 12);
  EXPECT_EQ(a.LineType, 14);  // any line type and colour are kept
  EXPECT_EQ(a.Color, 11);
  EXPECT_EQ(a.State, 1);
  // Layer 16 and group 20 were passed and both come back as 15, so numbers that are too high are
  // held at the top value; wrapping would have turned 16 into 0.
  EXPECT_EQ(a.Layer, 15);
  EXPECT_EQ(a.LayerGroup, 15);
  EXPECT_EQ(a.Reversed, 0);
  EXPECT_EQ(a.SubKind, 0);
  EXPECT_FLOAT_EQ(a.ScaleFactor, 1.0f);
}

// Pairs each field number with a member pointer, so a number wired to the wrong field shows up.
// The value 0.125 is exact in float and differs from every starting value of the shape.
TEST(Arc, SetFieldChangesOneFieldOrNothing) {
  struct Case {
    int which;
    float TMvkArc::*field;
  };
  for (Case c : {Case{1, &TMvkArc::Radius},
                 {2, &TMvkArc::Flatness},
                 {3, &TMvkArc::StartAngle},
                 {4, &TMvkArc::EndAngle},
                 {5, &TMvkArc::Tilt}}) {
    TMvkArc a = MakeArc(kEllipticArc);
    a.SetField(c.which, 0.125f);
    EXPECT_FLOAT_EQ(a.*c.field, 0.125f) << c.which;
  }
  TMvkArc a = MakeArc(kEllipticArc);
  // A number outside 1 to 5 must leave all five values alone, not fall through to one of them.
  a.SetField(6, 99.0f);
  for (float v : {a.Radius, a.Flatness, a.StartAngle, a.EndAngle, a.Tilt}) EXPECT_NE(v, 99.0f);
}

TEST(Arc, OpenOrClosedBySweep) {
  struct Case {
    float start, end;
    bool open;
  };
  const float half = 1e-6f;  // below half an arc-second
  // Equal angles and angles a full turn apart both mean a closed figure, and so does a gap too
  // small to matter. A start of 3 with an end of 1 is open, because it sweeps forward through 0.
  for (Case c : {Case{0, static_cast<float>(kTwoPi), false},
                 {0, 0, false},
                 {1, 1, false},
                 {1, 1 + half, false},
                 {static_cast<float>(pi / 2), static_cast<float>(3 * pi / 2), true},
                 {1, 1.001f, true},
                 {3, 1, true}}) {
    TMvkArc a({0, 0}, 0, 0, c.end, c.start, 1, 5, 0, 0, 0, 0, 0);
    EXPECT_EQ(a.IsOpenArc(), c.open) << c.start << ".." << c.end;
  }
  TMvkArc a({0, 0}, 0, 0, static_cast<float>(3 * pi / 2), static_cast<float>(pi / 2), 1, 5, 0, 0,
            0, 0, 0);
  EXPECT_NEAR(static_cast<double>(a.Sweep()), pi, 1e-6);
}

TEST(Arc, PenStyleRadiusAndEndPoints) {
  TMvkArc a = MakeArc(kArc);
  EXPECT_EQ(a.GetPenStyle(), psDash);  // line type 3
  // The factor applies to the centre as well as the radius: (5, 3) is seen as (10, 6) and the
  // radius as 20, so the end points lie 14.14 to either side of x = 10 and 14.14 above y = 6.
  a.ScaleFactor = 2;
  EXPECT_FLOAT_EQ(a.GetRadius(), 20);
  TFPoint s, e;
  a.GetStartPoint(s);
  a.GetEndPoint(e);
  const float r = 20 * static_cast<float>(std::sqrt(0.5));
  ExpectNear(s, {10 + r, 6 + r}, kPos, "start");
  ExpectNear(e, {10 - r, 6 + r}, kPos, "end");
}

// ---- Measures ---------------------------------------------------------------

TEST(Arc, LengthOfCirclesArcsAndEllipses) {
  // Ramanujan's perimeter of an ellipse with semi-axes 10 and 5.
  const double a = 10, b = 5, h = (a - b) * (a - b) / ((a + b) * (a + b));
  // With h = 1/9 this comes to about 48.44, between the circles of radius 5 (31.4) and 10 (62.8).
  const double ellipse = pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
  struct Case {
    Shape shape;
    double expect;
    double tol;
  };
  for (const Case& c : {Case{kCircle, 20 * pi, 1e-4},
                        {kArc, 5 * pi, 1e-4},
                        {kWrappingArc, 8 * (pi / 2 + pi / 3), 1e-4},
                        {kEllipse, ellipse, 1e-3}}) {
    EXPECT_NEAR(static_cast<double>(MakeArc(c.shape).GetLength()), c.expect, c.tol) << c.shape.name;
  }
}

// On an untilted circle the parameter equals the direction. On an ellipse they differ, so the
// check goes round: direction to parameter, parameter to point, and the point's direction as seen
// from the centre.
TEST(Arc, ParamAngleFindsTheParameterOnTheRay) {
  const TMvkArc circle = MakeArc(kCircle);
  for (double dir : {0.0, 0.3, pi / 2, 2.5, pi, 4.0, 6.0}) {
    EXPECT_NEAR(static_cast<double>(circle.ParamAngle(dir)), dir, 0.0004 * kDeg + 1e-6) << dir;
  }
  for (const Shape& s : {kEllipse, Shape{"wide", 0, 0, 4, 2.5f, 0.7f, 0, 0}}) {
    const TMvkArc e = MakeArc(s);
    for (double dir : {0.2, 1.9, 3.5, 5.0}) {
      const TFPoint p = e.PointAt(e.ParamAngle(dir));
      const double seen = std::atan2(p.Y - e.Pos.Y, p.X - e.Pos.X);
      // atan2 answers within -pi..pi while the directions run up to 5.0, which it reports as about
      // -1.28. The remainder drops the whole turn before comparing.
      EXPECT_NEAR(std::remainder(seen - dir, kTwoPi), 0, 1e-4) << s.name << " " << dir;
    }
  }
}

TEST(Arc, LengthBetweenMeasuresFromTheFirstDirection) {
  // The arc's own start angle plays no part, however it lies.
  for (float start : {0.0f, 1.0f, 4.0f}) {
    // The arc sweeps only 1 radian, a length of 10, yet longer stretches are expected below: the
    // measure follows the full outline, not just the drawn part.
    TMvkArc a({5, 3}, 0, 0, start + 1.0f, start, 1, 10, 0, 0, 0, 0, 0);
    EXPECT_NEAR(static_cast<double>(a.LengthBetween(pi / 2, pi)), 5 * pi, 1e-3) << start;
    // The second direction is the smaller one, so the way leads forward through 0: half a turn,
    // 10pi on a radius of 10, and not a negative length.
    EXPECT_NEAR(static_cast<double>(a.LengthBetween(3 * pi / 2, pi / 2)), 10 * pi, 1e-3)
        << start;
  }
  // An untilted ellipse from its major to its minor axis: a quarter perimeter.
  TMvkArc e({0, 0}, 0, 0, 0, 0, 0.5f, 10, 0, 0, 0, 0, 0);
  EXPECT_NEAR(static_cast<double>(e.LengthBetween(0, pi / 2)),
              static_cast<double>(e.GetLength()) / 4, 1e-2);
}

// The walk starts from the given direction and covers the whole circle, not just the arc's sweep:
// the half turn from north ends at (5, -7), which this arc never draws.
TEST(Arc, PointAtLengthWalksTheOutline) {
  const TMvkArc circle = MakeArc(kArc);  // centre (5, 3), radius 10
  TFPoint p{-1, -1};
  circle.PointAtLength(p, 5 * pi, 0);
  ExpectNear(p, {5, 13}, 2e-3f, "quarter turn from east");
  circle.PointAtLength(p, 10 * pi, pi / 2);
  ExpectNear(p, {5, -7}, 2e-3f, "half turn from north");
  // Longer than the walk allows: the point stays where it was.
  p = {-1, -1};
  // The circumference is about 62.8, so 1000 would be almost sixteen turns. Callers have to expect
  // an untouched point rather than a wrapped one.
  circle.PointAtLength(p, 1000, 0);
  EXPECT_EQ(p, (TFPoint{-1, -1}));
}

// ---- Transformations ----------------------------------------------------------

TEST(Arc, MoveShiftsOnlyTheCentreInEveryState) {
  // The coordinates and the shift are small whole numbers, exact in float, so the centre can be
  // compared without a tolerance.
  for (const Shape& s : {kCircle, kArc, kEllipse, kEllipticArc}) {
    for (uint8_t state : {0, 6, 7}) {
      TMvkArc a = MakeArc(s);
      a.State = state;
      a.Move({2, -3});
      EXPECT_EQ(a.Pos, (TFPoint{s.cx + 2, s.cy - 3})) << s.name << " " << int(state);
      EXPECT_EQ(a.Radius, s.radius);
      EXPECT_EQ(a.StartAngle, s.start);
      EXPECT_EQ(a.EndAngle, s.end);
      EXPECT_EQ(a.Tilt, s.tilt);
    }
  }
}

// Unequal factors do not turn a circle into an ellipse: with 2 and 3 the centre (5, 3) goes to
// (10, 9), but the radius becomes 20 and the flatness stays.
TEST(Arc, ScaleScalesTheCentreAndTheRadiusByX) {
  for (const Shape& s : {kCircle, kArc, kEllipse, kEllipticArc}) {
    TMvkArc a = MakeArc(s);
    a.Scale(2, 3);
    EXPECT_EQ(a.Pos, (TFPoint{s.cx * 2, s.cy * 3})) << s.name;
    EXPECT_FLOAT_EQ(a.Radius, s.radius * 2) << s.name;
    EXPECT_EQ(a.Flatness, s.flatness);
    EXPECT_EQ(a.StartAngle, s.start);
    EXPECT_EQ(a.Tilt, s.tilt);
  }
}

TEST(Arc, MirrorGivesTheReflectedOutline) {
  struct Line {
    TFPoint a, b;
  };
  const float r3 = static_cast<float>(std::sqrt(3.0));
  // The diagonal is given in both directions, and the last line points to the left, so theta is
  // also negative or beyond a quarter turn. The reflection must not depend on which way the line
  // was drawn.
  const Line lines[] = {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}},        {{1, 1}, {3, 3}},
                        {{3, 3}, {1, 1}}, {{2, -1}, {3, -1 + r3}}, {{0, 7}, {-4, 6}}};
  for (const Shape& s : {kCircle, kArc, kWrappingArc, kEllipse, kEllipticArc}) {
    for (const Line& l : lines) {
      const TMvkArc before = MakeArc(s);
      TMvkArc a = MakeArc(s);
      a.Mirror(l.a, l.b);
      const double theta = std::atan2(l.b.Y - l.a.Y, l.b.X - l.a.X);
      const std::string what = std::string(s.name) + " about " + std::to_string(theta);
      ExpectFolded(a, what);
      ExpectNear(a.Pos, Reflect(before.Pos, l.a, theta), kPos, what + " centre");
      EXPECT_NEAR(static_cast<double>(a.Sweep()), static_cast<double>(before.Sweep()), 1e-5)
          << what;
      // Travel is reversed: the old end becomes the start, and every point
      // of the old outline appears reflected. A full circle keeps its
      // angles, so only its radius can be checked.
      const double sweep = static_cast<double>(before.Sweep());
      for (double f : {0.0, 0.3, 0.5, 1.0}) {
        const TFPoint was = Reflect(before.PointAt(before.StartAngle + f * sweep), l.a, theta);
        // Distance to the new centre is the only thing left to compare for a full circle.
        if (IsFullCircle(before)) {
          EXPECT_NEAR(FPointDistance(was, a.Pos), before.Radius, 1e-3) << what;
          continue;
        }
        // The fraction is counted from the other end: the old point at 0.3 of the sweep is looked
        // for at 0.7 of the new one.
        const TFPoint now = a.PointAt(a.StartAngle + (1 - f) * sweep);
        ExpectNear(now, was, 2e-3f, what + " at " + std::to_string(f));
      }
    }
  }
}

// Pins the stored angles themselves. A circular arc gets start = 2 theta - old end and end = 2
// theta - old start, folded: about the diagonal, 45..135 degrees gives -45..45, held as 7pi/4 and
// pi/4.
TEST(Arc, MirrorAnglesKnownCases) {
  struct Case {
    const char* name;
    Shape shape;
    TFPoint a, b;
    double start, end, tilt;
  };
  const Case cases[] = {
      // Arc 0..pi/2 about the X axis: 3pi/2..2pi, 2pi held as 0.
      {"quarter about X",
       {"", 0, 0, 10, 1, 0, 0, static_cast<float>(pi / 2)},
       {0, 0},
       {1, 0},
       3 * pi / 2,
       0,
       0},
      {"arc about diagonal", kArc, {0, 0}, {1, 1}, 7 * pi / 4, pi / 4, 0},
      // Without folding the start would be 2(theta + pi) - end > 2pi.
      {"arc about steep line",
       kArc,
       {0, 0},
       {1, 3},
       2 * std::atan(3.0) - 3 * pi / 4,
       2 * std::atan(3.0) - pi / 4,
       0},
      // A tilted ellipse: tilt 2theta - tilt, parameters negated and swapped.
      {"elliptic arc about X",
       kEllipticArc,
       {0, 0},
       {1, 0},
       kTwoPi - 1.5,
       kTwoPi - 0.2,
       kTwoPi - pi / 6},
      {"elliptic arc about 60 degrees",
       kEllipticArc,
       {0, 0},
       {1, std::sqrt(3.0f)},
       kTwoPi - 1.5,
       kTwoPi - 0.2,
       pi / 2},
      // A full ellipse keeps its parameters but its axes still turn.
      {"full ellipse about Y", kEllipse, {0, 0}, {0, 1}, 0, kTwoPi, 5 * pi / 6},
      {"full circle", kCircle, {0, 0}, {1, 1}, 0, kTwoPi, 0},
  };
  for (const Case& c : cases) {
    TMvkArc a = MakeArc(c.shape);
    a.Mirror(c.a, c.b);
    EXPECT_NEAR(a.StartAngle, std::fmod(c.start + 2 * kTwoPi, kTwoPi), 1e-5) << c.name;
    // A full figure's end may be held as 0 or as 2pi; both are accepted where the table expects
    // 2pi.
    const double end =
        static_cast<double>(a.EndAngle) == 0 && c.end == kTwoPi ? kTwoPi : a.EndAngle;
    EXPECT_NEAR(end, c.end, 1e-5) << c.name;
    EXPECT_NEAR(a.Tilt, c.tilt, 1e-5) << c.name;
  }
}

TEST(Arc, RotateTurnsTheOutlineAndKeepsAnglesInRange) {
  for (const Shape& s : {kCircle, kArc, kWrappingArc, kEllipse, kEllipticArc}) {
    // Includes negative angles and one of more than a full turn, so folding is tried from both
    // sides.
    for (double angle : {pi / 2, 2.0, -0.5, -pi, 5 * pi / 2}) {
      const TMvkArc before = MakeArc(s);
      TMvkArc a = MakeArc(s);
      a.Rotate(angle);
      const std::string what = std::string(s.name) + " by " + std::to_string(angle);
      ExpectFolded(a, what);
      ExpectNear(a.Pos, Turn(before.Pos, angle), kPos, what + " centre");
      const double sweep = static_cast<double>(before.Sweep());
      for (double f : {0.0, 0.4, 1.0}) {
        // The turn is about the origin, so the centre travels too and not only the angles.
        const TFPoint was = Turn(before.PointAt(before.StartAngle + f * sweep), angle);
        if (IsFullCircle(before)) {
          EXPECT_NEAR(FPointDistance(was, a.Pos), before.Radius, 1e-3) << what;
          continue;
        }
        // Unlike a mirror image, a turned arc keeps its direction of travel, so the same fraction
        // f names the same point.
        const TFPoint now = a.PointAt(a.StartAngle + f * sweep);
        ExpectNear(now, was, 3e-3f, what + " at " + std::to_string(f));
      }
    }
  }
}

TEST(Arc, RotateChangesWhatTheShapeNeeds) {
  // A full circle keeps its angles; a circular arc turns its angles; an
  // ellipse turns only its tilt.
  TMvkArc circle = MakeArc(kCircle);
  circle.Rotate(1.0);
  EXPECT_EQ(circle.StartAngle, 0.0f);
  EXPECT_EQ(circle.EndAngle, static_cast<float>(kTwoPi));
  EXPECT_EQ(circle.Tilt, 0.0f);

  TMvkArc arc({0, 0}, 0, 0, static_cast<float>(7 * pi / 4), static_cast<float>(pi), 1, 5, 0, 0, 0,
              0, 0);
  arc.Rotate(pi / 2);
  EXPECT_NEAR(arc.StartAngle, 3 * pi / 2, 1e-6);
  EXPECT_NEAR(arc.EndAngle, pi / 4, 1e-6);  // wrapped past 2pi
  arc.Rotate(-pi);                          // negative results fold up
  EXPECT_NEAR(arc.StartAngle, pi / 2, 1e-6);
  EXPECT_NEAR(arc.EndAngle, 5 * pi / 4, 1e-6);

  TMvkArc ellipse = MakeArc(kEllipticArc);
  ellipse.Rotate(-1.0);
  EXPECT_EQ(ellipse.StartAngle, kEllipticArc.start);
  EXPECT_EQ(ellipse.EndAngle, kEllipticArc.end);
  // pi/6 - 1 is about -0.476, which folds up to about 5.807.
  EXPECT_NEAR(ellipse.Tilt, pi / 6 - 1.0 + kTwoPi, 1e-6);
}

// ---- Hit tests -----------------------------------------------------------------

TEST(Arc, InRectWhollyInside) {
  struct Case {
    Shape shape;
    TFPoint c1, c2, offset;
    bool inside;
  };
  const Case cases[] = {
      {kCircle, {-6, -8}, {16, 14}, {0, 0}, true},
      {kCircle, {16, 14}, {-6, -8}, {0, 0}, true},  // corners in any order
      {kCircle, {-4, -8}, {16, 14}, {0, 0}, false},
      {kCircle, {-6, -8}, {16, 14}, {1.5f, 0}, false},
      {kArc, {-3, 9}, {13, 14}, {0, 0}, true},
      {kArc, {-3, 9}, {13, 14}, {0, 1.5f}, false},
      {kEllipse, {-5, -4}, {15, 10}, {0, 0}, true},
      {kEllipse, {-4, -4}, {15, 10}, {0, 0}, false},  // reaches x = -4.01
      {kEllipticArc, {3.5f, 6.7f}, {13.2f, 9.2f}, {0, 0}, true},
      {kEllipticArc, {3.5f, 6.7f}, {13.0f, 9.2f}, {0, 0}, false},
      // Only the end leaves the window: not wholly inside.
      {{"short arc", 0, 0, 10, 1, 0, 0, static_cast<float>(4 * kDeg)},
       {-1, -1},
       {10.5f, 0.5f},
       {0, 0},
       false},
      {{"short arc", 0, 0, 10, 1, 0, 0, static_cast<float>(4 * kDeg)},
       {-1, -1},
       {10.5f, 0.8f},
       {0, 0},
       true},
  };
  for (const Case& c : cases) {
    // Mode 0 asks for the whole outline inside the window; the touching test below passes 3. The
    // offset shifts the shape, not the window: by 1.5 the circle's right side goes from 15 to
    // 16.5, past the window's 16.
    EXPECT_EQ(MakeArc(c.shape).InRect(c.c1, c.c2, 0, c.offset), c.inside)
        << c.shape.name << " (" << c.c1.X << "," << c.c1.Y << ")-(" << c.c2.X << "," << c.c2.Y
        << ")";
  }
}

TEST(Arc, InRectTouching) {
  // Circle of radius 100 at the origin: the 10-degree chord from 0 to 10
  // degrees runs 0.38 inside the outline at 5 degrees.
  const Shape big{"big circle", 0, 0, 100, 1, 0, 0, static_cast<float>(kTwoPi)};
  const TFPoint at5{static_cast<float>(100 * std::cos(5 * kDeg)),
                    static_cast<float>(100 * std::sin(5 * kDeg))};
  // Gives the two opposite corners of a square window reaching h to each side of p.
  auto around = [](TFPoint p, float h) {
    return std::array<TFPoint, 2>{TFPoint{p.X - h, p.Y - h}, TFPoint{p.X + h, p.Y + h}};
  };
  struct Case {
    const char* name;
    Shape shape;
    std::array<TFPoint, 2> window;
    TFPoint offset;
    bool touch;
  };
  // The arc starts at 45 degrees, so in 10-degree steps 55 is a sample while its top at 90 falls
  // between 85 and 95. The window inside the circle must not touch, since only the outline counts
  // and not the area within it.
  const Case cases[] = {
      {"start inside", kArc, around({5 + 7.0711f, 3 + 7.0711f}, 0.5f), {0, 0}, true},
      {"sample inside", kArc, around({5 + 5.7358f, 3 + 8.1915f}, 0.5f), {0, 0}, true},
      {"outline between samples", kArc, around({5, 13}, 0.5f), {0, 0}, true},
      {"window on the chord only", big, around(at5, 0.3f), {0, 0}, true},
      {"window too small for the chord", big, around(at5, 0.1f), {0, 0}, false},
      {"window away", kArc, around({30, 30}, 2), {0, 0}, false},
      {"window inside the circle", kCircle, around({5, 3}, 2), {0, 0}, false},
      {"offset brings it in", kArc, around({35, 43}, 0.5f), {30, 30}, true},
      {"ellipse minor axis", kEllipse, around({5 - 2.5f, 3 + 4.3301f}, 0.5f), {0, 0}, true},
      {"elliptic arc missed part", kEllipticArc, around({5 - 8.66f, 3 - 5}, 0.5f), {0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeArc(c.shape).InRect(c.window[0], c.window[1], 3, c.offset), c.touch) << c.name;
  }
}

// The relation is that of the outline to the window. A circle that surrounds the window without
// entering it is therefore outside, and an arc with just one end in the window is crossing,
// whichever end it is.
TEST(Arc, PolygonRelation) {
  struct Case {
    const char* name;
    Shape shape;
    std::array<TFPoint, 5> quad;
    uint8_t expect;
  };
  const Case cases[] = {
      {"circle inside", kCircle, ClosedQuad(-6, -8, 16, 14), prInside},
      {"circle outside", kCircle, ClosedQuad(20, 20, 30, 30), prOutside},
      {"circle crossing", kCircle, ClosedQuad(5, 4, 30, 30), prCrossing},
      {"circle around the window", kCircle, ClosedQuad(4, 2, 6, 4), prOutside},
      {"arc inside", kArc, ClosedQuad(-3, 9, 13, 14), prInside},
      {"arc leaves", kArc, ClosedQuad(8, 9, 13, 14), prCrossing},
      {"arc enters", kArc, ClosedQuad(-3, 9, 4, 14), prCrossing},
      {"ellipse inside", kEllipse, ClosedQuad(-5, -4, 15, 10), prInside},
      {"ellipse crossing", kEllipse, ClosedQuad(-5, -4, 15, 6), prCrossing},
      {"elliptic arc outside", kEllipticArc, ClosedQuad(-10, -10, 0, 0), prOutside},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeArc(c.shape).PolygonRelation(c.quad), c.expect) << c.name;
}

TEST(Arc, InRegionNeedsEverySampleInside) {
  // Pixel of (x, y) at zoom 10 on a canvas 200 high: (10x, 200 - 10y), the
  // region's right and bottom edges excluded.
  struct Case {
    const char* name;
    Shape shape;
    int l, t, r, b;
    TFPoint offset;
    bool expect;
  };
  const Case cases[] = {
      {"arc inside", kArc, -30, 60, 130, 110, {0, 0}, true},  // x -21..121, y 70..99
      {"arc's start outside", kArc, -30, 60, 121, 110, {0, 0}, false},
      {"arc's top outside", kArc, -30, 71, 130, 110, {0, 0}, false},
      {"offset brings it in", kArc, -60, 60, 100, 110, {-3, 0}, true},
      {"circle", kCircle, -50, 60, 151, 271, {0, 0}, true},  // x -50..150, y 70..270
      {"circle's bottom half only", kCircle, -50, 170, 151, 271, {0, 0}, false},
      {"tilted ellipse", kEllipse, -50, 100, 150, 240, {0, 0}, true},  // x -40..140
      {"tilted ellipse clipped", kEllipse, -50, 100, 140, 240, {0, 0}, false},
      {"elliptic arc", kEllipticArc, 36, 109, 132, 133, {0, 0}, true},
      {"elliptic arc clipped", kEllipticArc, 37, 109, 132, 133, {0, 0}, false},
  };
  // Several rows come in pairs that differ by a pixel or a few on one edge, such as a left side of
  // 36 and 37 for the elliptic arc, whose leftmost pixel is 36. Any change in rounding or in the
  // flipped y axis shows there.
  for (const Case& c : cases) {
    const mvk::TRegion region(c.l, c.t, c.r, c.b);
    EXPECT_EQ(MakeArc(c.shape).InRegion(region, 200, 10, c.offset), c.expect) << c.name;
  }
}

// A side of the box comes from an axis extreme only if the sweep reaches it, otherwise from an end
// point. The top arc reaches 13 at 90 degrees, but its left and right sides are those of its ends.
TEST(Arc, ExtentIsTheTrueBoxOfTheSweptOutline) {
  struct Case {
    const char* name;
    Shape shape;
    TFRect expect;
  };
  const float h = 10 * static_cast<float>(std::sqrt(0.5));
  // Half-sizes of the ellipse of radius 10, flatness 0.5 tilted pi/6.
  const float hw = 10 * static_cast<float>(std::sqrt(0.75 + 0.25 * 0.25));
  // The half-height is the root of (10 sin tilt) squared plus (5 cos tilt) squared, about 6.61;
  // the half-width above swaps sine and cosine and gives about 9.01.
  const float hh = 10 * static_cast<float>(std::sqrt(0.25 + 0.25 * 0.75));
  const Case cases[] = {
      {"circle", kCircle, {-5, -7, 15, 13}},
      {"quarter", {"", 0, 0, 10, 1, 0, 0, static_cast<float>(pi / 2)}, {0, 0, 10, 10}},
      {"top arc", kArc, {5 - h, 3 + h, 5 + h, 13}},
      {"arc through 0",
       {"", 0, 0, 10, 1, 0, static_cast<float>(3 * pi / 2), static_cast<float>(pi / 4)},
       {0, -10, 10, h}},
      {"tilted ellipse", kEllipse, {5 - hw, 3 - hh, 5 + hw, 3 + hh}},
  };
  for (const Case& c : cases) {
    // Filled with a box larger than every expected one, so the call must overwrite it; merging
    // into it would leave the 99s standing.
    TFRect r{-99, -99, 99, 99};
    MakeArc(c.shape).GetExtent(r);
    EXPECT_NEAR(r.x1, c.expect.x1, kPos) << c.name;
    EXPECT_NEAR(r.y1, c.expect.y1, kPos) << c.name;
    EXPECT_NEAR(r.x2, c.expect.x2, kPos) << c.name;
    EXPECT_NEAR(r.y2, c.expect.y2, kPos) << c.name;
  }
  // Any arc: the box of a dense sampling, never narrower.
  for (const Shape& s : {kWrappingArc, kEllipticArc, Shape{"", 1, 2, 6, 1.8f, 2.2f, 5.5f, 2.0f},
                         Shape{"", 0, 0, 3, 0.2f, 4.0f, 2.5f, 3.0f}}) {
    const TMvkArc a = MakeArc(s);
    TFRect r;
    a.GetExtent(r);
    // The comparison works both ways, so a box that is too wide, for instance one of the full
    // ellipse, fails as well as one that cuts the arc.
    const TFRect dense = DenseBox(a);
    EXPECT_NEAR(r.x1, dense.x1, kPos);
    EXPECT_NEAR(r.y1, dense.y1, kPos);
    EXPECT_NEAR(r.x2, dense.x2, kPos);
    EXPECT_NEAR(r.y2, dense.y2, kPos);
  }
}

// With factor 2 the centre counts as (10, 6) and the radius as 20, hence -10..30 across and
// -14..26 up.
TEST(Arc, ExtentUsesScaledValues) {
  TMvkArc a = MakeArc(kCircle);
  a.ScaleFactor = 2;
  TFRect r;
  a.GetExtent(r);
  EXPECT_NEAR(r.x1, -10, kPos);
  EXPECT_NEAR(r.y1, -14, kPos);
  EXPECT_NEAR(r.x2, 30, kPos);
  EXPECT_NEAR(r.y2, 26, kPos);
}

// ---- Copies ----------------------------------------------------------------------

TEST(Arc, CloneCopiesScaledValuesWithFactorOne) {
  TMvkArc a = MakeArc(kEllipticArc, -12);
  // The clone takes the factor into its own centre and radius and goes back to factor 1; keeping
  // the 2 as well would scale it twice. Flatness, angles and tilt have no length in them and are
  // copied unchanged.
  a.ScaleFactor = 2;
  a.Reversed = 1;
  a.State = 3;
  std::unique_ptr<TMvkData> copy = a.Clone();
  auto* c = dynamic_cast<TMvkArc*>(copy.get());
  // Stops the test on a copy of another type, before the pointer is used.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Pos, (TFPoint{10, 6}));
  EXPECT_FLOAT_EQ(c->Radius, 20);
  EXPECT_FLOAT_EQ(c->ScaleFactor, 1.0f);
  EXPECT_EQ(c->DataTag, -12);
  EXPECT_EQ(c->Flatness, a.Flatness);
  EXPECT_EQ(c->StartAngle, a.StartAngle);
  EXPECT_EQ(c->EndAngle, a.EndAngle);
  EXPECT_EQ(c->Tilt, a.Tilt);
  EXPECT_EQ(c->Reversed, 1);
  EXPECT_EQ(c->LineType, 3);
  EXPECT_EQ(c->Color, 2);
  EXPECT_EQ(c->State, 3);
  EXPECT_EQ(c->Layer, 4);
  EXPECT_EQ(c->LayerGroup, 5);
  // The copy is its own object.
  c->Move({1, 1});
  c->SetField(1, 1);
  EXPECT_EQ(a.Pos, (TFPoint{5, 3}));
  EXPECT_FLOAT_EQ(a.Radius, 10);
}

TEST(Arc, AssignCopiesEveryField) {
  TMvkArc source = MakeArc(kEllipticArc, 9);
  source.Reversed = 1;
  source.SubKind = 2;
  source.Mark = 9;
  // Starts with a different position, radius, flatness, angles, tilt, layer and tag, so a field
  // the assignment skips cannot match by chance.
  TMvkArc target({0, 0}, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0);
  target.Assign(source);
  EXPECT_EQ(target.Pos, source.Pos);
  EXPECT_EQ(target.Radius, source.Radius);
  EXPECT_EQ(target.Flatness, source.Flatness);
  EXPECT_EQ(target.StartAngle, source.StartAngle);
  EXPECT_EQ(target.EndAngle, source.EndAngle);
  EXPECT_EQ(target.Tilt, source.Tilt);
  EXPECT_EQ(target.Reversed, 1);
  EXPECT_EQ(target.LineType, 3);
  EXPECT_EQ(target.Color, 2);
  EXPECT_EQ(target.Layer, 4);
  EXPECT_EQ(target.LayerGroup, 5);
  EXPECT_EQ(target.SubKind, 2);
  EXPECT_EQ(target.Mark, 9);
  EXPECT_EQ(target.DataTag, 9);
  EXPECT_FLOAT_EQ(target.ScaleFactor, 1.0f);
}

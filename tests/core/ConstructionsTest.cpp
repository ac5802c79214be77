/*
 * Exercises the geometric constructions: trimming a line at a circle, tangent points, circles from
 * points and lines, the inside test for an outline, and survey areas. Small builders turn plain
 * tables of coordinates into lines, arcs, curves and survey points, and loops run the construction
 * on them and compare the result with values worked out by hand. Where a table gives a centre and
 * radius, geometric checks such as the distance to a line are often added, so a slip in the table
 * shows too. Refusals have their own tables, which expect a null, false or empty result and, where
 * the inputs could be altered, unaltered inputs.
 */
#include "core/MvkConstructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkServey.h"

namespace {

// The end angle of a full circle, already rounded to single precision. ExpectMadeCircle compares
// it exactly with a stored angle, so a double here would not match.
constexpr float kTurn = static_cast<float>(2 * std::numbers::pi);
constexpr double kTol = 1e-4;  // single-precision positions in mm
const double kRoot3 = std::sqrt(3.0);


// Checks the two coordinates separately, so a point may be off by Tol in X and in Y at once.
void ExpectAt(TFPoint Actual, TFPoint Expected, double Tol = kTol) {
  EXPECT_NEAR(Actual.X, Expected.X, Tol);
  EXPECT_NEAR(Actual.Y, Expected.Y, Tol);
}

// The attribute numbers are all different and none is zero, so a split-off part that drops or
// swaps one of them fails the comparison with its line.
TMvkLine LineValue(TFPoint S, TFPoint E) { return TMvkLine(S, 5, E, 3, 2, 1, 6, 7); }

// Defaults give a full round circle of radius 10 about the origin. The order of the fields lets a
// table write {20, 0, 5} for centre and radius alone and leave the rest at the defaults.
struct CircleShape {
  float cx = 0, cy = 0, r = 10;
  // Angles are in radians, counter-clockwise. A start greater than the end is allowed and means
  // the arc runs through angle 0.
  float start = 0, end = kTurn;
  float flatness = 1, tilt = 0;
};

// The arc's constructor takes tilt, end, start, flatness, radius in that order, not the order of
// CircleShape; swapping start and end would test the complementary arc.
TMvkArc Circle(const CircleShape& c) {
  return TMvkArc({c.cx, c.cy}, 0, c.tilt, c.end, c.start, c.flatness, c.r, 0, 1, 0, 0, 0);
}

// Gives null for an absent shape, which is how the tangent tables ask for the form that starts
// from a point. The caller must keep the returned owner alive while it uses the raw pointer.
std::unique_ptr<TMvkArc> NewCircle(const std::optional<CircleShape>& c) {
  if (!c) return nullptr;
  return std::make_unique<TMvkArc>(TFPoint{c->cx, c->cy}, 0, c->tilt, c->end, c->start,
                                   c->flatness, c->r, 0, 1, 0, 0, 0);
}

// Distance from P to the infinite line through A and B, in double.
double LineDistance(TFPoint P, TFPoint A, TFPoint B) {
  // Widened before subtracting, so the check adds no single-precision rounding of its own to the
  // error it measures.
  const double dx = double(B.X) - A.X;
  const double dy = double(B.Y) - A.Y;
  // The cross product is the area of the parallelogram on AB and AP, and dividing by the length of
  // AB leaves its height. For P (0, 3), A (0, 0), B (4, 0) that is 12 / 4 = 3. A and B must
  // differ, or the division has no meaning.
  return std::fabs(dx * (double(P.Y) - A.Y) - dy * (double(P.X) - A.X)) / std::hypot(dx, dy);
}

double Dist(TFPoint P, TFPoint Q) { return std::hypot(double(P.X) - Q.X, double(P.Y) - Q.Y); }

// The circle every construction makes: full, untilted, round, tag 0, state
// 0, with the caller's attributes (group 3, layer 4, colour 5, line type 2
// in these tests).
void ExpectMadeCircle(const TMvkArc& Arc, TFPoint Centre, double Radius) {
  // Centre and radius are computed and get a tolerance; the angles, tilt, flatness and attributes
  // below are compared exactly, since a construction has no reason to round them.
  ExpectAt(Arc.GetPos(), Centre);
  EXPECT_NEAR(Arc.GetRadius(), Radius, kTol);
  EXPECT_EQ(Arc.StartAngle, 0.0f);
  EXPECT_EQ(Arc.EndAngle, kTurn);
  EXPECT_FALSE(Arc.IsOpenArc());
  EXPECT_EQ(Arc.Tilt, 0.0f);
  EXPECT_EQ(Arc.Flatness, 1.0f);
  EXPECT_EQ(Arc.DataTag, 0);
  EXPECT_EQ(Arc.State, 0);
  EXPECT_EQ(Arc.LayerGroup, 3);
  EXPECT_EQ(Arc.Layer, 4);
  EXPECT_EQ(Arc.Color, 5);
  EXPECT_EQ(Arc.LineType, 2);
}

// Measures to the infinite line, not the segment, so a circle may touch beyond the drawn ends.
// With a line drawn from (4, 0) to (10, 0), a circle of radius 1 about (1, 1) still passes.
void ExpectTouches(const TMvkArc& Arc, const TMvkLine& L) {
  EXPECT_NEAR(LineDistance(Arc.GetPos(), L.GetPos(), L.GetEndPos()), Arc.GetRadius(), kTol);
}

// ------------------------------------------------------------------ trimming

struct TrimCase {
  const char* name;
  CircleShape circle;
  // The pick only says which piece the user pointed at. It need not lie on the line: (0, 3) picks
  // the inside of the circle for a line along y = 0.
  TFPoint s, e, pick;
  // The line's own ends after the call, in its original direction from start to end.
  TFPoint wantS, wantE;
  bool split;
  // Read only when split is true; the other rows leave both points empty.
  TFPoint partS, partE;
};

// A line at x = 5 or y = 5 passes 5 from the centre of the radius-10 circle, so it crosses the
// circle this far to either side of its nearest point.
constexpr float kH = 8.660254f;  // sqrt(10^2 - 5^2)
constexpr float kPiF = 3.14159265f;

const CircleShape kFull{};
// Holds only the points with y of 0 or more, so a line at x = 5 meets the arc at (5, 8.66) but not
// at (5, -8.66).
const CircleShape kUpperHalf{0, 0, 10, 0, kPiF};
const CircleShape kRightHalf{0, 0, 10, 3 * kPiF / 2, kPiF / 2};  // wraps through 0

// Rows differ in where the ends lie and where the pick falls. A line from (-20, 0) to (20, 0)
// crosses at x = -10 and 10: a pick at (0, 3) is inside and keeps -10 to 10, while a pick at (15,
// 0) is outside, so the line keeps -20 to -10 and a second line takes 10 to 20.
const TrimCase kTrims[] = {
    // Both crossings on the circle, by where the ends lie.
    {"across, pick inside keeps the chord", kFull, {-20, 0}, {20, 0}, {0, 3},
     {-10, 0}, {10, 0}, false, {}, {}},
    {"across, pick outside cuts the chord out", kFull, {-20, 0}, {20, 0}, {15, 0},
     {-20, 0}, {-10, 0}, true, {10, 0}, {20, 0}},
    {"outside, end facing the circle extends the end", kFull, {25, 0}, {15, 0}, {20, 0},
     {25, 0}, {10, 0}, false, {}, {}},
    {"outside, start facing the circle extends the start", kFull, {15, 0}, {25, 0}, {20, 0},
     {10, 0}, {25, 0}, false, {}, {}},
    {"start inside, pick inside keeps the inner part", kFull, {0, 0}, {20, 0}, {5, 0},
     {0, 0}, {10, 0}, false, {}, {}},
    {"start inside, pick outside keeps the outer part", kFull, {0, 0}, {20, 0}, {15, 0},
     {10, 0}, {20, 0}, false, {}, {}},
    {"end inside, pick inside keeps the inner part", kFull, {-20, 0}, {5, 0}, {0, 0},
     {-10, 0}, {5, 0}, false, {}, {}},
    {"end inside, pick outside keeps the outer part", kFull, {-20, 0}, {5, 0}, {-15, 0},
     {-20, 0}, {-10, 0}, false, {}, {}},
    {"both inside, extended to the circle", kFull, {-5, 0}, {5, 0}, {0, 0},
     {-10, 0}, {10, 0}, false, {}, {}},
    // Arcs: a crossing counts only where the arc is drawn.
    {"arc holding both crossings", kUpperHalf, {-20, 5}, {20, 5}, {0, 6},
     {-kH, 5}, {kH, 5}, false, {}, {}},
    {"arc holding the far crossing, pick beyond it", kUpperHalf, {5, -20}, {5, 20}, {5, 15},
     {5, kH}, {5, 20}, false, {}, {}},
    {"arc holding the far crossing, pick before it", kUpperHalf, {5, -20}, {5, 20}, {5, 0},
     {5, -20}, {5, kH}, false, {}, {}},
    {"arc holding the near crossing", kUpperHalf, {5, 20}, {5, -20}, {5, 15},
     {5, 20}, {5, kH}, false, {}, {}},
    {"arc, line inside: the end nearer the crossing moves", kUpperHalf, {5, -1}, {5, 1},
     {5, 0}, {5, -1}, {5, kH}, false, {}, {}},
    {"arc, line wholly beyond: extended to the crossing", kUpperHalf, {5, 12}, {5, 20},
     {5, 15}, {5, kH}, {5, 20}, false, {}, {}},
    {"arc wrapping through 0 holds both crossings", kRightHalf, {5, -20}, {5, 20}, {5, 0},
     {5, -kH}, {5, kH}, false, {}, {}},
    {"arc wrapping through 0 holds one crossing", kRightHalf, {-20, 5}, {20, 5}, {15, 5},
     {kH, 5}, {20, 5}, false, {}, {}},
    // A round arc with a tilt is drawn turned by the tilt: here the left half.
    {"tilted round arc", {0, 0, 10, 0, kPiF, 1, kPiF / 2}, {-5, -20}, {-5, 20}, {-5, 0},
     {-5, -kH}, {-5, kH}, false, {}, {}},
    {"tangent line split at the touching point", kFull, {-20, 10}, {20, 10}, {0, 15},
     {-20, 10}, {0, 10}, true, {0, 10}, {20, 10}},
};

TEST(ConstructionsTrim, CutsShortensAndExtendsByState) {
  for (const TrimCase& c : kTrims) {
    SCOPED_TRACE(c.name);
    TMvkLine line = LineValue(c.s, c.e);
    const TMvkArc arc = Circle(c.circle);
    // The line is changed in place to the kept or first piece. The result owns the second piece
    // and is null unless the trim left two.
    std::unique_ptr<TMvkLine> part = TrimLineByCircle(line, arc, c.pick);
    ExpectAt(line.GetPos(), c.wantS);
    ExpectAt(line.GetEndPos(), c.wantE);
    // Must be fatal: going on after a mismatch could dereference a null part below.
    ASSERT_EQ(part != nullptr, c.split);
    if (!part) continue;
    ExpectAt(part->GetPos(), c.partS);
    ExpectAt(part->GetEndPos(), c.partE);
    // The far part carries the line's attributes but no tag.
    EXPECT_EQ(part->DataTag, 0);
    EXPECT_EQ(part->LineType, line.LineType);
    EXPECT_EQ(part->Color, line.Color);
    EXPECT_EQ(part->State, line.State);
    EXPECT_EQ(part->Layer, line.Layer);
    EXPECT_EQ(part->LayerGroup, line.LayerGroup);
  }
}

// Has no expected points, because the expected result is the input itself.
struct NoTrimCase {
  const char* name;
  CircleShape circle;
  TFPoint s, e, pick;
};

// In the tangent row both crossings fall on (0, 10), so the chord to keep has no length. In the
// last row the line starts on the circle and runs outward, so its inner part is the single point
// (10, 0). The row at y = -5 crosses at x = -8.66 and 8.66, both below the half circle that is
// drawn.
const NoTrimCase kNoTrims[] = {
    {"ellipse", {0, 0, 10, 0, kTurn, 0.5f, 0}, {-20, 0}, {20, 0}, {0, 0}},
    {"line misses the circle", kFull, {-20, 11}, {20, 11}, {0, 11}},
    {"both crossings where the arc is open", kUpperHalf, {-20, -5}, {20, -5}, {0, -5}},
    {"line of no length", kFull, {3, 3}, {3, 3}, {3, 3}},
    {"circle of no size", {0, 0, 0}, {-20, 0}, {20, 0}, {0, 0}},
    // The kept part would shrink to a point.
    {"tangent line, pick inside", kFull, {-20, 10}, {20, 10}, {0, 5}},
    {"line leaving the circle from it, pick inside", kFull, {10, 0}, {20, 0}, {0, 0}},
};

TEST(ConstructionsTrim, NothingChangesWhereNoTrimIsDefined) {
  for (const NoTrimCase& c : kNoTrims) {
    SCOPED_TRACE(c.name);
    TMvkLine line = LineValue(c.s, c.e);
    EXPECT_EQ(TrimLineByCircle(line, Circle(c.circle), c.pick), nullptr);
    // Compared exactly: a refused trim must not even recompute the ends and store them slightly
    // rounded.
    EXPECT_EQ(line.GetPos(), c.s);
    EXPECT_EQ(line.GetEndPos(), c.e);
  }
}

// ---------------------------------------------------------- tangent points

struct TangentCase {
  const char* name;
  CircleShape c1;
  // Absent for the tangent from a point; pick1 is then that point itself, and pick2 chooses the
  // side of the circle.
  std::optional<CircleShape> c2;
  TFPoint pick1, pick2;
  TFPoint want1, want2;
};

// With the centres d apart on the X axis, an outer tangent touches at the angle whose cosine is
// (r1 - r2) / d, a crossing one at (r1 + r2) / d. Radii 6 and 2 with d = 10 give cosine 0.4 and
// sine 0.9165, hence (2.4, 5.499) and (10.8, 1.833). Radii 3 and 2 give cosine 0.5, hence (1.5,
// 2.598) and (9, -1.732). Where the cosine is 1, both touching points fall together.
const TangentCase kTangents[] = {
    {"outer, above", {0, 0, 5}, CircleShape{20, 0, 5}, {0, 10}, {20, 10}, {0, 5}, {20, 5}},
    {"outer, below", {0, 0, 5}, CircleShape{20, 0, 5}, {0, -10}, {20, -10}, {0, -5}, {20, -5}},
    {"outer, unequal radii", {0, 0, 6}, CircleShape{10, 0, 2}, {1, 9}, {9, 9},
     {2.4f, 5.4990908f}, {10.8f, 1.8330303f}},
    {"crossing, first above", {0, 0, 3}, CircleShape{10, 0, 2}, {0, 5}, {10, -5},
     {1.5f, 1.5f * float(kRoot3)}, {9, -float(kRoot3)}},
    {"crossing, first below", {0, 0, 3}, CircleShape{10, 0, 2}, {0, -5}, {10, 5},
     {1.5f, -1.5f * float(kRoot3)}, {9, float(kRoot3)}},
    {"crossing, circles touching", {0, 0, 4}, CircleShape{10, 0, 6}, {0, 5}, {10, -5}, {4, 0},
     {4, 0}},
    {"outer, circle touching inside", {0, 0, 10}, CircleShape{4, 0, 6}, {0, 5}, {4, 5}, {10, 0},
     {10, 0}},
    {"from a point, above", {0, 0, 5}, std::nullopt, {10, 0}, {5, 5}, {10, 0},
     {2.5f, 2.5f * float(kRoot3)}},
    {"from a point, below", {0, 0, 5}, std::nullopt, {10, 0}, {5, -5}, {10, 0},
     {2.5f, -2.5f * float(kRoot3)}},
};

TEST(ConstructionsTangentPoints, TouchingPointsBySideOfThePicks) {
  for (const TangentCase& c : kTangents) {
    SCOPED_TRACE(c.name);
    const TMvkArc a1 = Circle(c.c1);
    const std::unique_ptr<TMvkArc> a2 = NewCircle(c.c2);
    // Copies, because the call takes the picks in and writes the touching points back into the
    // same variables.
    TFPoint p1 = c.pick1;
    TFPoint p2 = c.pick2;
    ASSERT_TRUE(CircleTangentPoints(a1, a2.get(), p1, p2));
    ExpectAt(p1, c.want1);
    ExpectAt(p2, c.want2);
  }
}

// Away from the axes: the segment between the touching points must be
// perpendicular to both radii, and the picks' sides must choose the tangent.
TEST(ConstructionsTangentPoints, ResultIsTangentToBothCirclesInAnyPosition) {
  // The centres are (-10, 11) apart, about 14.9, more than the radii's sum of 5.5, so both the
  // outer and the crossing tangents exist. The left normal of that direction is (-11, -10); half
  // of it, about 7.4 long, puts the picks outside both circles.
  const TMvkArc a1 = Circle({3, -2, 4});
  const TMvkArc a2 = Circle({-7, 9, 1.5f});
  const TFPoint c1 = a1.GetPos();
  const TFPoint c2 = a2.GetPos();
  // Picks left (+) or right (-) of the directed line C1->C2.
  const TFPoint left1{c1.X - 11 * 0.5f, c1.Y - 10 * 0.5f};
  const TFPoint right1{c1.X + 11 * 0.5f, c1.Y + 10 * 0.5f};
  const TFPoint left2{c2.X - 11 * 0.5f, c2.Y - 10 * 0.5f};
  const TFPoint right2{c2.X + 11 * 0.5f, c2.Y + 10 * 0.5f};
  const struct {
    TFPoint pick1, pick2;
    bool crossing;
  } cases[] = {{left1, left2, false}, {right1, right2, false}, {left1, right2, true},
               {right1, left2, true}};
  for (const auto& c : cases) {
    TFPoint p1 = c.pick1;
    TFPoint p2 = c.pick2;
    ASSERT_TRUE(CircleTangentPoints(a1, &a2, p1, p2));
    EXPECT_NEAR(Dist(p1, c1), 4, kTol);
    EXPECT_NEAR(Dist(p2, c2), 1.5, kTol);
    const double tx = double(p2.X) - p1.X;
    const double ty = double(p2.Y) - p1.Y;
    const double len = std::hypot(tx, ty);
    // The dot product divided by the tangent's length is the part of the radius that runs along
    // the tangent, in mm, so the same tolerance applies whatever the length.
    EXPECT_NEAR(((p1.X - c1.X) * tx + (p1.Y - c1.Y) * ty) / len, 0, kTol);
    EXPECT_NEAR(((p2.X - c2.X) * tx + (p2.Y - c2.Y) * ty) / len, 0, kTol);
    // Each touching point lies on the side of its pick; a crossing tangent
    // puts the two on opposite sides.
    const double side1 = VertexAngle(c1, p1, c2, 2);
    // Measured from c1 towards c2 just like side1, so the two signs refer to the same directed
    // line and can be compared.
    const double side2 = VertexAngle(c1, p2, c2, 2);
    EXPECT_EQ(side1 > 0, VertexAngle(c1, c.pick1, c2, 2) > 0);
    // This also ties p2 to its pick: side1 has the sign of pick1, and crossing is true exactly
    // when the two picks lie on opposite sides.
    EXPECT_EQ((side1 > 0) != (side2 > 0), c.crossing);
  }
}

struct NoTangentCase {
  const char* name;
  CircleShape c1;
  std::optional<CircleShape> c2;
  TFPoint pick1, pick2;
};

// An outer tangent needs centres at least the difference of the radii apart, a crossing one at
// least their sum. Radii 10 and 3 at distance 2 fail the first, as 2 < 7; radii 5 and 5 at
// distance 8 fail the second, as 8 < 10, though outer tangents exist there.
const NoTangentCase kNoTangents[] = {
    {"outer, circle inside the other", {0, 0, 10}, CircleShape{2, 0, 3}, {0, 5}, {2, 5}},
    {"crossing, circles overlapping", {0, 0, 5}, CircleShape{8, 0, 5}, {0, 5}, {8, -5}},
    {"concentric", {0, 0, 5}, CircleShape{0, 0, 2}, {0, 5}, {0, 6}},
    {"first circle of no size", {0, 0, 0}, CircleShape{10, 0, 2}, {0, 5}, {10, 5}},
    {"second circle of no size", {0, 0, 2}, CircleShape{10, 0, 0}, {0, 5}, {10, 5}},
    {"point inside the circle", {0, 0, 5}, std::nullopt, {3, 0}, {0, 5}},
    {"point at the centre", {0, 0, 5}, std::nullopt, {0, 0}, {0, 5}},
    {"point form, circle of no size", {0, 0, 0}, std::nullopt, {10, 0}, {0, 5}},
};

TEST(ConstructionsTangentPoints, NoTangentLeavesThePicks) {
  for (const NoTangentCase& c : kNoTangents) {
    SCOPED_TRACE(c.name);
    const TMvkArc a1 = Circle(c.c1);
    const std::unique_ptr<TMvkArc> a2 = NewCircle(c.c2);
    TFPoint p1 = c.pick1;
    TFPoint p2 = c.pick2;
    EXPECT_FALSE(CircleTangentPoints(a1, a2.get(), p1, p2));
    // The caller's points must come back exactly as given, so a failed call leaves nothing half
    // written.
    EXPECT_EQ(p1, c.pick1);
    EXPECT_EQ(p2, c.pick2);
  }
}

// ------------------------------------------------------- circle constructions

TEST(ConstructionsCircle3Points, CircumcircleWithTheCallersAttributes) {
  // The first row is a right triangle, so its longest side, 5 long, is the diameter: the centre is
  // that side's midpoint (2, 1.5) and the radius 2.5.
  const struct {
    TFPoint p1, p2, p3, centre;
    double radius;
  } cases[] = {{{0, 0}, {4, 0}, {0, 3}, {2, 1.5f}, 2.5},
               {{1, 1}, {-1, 1}, {0, 0}, {0, 1}, 1},
               {{-7, 2}, {3, 2}, {-2, 7}, {-2, 2}, 5}};
  for (const auto& c : cases) {
    std::unique_ptr<TMvkArc> arc = CircleThrough3Points(c.p1, c.p2, c.p3, 3, 4, 5, 2);
    ASSERT_NE(arc, nullptr);
    ExpectMadeCircle(*arc, c.centre, c.radius);
  }
}

TEST(ConstructionsCircle3Points, NoCircleThroughPointsOnALine) {
  // Two nearly equal points whose bisectors round onto one line: the
  // coinciding-bisector result must give no circle either.
  const TFPoint n1{-81.4398346f, 38.4645233f};
  const TFPoint n2{3.63050842f, 75.277832f};
  // One single-precision step from n2 in X, about 2.4e-7, so the points are distinct and this is
  // not merely another row of coinciding points.
  const TFPoint n3{3.63050866f, 75.277832f};
  Extended r = 0;
  TFPoint centre;
  // Confirms that these points still reach the coinciding-bisector result; without that, the last
  // row below could pass for another reason.
  ASSERT_EQ(Circumcircle(n1, n2, n3, r, centre), 5);
  const struct {
    const char* name;
    TFPoint p1, p2, p3;
  } cases[] = {{"collinear", {0, 0}, {1, 1}, {2, 2}},
               {"collinear, middle last", {0, 0}, {2, 2}, {1, 1}},
               {"two coincide", {0, 0}, {4, 0}, {0, 0}},
               {"all coincide", {1, 1}, {1, 1}, {1, 1}},
               {"bisectors coincide", n1, n2, n3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CircleThrough3Points(c.p1, c.p2, c.p3, 3, 4, 5, 2), nullptr);
  }
}

TEST(ConstructionsCircle2PointsTangent, SmallerCircleThroughBothTouchingTheLine) {
  // Two circles usually fit and the smaller is wanted. In the first row the chord's line meets y =
  // 0 at (-2, 0), at distances whose product is 24, so the circle touches at -2 + sqrt(24) = 2.899
  // or at -6.899, and the first gives the radius 3.101. For the chord from (-3, 4) to (3, 4), 9 +
  // (4 - r)^2 = r^2 gives 3.125.
  const struct {
    const char* name;
    TFPoint p1, p2, s, e, centre;
    double radius;
  } cases[] = {
      {"above a level line", {0, 2}, {4, 6}, {-100, 0}, {100, 0}, {2.8989795f, 3.1010205f},
       3.1010205},
      {"below a level line", {0, -2}, {4, -6}, {-100, 0}, {100, 0}, {2.8989795f, -3.1010205f},
       3.1010205},
      {"slanted line", {0, 4}, {3, 9}, {0, 0}, {10, 10}, {1.9975247f, 6.2014852f}, 2.9726490},
      {"slanted line, drawn the other way", {0, 4}, {3, 9}, {10, 10}, {0, 0},
       {1.9975247f, 6.2014852f}, 2.9726490},
      {"chord parallel to the line", {-3, 4}, {3, 4}, {-100, 0}, {100, 0}, {0, 3.125f}, 3.125},
      {"one point on the line", {0, 0}, {2, 2}, {-100, 0}, {100, 0}, {0, 2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMvkLine line = LineValue(c.s, c.e);
    std::unique_ptr<TMvkArc> arc = CircleThrough2PointsTangent(c.p1, c.p2, line, 3, 4, 5, 2);
    ASSERT_NE(arc, nullptr);
    ExpectMadeCircle(*arc, c.centre, c.radius);
    // Holds the table to account as well: the expected centre and radius must really describe a
    // circle through both points.
    EXPECT_NEAR(Dist(arc->GetPos(), c.p1), c.radius, kTol);
    EXPECT_NEAR(Dist(arc->GetPos(), c.p2), c.radius, kTol);
    ExpectTouches(*arc, line);
  }
}

TEST(ConstructionsCircle2PointsTangent, NoCircleWhereNoneOrTwoEqualOnesExist) {
  // A circle touching a line stays on one side of it, which rules out the points on opposite
  // sides. For the perpendicular chord from (0, 2) to (0, 6) the circles are mirror images of
  // radius 4 with centres at x = -3.46 and 3.46, so there is no smaller one to choose.
  const struct {
    const char* name;
    TFPoint p1, p2, s, e;
  } cases[] = {
      {"points coincide", {1, 2}, {1, 2}, {-100, 0}, {100, 0}},
      {"points on opposite sides", {0, 2}, {1, -3}, {-100, 0}, {100, 0}},
      {"both points on the line", {-1, 0}, {1, 0}, {-100, 0}, {100, 0}},
      {"chord perpendicular to the line", {0, 2}, {0, 6}, {-100, 0}, {100, 0}},
      {"line of no length", {0, 2}, {4, 6}, {5, 5}, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CircleThrough2PointsTangent(c.p1, c.p2, LineValue(c.s, c.e), 3, 4, 5, 2), nullptr);
  }
}

TEST(ConstructionsCirclePointTangent2, SmallerCircleThroughThePointTouchingBoth) {
  // For the point (2, 2) between the axes the centre is (r, r), and 2(2 - r)^2 = r^2 gives r = 4 -
  // 2 sqrt(2) or 4 + 2 sqrt(2); the smaller is about 1.17.
  const double onBisector = 4 - 2 * std::sqrt(2.0);
  // The centre in the table is single precision, and a brace initialiser does not accept a double
  // variable there.
  const float b = static_cast<float>(onBisector);
  // With the axes as lines the centre is (r, r). For the point (2, 1) the condition (2 - r)^2 + (1
  // - r)^2 = r^2 becomes r^2 - 6r + 5 = 0, so r is 1 or 5 and 1 is expected. A point on a line, as
  // (3, 0), leaves only r = 3. The last rows show that neither the drawn direction nor a gap
  // before the crossing matters.
  const struct {
    const char* name;
    TFPoint p, s1, e1, s2, e2, centre;
    double radius;
  } cases[] = {
      {"below the bisector", {2, 1}, {0, 0}, {10, 0}, {0, 0}, {0, 10}, {1, 1}, 1},
      {"above the bisector", {1, 2}, {0, 0}, {10, 0}, {0, 0}, {0, 10}, {1, 1}, 1},
      {"on the bisector", {2, 2}, {0, 0}, {10, 0}, {0, 0}, {0, 10}, {b, b}, onBisector},
      {"on the first line", {3, 0}, {0, 0}, {10, 0}, {0, 0}, {0, 10}, {3, 3}, 3},
      {"in the opposite angle", {-2, -1}, {0, 0}, {10, 0}, {0, 0}, {0, 10}, {-1, -1}, 1},
      {"first line ending at the crossing", {2, 1}, {10, 0}, {0, 0}, {0, 0}, {0, 10}, {1, 1}, 1},
      {"lines apart from their crossing", {2, 1}, {4, 0}, {10, 0}, {0, 5}, {0, 10}, {1, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMvkLine l1 = LineValue(c.s1, c.e1);
    const TMvkLine l2 = LineValue(c.s2, c.e2);
    std::unique_ptr<TMvkArc> arc = CircleThroughPointTangent2(c.p, l1, l2, 3, 4, 5, 2);
    ASSERT_NE(arc, nullptr);
    ExpectMadeCircle(*arc, c.centre, c.radius);
    EXPECT_NEAR(Dist(arc->GetPos(), c.p), c.radius, kTol);
    ExpectTouches(*arc, l1);
    ExpectTouches(*arc, l2);
  }
}

// A point on a slanted line is touched there, however its coordinates round.
TEST(ConstructionsCirclePointTangent2, PointOnASlantedLineIsTheTouchingPoint) {
  const TMvkLine l1 = LineValue({0, 0}, {10, 3});
  const TMvkLine l2 = LineValue({0, 0}, {2, 9});
  for (int i = 1; i <= 40; ++i) {
    // Steps along the first line from (1.25, 0.375) to (50, 15), passing its drawn end (10, 3)
    // after i = 8, so points on the extension are covered as well.
    const TFPoint p{10.0f * i / 8, 3.0f * i / 8};
    SCOPED_TRACE(::testing::Message() << "(" << p.X << ", " << p.Y << ")");
    std::unique_ptr<TMvkArc> arc = CircleThroughPointTangent2(p, l1, l2, 3, 4, 5, 2);
    ASSERT_NE(arc, nullptr);
    // Widened with the distance from the crossing, since single-precision positions grow coarser
    // as they grow larger. At the last point, 52.2 away, it is about 1.5e-4.
    const double tol = 1e-6 * Dist(p, {0, 0}) + kTol;
    EXPECT_NEAR(Dist(arc->GetPos(), p), arc->GetRadius(), tol);
    ExpectTouches(*arc, l1);
    EXPECT_NEAR(LineDistance(arc->GetPos(), l2.GetPos(), l2.GetEndPos()), arc->GetRadius(), tol);
  }
}

// The circle through P touching both lines is the one through P and its
// mirror image in the bisector that touches the first line.
TEST(ConstructionsCirclePointTangent2, AgreesWithTheMirroredChordConstruction) {
  const TMvkLine l1 = LineValue({-3, 1}, {9, 2});
  const TMvkLine l2 = LineValue({-3, 1}, {4, 11});
  const TFPoint p{3, 4};
  std::unique_ptr<TMvkArc> arc = CircleThroughPointTangent2(p, l1, l2, 3, 4, 5, 2);
  ASSERT_NE(arc, nullptr);
  ExpectTouches(*arc, l1);
  ExpectTouches(*arc, l2);
  // Mirror P in the bisector of the rays from (-3, 1), in double.
  const double a1 = std::atan2(1.0, 12.0);
  const double a2 = std::atan2(10.0, 7.0);
  // Averaging the angles gives the bisector because both directions, (12, 1) and (7, 10), lie in
  // the first quadrant; no wrap at a half turn can come between them. P, at (6, 3) from the
  // crossing, lies between the two.
  const double bis = (a1 + a2) / 2;
  const double px = p.X + 3.0;
  const double py = p.Y - 1.0;
  // Reflecting in a line at angle bis uses the cosine and sine of twice that angle, applied to P
  // taken relative to the crossing.
  const double c2 = std::cos(2 * bis);
  const double s2 = std::sin(2 * bis);
  const TFPoint mirror{static_cast<float>(-3 + px * c2 + py * s2),
                       static_cast<float>(1 + px * s2 - py * c2)};
  std::unique_ptr<TMvkArc> chord = CircleThrough2PointsTangent(p, mirror, l1, 3, 4, 5, 2);
  ASSERT_NE(chord, nullptr);
  // Wider than kTol, because the mirror point was rounded to single precision before the second
  // construction used it.
  ExpectAt(arc->GetPos(), chord->GetPos(), 1e-3);
  EXPECT_NEAR(arc->GetRadius(), chord->GetRadius(), 1e-3);
}

TEST(ConstructionsCirclePointTangent2, NoCircleWhereTheLinesAndPointDefineNone) {
  // Only the angle the drawn lines enclose, or the one opposite it, counts. The point (-2, 1) lies
  // in an angle beside it, so null is expected although a circle touching both infinite lines
  // would fit there.
  const struct {
    const char* name;
    TFPoint p, s1, e1, s2, e2;
  } cases[] = {
      {"parallel lines", {2, 1}, {0, 0}, {10, 0}, {0, 5}, {10, 5}},
      {"same line", {2, 1}, {0, 0}, {10, 0}, {2, 0}, {7, 0}},
      {"point at the crossing", {0, 0}, {0, 0}, {10, 0}, {0, 0}, {0, 10}},
      {"point in an angle beside", {-2, 1}, {0, 0}, {10, 0}, {0, 0}, {0, 10}},
      {"line of no length", {2, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CircleThroughPointTangent2(c.p, LineValue(c.s1, c.e1), LineValue(c.s2, c.e2), 3, 4, 5, 2),
              nullptr);
  }
}

TEST(ConstructionsCircle3Lines, InscribedCircleOfTheTriangle) {
  // Inradius of the right triangle with legs 4 and 4: half of 4 + 4 - 4 sqrt(2), about 1.17. The
  // right angle is at the origin, so it is also both coordinates of the centre.
  const float r = static_cast<float>(4 - 2 * std::sqrt(2.0));
  // For the 3-4-5 triangle the radius is (3 + 4 - 5) / 2 = 1. The second row uses pieces of the
  // same three sides, as (2, 1.5) and (3.2, 0.6) both satisfy 3x + 4y = 12, so the answer must
  // depend on the infinite lines alone.
  const struct {
    const char* name;
    TFPoint s1, e1, s2, e2, s3, e3, centre;
    double radius;
  } cases[] = {
      {"3-4-5 triangle", {0, 0}, {4, 0}, {0, 0}, {0, 3}, {4, 0}, {0, 3}, {1, 1}, 1},
      {"sides drawn short and reversed", {2, 0}, {1, 0}, {0, 2}, {0, 1}, {2, 1.5f}, {3.2f, 0.6f},
       {1, 1}, 1},
      {"right isosceles", {0, 0}, {4, 0}, {0, 4}, {0, 0}, {4, 0}, {0, 4}, {r, r}, r},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMvkLine l1 = LineValue(c.s1, c.e1);
    const TMvkLine l2 = LineValue(c.s2, c.e2);
    const TMvkLine l3 = LineValue(c.s3, c.e3);
    std::unique_ptr<TMvkArc> arc = CircleTangentTo3Lines(l1, l2, l3, 3, 4, 5, 2);
    ASSERT_NE(arc, nullptr);
    ExpectMadeCircle(*arc, c.centre, c.radius);
    ExpectTouches(*arc, l1);
    ExpectTouches(*arc, l2);
    ExpectTouches(*arc, l3);
  }
}

TEST(ConstructionsCircle3Lines, NoCircleWithoutATriangle) {
  // A triangle needs three separate corners. Two parallel lines leave two crossings, the lines
  // through the origin leave one, and a line of no length has no direction to cross with.
  const struct {
    const char* name;
    TFPoint s1, e1, s2, e2, s3, e3;
  } cases[] = {
      {"two parallel", {0, 0}, {4, 0}, {0, 3}, {4, 3}, {4, 0}, {0, 3}},
      {"two on one line", {0, 0}, {4, 0}, {5, 0}, {9, 0}, {4, 0}, {0, 3}},
      {"all through one point", {0, 0}, {4, 0}, {0, 0}, {0, 3}, {0, 0}, {3, 3}},
      {"a line of no length", {0, 0}, {4, 0}, {0, 0}, {0, 3}, {1, 1}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CircleTangentTo3Lines(LineValue(c.s1, c.e1), LineValue(c.s2, c.e2), LineValue(c.s3, c.e3), 3, 4,
                                    5, 2),
              nullptr);
  }
}

// ------------------------------------------------------------- inside test

std::unique_ptr<TMvkCurve> OutlinePolyline(const std::vector<TFPoint>& Points, bool Close = true) {
  // The curve is placed at its first point, so Points must not be empty. That position matters to
  // the scaled case, which needs it at the origin.
  auto curve = std::make_unique<TMvkCurve>(Points.front(), 0, 0, 1, 0, 0, 0);
  const std::size_t n = Points.size();
  // An open outline drops just the side from the last point back to the first.
  const std::size_t edges = Close ? n : n - 1;
  for (std::size_t i = 0; i < edges; ++i) {
    // The remainder leads the last side back to point 0. The curve is handed ownership of the new
    // line.
    curve->Add(std::make_unique<TMvkLine>(Points[i], 0, Points[(i + 1) % n], 0, 1, 0, 0, 0));
  }
  return curve;
}

// Besides turning the outline clockwise, this makes the last corner the first one, so the curve's
// position changes as well.
std::vector<TFPoint> Reversed(std::vector<TFPoint> Points) {
  return std::vector<TFPoint>(Points.rbegin(), Points.rend());
}

struct InsideCase {
  const char* name;
  std::vector<TFPoint> outline;  // counter-clockwise
  // Each point goes with the expected answer; a point on the outline or on a corner counts as
  // inside.
  std::vector<std::pair<TFPoint, bool>> points;
};

const std::vector<TFPoint> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// A U: two arms of x 0..10 and 20..30 rising from a base of y 0..10.
const std::vector<TFPoint> kU{{0, 0},   {30, 0},  {30, 30}, {20, 30},
                              {20, 10}, {10, 10}, {10, 30}, {0, 30}};

// Copies kSquare and kU, so both must be defined above it: globals in one file are initialised in
// the order they are written. Many points lie level with corners, where a method that counts
// crossings along a level line could count a corner twice or miss it.
const InsideCase kInside[] = {
    {"square",
     kSquare,
     {{{5, 5}, true},
      {{15, 5}, false},
      {{-5, 5}, false},
      {{5, -1}, false},
      {{5, 0}, true},     // on the outline
      {{10, 10}, true},   // on a corner
      {{15, 0}, false},   // on the line of a side, beyond it
      {{-5, 10}, false}}},
    {"concave U",
     kU,
     {{{5, 20}, true},
      {{25, 20}, true},
      {{15, 20}, false},  // in the notch
      {{15, 5}, true},
      {{15, 30}, false},  // across the notch's mouth
      {{25, 10}, true},   // level with the notch's floor corners
      {{35, 10}, false},
      {{-5, 10}, false},
      {{15, 10}, true}}},  // on the notch's floor
    {"diamond",            // corners level with the points tested
     {{0, -10}, {10, 0}, {0, 10}, {-10, 0}},
     {{{0, 0}, true}, {{-15, 0}, false}, {{15, 0}, false}, {{9, 0}, true}}},
    {"far left of the origin",
     {{-20010, -5}, {-20000, -5}, {-20000, 5}, {-20010, 5}},
     {{{-20005, 0}, true}, {{-19990, 0}, false}}},
};

TEST(ConstructionsPointInsideCurve, SameAnswerForEitherOrientation) {
  for (const InsideCase& c : kInside) {
    for (bool reverse : {false, true}) {
      const auto curve = OutlinePolyline(reverse ? Reversed(c.outline) : c.outline);
      for (const auto& [p, inside] : c.points) {
        SCOPED_TRACE(::testing::Message() << c.name << (reverse ? " clockwise" : "") << " at ("
                                          << p.X << ", " << p.Y << ")");
        EXPECT_EQ(PointInsideCurve(p, *curve), inside);
      }
    }
  }
}

TEST(ConstructionsPointInsideCurve, OpenScaledAndEmptyOutlines) {
  // The missing closing side is taken as drawn.
  const auto open = OutlinePolyline(kSquare, false);
  EXPECT_TRUE(PointInsideCurve({5, 5}, *open));
  // The point lies on the side that was left out, from (0, 10) to (0, 0), and counts as on the
  // outline.
  EXPECT_TRUE(PointInsideCurve({0, 5}, *open));
  EXPECT_FALSE(PointInsideCurve({-5, 5}, *open));
  // The outline is tested where it is shown.
  const auto scaled = OutlinePolyline(kSquare);
  // The curve sits at (0, 0), so doubling makes the square reach from 0 to 20: (15, 15) is now
  // inside and (25, 5) still outside.
  scaled->SetScaleFactor(2);
  EXPECT_TRUE(PointInsideCurve({15, 15}, *scaled));
  EXPECT_FALSE(PointInsideCurve({25, 5}, *scaled));
  // With no sides there is no inside, not even at the curve's own position.
  const TMvkCurve empty({0, 0}, 0, 0, 1, 0, 0, 0);
  EXPECT_FALSE(PointInsideCurve({0, 0}, empty));
}

// ------------------------------------------------------------ survey area

struct SurveyXY {
  double x, y;  // northing, easting
};

std::vector<std::unique_ptr<TMvkServey>> SurveyPoints(const std::vector<SurveyXY>& Coords) {
  std::vector<std::unique_ptr<TMvkServey>> points;
  for (const SurveyXY& c : Coords) {
    // The constructor takes easting before northing, hence c.y before c.x.
    points.push_back(std::make_unique<TMvkServey>(TFPoint{}, "", 0, 0, 0, 0.0f, c.y, c.x, 0, 0, 0));
  }
  return points;
}

// The pointers own nothing, so Points must outlive the result. Empty entries would come through as
// null.
std::vector<const TMvkServey*> Pointers(const std::vector<std::unique_ptr<TMvkServey>>& Points) {
  std::vector<const TMvkServey*> out;
  for (const auto& p : Points) out.push_back(p.get());
  return out;
}

TEST(ConstructionsSurveyArea, CoordinateMethodInEitherOrientation) {
  // A plane-rectangular parcel far from the origin, as survey coordinates are.
  constexpr double x0 = -45123.456;
  constexpr double y0 = 30234.567;
  // Relative to its first corner the pentagon's cross products sum to -600 - 1200 - 600 = -2400,
  // and half of that without the sign is 1200. The concave ring is a 30 by 30 square less a notch
  // of 20 by 10, so 700. Fewer than three points enclose nothing and give 0.
  const struct {
    const char* name;
    std::vector<SurveyXY> ring;
    double area;
  } cases[] = {
      {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"pentagon far from the origin",
       {{x0 + 100, y0 + 100},
        {x0 + 100, y0 + 130},
        {x0 + 120, y0 + 140},
        {x0 + 140, y0 + 120},
        {x0 + 130, y0 + 100}},
       1200},
      {"concave",
       {{0, 0}, {0, 30}, {30, 30}, {30, 20}, {10, 20}, {10, 10}, {30, 10}, {30, 0}},
       700},
      {"one point", {{3, 4}}, 0},
      {"two points", {{3, 4}, {7, 9}}, 0},
      {"none", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto points = SurveyPoints(c.ring);
    std::vector<const TMvkServey*> ring = Pointers(points);
    // Products of the raw coordinates reach about 1.4e9, where neighbouring doubles are some
    // 2.4e-7 apart, so this tolerance leaves room for only a few such roundings.
    EXPECT_NEAR(double(SurveyPolygonArea(ring)), c.area, 1e-6);
    // Walking the ring backwards flips the sign of the sum, yet the same positive area is
    // expected.
    std::vector<const TMvkServey*> reversed(ring.rbegin(), ring.rend());
    EXPECT_NEAR(double(SurveyPolygonArea(reversed)), c.area, 1e-6);
  }
}

TEST(ConstructionsSurveyArea, PointsLookedUpByNumber) {
  // The document's list: numbers 1 to 4 hold the unit square's corners out
  // of order, 0 and 5 hold no point.
  std::vector<std::unique_ptr<TMvkServey>> list =
      SurveyPoints({{0, 0}, {1, 1}, {0, 0}, {1, 0}, {0, 1}});
  // A point's number is its index in the list, so clearing entry 0 and adding a null at the end
  // leaves 1 to 4 as the only usable numbers.
  list[0].reset();
  list.push_back(nullptr);
  // Read through the list this visits (0, 0), (1, 0), (1, 1), (0, 1), the square in outline order.
  const std::vector<int32_t> ring{2, 3, 1, 4};
  std::optional<Extended> area = SurveyPolygonArea(ring, list);
  ASSERT_TRUE(area.has_value());
  EXPECT_NEAR(double(*area), 1, 1e-12);
  // Visited out of the outline's order the ring crosses itself.
  EXPECT_NEAR(double(*SurveyPolygonArea(std::vector<int32_t>{2, 1, 3, 4}, list)), 0, 1e-12);
  // A lone valid point gives a value of 0, which must stay distinct from the empty result for a
  // number that cannot be looked up.
  EXPECT_EQ(*SurveyPolygonArea(std::vector<int32_t>{2}, list), 0);

  // Only the third number varies: 0 and 5 are empty entries, 6 is one past the end of the six
  // entries, and -1 lies before the start. One such number voids the whole ring rather than being
  // skipped.
  for (const std::vector<int32_t>& bad : {std::vector<int32_t>{2, 3, 0, 4},
                                          std::vector<int32_t>{2, 3, 5, 4},
                                          std::vector<int32_t>{2, 3, 6, 4},
                                          std::vector<int32_t>{2, 3, -1, 4}}) {
    SCOPED_TRACE(bad[2]);
    EXPECT_FALSE(SurveyPolygonArea(bad, list).has_value());
  }
}

}  // namespace

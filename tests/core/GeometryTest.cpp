/*
 * Checks the plane geometry routines, from distances and angles through intersections and
 * containment to splines, mostly with tables of cases whose results can be worked out by hand.
 * Each test loops over its table, calls the routine and compares, exactly where the arithmetic
 * allows it and otherwise within a tolerance. Output arguments are often preset to unlikely
 * values, which shows whether a routine wrote them or left them alone. Many routines change their
 * arguments in place, so the loops work on copies of the table's points. The spline tests call
 * SplineFit first and hand its adjusted count and arrays to SplinePoint.
 */
#include "core/MvkGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The angle tables count in multiples of this, so 6 * Q is 3pi/2.
constexpr Extended Q = QuarterPi;

TFPoint Pt(float X, float Y) { return TFPoint{X, Y}; }

// Points are stored in single precision, where neighbouring values near 10 lie about 1e-6 apart.
// The default tolerance leaves room for a few such steps; tests with larger or less stable numbers
// pass their own.
void ExpectPtNear(TFPoint Actual, TFPoint Expected, double Tol = 1e-5) {
  EXPECT_NEAR(Actual.X, Expected.X, Tol);
  EXPECT_NEAR(Actual.Y, Expected.Y, Tol);
}

// Independent reference for the three conventions.
Extended RefFold(Extended A) { return A < 0 ? A + TwoPi : A; }
// Passing dx first puts zero at +Y and makes the angle grow clockwise: (0, 1) gives 0, (1, 0)
// gives pi/2 and (-1, 0) gives -pi/2, folded to 3pi/2.
Extended RefBearing(Extended dx, Extended dy) { return RefFold(std::atan2(dx, dy)); }
// Zero lies at -Y and the angle grows counter-clockwise: (0, -1) gives 0, (1, 0) gives pi/2 and
// (0, 1) gives pi.
Extended RefDown(Extended dx, Extended dy) { return RefFold(std::atan2(dx, -dy)); }
// This one is not folded: directions below the X axis stay negative, so (0, -1) gives -pi/2 and
// not 3pi/2.
Extended RefMath(Extended dx, Extended dy) { return std::atan2(dy, dx); }

// ---------------------------------------------------------------- distances

TEST(GeometryDistance, EuclideanOnSinglesAndDoubles) {
  EXPECT_EQ(FPointDistance(Pt(1, 2), Pt(4, 6)), 5);
  EXPECT_EQ(FPointDistance(Pt(-3, 7), Pt(-3, 7)), 0);
  // In single precision values near 1e8 are 8 apart, so the 3 would vanish and the distance would
  // come out as 4. The result 5 needs double coordinates all the way through.
  EXPECT_EQ(DPointDistance(MakeDPoint(1e8, 0), MakeDPoint(1e8 + 3, 4)), 5);
  EXPECT_EQ(DPointDistance(MakeDPoint(2, 2), MakeDPoint(2, 2)), 0);
  EXPECT_EQ(MakeFPoint(1.5f, -2), Pt(1.5f, -2));
}

// ------------------------------------------------------------------- angles

struct AxisCase {
  float dx, dy;
  // The first two are folded and run from 0 to 7, while math runs from -3 to 4: due left is +4,
  // not -4.
  int down, bearing, math;  // expected angles in quarter turns of pi/4
};

// Directions on the axes and diagonals, in quarter-pi units per convention.
const AxisCase kDirections[] = {
    {0, 1, 4, 0, 2},   {0, -1, 0, 4, -2},  {1, 0, 2, 2, 0},    {-1, 0, 6, 6, 4},
    {1, 1, 3, 1, 1},   {-1, 1, 5, 7, 3},   {-1, -1, 7, 5, -3}, {1, -1, 1, 3, -1},
};

TEST(GeometryAngle, ConventionsOnAxesAreExactAndDiagonalsMatch) {
  // The base point lies off the origin so that a routine that looked at only one of the points
  // would fail. The sums are small whole numbers and stay exact in single precision.
  const TFPoint P = Pt(10, -5);
  for (const AxisCase& c : kDirections) {
    const TFPoint Qp = Pt(P.X + c.dx, P.Y + c.dy);
    const bool onAxis = c.dx == 0 || c.dy == 0;
    // Modes 4 and 5 take the bearing like mode 1; mode 3 is the math angle.
    const int expected[6] = {c.down, c.bearing, c.math, c.math, c.bearing, c.bearing};
    for (uint8_t mode = 0; mode <= 5; ++mode) {
      const Extended want = expected[mode] * Q;
      SCOPED_TRACE(::testing::Message() << "dir (" << c.dx << "," << c.dy << ") mode " << int(mode));
      // Along an axis the result must equal the multiple of pi/4 exactly, so callers may compare
      // such angles directly. On diagonals 1e-15 allows about one step of a double at the larger
      // angles.
      if (onAxis) {
        EXPECT_EQ(FPointAngle(P, Qp, mode), want);
        EXPECT_EQ(DPointAngle(MakeDPoint(P.X, P.Y), MakeDPoint(Qp.X, Qp.Y), mode), want);
      } else {
        EXPECT_NEAR(double(FPointAngle(P, Qp, mode)), double(want), 1e-15);
        EXPECT_NEAR(double(DPointAngle(MakeDPoint(P.X, P.Y), MakeDPoint(Qp.X, Qp.Y), mode)),
                    double(want), 1e-15);
      }
    }
  }
}

TEST(GeometryAngle, OffAxisDirectionsFollowTheReferenceFormulas) {
  // The pairs with 1e-3 lie on either side of a zero direction or of the math angle's jump at -X,
  // where a wrong fold would be off by a whole turn.
  const float dirs[][2] = {{3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {1e-3f, 50}, {-1e-3f, 50},
                           {1e-3f, -50}, {-50, 1e-3f}, {7, -0.5f}};
  for (auto& d : dirs) {
    const TFPoint P = Pt(-2, 3);
    const TFPoint Qp = Pt(P.X + d[0], P.Y + d[1]);
    // The differences are taken again from the stored points, because adding 1e-3 to -2 rounds in
    // single precision. Using d directly would describe a slightly different direction, off by far
    // more than 1e-15.
    const Extended dx = Extended(Qp.X) - P.X;
    const Extended dy = Extended(Qp.Y) - P.Y;
    SCOPED_TRACE(::testing::Message() << d[0] << "," << d[1]);
    EXPECT_NEAR(double(FPointAngle(P, Qp, 0)), double(RefDown(dx, dy)), 1e-15);
    EXPECT_NEAR(double(FPointAngle(P, Qp, 1)), double(RefBearing(dx, dy)), 1e-15);
    EXPECT_NEAR(double(FPointAngle(P, Qp, 2)), double(RefMath(dx, dy)), 1e-15);
    EXPECT_NEAR(double(FPointAngle(P, Qp, 3)), double(RefMath(dx, dy)), 1e-15);
    // The down-angle is the math angle turned by a quarter, folded into [0, 2pi).
    const Extended down = std::fmod(FPointAngle(P, Qp, 2) + HalfPi + TwoPi, TwoPi);
    // Straight right gives 0 + pi/2 + 2pi, which folds to pi/2. The added 2pi keeps the argument
    // of fmod positive for the negative math angles.
    EXPECT_NEAR(double(FPointAngle(P, Qp, 0)), double(down), 1e-15);
  }
}

TEST(GeometryAngle, PointSeenFromItselfIsZeroAndRangesHold) {
  for (uint8_t mode = 0; mode <= 5; ++mode) {
    // Coinciding points have no direction; the result is 0 in each of the modes, so callers need
    // not test for this first.
    EXPECT_EQ(FPointAngle(Pt(4, 4), Pt(4, 4), mode), 0);
    EXPECT_EQ(DPointAngle(MakeDPoint(4, 4), MakeDPoint(4, 4), mode), 0);
  }
  // A direction a hair left of the zero direction stays below 2pi.
  const Extended b = FPointAngle(Pt(0, 0), Pt(-1e-30f, 1e9f), 1);
  // The raw angle is about -1e-39. Adding 2pi to it rounds to exactly 2pi, outside the half-open
  // range, so folding by addition alone would fail the second check.
  EXPECT_GE(b, 0);
  EXPECT_LT(b, TwoPi);
  const Extended d = FPointAngle(Pt(0, 0), Pt(-1e-30f, -1e9f), 0);
  EXPECT_LT(d, TwoPi);
}

// In modes 0, 1 and 5 the result is the direction to P3 minus that to P1, folded to be
// non-negative: with P1 east and P3 north of the vertex, 0 - pi/2 becomes 3pi/2. In mode 2 the
// result is signed, the math angle from P1 to P2 minus that from P1 to P3. For the first seam row,
// with a = atan(0.1), that is (pi - a) - (a - pi) = 2pi - 2a, which folds to -2a.
TEST(GeometryAngle, VertexAngleMeasuresAtP2OrAtP1InMode2) {
  struct Case {
    TFPoint p1, p2, p3;
    uint8_t mode;
    Extended want;
  } cases[] = {
      // Clockwise turn from P2->P1 to P2->P3, vertex P2.
      {Pt(0, 1), Pt(0, 0), Pt(1, 0), 1, HalfPi},
      {Pt(1, 0), Pt(0, 0), Pt(0, 1), 1, 3 * HalfPi},
      {Pt(0, 1), Pt(0, 0), Pt(0, 1), 1, 0},
      {Pt(0, 1), Pt(0, 0), Pt(0, -1), 0, PiExt},
      // Same points, vertex moves with the mode.
      {Pt(0, 0), Pt(1, 0), Pt(0, 1), 2, -HalfPi},
      {Pt(0, 0), Pt(1, 0), Pt(0, 1), 1, Q},
      {Pt(0, 0), Pt(1, 0), Pt(0, 1), 5, Q},
      {Pt(0, 0), Pt(0, 1), Pt(1, 0), 2, HalfPi},
      // Mode 2 folds across the -X seam into [-pi, pi].
      {Pt(0, 0), Pt(-1, 0.1f), Pt(-1, -0.1f), 2, -2 * std::atan(Extended(0.1f))},
      {Pt(0, 0), Pt(-1, -0.1f), Pt(-1, 0.1f), 2, 2 * std::atan(Extended(0.1f))},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(double(VertexAngle(c.p1, c.p2, c.p3, c.mode)), double(c.want), 1e-15)
        << "mode " << int(c.mode) << " p2 (" << c.p2.X << "," << c.p2.Y << ")";
  }
}

// ------------------------------------------------------- polar constructions

TEST(GeometryPolar, PolarPointAndOffsetsUseBearingOrMathAngle) {
  TFPoint v;
  PolarPoint(v, 2, 0);
  ExpectPtNear(v, Pt(0, 2), 1e-7);
  PolarPoint(v, 2, HalfPi);
  ExpectPtNear(v, Pt(2, 0), 1e-7);
  // At a bearing of 30 degrees X takes the sine and Y the cosine: 2 * 0.5 = 1 and 2 * 0.866 =
  // 1.732.
  PolarPoint(v, 2, PiExt / 6);
  ExpectPtNear(v, Pt(1, std::sqrt(3.0f)), 1e-6);

  TFPoint q;
  // PolarOffset takes a bearing: angle 0 goes up, from (1, 1) to (1, 3).
  PolarOffset(Pt(1, 1), q, 2, 0);
  EXPECT_EQ(q, Pt(1, 3));
  // Despite its name, BearingOffset takes the math angle: the same angle 0 goes right, to (3, 1).
  // Swapping the two routines mirrors the result about the diagonal through the base point.
  BearingOffset(Pt(1, 1), q, 2, 0);
  EXPECT_EQ(q, Pt(3, 1));
  PolarOffset(Pt(1, 1), q, 2, 3 * HalfPi);
  ExpectPtNear(q, Pt(-1, 1), 1e-6);
  BearingOffset(Pt(1, 1), q, 2, HalfPi);
  ExpectPtNear(q, Pt(1, 3), 1e-6);
}

TEST(GeometryPolar, PolarFromDirectionAddsToTheBearingAndWrapsOnce) {
  struct Case {
    // Only the direction of q counts. It lies 10 from the origin in each row, while the result
    // lies at the requested distance of 3.
    TFPoint q;
    Extended a;
    TFPoint want;
  } cases[] = {
      {Pt(0, 10), HalfPi, Pt(3, 0)},    // bearing 0 + pi/2
      {Pt(-10, 0), PiExt, Pt(3, 0)},       // 3pi/2 + pi wraps to pi/2
      {Pt(0, -10), PiExt, Pt(0, 3)},       // pi + pi = 2pi, not above 2pi
      {Pt(10, 0), -HalfPi, Pt(0, 3)},   // turned back to the north
  };
  for (const Case& c : cases) {
    TFPoint out{-7, -7};
    PolarFromDirection(Pt(0, 0), c.q, out, 3, c.a);
    ExpectPtNear(out, c.want, 1e-6);
  }
}

TEST(GeometryPolar, ParallelOffsetMovesTheSegmentToTheRight) {
  TFPoint p2;
  TFPoint q2;
  // The offset direction is the segment's bearing plus the given angle. Heading east that is pi/2
  // + pi/2 = pi, straight down, so both ends move by (0, -2).
  ParallelOffset(Pt(0, 0), Pt(10, 0), p2, 2, HalfPi, q2);
  ExpectPtNear(p2, Pt(0, -2), 1e-6);
  ExpectPtNear(q2, Pt(10, -2), 1e-6);
  ParallelOffset(Pt(5, 5), Pt(5, 0), p2, 1, HalfPi, q2);  // heading south: right is -X
  ExpectPtNear(p2, Pt(4, 5), 1e-6);
  ExpectPtNear(q2, Pt(4, 0), 1e-6);
}

// The point is replaced in place. From (1, 1) towards (4, 5) the unit direction is (0.6, 0.8), so
// distance 10 gives (1 + 6, 1 + 8) = (7, 9). A negative distance goes the opposite way, and 0
// returns the base point.
TEST(GeometryPolar, PointTowardsPutsThePointAtDistanceOnTheRay) {
  struct Case {
    TFPoint q;
    Extended d;
    TFPoint want;
  } cases[] = {
      {Pt(4, 5), 10, Pt(7, 9)},
      {Pt(4, 5), -5, Pt(-2, -3)},
      {Pt(1, 1), 2.5, Pt(1, 3.5)},  // Q at P: straight up
      {Pt(1, 1), 0, Pt(1, 1)},
  };
  for (const Case& c : cases) {
    TFPoint q = c.q;
    PointTowards(Pt(1, 1), q, c.d);
    ExpectPtNear(q, c.want, 1e-6);
  }
}

// For angle pi/4 the offset (3, 4) has the projection (3 + 4) / 2 = 3.5 on each axis, which gives
// (4.5, 4.5). Angles 0 and pi describe the same line and so share a foot.
TEST(GeometryPolar, ProjectByAngleGivesTheFootOnTheLineAtAngle) {
  struct Case {
    Extended a;
    TFPoint want;
    // Whether the checked variant accepts the foot. It refuses a foot on the far side of P,
    // opposite to the angle, although the plain variant still returns it.
    bool checked;
  } cases[] = {
      {0, Pt(4, 1), true},
      {HalfPi, Pt(1, 5), true},
      {Q, Pt(4.5f, 4.5f), true},
      {PiExt, Pt(4, 1), false},            // the foot lies behind P
      {-HalfPi, Pt(1, 5), false},
  };
  for (const Case& c : cases) {
    TFPoint q = Pt(4, 5);
    ProjectByAngle(Pt(1, 1), q, c.a);
    ExpectPtNear(q, c.want, 1e-5);
    TFPoint r = Pt(4, 5);
    EXPECT_EQ(ProjectByAngleChecked(Pt(1, 1), r, c.a), c.checked);
    // After a refusal the point must keep its old value, (4, 5).
    ExpectPtNear(r, c.checked ? c.want : Pt(4, 5), 1e-5);
  }
}

// The result is Base moved by 10 along the chosen axis; how far P lay from Base does not matter.
// The downward sector spans the seam of the down-angle, so it takes angles just above 0 as well as
// those above 7pi/4.
TEST(GeometryPolar, SnapToAxisDirectionChoosesTheAxisBySector) {
  // Base (100, 200); the sector test uses the down-angle rounded to single.
  struct Case {
    TFPoint p;
    TFPoint want;
  } cases[] = {
      {Pt(101, 150), Pt(100, 190)},  // nearly straight down
      {Pt(99, 150), Pt(100, 190)},   // just left of down: above 7pi/4
      {Pt(150, 199), Pt(110, 200)},
      {Pt(101, 250), Pt(100, 210)},
      {Pt(50, 201), Pt(90, 200)},
      {Pt(100, 200), Pt(100, 190)},  // P at Base: angle 0
      // Exact diagonals: the single-rounded angle decides the boundary.
      {Pt(105, 195), Pt(110, 200)},  // pi/4 rounds up: +X
      {Pt(105, 205), Pt(100, 210)},  // 3pi/4 rounds up: +Y
      {Pt(95, 205), Pt(100, 210)},   // 5pi/4 rounds down: still +Y
      {Pt(95, 195), Pt(90, 200)},    // 7pi/4 rounds down: -X
  };
  for (const Case& c : cases) {
    TFPoint p = c.p;
    SnapToAxisDirection(p, Pt(100, 200), 10);
    ExpectPtNear(p, c.want, 1e-5);
  }
}

TEST(GeometryPolar, RotatedRectCornersCompleteTheRectangle) {
  struct Case {
    TFPoint c1, c2;
    double angle;
    // Set when the given corners come back as C3 and C4 instead of C1 and C2. In these rows the
    // exchange happens when C1, C4, C2, C3 would otherwise run counter-clockwise.
    bool swapped;
  } cases[] = {
      {Pt(0, 0), Pt(4, -3), 0.0, false},
      {Pt(0, 0), Pt(4, 3), 0.0, true},
      {Pt(1, 2), Pt(-3, 5), 0.5, false},
      {Pt(1, 2), Pt(4, 8), 0.5, true},
  };
  for (const Case& c : cases) {
    TFPoint c1 = c.c1, c2 = c.c2, c3, c4;
    RotatedRectCorners(c1, c2, c3, c.angle, c4);
    SCOPED_TRACE(c.angle);
    // Undoing the exchange lets the checks below treat both orders alike.
    if (c.swapped) {
      std::swap(c1, c3);
      std::swap(c2, c4);
    }
    EXPECT_EQ(c1, c.c1);
    EXPECT_EQ(c2, c.c2);
    // C1->C4 runs along the angle, C4->C2 across it, C3 opposite C4.
    const double u = std::cos(c.angle), w = std::sin(c.angle);
    // (-w, u) is the normal to the angle's direction, so a zero product means that C1 to C4 has no
    // part across it. The next check does the same for C4 to C2 with the direction itself.
    EXPECT_NEAR((c4.X - c1.X) * -w + (c4.Y - c1.Y) * u, 0, 1e-5);
    EXPECT_NEAR((c2.X - c4.X) * u + (c2.Y - c4.Y) * w, 0, 1e-5);
    // Opposite corners of a rectangle share their midpoint, so the two sums must agree.
    ExpectPtNear(Pt(c3.X + c4.X, c3.Y + c4.Y), Pt(c1.X + c2.X, c1.Y + c2.Y));
  }
  // The exchanged order for the 4x3 box at angle 0.
  TFPoint c1 = Pt(0, 0), c2 = Pt(4, 3), c3, c4;
  RotatedRectCorners(c1, c2, c3, 0, c4);
  ExpectPtNear(c1, Pt(0, 3));
  ExpectPtNear(c2, Pt(4, 0));
  ExpectPtNear(c3, Pt(0, 0));
  ExpectPtNear(c4, Pt(4, 3));
}

// X and Y are sorted independently, so the results need not be either input corner: (3, 2) and (1,
// 4) give (1, 2) and (3, 4). Equal points give a box of no size.
TEST(GeometryPolar, SortCornersOrdersEachAxis) {
  struct Case {
    TFPoint p, q;
    float x1, y1, x2, y2;
  } cases[] = {
      {Pt(1, 2), Pt(3, 4), 1, 2, 3, 4},
      {Pt(3, 4), Pt(1, 2), 1, 2, 3, 4},
      {Pt(3, 2), Pt(1, 4), 1, 2, 3, 4},
      {Pt(-1, 5), Pt(-1, 5), -1, 5, -1, 5},
  };
  for (const Case& c : cases) {
    float x1, y1, x2, y2;
    SortCorners(c.p, c.q, x1, y1, x2, y2);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
  }
}

// ---------------------------------------------------------------- triangles

TEST(GeometryTriangle, TriangleSidesPairsThePoints) {
  Extended s1, s2, s3;
  // The order is P1P2, P1P3, P2P3. The 3-4-5 triangle gives each side its own length, so a mix-up
  // would show.
  TriangleSides(s1, s2, s3, Pt(0, 0), Pt(3, 0), Pt(0, 4));
  EXPECT_EQ(s1, 3);
  EXPECT_EQ(s2, 4);
  EXPECT_EQ(s3, 5);
}

// The height is twice the area over the base: for 5, 4, 3 that is 2 * 6 / 5 = 2.4. For 2, 5, 4 the
// foot lies (25 + 4 - 16) / 4 = 3.25 from one end, beyond the base of 2, so the answer is false
// though the height is still valid. A foot exactly on an end counts as not inside.
TEST(GeometryTriangle, TriangleHeightAndWhetherTheFootIsInside) {
  struct Case {
    Extended base, side2, side3, h;
    bool inside;
  } cases[] = {
      {5, 4, 3, 2.4L, true},
      {5, 3, 4, 2.4L, true},
      {3, 5, 4, 4, false},    // right angle at an end of the base
      {3, 4, 5, 4, false},
      {4, 5, 5, std::sqrt(21.0L), true},
      {2, 5, 4, std::sqrt(14.4375L), false},  // obtuse: foot past the base
      {0, 4, 3, 0, false},
      {5, 0, 3, 0, false},
      {5, 4, -3, 0, false},
      // Sides that rounding made impossible: the height is 0, not NaN.
      {2, 1, 1 - 1e-18L, 0, true},
  };
  for (const Case& c : cases) {
    // The preset -1 shows that the height is written even when the answer is false, as for zero or
    // negative sides.
    Extended h = -1;
    EXPECT_EQ(TriangleHeight(h, c.base, c.side2, c.side3), c.inside) << c.base << " " << c.side2;
    EXPECT_NEAR(double(h), double(c.h), 1e-12) << c.base << " " << c.side2;
  }
}

// The distance is to the endless line, so a point beyond B still gives 4. When A and B coincide
// the result is 0, whereas PerpendicularDistance gives the distance to that point.
TEST(GeometryTriangle, DistanceToLineNeverNaN) {
  struct Case {
    TFPoint p, a, b;
    Extended want;
  } cases[] = {
      {Pt(2, 5), Pt(0, 1), Pt(10, 1), 4},
      {Pt(20, -3), Pt(0, 1), Pt(10, 1), 4},  // beyond B: distance to the line
      {Pt(0, 1), Pt(0, 1), Pt(10, 1), 0},
      {Pt(3, 3), Pt(7, 7), Pt(7, 7), 0},
      // Nearly collinear singles for which Heron's product rounds negative.
      {Pt(-293.062714f, -57.5396614f), Pt(94.3640137f, -56.0217133f),
       Pt(-81.0466156f, -56.7089767f), 0},
      {Pt(-128.105316f, 29.688015f), Pt(-64.9813766f, 43.524353f),
       Pt(-4.27979279f, 56.8297272f), 0},
  };
  for (const Case& c : cases) {
    const Extended d = DistanceToLine(c.p, c.a, c.b);
    EXPECT_FALSE(std::isnan(d));
    // The tolerance is wide because near a flat triangle the height comes from the root of a tiny
    // difference, which magnifies the rounding of the sides.
    EXPECT_NEAR(double(d), double(c.want), 1e-4);
  }
}

TEST(GeometryTriangle, PerpendicularDistanceStaysFiniteForNearlyCollinearPoints) {
  struct Case {
    TFPoint P, A, B;
    Extended Distance;
  };
  const Case Cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3},
      {{50, -4}, {0, 0}, {10, 0}, 4},                    // beyond the end: the line's distance
      {{1000.001f, 1000.001f}, {0, 0}, {2000, 2000}, 0},  // on the line, far out
      {{3, 4}, {0, 0}, {0, 0}, 5},                       // no line: the distance to its point
  };
  // With A and B both at the origin there is no direction to measure across, so (3, 4) gives its
  // plain distance of 5.
  for (const Case& C : Cases) {
    const Extended D = PerpendicularDistance(C.P, C.A, C.B);
    EXPECT_TRUE(std::isfinite(static_cast<double>(D)));
    EXPECT_NEAR(static_cast<double>(D), static_cast<double>(C.Distance), 1e-4) << C.P.X << "," << C.P.Y;
  }
  // Almost on the line: a tiny distance, never NaN (the side lengths'
  // formula loses it).
  const Extended Tiny = PerpendicularDistance({5.0f, 1e-6f}, {0, 0}, {1e4f, 0});
  EXPECT_GT(Tiny, 0);
  EXPECT_LT(Tiny, 1e-5);
}

// The foot is not limited to the segment. For (-8, 2) and the diagonal it is (-8 + 2) / 2 = -3 on
// both axes, behind A. With A equal to B the foot is A, so the output is set in that case too.
TEST(GeometryTriangle, PerpendicularFootIsTheOrthogonalProjection) {
  struct Case {
    TFPoint p, a, b, want;
  } cases[] = {
      {Pt(4, 5), Pt(0, 1), Pt(10, 1), Pt(4, 1)},       // between A and B
      {Pt(14, -2), Pt(0, 1), Pt(10, 1), Pt(14, 1)},    // beyond B
      {Pt(-3, 7), Pt(0, 1), Pt(10, 1), Pt(-3, 1)},     // behind A
      {Pt(-25, 7), Pt(0, 1), Pt(10, 1), Pt(-25, 1)},   // far behind A, more than |AB|
      {Pt(0, 9), Pt(0, 1), Pt(10, 1), Pt(0, 1)},       // foot exactly at A
      {Pt(0, 1), Pt(0, 1), Pt(10, 1), Pt(0, 1)},       // P at A
      {Pt(-5, 5), Pt(0, 0), Pt(2, 2), Pt(0, 0)},
      {Pt(-8, 2), Pt(0, 0), Pt(2, 2), Pt(-3, -3)},     // slanted, behind A
      {Pt(9, 3), Pt(0, 0), Pt(2, 2), Pt(6, 6)},        // slanted, beyond B
      {Pt(5, 5), Pt(3, 3), Pt(3, 3), Pt(3, 3)},        // no line: A
      // Nearly collinear: stays on the line, no NaN.
      {Pt(-293.062714f, -57.5396614f), Pt(94.3640137f, -56.0217133f),
       Pt(-81.0466156f, -56.7089767f), Pt(-293.062714f, -57.5396614f)},
  };
  for (const Case& c : cases) {
    TFPoint foot{99, 99};
    PerpendicularFoot(c.p, c.a, c.b, foot);
    EXPECT_FALSE(std::isnan(foot.X) || std::isnan(foot.Y));
    ExpectPtNear(foot, c.want, 1e-4);
  }
}

// In a right triangle the centre is the middle of the longest side: (0, 0), (4, 0), (0, 3) give
// (2, 1.5) and half of 5 as radius.
TEST(GeometryTriangle, CircumcircleThroughThreePoints) {
  struct Case {
    TFPoint p1, p2, p3;
    TFPoint centre;
    Extended radius;
  } cases[] = {
      {Pt(0, 0), Pt(4, 0), Pt(0, 3), Pt(2, 1.5f), 2.5},
      {Pt(1, 0), Pt(-1, 0), Pt(0, 1), Pt(0, 0), 1},
      {Pt(6, 8), Pt(2, 10), Pt(-2, 8), Pt(2, 5), 5},  // obtuse: centre outside
      {Pt(0, 8), Pt(8, 0), Pt(-8, 0), Pt(0, 0), 8},
  };
  for (const Case& c : cases) {
    Extended r = -1;
    TFPoint centre{99, 99};
    const uint8_t code = Circumcircle(c.p1, c.p2, c.p3, r, centre);
    // Any code below 4 means that a circle was found; the test does not tell these codes apart.
    EXPECT_LT(code, 4);
    ExpectPtNear(centre, c.centre, 1e-5);
    EXPECT_NEAR(double(r), double(c.radius), 1e-5);
  }
}

TEST(GeometryTriangle, CircumcircleOfCollinearOrRepeatedPointsIsNone) {
  struct Case {
    TFPoint p1, p2, p3;
  } cases[] = {
      {Pt(0, 0), Pt(1, 1), Pt(2, 2)},
      {Pt(0, 0), Pt(10, 0), Pt(4, 0)},
      {Pt(3, 4), Pt(3, 9), Pt(3, -1)},
      {Pt(0, 0), Pt(0, 0), Pt(1, 1)},
      {Pt(0, 0), Pt(1, 1), Pt(1, 1)},
      {Pt(5, 5), Pt(5, 5), Pt(5, 5)},
  };
  for (const Case& c : cases) {
    Extended r = -1;
    TFPoint centre{99, 99};
    EXPECT_EQ(Circumcircle(c.p1, c.p2, c.p3, r, centre), 4);
    // Without a circle the centre and radius are set to zero, not left alone, so code 4 is what
    // tells this from a real result. LineIntersection, by contrast, leaves its point alone for
    // plain parallels.
    EXPECT_EQ(centre, Pt(0, 0));
    EXPECT_EQ(r, 0);
  }
}

// ---------------------------------------------------------- arcs, ellipses

TEST(GeometryArc, ArcLengthAndAngleAreInverse) {
  // Length is radius times angle in radians: 10 * pi/2 = 5pi. The routines undo each other as long
  // as the radius is not 0.
  EXPECT_NEAR(double(ArcLengthOf(10, HalfPi)), double(5 * PiExt), 1e-15);
  EXPECT_NEAR(double(ArcAngleOf(10, 5 * PiExt)), double(HalfPi), 1e-15);
  EXPECT_NEAR(double(ArcAngleOf(2, ArcLengthOf(2, 1.25L))), 1.25, 1e-15);
  EXPECT_EQ(ArcLengthOf(0, 1), 0);
  EXPECT_EQ(ArcAngleOf(0, 3), 0);  // no circle: no angle, not infinity
}

TEST(GeometryArc, EllipsePointAtParameters) {
  struct Case {
    // flat is the ratio of the short semi-axis to the long one, here 10, and tilt turns the
    // ellipse about its centre. With t and tilt both pi/2, the point on the short axis, 5 from the
    // centre, is turned round to -X and lands at (1 - 5, 5) = (-4, 5).
    Extended t, tilt, flat;
    TFPoint want;
  } cases[] = {
      {0, 0, 0.5L, Pt(11, 5)},
      {HalfPi, 0, 0.5L, Pt(1, 10)},
      {PiExt, 0, 1, Pt(-9, 5)},
      {0, HalfPi, 0.5L, Pt(1, 15)},
      {HalfPi, HalfPi, 0.5L, Pt(-4, 5)},
      {Q, 0, 1, Pt(1 + 10 / std::sqrt(2.0f), 5 + 10 / std::sqrt(2.0f))},
  };
  for (const Case& c : cases) {
    TFPoint p;
    EllipsePoint(Pt(1, 5), p, c.t, 10, c.tilt, c.flat);
    ExpectPtNear(p, c.want, 1e-5);
  }
}

TEST(GeometryArc, MakeArcBoxSwapsAxesUnlessTiltIsAWholeHalfTurn) {
  struct Case {
    Extended tilt;
    // Half the width and half the height of the expected box. Multiples of pi keep 10 by 4, while
    // other tilts, even a small one such as 0.3, give 4 by 10.
    float hw, hh;
  } cases[] = {
      {0, 10, 4}, {PiExt, 10, 4}, {-PiExt, 10, 4}, {TwoPi, 10, 4}, {HalfPi, 4, 10}, {0.3L, 4, 10},
  };
  for (const Case& c : cases) {
    float box[8];
    // The first point is copied into entries 4 and 5, and the last angle becomes the point in
    // entries 6 and 7. Before them come left, top, right and bottom, with Y upwards, so the top is
    // the larger Y.
    MakeArcBox(Pt(7, 8), Pt(1, 2), box, 10, c.tilt, 0.4L, HalfPi);
    SCOPED_TRACE(double(c.tilt));
    EXPECT_FLOAT_EQ(box[0], 1 - c.hw);
    EXPECT_FLOAT_EQ(box[1], 2 + c.hh);
    EXPECT_FLOAT_EQ(box[2], 1 + c.hw);
    EXPECT_FLOAT_EQ(box[3], 2 - c.hh);
    EXPECT_EQ(box[4], 7);
    EXPECT_EQ(box[5], 8);
    TFPoint e;
    EllipsePoint(Pt(1, 2), e, HalfPi, 10, c.tilt, 0.4L);
    // The end point has to match EllipsePoint exactly, not just closely, for the same tilt and
    // ratio.
    EXPECT_EQ(box[6], e.X);
    EXPECT_EQ(box[7], e.Y);
  }
}

// ------------------------------------------------------------ intersections

struct LineCase {
  const char* name;
  TFPoint a1, a2, b1, b2;
  // 0 when the crossing lies on both segments, 1 on neither, 2 on A only and 3 on B only; 4 for
  // parallel lines and 5 for lines that coincide. A crossing point is delivered below 4.
  uint8_t code;
  TFPoint x;  // expected X; the sentinel where it must stay untouched
};

// The two coordinates differ and both lie far from the crossings in the table, so a point of which
// just one coordinate was written can be recognised.
const TFPoint kSentinel{99, -99};

// In the row on A only, y = x meets x + y = 10 at (5, 5). Segment A runs from 0 to 10 and contains
// it, but B stops at (1, 9), hence code 2. A shared end point counts as lying on both segments.
TEST(GeometryLineIntersection, ResultCodesAndPoint) {
  const LineCase cases[] = {
      {"crossing", Pt(0, 0), Pt(10, 10), Pt(0, 10), Pt(10, 0), 0, Pt(5, 5)},
      {"outside both", Pt(0, 0), Pt(1, 1), Pt(10, 0), Pt(9, 1), 1, Pt(5, 5)},
      {"on A only", Pt(0, 0), Pt(10, 10), Pt(0, 10), Pt(1, 9), 2, Pt(5, 5)},
      {"on B only", Pt(0, 0), Pt(1, 1), Pt(0, 10), Pt(10, 0), 3, Pt(5, 5)},
      {"meeting at ends", Pt(0, 0), Pt(4, 2), Pt(4, 2), Pt(9, -3), 0, Pt(4, 2)},
      {"general slopes", Pt(0, 1), Pt(4, 3), Pt(1, 6), Pt(3, -2), 0, Pt(2, 2)},
      {"parallel", Pt(0, 0), Pt(10, 10), Pt(0, 1), Pt(10, 11), 4, kSentinel},
      {"parallel opposite", Pt(0, 0), Pt(10, 10), Pt(10, 11), Pt(0, 1), 4, kSentinel},
      {"parallel vertical", Pt(0, 0), Pt(0, 5), Pt(3, 9), Pt(3, 1), 4, kSentinel},
      {"collinear overlap", Pt(0, 0), Pt(10, 10), Pt(5, 5), Pt(15, 15), 5, kSentinel},
      {"collinear reversed", Pt(0, 0), Pt(10, 10), Pt(20, 20), Pt(15, 15), 5, kSentinel},
      {"collinear B behind A", Pt(0, 0), Pt(10, 10), Pt(-5, -5), Pt(-9, -9), 5, kSentinel},
      {"collinear sharing A1", Pt(0, 0), Pt(10, 10), Pt(0, 0), Pt(-5, -5), 5, kSentinel},
      // Down-angles just above 0 and just below 2pi: the same direction.
      {"parallel across the seam", Pt(0, 100), Pt(0.00002f, 0), Pt(5, 100),
       Pt(5 - 0.00002f, 0), 4, kSentinel},
      {"collinear across the seam", Pt(0, 100), Pt(0.00002f, 0), Pt(-0.00002f, 200),
       Pt(0, 150), 5, kSentinel},
      // Axis lines: the crossing is taken straight from the coordinates.
      {"vertical A, horizontal B", Pt(3, -10), Pt(3, 10), Pt(-10, 7), Pt(10, 7), 0, Pt(3, 7)},
      {"horizontal A, vertical B", Pt(-10, 7), Pt(10, 7), Pt(3, 20), Pt(3, 10), 2, Pt(3, 7)},
      {"vertical A, slanted B", Pt(2, 0), Pt(2, 1), Pt(0, 0), Pt(4, 8), 3, Pt(2, 4)},
      {"horizontal A, slanted B", Pt(0, 3), Pt(1, 3), Pt(0, 0), Pt(2, 4), 3, Pt(1.5f, 3)},
      {"slanted A, vertical B", Pt(0, 0), Pt(4, 8), Pt(2, 0), Pt(2, 1), 2, Pt(2, 4)},
      {"slanted A, horizontal B", Pt(0, 0), Pt(2, 4), Pt(0, 3), Pt(1, 3), 2, Pt(1.5f, 3)},
      // Tiny differences below 0.00001 count as an axis line.
      {"nearly vertical A", Pt(5, 0), Pt(5.000005f, 10), Pt(0, 2), Pt(10, 2), 0, Pt(5, 2)},
      // Both lines vertical (resp. horizontal) by the threshold but not parallel
      // within the angle tolerance: only the shared coordinate is set.
      {"both vertical", Pt(0, 0), Pt(0.000005f, 1), Pt(2, 0), Pt(2 - 0.000005f, 1), 4,
       Pt(0, -99)},
      {"both horizontal", Pt(0, 0), Pt(1, 0.000005f), Pt(0, 2), Pt(1, 2 - 0.000005f), 4,
       Pt(99, 0)},
  };
  for (const LineCase& c : cases) {
    TFPoint x = kSentinel;
    EXPECT_EQ(LineIntersection(x, c.a1, c.a2, c.b1, c.b2), c.code) << c.name;
    // Codes 4 and 5 are compared exactly, because a coordinate that was not written must still
    // hold its sentinel.
    if (c.code < 4) {
      ExpectPtNear(x, c.x, 1e-5);
    } else {
      EXPECT_EQ(x, c.x) << c.name;
    }
  }
}

struct CircleLineCase {
  const char* name;
  TFPoint p1, p2;
  Extended r;
  // For LineCircleIntersection, 1 for crossings and 0 for none. For ClipSegmentToCircle a sum: 1
  // when P1 was moved plus 2 when P2 was moved.
  int result;
  TFPoint q1, q2;  // expected P1, P2 afterwards
};

// The segment stands for its endless line: at height 3 in a circle of radius 5 the crossings are
// sqrt(25 - 9) = 4 to each side, even if P1 lies inside or both ends lie beyond the circle. P1
// receives the crossing that comes first in the direction from P1 to P2, so reversing the ends
// swaps the results. Without a crossing both ends keep their values.
TEST(GeometryCircle, LineCircleIntersectionOrdersPointsAlongTheLine) {
  const TFPoint O = Pt(0, 0);
  const CircleLineCase cases[] = {
      {"secant", Pt(-10, 3), Pt(10, 3), 5, 1, Pt(-4, 3), Pt(4, 3)},
      {"reversed", Pt(10, 3), Pt(-10, 3), 5, 1, Pt(4, 3), Pt(-4, 3)},
      {"P1 inside", Pt(0, 3), Pt(10, 3), 5, 1, Pt(-4, 3), Pt(4, 3)},
      {"slanted", Pt(-10, -10), Pt(10, 10), 5, 1, Pt(-3.5355339f, -3.5355339f),
       Pt(3.5355339f, 3.5355339f)},
      {"pointing away", Pt(-10, 3), Pt(-20, 3), 5, 1, Pt(4, 3), Pt(-4, 3)},
      {"tangent", Pt(-10, 5), Pt(10, 5), 5, 1, Pt(0, 5), Pt(0, 5)},
      {"miss by 0.001", Pt(-10, 5), Pt(10, 5), 4.999f, 0, Pt(-10, 5), Pt(10, 5)},
      {"through centre", Pt(-10, 0), Pt(10, 0), 5, 1, Pt(-5, 0), Pt(5, 0)},
      // Through the centre with both ends on one side of it.
      {"centre behind P1", Pt(10, 0), Pt(20, 0), 5, 1, Pt(-5, 0), Pt(5, 0)},
      {"centre ahead of P2", Pt(-10, 0), Pt(-8, 0), 5, 1, Pt(-5, 0), Pt(5, 0)},
      {"P1 at centre", Pt(0, 0), Pt(0, 3), 5, 1, Pt(0, -5), Pt(0, 5)},
      {"through centre across the seam", Pt(0, 10), Pt(-0.0000001f, -10), 5, 1, Pt(0, 5),
       Pt(0, -5)},
      {"no line", Pt(1, 1), Pt(1, 1), 5, 0, Pt(1, 1), Pt(1, 1)},
      {"no circle", Pt(-10, 0), Pt(10, 0), 0, 0, Pt(-10, 0), Pt(10, 0)},
  };
  for (const CircleLineCase& c : cases) {
    TFPoint p1 = c.p1, p2 = c.p2;
    EXPECT_EQ(LineCircleIntersection(p1, p2, O, c.r), c.result == 1) << c.name;
    SCOPED_TRACE(c.name);
    ExpectPtNear(p1, c.q1);
    ExpectPtNear(p2, c.q2);
  }
  // A tangent gives exactly the same point twice; R + 0.001 misses.
  TFPoint p1 = Pt(-10, 5), p2 = Pt(10, 5);
  ASSERT_TRUE(LineCircleIntersection(p1, p2, Pt(0, 0), 5));
  EXPECT_EQ(p1, p2);
  p1 = Pt(-10, 5.001f);
  p2 = Pt(10, 5.001f);
  EXPECT_FALSE(LineCircleIntersection(p1, p2, Pt(0, 0), 5));
  EXPECT_EQ(p1, Pt(-10, 5.001f));
}

// An end inside or on the circle stays, and one outside moves to its crossing with the line. As
// the line and not the segment is tested, a segment that stops short of the circle has both ends
// moved onto it, giving 3. Callers can't take a nonzero result as proof that the segment reached
// the circle.
TEST(GeometryCircle, ClipSegmentToCircleMovesOutsideEnds) {
  const CircleLineCase cases[] = {
      {"both inside", Pt(-1, 0), Pt(1, 2), 5, 0, Pt(-1, 0), Pt(1, 2)},
      {"P2 outside", Pt(0, 3), Pt(10, 3), 5, 2, Pt(0, 3), Pt(4, 3)},
      {"P1 outside", Pt(-10, 3), Pt(0, 3), 5, 1, Pt(-4, 3), Pt(0, 3)},
      {"both outside crossing", Pt(-10, 3), Pt(10, 3), 5, 3, Pt(-4, 3), Pt(4, 3)},
      {"both outside through centre", Pt(0, 10), Pt(0, -10), 5, 3, Pt(0, 5), Pt(0, -5)},
      {"line misses", Pt(-10, 6), Pt(10, 6), 5, 0, Pt(-10, 6), Pt(10, 6)},
      {"short of the circle", Pt(-10, 3), Pt(-8, 3), 5, 3, Pt(-4, 3), Pt(4, 3)},
      {"P2 on the circle", Pt(-10, 3), Pt(4, 3), 5, 1, Pt(-4, 3), Pt(4, 3)},
      {"a point outside", Pt(9, 9), Pt(9, 9), 5, 0, Pt(9, 9), Pt(9, 9)},
  };
  for (const CircleLineCase& c : cases) {
    TFPoint p1 = c.p1, p2 = c.p2;
    EXPECT_EQ(ClipSegmentToCircle(p1, p2, Pt(0, 0), c.r), c.result) << c.name;
    SCOPED_TRACE(c.name);
    ExpectPtNear(p1, c.q1);
    ExpectPtNear(p2, c.q2);
  }
  // Circle away from the origin.
  TFPoint p1 = Pt(-7, 4), p2 = Pt(13, 4);
  // The line runs 3 above the centre, so the crossings lie 4 to each side of X = 3, at -1 and 7.
  EXPECT_EQ(ClipSegmentToCircle(p1, p2, Pt(3, 1), 5), 3);
  ExpectPtNear(p1, Pt(-1, 4));
  ExpectPtNear(p2, Pt(7, 4));
}

TEST(GeometryCircle, LineEllipseIntersectionCountsChordCrossings) {
  // Ellipse: semi-axis 10 along X, 5 along Y, centred at (2, 1).
  auto onEllipse = [](TFPoint p) {
    // Dividing by the semi-axes turns the ellipse into the unit circle, so the sum of squares is 1
    // on the curve.
    const double x = (p.X - 2) / 10.0, y = (p.Y - 1) / 5.0;
    return x * x + y * y;
  };
  TFPoint p1 = Pt(-20, 2), p2 = Pt(20, 2);
  EXPECT_EQ(LineEllipseIntersection(p1, p2, Pt(2, 1), 10, 0.5L, 0), 2);
  EXPECT_NEAR(onEllipse(p1), 1, 1e-3);
  EXPECT_NEAR(onEllipse(p2), 1, 1e-3);
  // The ends went in from left to right but come back from right to left: the search starts at the
  // +X end of the long axis. Unlike LineCircleIntersection, it does not keep the direction of the
  // line.
  EXPECT_GT(p1.X, p2.X);  // found in the order of the parameter, from 0 degrees
  EXPECT_NEAR(p1.Y, 2, 1e-5);

  struct Case {
    TFPoint a, b;
    // Crossings of the segment itself, not of its endless line: a segment wholly inside has none.
    // The ends are replaced only when there are two, so with one hit the caller gets the count but
    // no point.
    int hits;
  } unchanged[] = {
      {Pt(2, 2), Pt(20, 2), 1},      // from inside: one crossing
      {Pt(5, -3), Pt(5, -30), 1},
      {Pt(30, 30), Pt(40, 20), 0},
      {Pt(0, 0), Pt(3, 2), 0},       // wholly inside
  };
  for (const Case& c : unchanged) {
    TFPoint q1 = c.a, q2 = c.b;
    EXPECT_EQ(LineEllipseIntersection(q1, q2, Pt(2, 1), 10, 0.5L, 0), c.hits);
    EXPECT_EQ(q1, c.a);
    EXPECT_EQ(q2, c.b);
  }

  // A tilted ellipse: the long axis along +Y.
  p1 = Pt(2, -20);
  p2 = Pt(2, 20);
  EXPECT_EQ(LineEllipseIntersection(p1, p2, Pt(2, 1), 10, 0.5L, HalfPi), 2);
  // The line passes through the centre along the turned long axis, so both crossings lie 10 from
  // it. The absolute value leaves open which one comes first.
  EXPECT_NEAR(std::fabs(p1.Y - 1), 10, 1e-3);
  EXPECT_NEAR(std::fabs(p2.Y - 1), 10, 1e-3);
}

// For equal radii of 5 and centres 8 apart the crossings lie 4 along and sqrt(25 - 16) = 3 to each
// side. Circles that merely touch, from outside or inside, count as not crossing, the same as
// separate or concentric ones.
TEST(GeometryCircle, CircleCircleIntersectionSides) {
  struct Case {
    const char* name;
    TFPoint c1, c2;
    Extended r1, r2;
    bool ok;
    TFPoint p1, p2;          // CircleCircleIntersection
    TFPoint o1, o2;          // CircleCircleIntersectionOrdered
  } cases[] = {
      {"equal radii", Pt(0, 0), Pt(8, 0), 5, 5, true, Pt(4, 3), Pt(4, -3), Pt(4, -3), Pt(4, 3)},
      {"first larger", Pt(0, 0), Pt(4, 0), 5, 3, true, Pt(4, -3), Pt(4, 3), Pt(4, -3), Pt(4, 3)},
      {"second larger", Pt(4, 0), Pt(0, 0), 3, 5, true, Pt(4, -3), Pt(4, 3), Pt(4, 3), Pt(4, -3)},
      {"vertical centres", Pt(1, 1), Pt(1, 9), 5, 5, true, Pt(-2, 5), Pt(4, 5), Pt(4, 5),
       Pt(-2, 5)},
      {"touching outside", Pt(0, 0), Pt(10, 0), 5, 5, false, {}, {}, {}, {}},
      {"touching inside", Pt(0, 0), Pt(2, 0), 5, 3, false, {}, {}, {}, {}},
      {"apart", Pt(0, 0), Pt(20, 0), 5, 5, false, {}, {}, {}, {}},
      {"one inside the other", Pt(0, 0), Pt(1, 0), 5, 1, false, {}, {}, {}, {}},
      {"concentric", Pt(3, 3), Pt(3, 3), 5, 2, false, {}, {}, {}, {}},
      {"no radius", Pt(0, 0), Pt(1, 0), 0, 0, false, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFPoint p1 = kSentinel, p2 = kSentinel;
    EXPECT_EQ(CircleCircleIntersection(p1, p2, c.c1, c.c2, c.r1, c.r2), c.ok);
    // On failure both outputs must still hold the sentinel; a caller that ignores the result goes
    // on with its old points.
    ExpectPtNear(p1, c.ok ? c.p1 : kSentinel);
    ExpectPtNear(p2, c.ok ? c.p2 : kSentinel);
    TFPoint o1 = kSentinel, o2 = kSentinel;
    EXPECT_EQ(CircleCircleIntersectionOrdered(o1, o2, c.c1, c.c2, c.r1, c.r2), c.ok);
    ExpectPtNear(o1, c.ok ? c.o1 : kSentinel);
    ExpectPtNear(o2, c.ok ? c.o2 : kSentinel);
  }
}

TEST(GeometryCircle, OrderedVariantKeepsP1RightOfC1ToC2WhicheverRadiusIsLarger) {
  // Circles about (0,0) and (8,0); P1 must stay below the X axis (right of +X).
  for (Extended r1 : {4.5L, 5.0L, 6.0L, 7.5L}) {
    for (Extended r2 : {4.5L, 5.0L, 6.0L, 7.5L}) {
      TFPoint o1, o2, p1, p2;
      ASSERT_TRUE(CircleCircleIntersectionOrdered(o1, o2, Pt(0, 0), Pt(8, 0), r1, r2));
      ASSERT_TRUE(CircleCircleIntersection(p1, p2, Pt(0, 0), Pt(8, 0), r1, r2));
      EXPECT_LT(o1.Y, 0);
      EXPECT_GT(o2.Y, 0);
      // The plain variant measures from the larger circle (C2's on a tie).
      EXPECT_EQ(p1.Y < 0, r1 > r2) << double(r1) << " " << double(r2);
      // A point at the right distance from both centres lies on both circles.
      EXPECT_NEAR(std::hypot(o1.X, o1.Y), double(r1), 1e-5);
      EXPECT_NEAR(std::hypot(o1.X - 8, o1.Y), double(r2), 1e-5);
    }
  }
}

// -------------------------------------------------------------- containment

TEST(GeometryContainment, PointInPolygonUsesTheRectangleCorners) {
  const TFPoint square[] = {Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10)};
  // A fifth point far away shows that just the first four corners are used.
  const TFPoint tilted[] = {Pt(5, 0), Pt(10, 5), Pt(5, 10), Pt(0, 5), Pt(99, 99)};
  struct Case {
    TFPoint p;
    // For the tilted square, a point is inside when its X and Y distances from (5, 5) add up to at
    // most 5, the first corner aside: (1, 9) gives 8 and is out, (7.5, 2.5) gives exactly 5 and
    // counts as in.
    bool inSquare, inTilted;
  } cases[] = {
      {Pt(5, 5), true, true},    {Pt(1, 9), true, false},   {Pt(15, 5), false, false},
      {Pt(-5, 5), false, false}, {Pt(5, -5), false, false}, {Pt(5, 15), false, false},
      {Pt(7.5f, 2.5f), true, true}, {Pt(0, 0), true, false},  {Pt(9, 5), true, true},
      // On the first corner the direction to P counts as 0: inside only when
      // the first side runs along +X or below it.
      {Pt(5, 0), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInPolygon(c.p, square), c.inSquare) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(PointInPolygon(c.p, tilted), c.inTilted) << c.p.X << "," << c.p.Y;
  }
  // Fewer than four corners give the answer no, even for a point that the three would enclose or
  // touch.
  EXPECT_FALSE(PointInPolygon(Pt(5, 5), std::span<const TFPoint>(square, 3)));
}

// ------------------------------------------------------------------ splines

std::vector<double> From1(std::initializer_list<double> v) {
  // The spline arrays count from 1. Element 0 is a filler, so n points need n + 1 elements.
  std::vector<double> out{0.0};
  out.insert(out.end(), v);
  return out;
}

TEST(GeometrySpline, PassesThroughItsKnotsWithNaturalEnds) {
  // X stays at 4 for two knots, which is allowed because X and Y are both functions of the
  // parameter T and the curve need not be a function of X.
  const std::vector<double> xs = From1({0, 1, 3, 4, 4, 6});
  const std::vector<double> ys = From1({0, 2, 1, 3, -1, 0});
  // SplineFit may shorten X and Y, so it gets copies and the originals serve for the comparison.
  std::vector<double> X = xs, Y = ys, T, ZX, ZY;
  int n = 6;
  SplineFit(n, X, Y, T, ZX, ZY);
  ASSERT_EQ(n, 6);
  // The parameter is scaled to run from 0 to 1 whatever the length of the curve. The zeros at both
  // ends of ZX and ZY are the natural end condition: no curvature there.
  EXPECT_EQ(T[1], 0);
  EXPECT_EQ(T[n], 1);
  EXPECT_EQ(ZX[1], 0);
  EXPECT_EQ(ZX[n], 0);
  EXPECT_EQ(ZY[1], 0);
  EXPECT_EQ(ZY[n], 0);
  for (int i = 2; i <= n; ++i) EXPECT_GT(T[i], T[i - 1]);
  for (int i = 1; i <= n; ++i) {
    TFPoint p;
    SplinePoint(n, X, Y, T, ZX, ZY, T[i], p);
    ExpectPtNear(p, Pt(float(xs[i]), float(ys[i])), 1e-6);
  }
  // Between knots the curve is smooth: both sides of a knot agree closely.
  TFPoint before, after;
  SplinePoint(n, X, Y, T, ZX, ZY, T[3] - 1e-7, before);
  SplinePoint(n, X, Y, T, ZX, ZY, T[3] + 1e-7, after);
  ExpectPtNear(before, after, 1e-5);
}

TEST(GeometrySpline, ThreeKnotValuesByHand) {
  // Equal chords: T = 0, 1/2, 1; Y has Z = -2 at the middle knot.
  std::vector<double> X = From1({0, 1, 2}), Y = From1({0, 1, 0}), T, ZX, ZY;
  int n = 3;
  SplineFit(n, X, Y, T, ZX, ZY);
  // Both chords are sqrt(2) long, so the middle knot falls at half the total.
  EXPECT_DOUBLE_EQ(T[2], 0.5);
  EXPECT_DOUBLE_EQ(ZX[2], 0);
  // Y climbs with slope 2 and falls with slope -2 over steps of 1/2, so the middle value is (-2 -
  // 2) / (2 * (1/2 + 1/2)) = -2. This is a sixth of the second derivative.
  EXPECT_DOUBLE_EQ(ZY[2], -2);
  TFPoint p;
  SplinePoint(n, X, Y, T, ZX, ZY, 0.25, p);
  EXPECT_FLOAT_EQ(p.X, 0.5f);
  // Halfway along the first step the straight line gives 0.5, and the cubic part adds -2 * (0.25^3
  // / 0.5 - 0.5 * 0.25) = 0.1875.
  EXPECT_FLOAT_EQ(p.Y, 0.6875f);
  // Two points give the straight segment.
  std::vector<double> X2 = From1({1, 5}), Y2 = From1({1, 4}), T2, ZX2, ZY2;
  int n2 = 2;
  SplineFit(n2, X2, Y2, T2, ZX2, ZY2);
  SplinePoint(n2, X2, Y2, T2, ZX2, ZY2, 0.5, p);
  ExpectPtNear(p, Pt(3, 2.5f), 1e-6);
}

TEST(GeometrySpline, RepeatedPointsAreDropped) {
  struct Case {
    std::vector<double> x, y;
    // The number of points passed in and the number that must remain, which SplineFit writes back
    // into its count.
    int n, kept;
    std::vector<double> keptX, keptY;  // from index 1
  } cases[] = {
      {From1({0, 0, 1, 1, 2, 2}), From1({0, 0, 1, 1, 0, 0}), 6, 3, {0, 1, 2}, {0, 1, 0}},
      {From1({0, 3, 3, 3, 6}), From1({0, 4, 4, 4, 0}), 5, 3, {0, 3, 6}, {0, 4, 0}},
      // Distinct in double, but the chord parameter cannot tell them apart:
      // the later one gives way, except the last, which displaces the one before.
      {From1({0, 1e6, 1e6, 2e6}), From1({0, 0, 1e-12, 0}), 4, 3, {0, 1e6, 2e6}, {0, 0, 0}},
      {From1({0, 1e6, 1e6}), From1({0, 0, 1e-12}), 3, 2, {0, 1e6}, {0, 1e-12}},
  };
  // The cases are not const because SplineFit removes points from their arrays in place.
  for (Case& c : cases) {
    std::vector<double> T, ZX, ZY;
    int n = c.n;
    SplineFit(n, c.x, c.y, T, ZX, ZY);
    ASSERT_EQ(n, c.kept);
    // The arrays are cut to the new count plus the filler, so that no dropped points stay behind
    // the end.
    ASSERT_EQ(c.x.size(), std::size_t(n + 1));
    ASSERT_EQ(T.size(), std::size_t(n + 1));
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(c.x[i], c.keptX[i - 1]);
      EXPECT_EQ(c.y[i], c.keptY[i - 1]);
    }
    EXPECT_EQ(T[n], 1);
    // Two equal parameters would make a step of length zero, and the fit divides by step lengths;
    // this is why points too close to tell apart have to go.
    for (int i = 2; i <= n; ++i) EXPECT_GT(T[i], T[i - 1]);
    for (int i = 1; i <= n; ++i) EXPECT_TRUE(std::isfinite(ZX[i]) && std::isfinite(ZY[i]));
    for (double param : {0.0, 0.3, 0.5, 0.99, 1.0}) {
      TFPoint p;
      SplinePoint(n, c.x, c.y, T, ZX, ZY, param, p);
      EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
  }
}

TEST(GeometrySpline, FewerThanTwoDistinctPointsMakeNoCurve) {
  struct Case {
    std::vector<double> x, y;
    int n, kept;
    // A single point is returned as the whole curve, and two give the middle of their segment: (2,
    // 3) and (5, 7) meet at (3.5, 5).
    TFPoint atHalf;  // SplinePoint at 0.5 (P starts at (-1, -1))
  } cases[] = {
      {From1({2, 2, 2}), From1({3, 3, 3}), 3, 1, Pt(2, 3)},  // all coinciding
      {From1({2}), From1({3}), 1, 1, Pt(2, 3)},
      {From1({}), From1({}), 0, 0, Pt(-1, -1)},               // nothing: P untouched
      {From1({2, 5}), From1({3, 7}), 9, 2, Pt(3.5f, 5)},      // N beyond the arrays is cut down
  };
  for (Case& c : cases) {
    // The stale 7 and the wrong size show that SplineFit resizes and refills its outputs even when
    // no curve can be made.
    std::vector<double> T{7}, ZX{7}, ZY{7};
    int n = c.n;
    SplineFit(n, c.x, c.y, T, ZX, ZY);
    ASSERT_EQ(n, c.kept);
    ASSERT_EQ(T.size(), std::size_t(n + 1));
    ASSERT_EQ(ZX.size(), std::size_t(n + 1));
    ASSERT_EQ(ZY.size(), std::size_t(n + 1));
    for (int i = 1; i <= n; ++i) EXPECT_EQ(ZX[i], 0);
    TFPoint p = Pt(-1, -1);
    SplinePoint(n, c.x, c.y, T, ZX, ZY, 0.5, p);
    EXPECT_EQ(p, c.atHalf);
  }
  // SplinePoint never reads past the arrays it is given.
  std::vector<double> X = From1({0, 1}), Y = From1({0, 1}), T = From1({0, 1}), Z = From1({0, 0});
  TFPoint p = Pt(-1, -1);
  // The count claims 5 points but the arrays hold 2, so the evaluation has to cut the count down
  // and gives the middle of the segment from (0, 0) to (1, 1).
  SplinePoint(5, X, Y, T, Z, Z, 0.5, p);
  ExpectPtNear(p, Pt(0.5f, 0.5f), 1e-6);
}

}  // namespace

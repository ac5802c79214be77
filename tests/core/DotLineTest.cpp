// Points, arrows, lines and sun-shadow lines: their transforms, hit tests,
// extents and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <typeinfo>
#include <vector>

#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "platform/Region.h"
#include "tests/core/CoreTestShapes.h"
#include "tests/core/DynamicType.h"

namespace {

using std::numbers::pi;


// The selection quadrilateral, corner by corner: upper-left, lower-left,
// lower-right, upper-right.
const std::vector<TFPoint> Square = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};

// ---------------------------------------------------------------- points

// Points and arrows hit-test only their point; both must answer alike.
std::vector<std::function<std::unique_ptr<TMvkData>(TFPoint)>> PointKinds() {
  // The arrow's strokes are 40 long, far more than the 10-unit outlines used below, so a hit test
  // that looked at the strokes instead of the point would answer differently from the dot and fail
  // here.
  return {[](TFPoint P) { return std::make_unique<TMvkDot>(P, 0, 1, 0, 0, 0); },
          [](TFPoint P) { return std::make_unique<TMvkArrow>(P, 0.3f, 0.5f, 40.0f, 1, 0, 0, 0); }};
}

// The arguments after the point are tag, colour, state, layer and layer group. Colours 10 and 200
// are kept as given, unlike in TMvkLine, whose constructor turns a colour above 9 into 0.
TEST(MvkDot, ConstructorKeepsTagAndAnyColour) {
  for (uint8_t Colour : {0, 9, 10, 200}) {
    TMvkDot D(TFPoint{1, 2}, -300, Colour, 1, 16, 2);
    EXPECT_EQ(D.Color, Colour);
    EXPECT_EQ(D.DataTag, -300);
    EXPECT_EQ(D.State, 1);
    // The layer was passed as 16 and is limited to 15.
    EXPECT_EQ(D.Layer, 15);
    EXPECT_EQ(D.LayerGroup, 2);
    EXPECT_EQ(D.LineType, 0);
  }
}

TEST(MvkDot, TransformsMoveThePoint) {
  struct Case {
    const char* Name;
    std::function<void(TMvkData&)> Apply;
    TFPoint Expected;
  };
  // Each result starts from the point (3, 4). Scaling is about the origin with a factor per axis,
  // 3 * 2 = 6 and 4 * -3 = -12. Rotation is counter-clockwise about the origin, so a quarter turn
  // takes (3, 4) to (-4, 3).
  const std::vector<Case> Cases = {
      {"move",
       [](TMvkData& E) {
         E.Move(TFPoint{1.5f, -2});
       },
       {4.5f, 2}},
      {"scale", [](TMvkData& E) { E.Scale(2, -3); }, {6, -12}},
      {"mirror about x axis",
       [](TMvkData& E) {
         E.Mirror(TFPoint{0, 0}, TFPoint{5, 0});
       },
       {3, -4}},
      {"mirror on the axis",
       [](TMvkData& E) {
         // The two points only name the axis, here the line y = 4. The dot lies on it and so must
         // stay where it is.
         E.Mirror(TFPoint{0, 4}, TFPoint{9, 4});
       },
       {3, 4}},
      {"rotate", [](TMvkData& E) { E.Rotate(pi / 2); }, {-4, 3}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A fresh dot for each case keeps one transform from feeding the next.
    TMvkDot D(TFPoint{3, 4}, 0, 1, 0, 0, 0);
    C.Apply(D);
    // The comparison has a tolerance because pi / 2 is not exact in floating point, so its cosine
    // comes out as a tiny number and not as zero.
    ExpectPointNear(D.Pos, C.Expected);
  }
}

// Mode 0 asks for a point strictly inside and sorts the corners itself. The other modes tried, 1
// and 2, count the edge as a hit but need the lower-left corner first. The offset is added to the
// point before the test: (5, 5) with offset (10, 0) is tested as (15, 5), which misses a box
// ending at x = 10.
TEST(MvkDot, InRectWholeModeIgnoresCornerOrderTouchModeDoesNot) {
  struct Case {
    const char* Name;
    TFPoint P, C1, C2;
    uint8_t Mode;
    TFPoint Offset;
    bool Expected;
  };
  const std::vector<Case> Cases = {
      {"inside, lower-left first", {5, 5}, {0, 0}, {10, 10}, 0, {}, true},
      {"inside, upper-right first", {5, 5}, {10, 10}, {0, 0}, 0, {}, true},
      {"inside, lower-right first", {5, 5}, {10, 0}, {0, 10}, 0, {}, true},
      {"inside, upper-left first", {5, 5}, {0, 10}, {10, 0}, 0, {}, true},
      {"on the edge, whole mode", {0, 5}, {0, 0}, {10, 10}, 0, {}, false},
      {"outside, whole mode", {11, 5}, {0, 0}, {10, 10}, 0, {}, false},
      {"offset moves it out", {5, 5}, {0, 0}, {10, 10}, 0, {10, 0}, false},
      {"offset moves it in", {5, 5}, {10, 0}, {20, 10}, 0, {10, 0}, true},
      {"inside, touch mode", {5, 5}, {0, 0}, {10, 10}, 1, {}, true},
      {"on the edge, touch mode", {0, 5}, {0, 0}, {10, 10}, 1, {}, true},
      {"on the corner, touch mode", {10, 10}, {0, 0}, {10, 10}, 2, {}, true},
      {"outside, touch mode", {5, 10.5f}, {0, 0}, {10, 10}, 1, {}, false},
      {"touch mode needs lower-left first", {5, 5}, {10, 10}, {0, 0}, 1, {}, false},
      {"offset, touch mode", {-5, 5}, {0, 0}, {10, 10}, 1, {5, 0}, true},
  };
  for (const auto& Make : PointKinds()) {
    for (const Case& C : Cases) {
      auto E = Make(C.P);
      // The same table runs for both classes, so the trace names the class as well as the case;
      // without it a failure would not tell which kind broke.
      SCOPED_TRACE(testing::Message() << DynamicType(*E).name() << ": " << C.Name);
      EXPECT_EQ(E->InRect(C.C1, C.C2, C.Mode, C.Offset), C.Expected);
    }
  }
}

// The rectangle is compared with the scaled point: (3, 3) at factor 2 becomes (6, 6), beyond the
// corner at (5, 5), although Pos itself has not changed.
TEST(MvkDot, InRectUsesScaledPoint) {
  TMvkDot D(TFPoint{3, 3}, 0, 1, 0, 0, 0);
  EXPECT_TRUE(D.InRect(TFPoint{0, 0}, TFPoint{5, 5}, 0, TFPoint{}));
  D.SetScaleFactor(2);
  EXPECT_FALSE(D.InRect(TFPoint{0, 0}, TFPoint{5, 5}, 0, TFPoint{}));
}

TEST(MvkDot, PolygonRelationIsInsideOrOutside) {
  // A square standing on its corner, listed in the same turning sense as Square. A point is inside
  // when its x and y distances from (5, 5) add up to less than 5: (5, 8) gives 3 and is in, (1, 1)
  // gives 8 and is out. A test of the bounding box alone would wrongly accept (1, 1).
  const std::vector<TFPoint> Diamond = {{0, 5}, {5, 0}, {10, 5}, {5, 10}};
  struct Case {
    const char* Name;
    TFPoint P;
    const std::vector<TFPoint>* Outline;
    uint8_t Expected;
  };
  const std::vector<Case> Cases = {
      {"inside", {5, 5}, &Square, prInside},
      {"left", {-1, 5}, &Square, prOutside},
      {"above", {5, 11}, &Square, prOutside},
      {"inside a turned square", {5, 8}, &Diamond, prInside},
      {"in the box but outside a turned square", {1, 1}, &Diamond, prOutside},
  };
  for (const auto& Make : PointKinds()) {
    for (const Case& C : Cases) {
      auto E = Make(C.P);
      SCOPED_TRACE(testing::Message() << DynamicType(*E).name() << ": " << C.Name);
      EXPECT_EQ(E->PolygonRelation(*C.Outline), C.Expected);
    }
  }
  // A closing fifth point changes nothing; an outline of fewer than four
  // corners encloses nothing.
  std::vector<TFPoint> Closed = Square;
  // Repeats the first corner at the end, the way a closed outline is stored.
  Closed.push_back(Square[0]);
  EXPECT_EQ(TMvkDot(TFPoint{5, 5}, 0, 1, 0, 0, 0).PolygonRelation(Closed), prInside);
  EXPECT_EQ(TMvkDot(TFPoint{5, 5}, 0, 1, 0, 0, 0)
                .PolygonRelation(std::span<const TFPoint>(Square).first(3)),
            prOutside);
}

TEST(MvkDot, ExtentIsTheWholePointBox) {
  TMvkDot D(TFPoint{3, -4}, 0, 1, 0, 0, 0);
  D.SetScaleFactor(2);
  // Filled with 99 beforehand so that a field GetExtent left alone, or merged with its old value,
  // would show up.
  TFRect R{99, 99, 99, 99};
  D.GetExtent(R);
  // A point has no width, so both corners are the scaled point: (3, -4) * 2 = (6, -8).
  EXPECT_EQ(R, (TFRect{6, -8, 6, -8}));
}

// Pixels of a canvas 100 rows high at zoom 2: column 2x, row 100 - 2y, halves
// rounded away from zero. Columns and rows 10..20 are world x 5..10, y 40..45.
const mvk::TRegion RegionBox(10, 10, 21, 21);

TEST(MvkDot, InRegionTestsThePixelOfThePoint) {
  struct Case {
    const char* Name;
    TFPoint P, Offset;
    bool Expected;
  };
  // The rounding is done on 2y before it is taken from 100. For y = 45.25, 90.5 rounds to 91 and
  // the row is 9, just out; for y = 39.75, 79.5 rounds to 80 and the row is 20, just in. Rounding
  // the finished row instead would turn 9.5 into 10 and 20.5 into 21 and swap both answers.
  const std::vector<Case> Cases = {
      {"inside", {7, 42}, {}, true},
      {"top-left pixel", {5, 45}, {}, true},
      {"bottom-right pixel", {10, 40}, {}, true},
      {"x half a pixel right rounds out", {10.25f, 42}, {}, false},
      {"x half a pixel left rounds in", {4.75f, 42}, {}, true},
      {"y half a pixel up rounds out", {7, 45.25f}, {}, false},
      {"y half a pixel down rounds in", {7, 39.75f}, {}, true},
      {"offset brings it in", {107, 42}, {-100, 0}, true},
      {"offset takes it out", {7, 42}, {0, 10}, false},
  };
  for (const auto& Make : PointKinds()) {
    for (const Case& C : Cases) {
      auto E = Make(C.P);
      SCOPED_TRACE(testing::Message() << DynamicType(*E).name() << ": " << C.Name);
      // The offset is in world units and is added before the zoom: (107, 42) with offset (-100, 0)
      // is (7, 42), which lands on column 14, row 16.
      EXPECT_EQ(E->InRegion(RegionBox, 100, 2, C.Offset), C.Expected);
    }
  }
  // Negative halves round away from zero too: -0.5 is column -1.
  const mvk::TRegion LeftOfZero(-1, 0, 0, 200);
  // The region holds column -1 alone. At zoom 2, -0.25 becomes -0.5 and rounds to -1, a hit.
  EXPECT_TRUE(TMvkDot(TFPoint{-0.25f, 42}, 0, 1, 0, 0, 0).InRegion(LeftOfZero, 100, 2, TFPoint{}));
  // Here -0.2 becomes -0.4, which rounds to column 0, just past the region.
  EXPECT_FALSE(TMvkDot(TFPoint{-0.2f, 42}, 0, 1, 0, 0, 0).InRegion(LeftOfZero, 100, 2, TFPoint{}));
  // The point is taken scaled.
  TMvkDot Scaled(TFPoint{3.5f, 21}, 0, 1, 0, 0, 0);
  // Unscaled, (3.5, 21) lands on column 7, row 58, outside the box. At factor 2 it is (7, 42),
  // which lands on column 14, row 16, inside.
  EXPECT_FALSE(Scaled.InRegion(RegionBox, 100, 2, TFPoint{}));
  Scaled.SetScaleFactor(2);
  EXPECT_TRUE(Scaled.InRegion(RegionBox, 100, 2, TFPoint{}));
}

// The copy takes the scaled position and starts again at factor 1. Both halves belong together: a
// copy that took the scaled point and kept the factor 0.5 would be shrunk twice.
TEST(MvkDot, CloneIsAPointFromScaledValues) {
  TMvkDot D(TFPoint{3, -4}, 77, 9, 1, 5, 6);
  D.SetScaleFactor(0.5f);
  auto Copy = D.Clone();
  ASSERT_NE(Copy, nullptr);
  // The run-time class is compared because an object of another class in the family could still
  // carry the right field values.
  EXPECT_EQ(DynamicType(*Copy), typeid(TMvkDot));
  EXPECT_EQ(Copy->Pos, (TFPoint{1.5f, -2}));
  EXPECT_EQ(Copy->ScaleFactor, 1.0f);
  EXPECT_EQ(Copy->DataTag, 77);
  EXPECT_EQ(Copy->Color, 9);
  EXPECT_EQ(Copy->State, 1);
  EXPECT_EQ(Copy->Layer, 5);
  EXPECT_EQ(Copy->LayerGroup, 6);
}

// ---------------------------------------------------------------- arrows

// Each head stroke ends HeadLength from the scaled point at the bearing
// Direction +/- HeadSpread.
void ExpectHeadsMatch(const TMvkArrow& A) {
  const TFPoint P = A.GetPos();
  // The length is taken unscaled while GetPos and GetHeadPoint give scaled points, so this helper
  // fits arrows at factor 1. At another factor the reach has to be worked out by hand, as
  // ScaledArrowKeepsItsHeadsOnThePoint does.
  const double L = A.HeadLength;
  // Bearings run clockwise from the positive Y axis: 0 points up and pi / 2 points right. That is
  // why x goes with the sine and y with the cosine. Head 1 lies at the larger bearing, which is to
  // the right of an arrow pointing up.
  const double B1 = double(A.Direction) + A.HeadSpread, B2 = double(A.Direction) - A.HeadSpread;
  TFPoint H1, H2;
  A.GetHeadPoint(1, H1);
  A.GetHeadPoint(2, H2);
  ExpectPointNear(H1, TFPoint{float(P.X + L * std::sin(B1)), float(P.Y + L * std::cos(B1))});
  ExpectPointNear(H2, TFPoint{float(P.X + L * std::sin(B2)), float(P.Y + L * std::cos(B2))});
}

// Reflects a point in the x axis, to work out where mirrored heads belong without calling the code
// under test.
TFPoint MirroredAboutX(TFPoint P) { return TFPoint{P.X, -P.Y}; }

TEST(MvkArrow, ConstructorSetsTypeTenTagZeroAndHeads) {
  // The arguments after the point are direction, head spread, head length, colour, state, layer
  // and layer group. There is no tag argument, and the group 16 is limited to 15.
  TMvkArrow A(TFPoint{0, 0}, 0, float(pi / 6), 10, 3, 1, 2, 16);
  EXPECT_EQ(A.LineType, 10);
  EXPECT_EQ(A.DataTag, 0);
  EXPECT_EQ(A.Color, 3);
  EXPECT_EQ(A.LayerGroup, 15);
  // The bearing is 0 + 30 degrees and the length 10, so the head ends at (10 * sin 30, 10 * cos
  // 30) = (5, 8.660254). The other head, at -30 degrees, has the x sign turned.
  ExpectPointNear(A.Head1, TFPoint{5, 8.660254f});
  ExpectPointNear(A.Head2, TFPoint{-5, 8.660254f});
}

TEST(MvkArrow, SetAttrChangesOneValueAndRecomputesHeads) {
  struct Case {
    int Which;
    float Length, Spread, Direction;
  };
  // Selector 1 sets the length, 2 the spread and 3 the direction; the other values tried, 0 and 9,
  // also set the direction. The columns that keep 4, 0.5 or 1 show that the remaining values of
  // the arrow are left alone.
  const std::vector<Case> Cases = {{1, 7, 0.5f, 1},
                                   {2, 4, 0.25f, 1},
                                   {3, 4, 0.5f, 0.25f},
                                   {0, 4, 0.5f, 0.25f},
                                   {9, 4, 0.5f, 0.25f}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "which " << C.Which);
    TMvkArrow A(TFPoint{2, 3}, 1, 0.5f, 4, 1, 0, 0, 0);
    A.SetAttr(C.Which, C.Which == 1 ? 7.0f : 0.25f);
    EXPECT_EQ(A.HeadLength, C.Length);
    EXPECT_EQ(A.HeadSpread, C.Spread);
    EXPECT_EQ(A.Direction, C.Direction);
    // The heads must fit at once, without a further call. SetDirection differs: it leaves them
    // stale until the next update.
    ExpectHeadsMatch(A);
  }
}

// Side 1 gives the first head and the other values tried give the second. The heads are stored
// unscaled as absolute points, and the factor is applied on reading, so changing the factor needs
// no recomputation.
TEST(MvkArrow, GetHeadPointScalesAndPicksSide) {
  TMvkArrow A(TFPoint{1, 1}, 0, 0.5f, 4, 1, 0, 0, 0);
  A.SetScaleFactor(2);
  TFPoint P;
  for (int Side : {2, 0, 7}) {
    A.GetHeadPoint(Side, P);
    EXPECT_EQ(P, (TFPoint{A.Head2.X * 2, A.Head2.Y * 2})) << "side " << Side;
  }
  A.GetHeadPoint(1, P);
  EXPECT_EQ(P, (TFPoint{A.Head1.X * 2, A.Head1.Y * 2}));
}

// Symbol previews scale whole arrows: the heads stay on the scaled point at
// the scaled head length, before and after the factor is set.
TEST(MvkArrow, ScaledArrowKeepsItsHeadsOnThePoint) {
  TMvkArrow A(TFPoint{10, 5}, 0, 0.5f, 4, 1, 0, 0, 0);
  A.SetScaleFactor(2);
  // A move by nothing still recomputes the heads, now with factor 2 in force. They must be rebuilt
  // from the unscaled point: built from the scaled one, they would be scaled a second time by
  // GetHeadPoint.
  A.Move(TFPoint{0, 0});
  TFPoint H;
  A.GetHeadPoint(1, H);
  // The point is 10 * 2 = 20 and the stroke 4 * 2 = 8 long at bearing 0.5.
  EXPECT_NEAR(H.X, 20 + 8 * std::sin(0.5), 1e-4);
  EXPECT_NEAR(H.Y, 10 + 8 * std::cos(0.5), 1e-4);
}

TEST(MvkArrow, TransformsKeepHeadsInLine) {
  struct Case {
    const char* Name;
    std::function<void(TMvkArrow&)> Apply;
    TFPoint ExpectedPos;
    float ExpectedLength;
  };
  // The head length follows the x factor of a scale: with (2, 3), 4 becomes 8 and not 12.
  // Mirroring about the line y = x swaps the coordinates, (3, 4) to (4, 3). The other transforms
  // keep the length at 4.
  const std::vector<Case> Cases = {
      {"set pos",
       [](TMvkArrow& A) {
         A.SetPos(TFPoint{-1, 2});
       },
       {-1, 2},
       4},
      {"move",
       [](TMvkArrow& A) {
         A.Move(TFPoint{1, -1});
       },
       {4, 3},
       4},
      {"scale", [](TMvkArrow& A) { A.Scale(2, 3); }, {6, 12}, 8},
      {"mirror",
       [](TMvkArrow& A) {
         A.Mirror(TFPoint{0, 0}, TFPoint{1, 1});
       },
       {4, 3},
       4},
      {"rotate",
       [](TMvkArrow& A) { A.Rotate(0.7); },
       {float(3 * std::cos(0.7) - 4 * std::sin(0.7)), float(3 * std::sin(0.7) + 4 * std::cos(0.7))},
       4},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMvkArrow A(TFPoint{3, 4}, 0.4f, 0.5f, 4, 1, 0, 0, 0);
    C.Apply(A);
    ExpectPointNear(A.Pos, C.ExpectedPos);
    EXPECT_FLOAT_EQ(A.HeadLength, C.ExpectedLength);
    // Whatever the transform did to position, length or direction, the stored heads must have been
    // rebuilt from the new values.
    ExpectHeadsMatch(A);
  }
}

TEST(MvkArrow, MirrorTurnsTheDirectionAndReflectsTheHeads) {
  TMvkArrow A(TFPoint{3, 4}, 0.4f, 0.5f, 4, 1, 0, 0, 0);
  // Kept before the call, since Mirror overwrites the heads.
  const TFPoint OldHead1 = A.Head1, OldHead2 = A.Head2;
  A.Mirror(TFPoint{-2, 0}, TFPoint{9, 0});
  ExpectPointNear(A.Pos, TFPoint{3, -4});
  // Bearing 0.4 runs along (sin 0.4, cos 0.4). Reflecting in the x axis turns the sign of the
  // cosine, which is the bearing pi - 0.4.
  EXPECT_NEAR(A.Direction, pi - 0.4, 1e-6);
  // The reflected shape: heads change sides.
  ExpectPointNear(A.Head2, MirroredAboutX(OldHead1));
  ExpectPointNear(A.Head1, MirroredAboutX(OldHead2));
}

TEST(MvkArrow, MirrorThroughItsOwnPointKeepsThePoint) {
  struct Case {
    const char* Name;
    TFPoint A, B;
    double ExpectedDirection;
  };
  // Arrow at (5, 5) with direction pi/4 (pointing north-east).
  const std::vector<Case> Cases = {
      {"vertical axis", {5, 0}, {5, 10}, -pi / 4},
      {"horizontal axis", {0, 5}, {10, 5}, 3 * pi / 4},
      {"diagonal axis from the origin", {0, 0}, {1, 1}, pi / 4},
      {"axis starting at the point", {5, 5}, {5, 9}, -pi / 4},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMvkArrow A(TFPoint{5, 5}, float(pi / 4), 0.5f, 4, 1, 0, 0, 0);
    A.Mirror(C.A, C.B);
    // Compared exactly: a point on the axis may not drift by even a rounding error.
    EXPECT_EQ(A.Pos, (TFPoint{5, 5}));
    // The remainder folds the difference into -pi to pi, so a direction that is off by whole turns
    // still counts as equal.
    EXPECT_NEAR(std::remainder(A.Direction - C.ExpectedDirection, 2 * pi), 0, 1e-6);
    ExpectHeadsMatch(A);
  }
}

// Rotation is counter-clockwise and bearings grow clockwise, so turning the shape by an angle
// subtracts it from the direction. The result, 1 - pi / 2 or about -0.57, is stored as it is and
// not brought back into a positive range.
TEST(MvkArrow, RotateTurnsPointAndDecreasesBearing) {
  TMvkArrow A(TFPoint{10, 0}, 1.0f, 0.5f, 4, 1, 0, 0, 0);
  const TFPoint OldHead1 = A.Head1;
  A.Rotate(pi / 2);
  ExpectPointNear(A.Pos, TFPoint{0, 10});
  EXPECT_NEAR(A.Direction, 1.0 - pi / 2, 1e-6);
  // The whole shape turns: the old head turned a quarter counter-clockwise.
  ExpectPointNear(A.Head1, TFPoint{-OldHead1.Y, OldHead1.X});
  ExpectHeadsMatch(A);
}

TEST(MvkArrow, SetDirectionWaitsForTheNextUpdate) {
  TMvkArrow A(TFPoint{1, 2}, 0, 0.5f, 4, 1, 0, 0, 0);
  const TFPoint OldHead1 = A.Head1;
  // Sets direction and head length together but leaves the heads as they were. A caller that needs
  // matching heads has to follow with a call that recomputes them, such as the empty Move below.
  A.SetDirection(2.0f, 6.0f);
  EXPECT_EQ(A.Direction, 2.0f);
  EXPECT_EQ(A.HeadLength, 6.0f);
  EXPECT_EQ(A.Head1, OldHead1);
  A.Move(TFPoint{0, 0});
  EXPECT_EQ(A.Pos, (TFPoint{1, 2}));
  ExpectHeadsMatch(A);
}

// The box spans the point and both head ends. Pointing right, the strokes have bearings of 120 and
// 60 degrees, so both reach x = 10 * sin 60 = 8.660254 with y at -5 and 5, while the point itself
// supplies the left edge at 0.
TEST(MvkArrow, ExtentIncludesTheHeadStrokes) {
  struct Case {
    const char* Name;
    float Direction;
    TFRect Expected;
  };
  // Arrow at (0, 0), strokes of 10 at 30 degrees either side.
  const std::vector<Case> Cases = {
      {"strokes up", 0, {-5, 0, 5, 8.660254f}},
      {"strokes down", float(pi), {-5, -8.660254f, 5, 0}},
      {"strokes right", float(pi / 2), {0, -5, 8.660254f, 5}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMvkArrow A(TFPoint{0, 0}, C.Direction, float(pi / 6), 10, 1, 0, 0, 0);
    TFRect R{99, 99, 99, 99};
    A.GetExtent(R);
    EXPECT_NEAR(R.x1, C.Expected.x1, 1e-4);
    EXPECT_NEAR(R.y1, C.Expected.y1, 1e-4);
    EXPECT_NEAR(R.x2, C.Expected.x2, 1e-4);
    EXPECT_NEAR(R.y2, C.Expected.y2, 1e-4);
  }
}

// The position is copied scaled and the factor goes back to 1, but the head length is copied as
// stored: 5 stays 5 and does not become 10. The heads of the copy are then laid out around (4, 6)
// with that length.
TEST(MvkArrow, CloneAndAssignGiveArrowsAtTheScaledPoint) {
  TMvkArrow Source(TFPoint{2, 3}, 0.8f, 0.4f, 5, 6, 1, 7, 8);
  Source.SetScaleFactor(2);

  auto Clone = Source.Clone();
  // Starts out with zeros, so the position, angles, length, colour and layers checked below can
  // come from Assign alone.
  TMvkArrow Assigned(TFPoint{}, 0, 0, 0, 0, 0, 0, 0);
  Assigned.Assign(Source);
  for (const TMvkData* Copy :
       {static_cast<const TMvkData*>(Clone.get()), static_cast<const TMvkData*>(&Assigned)}) {
    ASSERT_NE(Copy, nullptr);
    // Stops the test if the class is wrong, because the static_cast on the next line does not
    // check it.
    ASSERT_EQ(DynamicType(*Copy), typeid(TMvkArrow));
    const auto& A = static_cast<const TMvkArrow&>(*Copy);
    EXPECT_EQ(A.Pos, (TFPoint{4, 6}));
    EXPECT_EQ(A.ScaleFactor, 1.0f);
    EXPECT_EQ(A.Direction, 0.8f);
    EXPECT_EQ(A.HeadSpread, 0.4f);
    EXPECT_EQ(A.HeadLength, 5.0f);
    EXPECT_EQ(A.LineType, 10);
    EXPECT_EQ(A.DataTag, 0);
    EXPECT_EQ(A.Color, 6);
    EXPECT_EQ(A.Layer, 7);
    EXPECT_EQ(A.LayerGroup, 8);
    ExpectHeadsMatch(A);
  }
  // At factor 1 the copy's heads are the source's.
  TMvkArrow Plain(TFPoint{2, 3}, 0.8f, 0.4f, 5, 6, 1, 7, 8);
  // Assigned still holds the point (4, 6) from before, so equal heads show that Assign replaced
  // them.
  Assigned.Assign(Plain);
  EXPECT_EQ(Assigned.Head1, Plain.Head1);
  EXPECT_EQ(Assigned.Head2, Plain.Head2);
}

// ---------------------------------------------------------------- lines

// Every line test runs on both line classes: TMvkHLine replaces nothing.
std::vector<std::function<std::unique_ptr<TMvkLine>(TFPoint, TFPoint)>> LineKinds() {
  // TMvkLine takes its tag between the two ends. TMvkHLine has no tag argument and is created with
  // tag 0.
  return {[](TFPoint P, TFPoint Q) { return std::make_unique<TMvkLine>(P, 0, Q, 1, 1, 0, 0, 0); },
          [](TFPoint P, TFPoint Q) { return std::make_unique<TMvkHLine>(P, Q, 1, 1, 0, 0, 0); }};
}

// The two limits work differently: a line type above 9 becomes 9, while a colour above 9 becomes
// 0. Type 12 with colour 10 is thus stored as 9 and 0. The limit also keeps lines away from type
// 10, which arrows carry.
TEST(MvkLine, ConstructorLimitsLineTypeAndColour) {
  struct Case {
    uint8_t LineType, Colour, ExpectedType, ExpectedColour;
  };
  const std::vector<Case> Cases = {{0, 0, 0, 0},   {9, 9, 9, 9},   {5, 3, 5, 3},
                                   {10, 10, 9, 0}, {12, 10, 9, 0}, {255, 255, 9, 0}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(C.LineType) << " colour " << int(C.Colour));
    TMvkLine L(TFPoint{1, 2}, 42, TFPoint{3, 4}, C.LineType, C.Colour, 1, 16, 3);
    EXPECT_EQ(L.LineType, C.ExpectedType);
    EXPECT_EQ(L.Color, C.ExpectedColour);
    EXPECT_EQ(L.DataTag, 42);
    EXPECT_EQ(L.Pos, (TFPoint{1, 2}));
    EXPECT_EQ(L.EndPos, (TFPoint{3, 4}));
    EXPECT_EQ(L.Layer, 15);
    EXPECT_EQ(L.LayerGroup, 3);
    // A TMvkHLine goes through the same limits and starts with both heights at zero; they are set
    // as fields afterwards.
    TMvkHLine H(TFPoint{1, 2}, TFPoint{3, 4}, C.LineType, C.Colour, 1, 2, 3);
    EXPECT_EQ(H.LineType, C.ExpectedType);
    EXPECT_EQ(H.Color, C.ExpectedColour);
    EXPECT_EQ(H.DataTag, 0);
    EXPECT_EQ(H.StartHeight, 0.0f);
    EXPECT_EQ(H.EndHeight, 0.0f);
  }
}

// Reading multiplies by the factor, writing stores the value as given. At factor 2, SetEndCoord(1,
// 5) stores 5 and GetEndCoord(1) would then answer 10, so writing back a value just read would
// enlarge the line.
TEST(MvkLine, EndPointIsReadScaledAndWrittenUnscaled) {
  TMvkLine L(TFPoint{1, 2}, 0, TFPoint{3, 4}, 1, 1, 0, 0, 0);
  L.SetScaleFactor(2);
  EXPECT_EQ(L.GetEndPos(), (TFPoint{6, 8}));
  EXPECT_EQ(L.GetEndCoord(1), 6.0f);
  EXPECT_EQ(L.GetEndCoord(2), 8.0f);
  EXPECT_EQ(L.GetEndCoord(0), 8.0f);
  L.SetEndCoord(1, 5);
  L.SetEndCoord(0, 7);  // any axis but 1 is Y
  EXPECT_EQ(L.EndPos, (TFPoint{5, 7}));
  L.SetEndPos(TFPoint{-1, -2});
  EXPECT_EQ(L.EndPos, (TFPoint{-1, -2}));
}

TEST(MvkLine, LengthAngleAndPenStyle) {
  TMvkLine L(TFPoint{1, 1}, 0, TFPoint{4, 5}, 1, 1, 0, 0, 0);
  EXPECT_NEAR(double(L.GetLength()), 5.0, 1e-9);
  // The angle runs counter-clockwise from the positive X axis, unlike an arrow's bearing. The ends
  // differ by (3, 4), which gives the length 5 and the angle atan2(4, 3).
  EXPECT_NEAR(double(L.GetAngle()), std::atan2(4.0, 3.0), 1e-9);
  L.SetScaleFactor(2);
  EXPECT_NEAR(double(L.GetLength()), 10.0, 1e-9);
  TMvkLine Down(TFPoint{0, 0}, 0, TFPoint{-1, -1}, 1, 1, 0, 0, 0);
  // The angle is signed, so a line down to the left gives -3 pi / 4 and not 5 pi / 4.
  EXPECT_NEAR(double(Down.GetAngle()), -3 * pi / 4, 1e-9);

  struct Case {
    uint8_t LineType;
    TPenStyle Expected;
  };
  // The table covers the types 0 to 9 that the constructor lets through. Types 3 and 4, 5 and 6,
  // and 7 and 8 share a pen style in pairs; 0, 1 and 9 are all solid.
  const std::vector<Case> Cases = {
      {0, psSolid},   {1, psSolid},   {2, psDot},        {3, psDash},       {4, psDash},
      {5, psDashDot}, {6, psDashDot}, {7, psDashDotDot}, {8, psDashDotDot}, {9, psSolid}};
  for (const Case& C : Cases) {
    TMvkLine T(TFPoint{}, 0, TFPoint{1, 1}, C.LineType, 1, 0, 0, 0);
    EXPECT_EQ(T.GetPenStyle(), C.Expected) << "line type " << int(C.LineType);
  }
}

// While one end is being dragged, Move and Scale change that end and leave the other fixed. In the
// normal and selected states the whole line moves. Scaling with the end dragged takes (3, 4) to
// (6, -4) and keeps the start at (1, 2).
TEST(MvkLine, MoveAndScaleFollowTheDragState) {
  struct Case {
    const char* Name;
    uint8_t State;
    bool Scale;
    TFPoint ExpectedStart, ExpectedEnd;
  };
  // The line runs from (1, 2) to (3, 4); move by (5, 0), scale by (2, -1).
  const std::vector<Case> Cases = {
      {"move, normal", stNormal, false, {6, 2}, {8, 4}},
      {"move, selected", stSelected, false, {6, 2}, {8, 4}},
      {"move, start dragged", stDragStart, false, {6, 2}, {3, 4}},
      {"move, end dragged", stDragEnd, false, {1, 2}, {8, 4}},
      {"scale, normal", stNormal, true, {2, -2}, {6, -4}},
      {"scale, start dragged", stDragStart, true, {2, -2}, {3, 4}},
      {"scale, end dragged", stDragEnd, true, {1, 2}, {6, -4}},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(TFPoint{1, 2}, TFPoint{3, 4});
      SCOPED_TRACE(testing::Message() << DynamicType(*L).name() << ": " << C.Name);
      // LineKinds builds its lines in state 0, so the drag state has to be set before the
      // transform.
      L->SetState(C.State);
      if (C.Scale)
        L->Scale(2, -1);
      else
        L->Move(TFPoint{5, 0});
      EXPECT_EQ(L->Pos, C.ExpectedStart);
      EXPECT_EQ(L->EndPos, C.ExpectedEnd);
    }
  }
}

TEST(MvkLine, MirrorAndRotateMoveBothEnds) {
  struct Case {
    const char* Name;
    std::function<void(TMvkData&)> Apply;
    TFPoint P, Q, ExpectedP, ExpectedQ;
  };
  // Unlike Move and Scale, Mirror takes both ends along even while one is being dragged. The axis
  // may lie anywhere: about x = 2, the end (5, 1) is 3 to the right and lands 3 to the left, at
  // (-1, 1).
  const std::vector<Case> Cases = {
      {"mirror about x axis",
       [](TMvkData& E) {
         E.Mirror(TFPoint{0, 0}, TFPoint{1, 0});
       },
       {1, 2},
       {4, 5},
       {1, -2},
       {4, -5}},
      {"mirror, end on the axis",
       [](TMvkData& E) {
         E.Mirror(TFPoint{0, 0}, TFPoint{1, 0});
       },
       {3, 4},
       {7.3f, 0},
       {3, -4},
       {7.3f, 0}},
      {"mirror, start on the axis",
       [](TMvkData& E) {
         E.Mirror(TFPoint{2, -9}, TFPoint{2, 9});
       },
       {2, 4.1f},
       {5, 1},
       {2, 4.1f},
       {-1, 1}},
      {"mirror even in a drag state",
       [](TMvkData& E) {
         E.SetState(stDragStart);
         E.Mirror(TFPoint{0, 0}, TFPoint{0, 1});
       },
       {1, 2},
       {4, 5},
       {-1, 2},
       {-4, 5}},
      {"rotate a quarter",
       [](TMvkData& E) { E.Rotate(pi / 2); },
       {10, 0},
       {10, 5},
       {0, 10},
       {-5, 10}},
      {"rotate a half", [](TMvkData& E) { E.Rotate(pi); }, {1, 2}, {-3, 4}, {-1, -2}, {3, -4}},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(C.P, C.Q);
      SCOPED_TRACE(testing::Message() << DynamicType(*L).name() << ": " << C.Name);
      // The call goes through a TMvkData reference, so the second end moves only if the line's own
      // override is reached.
      C.Apply(*L);
      ExpectPointNear(L->Pos, C.ExpectedP);
      ExpectPointNear(L->EndPos, C.ExpectedQ);
    }
  }
}

// The values 3.7, 1.9 and 8.3 have no exact float form, so reflecting them by formula could change
// the last bit. Exact equality demands that an end on the axis comes back untouched, which keeps
// joined lines joined.
TEST(MvkLine, MirrorKeepsEndsOnTheAxisExactly) {
  TMvkLine L(TFPoint{-3.7f, 1.9f}, 0, TFPoint{8.3f, 1.9f}, 1, 1, 0, 0, 0);
  L.Mirror(TFPoint{0, 1.9f}, TFPoint{1, 1.9f});
  EXPECT_EQ(L.Pos, (TFPoint{-3.7f, 1.9f}));
  EXPECT_EQ(L.EndPos, (TFPoint{8.3f, 1.9f}));
}

// Whole mode needs both ends strictly inside, so an end at x = 10 on the edge already fails. The
// corners may come in either order. The offset shifts both ends: (0, 3) lifts the end (8, 8) to y
// = 11, out of the box.
TEST(MvkLine, InRectWholeMode) {
  struct Case {
    const char* Name;
    TFPoint P, Q, C1, C2, Offset;
    bool Expected;
  };
  const std::vector<Case> Cases = {
      {"inside", {2, 2}, {8, 8}, {0, 0}, {10, 10}, {}, true},
      {"inside, upper-right first", {2, 2}, {8, 8}, {10, 10}, {0, 0}, {}, true},
      {"inside, lower-right first", {2, 2}, {8, 8}, {10, 0}, {0, 10}, {}, true},
      {"inside, upper-left first", {2, 2}, {8, 8}, {0, 10}, {10, 0}, {}, true},
      {"one end out", {2, 2}, {12, 8}, {0, 0}, {10, 10}, {}, false},
      {"end on the edge", {2, 2}, {10, 8}, {0, 0}, {10, 10}, {}, false},
      {"offset moves it out", {2, 2}, {8, 8}, {0, 0}, {10, 10}, {0, 3}, false},
      {"offset moves it in", {-8, 2}, {-2, 8}, {0, 0}, {10, 10}, {10, 0}, true},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(C.P, C.Q);
      SCOPED_TRACE(testing::Message() << DynamicType(*L).name() << ": " << C.Name);
      EXPECT_EQ(L->InRect(C.C1, C.C2, 0, C.Offset), C.Expected);
    }
  }
}

TEST(MvkLine, InRectTouchMode) {
  struct Case {
    const char* Name;
    TFPoint P, Q;
    bool Expected;
  };
  // The rectangle runs from (0, 0) to (10, 10).
  const std::vector<Case> Cases = {
      {"both ends inside", {2, 2}, {8, 8}, true},
      {"one end inside", {5, 5}, {20, 5}, true},
      {"passes through sideways", {-5, 5}, {15, 5}, true},
      {"passes through upwards", {5, -5}, {5, 15}, true},
      {"cuts a corner", {-1, 8}, {3, 12}, true},
      {"passes a corner outside", {-2, 9}, {2, 13}, false},
      {"both below", {-5, -1}, {15, -1}, false},
      {"both left", {-1, -5}, {-2, 15}, false},
      {"both right", {11, -5}, {12, 15}, false},
      {"both above", {-5, 11}, {15, 12}, false},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(C.P, C.Q);
      SCOPED_TRACE(testing::Message() << DynamicType(*L).name() << ": " << C.Name);
      EXPECT_EQ(L->InRect(TFPoint{0, 0}, TFPoint{10, 10}, 1, TFPoint{}), C.Expected);
    }
  }
  TMvkLine L(TFPoint{-25, 5}, 0, TFPoint{-15, 5}, 1, 1, 0, 0, 0);
  // The offset (20, 0) brings the line to (-5, 5) and (5, 5), so it enters from the left.
  EXPECT_TRUE(L.InRect(TFPoint{0, 0}, TFPoint{10, 10}, 1, TFPoint{20, 0}));
  // Touch mode takes the first corner as lower-left.
  TMvkLine Inside(TFPoint{2, 2}, 0, TFPoint{8, 8}, 1, 1, 0, 0, 0);
  EXPECT_FALSE(Inside.InRect(TFPoint{10, 10}, TFPoint{0, 0}, 1, TFPoint{}));
}

// First and second in the codes mean the line's start and end point, so swapping the ends swaps
// prFirstInside and prSecondInside. With both ends outside, prCrossing and prOutside are told
// apart by whether the line cuts through the outline.
TEST(MvkLine, PolygonRelationCodes) {
  const std::vector<TFPoint> Diamond = {{0, 5}, {5, 0}, {10, 5}, {5, 10}};
  std::vector<TFPoint> Closed = Square;
  Closed.push_back(Square[0]);
  struct Case {
    const char* Name;
    TFPoint P, Q;
    const std::vector<TFPoint>* Outline;
    uint8_t Expected;
  };
  // The line beside the turned square ends at (1, 1), inside the bounding box of the outline but
  // not inside the outline itself. It must count as outside, so a comparison of boxes is not
  // enough.
  const std::vector<Case> Cases = {
      {"both inside", {2, 2}, {8, 8}, &Square, prInside},
      {"first inside", {5, 5}, {15, 5}, &Square, prFirstInside},
      {"second inside", {15, 5}, {5, 5}, &Square, prSecondInside},
      {"crossing", {-5, 5}, {15, 5}, &Square, prCrossing},
      {"crossing upwards", {3, -5}, {4, 15}, &Square, prCrossing},
      {"both left", {-5, 1}, {-1, 9}, &Square, prOutside},
      {"both right", {11, 1}, {15, 9}, &Square, prOutside},
      {"both above", {-5, 11}, {15, 12}, &Square, prOutside},
      {"both below", {-5, -1}, {15, -2}, &Square, prOutside},
      {"past a corner", {-2, 9}, {2, 13}, &Square, prOutside},
      {"closed outline", {5, 5}, {15, 5}, &Closed, prFirstInside},
      {"inside a turned square", {4, 4}, {6, 6}, &Diamond, prInside},
      {"across a turned square", {-1, 5}, {11, 5.5f}, &Diamond, prCrossing},
      {"beside a turned square", {-1, -1}, {1, 1}, &Diamond, prOutside},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(C.P, C.Q);
      SCOPED_TRACE(testing::Message() << DynamicType(*L).name() << ": " << C.Name);
      EXPECT_EQ(L->PolygonRelation(*C.Outline), C.Expected);
    }
  }
}

TEST(MvkLine, PolygonRelationUsesScaledEnds) {
  TMvkLine L(TFPoint{2, 2}, 0, TFPoint{4, 4}, 1, 1, 0, 0, 0);
  L.SetScaleFactor(3);  // (6, 6) to (12, 12)
  // Unscaled, both ends lie inside the square and the answer would be prInside.
  EXPECT_EQ(L.PolygonRelation(Square), prFirstInside);
}

// Each end is turned into a pixel and both pixels must be in the region; a line that merely runs
// through it does not count. (5, 40) is column 10, row 20 and (10, 45) is column 20, row 10, the
// outermost pixels still in. (4, 40) falls on column 8 and (10, 46) on row 8, both out.
TEST(MvkLine, InRegionNeedsBothEnds) {
  struct Case {
    const char* Name;
    TFPoint P, Q, Offset;
    bool Expected;
  };
  const std::vector<Case> Cases = {
      {"both ends in", {5, 40}, {10, 45}, {}, true},
      {"first end out", {4, 40}, {10, 45}, {}, false},
      {"second end out", {5, 40}, {10, 46}, {}, false},
      {"both out, crossing", {0, 42}, {20, 42}, {}, false},
      {"offset brings both in", {-5, 40}, {0, 45}, {10, 0}, true},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(C.P, C.Q);
      SCOPED_TRACE(testing::Message() << DynamicType(*L).name() << ": " << C.Name);
      EXPECT_EQ(L->InRegion(RegionBox, 100, 2, C.Offset), C.Expected);
    }
  }
}

// The ends are scaled and then sorted per axis, so the direction of the line does not matter. In
// the last case (-1, 2) and (3, -5) at factor 2 become (-2, 4) and (6, -10), which gives the box
// from (-2, -10) to (6, 4).
TEST(MvkLine, ExtentIsTheBoxOfTheScaledEnds) {
  struct Case {
    TFPoint P, Q;
    float Factor;
    TFRect Expected;
  };
  const std::vector<Case> Cases = {
      {{1, 2}, {3, 5}, 1, {1, 2, 3, 5}},
      {{3, 5}, {1, 2}, 1, {1, 2, 3, 5}},
      {{1, 5}, {3, 2}, 1, {1, 2, 3, 5}},
      {{-1, 2}, {3, -5}, 2, {-2, -10, 6, 4}},
  };
  for (const auto& Make : LineKinds()) {
    for (const Case& C : Cases) {
      auto L = Make(C.P, C.Q);
      L->SetScaleFactor(C.Factor);
      TFRect R{99, 99, 99, 99};
      L->GetExtent(R);
      EXPECT_EQ(R, C.Expected);
    }
  }
}

// As with points, both ends are copied scaled and the factor of the copy is 1, so the copy looks
// the same size as its source.
TEST(MvkLine, CloneAndAssignCopyScaledEnds) {
  TMvkLine Source(TFPoint{1, 2}, -5, TFPoint{3, 4}, 7, 6, 1, 8, 9);
  Source.SetScaleFactor(2);
  Source.SubKind = skHatching;

  auto Clone = Source.Clone();
  ASSERT_NE(Clone, nullptr);
  EXPECT_EQ(DynamicType(*Clone), typeid(TMvkLine));
  TMvkLine Assigned(TFPoint{}, 0, TFPoint{}, 0, 0, 0, 0, 0);
  Assigned.Assign(Source);
  for (const TMvkData* Copy :
       {static_cast<const TMvkData*>(Clone.get()), static_cast<const TMvkData*>(&Assigned)}) {
    const auto& L = static_cast<const TMvkLine&>(*Copy);
    EXPECT_EQ(L.Pos, (TFPoint{2, 4}));
    EXPECT_EQ(L.EndPos, (TFPoint{6, 8}));
    EXPECT_EQ(L.ScaleFactor, 1.0f);
    EXPECT_EQ(L.DataTag, -5);
    EXPECT_EQ(L.LineType, 7);
    EXPECT_EQ(L.Color, 6);
    EXPECT_EQ(L.State, 1);
    EXPECT_EQ(L.Layer, 8);
    EXPECT_EQ(L.LayerGroup, 9);
  }
  // SubKind is set on the source as a field after construction, and Assign has to carry it over
  // too.
  EXPECT_EQ(Assigned.SubKind, skHatching);

  // Assigning a line to itself keeps it where it is.
  Source.Assign(Source);
  // Read through the getters, so it does not matter whether the factor is kept or worked into the
  // ends. Working it into the ends and also keeping it at 2 would double the line, giving (4, 8)
  // here.
  EXPECT_EQ(Source.GetPos(), (TFPoint{2, 4}));
  EXPECT_EQ(Source.GetEndPos(), (TFPoint{6, 8}));
}

TEST(MvkHLine, CloneAndAssignKeepClassAndHeights) {
  TMvkHLine Source(TFPoint{1, 2}, TFPoint{3, 4}, 2, 3, 0, 4, 5);
  Source.StartHeight = 9.5f;
  Source.EndHeight = 12.25f;
  // The factor applies to the ends in the plane. The heights are copied as they are: 9.5 stays 9.5
  // while the start goes from (1, 2) to (2, 4).
  Source.SetScaleFactor(2);

  auto Clone = Source.Clone();
  ASSERT_NE(Clone, nullptr);
  // Comparing the class guards the cast to TMvkHLine in the loop below, and it fails if Clone
  // makes a plain line, which would lose the heights.
  ASSERT_EQ(DynamicType(*Clone), typeid(TMvkHLine));
  TMvkHLine Assigned(TFPoint{}, TFPoint{}, 0, 0, 0, 0, 0);
  Assigned.Assign(Source);
  for (const TMvkData* Copy :
       {static_cast<const TMvkData*>(Clone.get()), static_cast<const TMvkData*>(&Assigned)}) {
    const auto& H = static_cast<const TMvkHLine&>(*Copy);
    EXPECT_EQ(H.Pos, (TFPoint{2, 4}));
    EXPECT_EQ(H.EndPos, (TFPoint{6, 8}));
    EXPECT_EQ(H.ScaleFactor, 1.0f);
    EXPECT_EQ(H.StartHeight, 9.5f);
    EXPECT_EQ(H.EndHeight, 12.25f);
    EXPECT_EQ(H.LineType, 2);
    EXPECT_EQ(H.Color, 3);
    EXPECT_EQ(H.Layer, 4);
    EXPECT_EQ(H.LayerGroup, 5);
  }
  // From a plain line an HLine takes the ends and keeps its own heights.
  TMvkLine Plain(TFPoint{7, 7}, 0, TFPoint{8, 8}, 1, 1, 0, 0, 0);
  // A plain line has no heights to give, so the 9.5 from the earlier Assign must survive. The
  // check depends on that call having come first.
  Assigned.Assign(Plain);
  EXPECT_EQ(Assigned.EndPos, (TFPoint{8, 8}));
  EXPECT_EQ(Assigned.StartHeight, 9.5f);
}

}  // namespace

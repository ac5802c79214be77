// Polylines and paints: the parts they own, the operations they hand on to
// those parts, their extents, hit tests and copies, and the walking
// direction that a paint gives the arcs of its outline.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkNumbers.h"
#include "core/MvkPaint.h"
#include "platform/Region.h"
#include "tests/core/CoreTestShapes.h"
#include "tests/core/DynamicType.h"

namespace {

using std::numbers::pi;


// A line whose life is counted, to see which parts an operation frees.
struct CountedLine : TMvkLine {
  // Shared by every test in the program that uses this struct, so each such test sets it to 0
  // first. Only the two-point constructor counts up while the destructor always counts down, so
  // the number stays right only for instances built through that constructor.
  static inline int Alive = 0;
  CountedLine(TFPoint P1, TFPoint P2) : TMvkLine(P1, 0, P2, 1, 1, 0, 0, 0) { ++Alive; }
  ~CountedLine() override { --Alive; }
};

// The optional State goes straight to the line, which lets the stretch tests mark a dragged end at
// construction. Tag, layer and group are 0, line type and colour are 1.
std::unique_ptr<TMvkLine> PartLine(TFPoint P1, TFPoint P2, uint8_t State = 0) {
  return std::make_unique<TMvkLine>(P1, 0, P2, 1, 1, State, 0, 0);
}

// A circular arc (Flatness 1, Tilt 0) running counter-clockwise.
std::unique_ptr<TMvkArc> CircularArc(TFPoint Centre, float Radius, double Start, double End) {
  // The arc constructor takes the end angle before the start angle, so the two arguments change
  // places here. Angles are in radians and are narrowed to float, which is why results derived
  // from them are compared within a tolerance.
  return std::make_unique<TMvkArc>(Centre, 0, 0.0f, static_cast<float>(End),
                                   static_cast<float>(Start), 1.0f, Radius, 1, 1, 0, 0, 0);
}

// The polyline (0,0)-(10,0)-(10,5).
std::unique_ptr<TMvkCurve> MakeCurve() {
  // Tag 7, line type 3, colour 4, layer 2 and group 3 all differ, so the clone test would notice
  // two fields being exchanged.
  auto C = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 7, 3, 4, 0, 2, 3);
  C->Add(PartLine({0, 0}, {10, 0}));
  C->Add(PartLine({10, 0}, {10, 5}));
  return C;
}

// A closed outline: the line (0,0)-(10,0), the polyline (10,0)-(10,5), the
// upper half circle about (5,5) from (10,5) to (0,5) and the line back
// down; it spans (0,0)-(10,10). The first point is a seed inside, the second
// point stands apart so that the box of the outline cannot come from it.
std::unique_ptr<TMvkPaint> MakePaint() {
  // Tests address the parts by index and cast them on that basis: 0 is the bottom line, 1 the
  // polyline, 2 the arc, 3 the closing line. Reordering them would make those static casts
  // invalid.
  auto P = std::make_unique<TMvkPaint>(TFPoint{2, 2}, 11, TFPoint{30, -20}, 2, clTeal, 0, 1, 2);
  // Appending instead of calling AddBoundary keeps the arc's Reversed flag as built, since
  // AppendBoundary does not settle walking directions.
  P->AppendBoundary(PartLine({0, 0}, {10, 0}));
  // A polyline with a single segment gives the paint a nested part, so tests can see whether an
  // operation reaches two levels down.
  auto Side = std::make_unique<TMvkCurve>(TFPoint{10, 0}, 0, 1, 1, 0, 0, 0);
  Side->Add(PartLine({10, 0}, {10, 5}));
  P->AppendBoundary(std::move(Side));
  P->AppendBoundary(CircularArc({5, 5}, 5, 0, pi));
  P->AppendBoundary(PartLine({0, 5}, {0, 0}));
  return P;
}

// Every defining point of a part, in a fixed order. An arc gives its centre
// here; its two ends are compared apart because a mirror swaps them.
std::vector<TFPoint> PointsOf(const TMvkData& Part) {
  // GetPos and GetEndPos return values with the scale factor applied, unlike the raw Pos and
  // EndPos fields. A line yields two points, and a polyline yields its own first point plus two
  // per segment, so MakeCurve gives five.
  std::vector<TFPoint> Points{Part.GetPos()};
  if (const auto* L = dynamic_cast<const TMvkLine*>(&Part)) Points.push_back(L->GetEndPos());
  if (const auto* C = dynamic_cast<const TMvkCurve*>(&Part))
    for (const auto& S : C->Segments) {
      Points.push_back(S->GetPos());
      Points.push_back(S->GetEndPos());
    }
  return Points;
}

// The geometric transforms, each with the map it must apply to every point.
struct CurveTransform {
  const char* Name;
  // Taking the base class lets one table drive polylines, paints and their parts alike through the
  // virtual operations.
  std::function<void(TMvkData&)> Apply;
  // Computes the expected position independently of the code under test, one point at a time.
  std::function<TFPoint(TFPoint)> Map;
};

// Takes the mirror line as two points, as Mirror does, and turns it into an angle. For A (0,1) and
// B (4,3) the slope is 1/2, so C is 0.6 and S is 0.8; the point (10,0) has DX 10 and DY -1 and
// lands on (5.2, 9.6). The order of A and B does not matter, because turning the line by half a
// turn leaves the cosine and sine of twice the angle unchanged.
TFPoint ReflectInLine(TFPoint P, TFPoint A, TFPoint B) {
  const double Theta = std::atan2(B.Y - A.Y, B.X - A.X);
  const double DX = P.X - A.X, DY = P.Y - A.Y;
  const double C = std::cos(2 * Theta), S = std::sin(2 * Theta);
  return {static_cast<float>(A.X + C * DX + S * DY), static_cast<float>(A.Y + S * DX - C * DY)};
}

// Uniform scales only: an arc scales its radius by the X factor alone.
std::vector<CurveTransform> CurveTransforms() {
  // Each entry must keep Apply and Map in step: a changed number in one needs the same change in
  // the other. The rotation is about the origin, counter-clockwise for a positive angle, as Turn
  // computes it.
  return {
      {"move",
       [](TMvkData& E) {
         E.Move({3, -4});
       },
       [](TFPoint P) {
         return TFPoint{P.X + 3, P.Y - 4};
       }},
      {"scale", [](TMvkData& E) { E.Scale(2, 2); },
       [](TFPoint P) {
         return TFPoint{P.X * 2, P.Y * 2};
       }},
      {"mirror",
       [](TMvkData& E) {
         E.Mirror({0, 1}, {4, 3});
       },
       [](TFPoint P) {
         return ReflectInLine(P, {0, 1}, {4, 3});
       }},
      {"rotate", [](TMvkData& E) { E.Rotate(pi / 3); }, [](TFPoint P) { return Turn(P, pi / 3); }},
  };
}

// Whether the arc's two ends are the mapped ends of Before, in either order.
void ExpectArcEndsMapped(const TMvkArc& After, const TMvkArc& Before,
                         const std::function<TFPoint(TFPoint)>& Map) {
  // The ends are read through the arc's own getters, so a transform may store its angles in
  // whatever form it likes as long as the end points come out right.
  TFPoint S0, E0, S1, E1;
  Before.GetStartPoint(S0);
  Before.GetEndPoint(E0);
  After.GetStartPoint(S1);
  After.GetEndPoint(E1);
  const TFPoint MS = Map(S0), ME = Map(E0);
  auto Near = [](TFPoint A, TFPoint B) {
    return std::fabs(A.X - B.X) < kPos && std::fabs(A.Y - B.Y) < kPos;
  };
  // Accepting both orders is needed for the mirror: a reflected counter-clockwise arc runs
  // clockwise, so to stay counter-clockwise its start and end must trade places.
  EXPECT_TRUE((Near(S1, MS) && Near(E1, ME)) || (Near(S1, ME) && Near(E1, MS)))
      << "arc ends (" << S1.X << "," << S1.Y << ") (" << E1.X << "," << E1.Y << ")";
  // The expected scale is read off the chord between the two ends. For the half circle of
  // MakePaint doubled in size the chord grows from 10 to 20, so radius 5 must become 10; for move,
  // mirror and rotate the ratio is 1. The ends must not coincide, as a full circle would give a
  // division by zero.
  EXPECT_NEAR(After.GetRadius(),
              Before.GetRadius() * (FPointDistance(MS, ME) / FPointDistance(S0, E0)), kPos);
}

void ExpectPartMapped(const TMvkData& After, const TMvkData& Before,
                      const std::function<TFPoint(TFPoint)>& Map) {
  // Must come before the reference cast further down, which would throw std::bad_cast on differing
  // types. A failing ASSERT leaves only this helper; the calling test goes on with its next part.
  ASSERT_EQ(typeid(After), typeid(Before));
  const auto A = PointsOf(After), B = PointsOf(Before);
  // Guards the loop below, which indexes B by the size of A.
  ASSERT_EQ(A.size(), B.size());
  for (size_t I = 0; I < A.size(); ++I) ExpectPosNear(A[I], Map(B[I]), "point " + std::to_string(I));
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&After))
    ExpectArcEndsMapped(*Arc, dynamic_cast<const TMvkArc&>(Before), Map);
}

// ================================================================ polyline

TEST(MvkCurve, ConstructorKeepsAnyLineTypeAndColour) {
  // Layer 16 and group 17 both come out as 15, the highest value kept, while the unusual line type
  // 12, colour 200 and negative tag pass through unchanged.
  TMvkCurve C(TFPoint{1, 2}, -5, 12, 200, 1, 16, 17);
  EXPECT_EQ(C.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(C.DataTag, -5);
  EXPECT_EQ(C.LineType, 12);
  EXPECT_EQ(C.Color, 200);
  EXPECT_EQ(C.State, 1);
  EXPECT_EQ(C.Layer, 15);
  EXPECT_EQ(C.LayerGroup, 15);
  EXPECT_EQ(C.Count(), 0);
  // The pen style is expected to agree with the free conversion function for each sampled type, so
  // the polyline has no mapping of its own to maintain.
  for (uint8_t Type : {0, 1, 2, 5, 9})
    EXPECT_EQ(TMvkCurve({}, 0, Type, 1, 0, 0, 0).GetPenStyle(), LineTypeToPenStyle(Type));
}

TEST(MvkCurve, SegmentListOwnershipAndBounds) {
  CountedLine::Alive = 0;
  // Declared outside the inner block so that the extracted segment outlives the polyline it came
  // from.
  std::unique_ptr<TMvkLine> Taken;
  {
    TMvkCurve C({}, 0, 1, 1, 0, 0, 0);
    C.SetCapacity(8);
    // A negative capacity must be harmless; the count checked below stays 0 after it.
    C.SetCapacity(-1);
    // A null segment is dropped and not stored, so code that walks the segments need not expect
    // null from this path.
    C.Add(nullptr);
    EXPECT_EQ(C.Count(), 0);
    C.Add(std::make_unique<CountedLine>(TFPoint{0, 0}, TFPoint{1, 0}));
    C.Add(std::make_unique<CountedLine>(TFPoint{1, 0}, TFPoint{2, 0}));
    C.Add(std::make_unique<CountedLine>(TFPoint{2, 0}, TFPoint{3, 0}));
    EXPECT_EQ(C.Count(), 3);
    EXPECT_EQ(C.GetItem(1)->Pos, (TFPoint{1, 0}));
    // With three segments these are the indices just outside either end of the list; both lookups
    // answer null and leave the list as it is.
    for (int Bad : {-1, 3}) {
      EXPECT_EQ(C.GetItem(Bad), nullptr);
      EXPECT_EQ(C.Extract(Bad), nullptr);
    }
    // Extraction hands over ownership and closes the gap: the segment that starts at (2,0) moves
    // from index 2 to index 1.
    Taken = C.Extract(1);
    ASSERT_NE(Taken, nullptr);
    EXPECT_EQ(C.Count(), 2);
    EXPECT_EQ(C.GetItem(1)->Pos, (TFPoint{2, 0}));
  }
  // The polyline freed its own two; the extracted one belongs to the caller.
  EXPECT_EQ(CountedLine::Alive, 1);
  EXPECT_EQ(Taken->Pos, (TFPoint{1, 0}));
  // Deletes a CountedLine through a pointer to TMvkLine, which works because the destructor is
  // virtual; the count reaching 0 shows that the derived destructor ran.
  Taken.reset();
  EXPECT_EQ(CountedLine::Alive, 0);
}

TEST(MvkCurve, EndAndExtentCoverEverySegment) {
  struct Case {
    const char* Name;
    std::vector<std::pair<TFPoint, TFPoint>> Segments;
    TFRect Extent;
    TFPoint End;
  };
  const std::vector<Case> Cases = {
      {"one segment", {{{3, 4}, {-1, 2}}}, {-1, 2, 3, 4}, {-1, 2}},
      {"two segments", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}}, {0, 0, 10, 5}, {10, 5}},
      {"the last segment widens towards the origin side",
       {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{10, 5}, {-3, -2}}},
       {-3, -2, 10, 5},
       {-3, -2}},
      {"a middle segment sets the far corner",
       {{{0, 0}, {1, 1}}, {{1, 1}, {20, 30}}, {{20, 30}, {2, 2}}},
       {0, 0, 20, 30},
       {2, 2}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    // The first point is set from the first segment by hand, because these tests treat it as a
    // separate field that Add does not have to fill in.
    TMvkCurve C(K.Segments.front().first, 0, 1, 1, 0, 0, 0);
    for (const auto& [P, Q] : K.Segments) C.Add(PartLine(P, Q));
    // Starting from 99, beyond every expected corner, shows that the rectangle is overwritten.
    // Merging into the old contents would leave 99 as the upper bounds.
    TFRect R{99, 99, 99, 99};
    C.GetExtent(R);
    EXPECT_EQ(R, K.Extent);
    TFPoint E{99, 99};
    C.GetEndPos(E);
    EXPECT_EQ(E, K.End);
    // Index 1 selects X and index 2 selects Y, each in agreement with the point from GetEndPos.
    EXPECT_EQ(C.GetEndCoord(1), K.End.X);
    EXPECT_EQ(C.GetEndCoord(2), K.End.Y);
  }

  // Without segments nothing is written.
  TMvkCurve Empty(TFPoint{4, 4}, 0, 1, 1, 0, 0, 0);
  // Distinct starting values make any write visible. Callers therefore have to initialise the
  // rectangle themselves if the polyline may be empty.
  TFRect R{1, 2, 3, 4};
  Empty.GetExtent(R);
  EXPECT_EQ(R, (TFRect{1, 2, 3, 4}));
  TFPoint E{5, 6};
  Empty.GetEndPos(E);
  EXPECT_EQ(E, (TFPoint{5, 6}));
}

TEST(MvkCurve, TransformsTheFirstPointAndEverySegment) {
  std::vector<CurveTransform> Cases = CurveTransforms();
  // Added only here because the polyline holds straight segments alone. The negative Y factor also
  // flips it: (10,5) goes to (20,-15).
  Cases.push_back({"scale unevenly", [](TMvkData& E) { E.Scale(2, -3); },
                   [](TFPoint P) {
                     return TFPoint{P.X * 2, P.Y * -3};
                   }});
  for (const CurveTransform& T : Cases) {
    SCOPED_TRACE(T.Name);
    auto Before = MakeCurve();
    Before->Pos = {1, 1};  // apart from the segments, so that it is seen to move on its own
    // Built a second time instead of copied, so the comparison does not depend on Clone being
    // right.
    auto After = MakeCurve();
    After->Pos = {1, 1};
    T.Apply(*After);
    ExpectPartMapped(*After, *Before, T.Map);
  }
  // An empty polyline moves its point and nothing else.
  TMvkCurve Empty(TFPoint{1, 2}, 0, 1, 1, 0, 0, 0);
  // The transforms are applied one after another to the same object; the point is that none of
  // them fails on an empty list or adds a segment.
  for (const CurveTransform& T : Cases) T.Apply(Empty);
  EXPECT_EQ(Empty.Count(), 0);
}

// A stretch marks the dragged end on each segment; the segments follow
// their own states, whatever the polyline's.
TEST(MvkCurve, StretchFollowsEachSegmentsState) {
  struct Case {
    const char* Name;
    std::function<void(TMvkData&)> Apply;
    TFPoint FirstEnd, SecondStart, SecondEnd;
  };
  const std::vector<Case> Cases = {
      {"move",
       [](TMvkData& E) {
         E.Move({1, 2});
       },
       {11, 2},
       {11, 2},
       {10, 5}},
      {"scale", [](TMvkData& E) { E.Scale(2, 3); }, {20, 0}, {20, 0}, {10, 5}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    // The polyline's own State is 0, so the partial movement seen below can only come from the
    // states of the segments.
    TMvkCurve C(TFPoint{0, 0}, 0, 1, 1, 0, 0, 0);
    // Only the second end of this segment is dragged, and only the first end of the next. Both lie
    // at (10,0), so a move by (1,2) takes the joint to (11,2), with (0,0) and (10,5) staying put;
    // the scale takes it to (20,0).
    C.Add(PartLine({0, 0}, {10, 0}, stDragEnd));
    C.Add(PartLine({10, 0}, {10, 5}, stDragStart));
    K.Apply(C);
    EXPECT_EQ(C.GetItem(0)->Pos, (TFPoint{0, 0}));
    ExpectPosNear(C.GetItem(0)->EndPos, K.FirstEnd, "first segment end");
    ExpectPosNear(C.GetItem(1)->Pos, K.SecondStart, "second segment start");
    ExpectPosNear(C.GetItem(1)->EndPos, K.SecondEnd, "second segment end");
  }
}

TEST(MvkCurve, InRectByMode) {
  struct Case {
    const char* Name;
    TFPoint C1, C2;
    // Mode 0 asks whether the whole polyline lies strictly within the window; modes 1 and 3 ask
    // whether any segment touches it.
    uint8_t Mode;
    TFPoint Offset;
    bool Expected;
  };
  // The last row tells a test of segments from a test of boxes: the window (2,1)-(8,4) lies within
  // the extent (0,0)-(10,5) but meets neither the line at y = 0 nor the one at x = 10. The border
  // row shows that mode 0 is strict, as x = 0 on the window edge already fails.
  const std::vector<Case> Cases = {
      {"inside", {-1, -1}, {11, 6}, 0, {}, true},
      {"inside, corners swapped", {11, 6}, {-1, -1}, 0, {}, true},
      {"one segment sticks out", {-1, -1}, {11, 3}, 0, {}, false},
      {"an end on the border is not inside", {0, -1}, {11, 6}, 0, {}, false},
      {"offset is not applied, inside", {-1, -1}, {11, 6}, 0, {100, 100}, true},
      {"touch one segment", {9, 2}, {11, 3}, 1, {}, true},
      {"touch through the middle of a segment", {4, -1}, {6, 1}, 3, {}, true},
      {"touch, the window holds all", {-1, -1}, {11, 6}, 1, {}, true},
      {"touch nothing", {20, 20}, {30, 30}, 1, {}, false},
      {"offset is not applied, touch", {20, 20}, {30, 30}, 1, {20, 20}, false},
      {"touch, the window in the bend", {2, 1}, {8, 4}, 1, {}, false},
  };
  const auto C = MakeCurve();
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    EXPECT_EQ(C->InRect(K.C1, K.C2, K.Mode, K.Offset), K.Expected);
  }
  // An empty polyline is inside every window and touches none.
  TMvkCurve Empty(TFPoint{50, 50}, 0, 1, 1, 0, 0, 0);
  // Asking whether all segments are inside is true for none, asking whether one touches is false
  // for none. The first point at (50,50) plays no part: it lies outside the first window and
  // inside the second, against both results.
  EXPECT_TRUE(Empty.InRect({0, 0}, {1, 1}, 0, {}));
  EXPECT_FALSE(Empty.InRect({49, 49}, {51, 51}, 1, {}));
}

TEST(MvkCurve, PolygonRelationCombinesTheSegments) {
  struct Case {
    const char* Name;
    std::vector<std::pair<TFPoint, TFPoint>> Segments;
    std::vector<TFPoint> Outline;
    // Inside needs every segment inside, outside needs every segment outside, and anything else
    // counts as crossing.
    uint8_t Expected;
  };
  const auto Bend = std::vector<std::pair<TFPoint, TFPoint>>{{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}};
  // The row with one segment inside and one outside is a crossing although neither segment meets
  // the outline itself, so the relation cannot be found by looking for intersections alone. The
  // last three rows cover a single segment with one end or no end inside.
  const std::vector<Case> Cases = {
      {"all inside", Bend, Quad(-1, -1, 11, 6), prInside},
      {"one inside, one crossing", Bend, Quad(-1, -1, 11, 3), prCrossing},
      {"all outside", Bend, Quad(20, 20, 30, 30), prOutside},
      {"one inside, one outside",
       {{{0, 0}, {1, 0}}, {{20, 20}, {21, 20}}},
       Quad(-1, -1, 2, 2),
       prCrossing},
      {"a lone segment with only its first end inside",
       {{{0, 0}, {10, 0}}},
       Quad(-1, -1, 5, 1),
       prCrossing},
      {"a lone segment with only its second end inside",
       {{{0, 0}, {10, 0}}},
       Quad(5, -1, 11, 1),
       prCrossing},
      {"a lone segment crossing with both ends out",
       {{{0, 0}, {10, 0}}},
       Quad(4, -1, 6, 1),
       prCrossing},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    TMvkCurve C(K.Segments.front().first, 0, 1, 1, 0, 0, 0);
    for (const auto& [P, Q] : K.Segments) C.Add(PartLine(P, Q));
    EXPECT_EQ(C.PolygonRelation(K.Outline), K.Expected);
  }
  // An empty polyline counts as outside here, whereas InRect in mode 0 reports it as inside;
  // callers cannot swap one query for the other.
  EXPECT_EQ(TMvkCurve({}, 0, 1, 1, 0, 0, 0).PolygonRelation(Quad(-1, -1, 1, 1)), prOutside);
}

// Canvas 100 rows high at zoom 1, offset (5, 5): world (x, y) is pixel
// (x + 5, 95 - y).
TEST(MvkCurve, InRegionNeedsEverySegment) {
  struct Case {
    const char* Name;
    mvk::TRegion Region;
    bool Expected;
  };
  // The polyline covers pixels (5,95), (15,95) and (15,90). A region starting at row 92 loses the
  // top of the rise. A region with right edge 15 loses column 15, because the right edge is not
  // part of the region.
  const std::vector<Case> Cases = {
      {"all in", mvk::TRegion(0, 0, 50, 100), true},
      {"the rise is cut off at the top", mvk::TRegion(0, 92, 50, 100), false},
      {"the right column is cut off", mvk::TRegion(0, 0, 15, 100), false},
  };
  const auto C = MakeCurve();
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    EXPECT_EQ(C->InRegion(K.Region, 100, 1, {5, 5}), K.Expected);
  }
  // With no segment to fail the check, even an empty region is reported as containing the
  // polyline.
  EXPECT_TRUE(TMvkCurve({}, 0, 1, 1, 0, 0, 0).InRegion(mvk::TRegion(), 100, 1, {}));
}

TEST(MvkCurve, CloneCopiesEverySegmentFromScaledValues) {
  auto C = MakeCurve();
  // A segment of a derived line type is added so that the type check below can tell a true copy
  // from one that turns every segment into a plain line.
  C->Add(std::make_unique<TMvkHLine>(TFPoint{10, 5}, TFPoint{0, 5}, 2, 3, 0, 0, 0));
  C->GetItem(2)->DataTag = 9;
  // Set after the last Add so that all three segments carry the factor. A segment added later
  // would not be covered by this call.
  C->SetScaleFactor(2);

  auto Copy = C->Clone();
  ASSERT_NE(Copy, nullptr);
  ASSERT_EQ(DynamicType(*Copy), typeid(TMvkCurve));
  const auto& K = static_cast<const TMvkCurve&>(*Copy);
  EXPECT_EQ(K.Pos, (TFPoint{0, 0}));
  // The copy has the factor worked into its coordinates and starts again at 1. The raw end (10,5)
  // is therefore stored as (20,10), while the scaled getters of source and copy agree.
  EXPECT_EQ(K.ScaleFactor, 1.0f);
  EXPECT_EQ(K.DataTag, 7);
  EXPECT_EQ(K.LineType, 3);
  EXPECT_EQ(K.Color, 4);
  EXPECT_EQ(K.Layer, 2);
  EXPECT_EQ(K.LayerGroup, 3);
  ASSERT_EQ(K.Count(), 3);
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    EXPECT_NE(K.GetItem(I), C->GetItem(I));
    EXPECT_EQ(DynamicType(*K.GetItem(I)), DynamicType(*C->GetItem(I)));
    EXPECT_EQ(K.GetItem(I)->ScaleFactor, 1.0f);
    EXPECT_EQ(K.GetItem(I)->GetPos(), C->GetItem(I)->GetPos());
    EXPECT_EQ(K.GetItem(I)->GetEndPos(), C->GetItem(I)->GetEndPos());
  }
  EXPECT_EQ(K.GetItem(2)->DataTag, 9);
  EXPECT_EQ(K.GetItem(1)->EndPos, (TFPoint{20, 10}));

  // The copy is independent: changing it leaves the source alone.
  Copy->Move({100, 0});
  // Reads the raw field of the source, so (10,0) is its unscaled value; a segment shared with the
  // copy would have moved by 100.
  EXPECT_EQ(C->GetItem(0)->EndPos, (TFPoint{10, 0}));
}

TEST(MvkCurve, AssignReplacesOnlyItsOwnSegments) {
  CountedLine::Alive = 0;
  {
    TMvkCurve Source(TFPoint{1, 1}, 4, 5, 6, 1, 7, 8);
    Source.Add(std::make_unique<CountedLine>(TFPoint{1, 1}, TFPoint{2, 2}));
    Source.Add(std::make_unique<CountedLine>(TFPoint{2, 2}, TFPoint{3, 1}));
    // SubKind and Mark are not constructor arguments, so they are set by hand to see that Assign
    // carries them over too.
    Source.SubKind = skShape;
    Source.Mark = 9;
    Source.SetScaleFactor(2);

    TMvkCurve Target(TFPoint{}, 0, 1, 1, 0, 0, 0);
    for (int I = 0; I < 3; ++I)
      Target.Add(std::make_unique<CountedLine>(TFPoint{0, 0}, TFPoint{float(I), 0}));
    // Two in the source and three in the target.
    EXPECT_EQ(CountedLine::Alive, 5);

    // The count then falls to 2, the source's own. The new segments of the target do not show in
    // it, since they are copied as plain lines and not as CountedLine; only the freed ones are
    // being measured.
    Target.Assign(Source);
    // The target's own three segments are gone, the source's are untouched.
    EXPECT_EQ(CountedLine::Alive, 2);
    ASSERT_EQ(Target.Count(), 2);
    EXPECT_NE(Target.GetItem(0), Source.GetItem(0));
    // The source end (3,1) times the factor 2, stored in the target at factor 1.
    EXPECT_EQ(Target.GetItem(1)->GetEndPos(), (TFPoint{6, 2}));
    EXPECT_EQ(Target.Pos, (TFPoint{2, 2}));
    EXPECT_EQ(Target.ScaleFactor, 1.0f);
    EXPECT_EQ(Target.DataTag, 4);
    EXPECT_EQ(Target.LineType, 5);
    EXPECT_EQ(Target.Color, 6);
    EXPECT_EQ(Target.State, 1);
    EXPECT_EQ(Target.Layer, 7);
    EXPECT_EQ(Target.LayerGroup, 8);
    EXPECT_EQ(Target.SubKind, skShape);
    EXPECT_EQ(Target.Mark, 9);

    // Assigning to itself keeps its segments.
    Source.Assign(Source);
    EXPECT_EQ(Source.Count(), 2);
    EXPECT_EQ(Source.GetItem(1)->GetEndPos(), (TFPoint{6, 2}));

    // A source that is no polyline gives the shared fields only.
    TMvkLine Other(TFPoint{9, 9}, 3, TFPoint{8, 8}, 2, 2, 0, 0, 0);
    // The first point follows the line, but the segments stay where they were, so afterwards the
    // two need not fit together.
    Target.Assign(Other);
    EXPECT_EQ(Target.Pos, (TFPoint{9, 9}));
    EXPECT_EQ(Target.Count(), 2);
  }
  EXPECT_EQ(CountedLine::Alive, 0);
}

TEST(MvkCurve, ScaleFactorReachesTheSegments) {
  auto C = MakeCurve();
  C->SetScaleFactor(2);
  // Zero and negative factors are ignored and the last valid factor, 2, stays in force. Nothing
  // could be recovered from coordinates scaled by zero.
  for (float Ignored : {0.0f, -1.0f}) C->SetScaleFactor(Ignored);
  EXPECT_EQ(C->ScaleFactor, 2.0f);
  for (const auto& S : C->Segments) EXPECT_EQ(S->ScaleFactor, 2.0f);
  TFRect R;
  C->GetExtent(R);
  EXPECT_EQ(R, (TFRect{0, 0, 20, 10}));
  TFPoint E;
  C->GetEndPos(E);
  EXPECT_EQ(E, (TFPoint{20, 10}));
  TMvkCurve({}, 0, 1, 1, 0, 0, 0).SetScaleFactor(3);  // no segments to reach
}

// ================================================================ paint

TEST(MvkPaint, ConstructorAndEndPoint) {
  // Layer 16 and group 20 are both limited to 15, as with the polyline.
  TMvkPaint P(TFPoint{1, 2}, -3, TFPoint{4, 5}, 6, 0x123456, 1, 16, 20);
  EXPECT_EQ(P.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(P.DataTag, -3);
  EXPECT_EQ(P.EndPos, (TFPoint{4, 5}));
  EXPECT_EQ(P.BrushStyle, 6);
  EXPECT_EQ(P.FillColor, 0x123456u);
  EXPECT_EQ(P.State, 1);
  EXPECT_EQ(P.Layer, 15);
  EXPECT_EQ(P.LayerGroup, 15);
  EXPECT_EQ(P.Count(), 0);
  EXPECT_EQ(P.GetItem(0), nullptr);

  P.SetScaleFactor(2);
  EXPECT_EQ(P.GetEndPos(), (TFPoint{8, 10}));
  EXPECT_EQ(P.GetEndCoord(1), 8.0f);
  EXPECT_EQ(P.GetEndCoord(2), 10.0f);
  // An index other than 1 or 2 falls back to Y here, where another design might fail or return 0.
  EXPECT_EQ(P.GetEndCoord(7), 10.0f);
  // The given value goes into the raw field as it is, without being divided by the factor 2 that
  // is in force.
  P.SetEndPos({1, 1});
  EXPECT_EQ(P.EndPos, (TFPoint{1, 1}));
}

TEST(MvkPaint, BoundaryOwnership) {
  CountedLine::Alive = 0;
  std::unique_ptr<TMvkData> Taken;
  {
    TMvkPaint P({}, 0, {}, 0, 0, 0, 0, 0);
    // Asking an empty paint for its last part gives null, so a caller can remove parts until none
    // are left.
    EXPECT_EQ(P.RemoveLastBoundary(), nullptr);
    P.AddBoundary(nullptr);
    // Both ways of adding a part ignore null.
    P.AppendBoundary(nullptr);
    EXPECT_EQ(P.Count(), 0);
    P.AddBoundary(std::make_unique<CountedLine>(TFPoint{0, 0}, TFPoint{1, 0}));
    P.AppendBoundary(std::make_unique<CountedLine>(TFPoint{1, 0}, TFPoint{1, 1}));
    ASSERT_EQ(P.Count(), 2);
    EXPECT_EQ(P.GetItem(1)->Pos, (TFPoint{1, 0}));
    EXPECT_EQ(P.GetItem(2), nullptr);
    EXPECT_EQ(P.GetItem(-1), nullptr);

    // The removed part stays alive for the caller after the paint is gone.
    Taken = P.RemoveLastBoundary();
    ASSERT_NE(Taken, nullptr);
    EXPECT_EQ(P.Count(), 1);
    EXPECT_EQ(CountedLine::Alive, 2);
  }
  EXPECT_EQ(CountedLine::Alive, 1);
  EXPECT_EQ(Taken->Pos, (TFPoint{1, 0}));
  Taken.reset();
  EXPECT_EQ(CountedLine::Alive, 0);
}

TEST(MvkPaint, TransformsTheFirstPointAndEveryPartButNotTheSecondPoint) {
  for (const CurveTransform& T : CurveTransforms()) {
    SCOPED_TRACE(T.Name);
    const auto Before = MakePaint();
    auto After = MakePaint();
    T.Apply(*After);
    ExpectPosNear(After->Pos, T.Map(Before->Pos), "first point");
    // Compared exactly and not within a tolerance, because the second point must not be computed
    // anew at all.
    EXPECT_EQ(After->EndPos, Before->EndPos);
    ASSERT_EQ(After->Count(), Before->Count());
    for (int I = 0; I < After->Count(); ++I) {
      SCOPED_TRACE("part " + std::to_string(I));
      // Reaches into the polyline part as well, since PointsOf lists the points of its segments.
      ExpectPartMapped(*After->GetItem(I), *Before->GetItem(I), T.Map);
    }
  }
  // An empty paint moves its point and nothing else.
  TMvkPaint Empty(TFPoint{1, 2}, 0, TFPoint{3, 4}, 0, 0, 0, 0, 0);
  for (const CurveTransform& T : CurveTransforms()) T.Apply(Empty);
  EXPECT_EQ(Empty.Count(), 0);
  EXPECT_EQ(Empty.EndPos, (TFPoint{3, 4}));
}

TEST(MvkPaint, StretchFollowsEachPartsState) {
  auto P = MakePaint();
  P->GetItem(0)->State = stDragEnd;
  auto* Side = static_cast<TMvkCurve*>(P->GetItem(1));
  // The mark goes on the segment inside the polyline, not on the polyline, whose own state stays
  // 0.
  Side->GetItem(0)->State = stDragStart;
  P->Move({2, 1});
  const auto* Bottom = static_cast<const TMvkLine*>(P->GetItem(0));
  EXPECT_EQ(Bottom->Pos, (TFPoint{0, 0}));
  EXPECT_EQ(Bottom->EndPos, (TFPoint{12, 1}));
  EXPECT_EQ(Side->GetItem(0)->Pos, (TFPoint{12, 1}));
  EXPECT_EQ(Side->GetItem(0)->EndPos, (TFPoint{10, 5}));
  // With state 0 the polyline moves its own first point in full, from (10,0) to (12,1), while its
  // only segment moves just the marked end. The unmarked arc likewise moves as a whole, its centre
  // going from (5,5) to (7,6).
  EXPECT_EQ(Side->Pos, (TFPoint{12, 1}));
  EXPECT_EQ(P->GetItem(2)->Pos, (TFPoint{7, 6}));
}

TEST(MvkPaint, InRectAsksWhetherTheWholeOutlineIsInsideInEveryMode) {
  struct Case {
    const char* Name;
    TFPoint C1, C2;
    TFPoint Offset;
    bool Expected;
  };
  // The window that touches one side would satisfy a polyline in modes 1 and 3, but a paint
  // answers false there. The arc's top at y = 10 lies above both ends of the arc, so a window up
  // to y = 9 fails although it holds all the end points.
  const std::vector<Case> Cases = {
      {"around the outline", {-1, -1}, {11, 11}, {}, true},
      {"corners swapped", {11, 11}, {-1, -1}, {}, true},
      {"the arc's top sticks out", {-1, -1}, {11, 9}, {}, false},
      {"a window touching one side only", {9, -1}, {11, 6}, {}, false},
      {"a window inside the fill", {4, 2}, {6, 4}, {}, false},
      {"offset is not applied", {-1, -1}, {11, 11}, {100, 100}, true},
  };
  const auto P = MakePaint();
  for (const Case& K : Cases)
    for (uint8_t Mode : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << K.Name << ", mode " << int(Mode));
      EXPECT_EQ(P->InRect(K.C1, K.C2, Mode, K.Offset), K.Expected);
    }
  TMvkPaint Empty(TFPoint{50, 50}, 0, {}, 0, 0, 0, 0, 0);
  EXPECT_TRUE(Empty.InRect({0, 0}, {1, 1}, 0, {}));
  // Differs from an empty polyline, which touches nothing in mode 1.
  EXPECT_TRUE(Empty.InRect({0, 0}, {1, 1}, 1, {}));
}

TEST(MvkPaint, PolygonRelationCombinesTheBoundary) {
  struct Case {
    const char* Name;
    std::vector<TFPoint> Outline;
    uint8_t Expected;
  };
  // The combining rule is the polyline's. With the outline from y = 4 upwards the arc is inside
  // and the bottom line outside, which makes a crossing; with the top at y = 3 the rise has (10,0)
  // inside and (10,5) outside.
  const std::vector<Case> Cases = {
      {"all inside", Quad(-1, -1, 11, 11), prInside},
      {"the arc leaves through the top", Quad(-1, -1, 11, 9), prCrossing},
      {"the rise has only its foot inside", Quad(-1, -1, 11, 3), prCrossing},
      {"the arc inside, the bottom line outside", Quad(-1, 4, 11, 11), prCrossing},
      {"all outside", Quad(20, 20, 30, 30), prOutside},
  };
  const auto P = MakePaint();
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    EXPECT_EQ(P->PolygonRelation(K.Outline), K.Expected);
  }
  EXPECT_EQ(TMvkPaint({}, 0, {}, 0, 0, 0, 0, 0).PolygonRelation(Quad(-1, -1, 1, 1)), prOutside);
}

// The box holds the whole outline (the arc's top included) and never the
// unused second point.
TEST(MvkPaint, ExtentCoversTheWholeBoundary) {
  struct Case {
    const char* Name;
    std::function<void(TMvkPaint&)> Prepare;
    TFRect Expected;
  };
  // The second point of MakePaint at (30,-20) would push the box to x = 30 and y = -20 if it were
  // counted.
  const std::vector<Case> Cases = {
      {"as made", [](TMvkPaint&) {}, {0, 0, 10, 10}},
      {"moved",
       [](TMvkPaint& P) {
         P.Move({-5, 3});
       },
       {-5, 3, 5, 13}},
      {"scale factor", [](TMvkPaint& P) { P.SetScaleFactor(0.5f); }, {0, 0, 5, 5}},
      {"an arc alone",
       [](TMvkPaint& P) {
         while (P.Count() > 0) P.RemoveLastBoundary();
         // The quarter from 90 to 180 degrees with radius 2 spans (-2,0) to (0,2). A box of the
         // full circle would reach from (-2,-2) to (2,2), so the angles must be taken into
         // account.
         P.AppendBoundary(CircularArc({0, 0}, 2, pi / 2, pi));
       },
       {-2, 0, 0, 2}},
      {"an empty polyline part counts at its first point",
       [](TMvkPaint& P) {
         // An empty polyline writes nothing in its own GetExtent, so the paint has to fall back on
         // the part's first point, (-7,12). It widens the box to the left and upwards.
         P.AppendBoundary(std::make_unique<TMvkCurve>(TFPoint{-7, 12}, 0, 1, 1, 0, 0, 0));
       },
       {-7, 0, 10, 12}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    auto P = MakePaint();
    K.Prepare(*P);
    TFRect R{99, 99, 99, 99};
    P->GetExtent(R);
    EXPECT_NEAR(R.x1, K.Expected.x1, kPos);
    EXPECT_NEAR(R.y1, K.Expected.y1, kPos);
    EXPECT_NEAR(R.x2, K.Expected.x2, kPos);
    EXPECT_NEAR(R.y2, K.Expected.y2, kPos);
  }
  // With no boundary the box closes on the first point.
  TMvkPaint Empty(TFPoint{3, 4}, 0, TFPoint{30, 40}, 0, 0, 0, 0, 0);
  // Both corners become the scaled first point (6,8); the second point, which would scale to
  // (60,80), is left out.
  Empty.SetScaleFactor(2);
  TFRect R{99, 99, 99, 99};
  Empty.GetExtent(R);
  EXPECT_EQ(R, (TFRect{6, 8, 6, 8}));
}

// Canvas 100 rows high at zoom 1, offset (5, 5): world (x, y) is pixel
// (x + 5, 95 - y); the arc's top (5, 10) is pixel (10, 85).
TEST(MvkPaint, InRegionNeedsEveryPart) {
  struct Case {
    const char* Name;
    mvk::TRegion Region;
    bool Expected;
  };
  // The bottom line lies on row 95 and the rise on column 15. Regions that end at 95 or at 15
  // leave them out, because the lower and right edges are exclusive. Starting at row 86 misses the
  // arc's top by one row.
  const std::vector<Case> Cases = {
      {"all in", mvk::TRegion(0, 0, 50, 100), true},
      {"the arc's top is cut off", mvk::TRegion(0, 86, 50, 100), false},
      {"the bottom line is cut off", mvk::TRegion(0, 0, 50, 95), false},
      {"the rise is cut off", mvk::TRegion(0, 0, 15, 100), false},
  };
  const auto P = MakePaint();
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    EXPECT_EQ(P->InRegion(K.Region, 100, 1, {5, 5}), K.Expected);
  }
  EXPECT_TRUE(TMvkPaint({}, 0, {}, 0, 0, 0, 0, 0).InRegion(mvk::TRegion(), 100, 1, {}));
}

// The copy starts with an empty boundary; the source keeps all of its own.
TEST(MvkPaint, CloneKeepsBothPointsAndStartsWithoutBoundary) {
  auto P = MakePaint();
  P->SetScaleFactor(2);
  // Unlike the polyline, a paint does not clone its parts. Code that needs a copy with an outline
  // has to supply the parts to it separately.
  auto Copy = P->Clone();
  ASSERT_NE(Copy, nullptr);
  ASSERT_EQ(DynamicType(*Copy), typeid(TMvkPaint));
  const auto& K = static_cast<const TMvkPaint&>(*Copy);
  EXPECT_EQ(K.Pos, (TFPoint{4, 4}));
  EXPECT_EQ(K.EndPos, (TFPoint{60, -40}));
  EXPECT_EQ(K.ScaleFactor, 1.0f);
  EXPECT_EQ(K.DataTag, 11);
  EXPECT_EQ(K.BrushStyle, 2);
  EXPECT_EQ(K.FillColor, clTeal);
  EXPECT_EQ(K.Layer, 1);
  EXPECT_EQ(K.LayerGroup, 2);
  EXPECT_EQ(K.Count(), 0);
  EXPECT_EQ(P->Count(), 4);
}

TEST(MvkPaint, AssignCopiesTheFillAndLeavesTheBoundaryAlone) {
  CountedLine::Alive = 0;
  {
    TMvkPaint Source(TFPoint{1, 2}, 5, TFPoint{3, 4}, 7, clRed, 1, 3, 4);
    Source.AppendBoundary(std::make_unique<CountedLine>(TFPoint{0, 0}, TFPoint{1, 0}));
    Source.SetScaleFactor(2);
    TMvkPaint Target({}, 0, {}, 0, 0, 0, 0, 0);
    Target.AppendBoundary(std::make_unique<CountedLine>(TFPoint{5, 5}, TFPoint{6, 6}));
    Target.AppendBoundary(std::make_unique<CountedLine>(TFPoint{6, 6}, TFPoint{7, 5}));
    // A plain pointer kept to show that Assign leaves the very same part in place, not an equal
    // copy of it.
    TMvkData* OwnFirst = Target.GetItem(0);

    Target.Assign(Source);
    // One line in the source and two in the target: nothing has been freed.
    EXPECT_EQ(CountedLine::Alive, 3);
    ASSERT_EQ(Target.Count(), 2);
    EXPECT_EQ(Target.GetItem(0), OwnFirst);
    EXPECT_EQ(Target.Pos, (TFPoint{2, 4}));
    EXPECT_EQ(Target.EndPos, (TFPoint{6, 8}));
    EXPECT_EQ(Target.BrushStyle, 7);
    EXPECT_EQ(Target.FillColor, clRed);
    EXPECT_EQ(Target.DataTag, 5);
    EXPECT_EQ(Target.Layer, 3);
    EXPECT_EQ(Target.LayerGroup, 4);

    // Assigning to itself keeps the second point, scaled.
    Source.Assign(Source);
    // The factor 2 is applied exactly once to the raw (3,4). If the factor were reset before the
    // second point is read, the result would stay (3,4).
    EXPECT_EQ(Source.EndPos, (TFPoint{6, 8}));
    EXPECT_EQ(Source.Count(), 1);
  }
  EXPECT_EQ(CountedLine::Alive, 0);
}

TEST(MvkPaint, ScaleFactorReachesEveryPartAndTheirSegments) {
  auto P = MakePaint();
  P->SetScaleFactor(3);
  // Ignored like on the polyline, so the factor stays 3 for the paint and its parts.
  for (float Ignored : {0.0f, -2.0f}) P->SetScaleFactor(Ignored);
  EXPECT_EQ(P->ScaleFactor, 3.0f);
  for (int I = 0; I < P->Count(); ++I) EXPECT_EQ(P->GetItem(I)->ScaleFactor, 3.0f) << I;
  const auto* Side = static_cast<const TMvkCurve*>(P->GetItem(1));
  // The factor travels from the paint to the polyline and from there to its segment.
  EXPECT_EQ(Side->GetItem(0)->ScaleFactor, 3.0f);
  // GetRadius includes the factor: 5 times 3.
  EXPECT_EQ(static_cast<const TMvkArc*>(P->GetItem(2))->GetRadius(), 15.0f);
}

// The walking direction of arcs, decided where each new part joins the last.
TEST(MvkPaint, AddBoundarySetsTheDirectionOfArcs) {
  using Parts = std::vector<std::unique_ptr<TMvkData>>;
  // The upper half circle about (5, 0): starts at (10, 0), ends at (0, 0).
  auto Dome = [] { return CircularArc({5, 0}, 5, 0, pi); };
  // The middle point keeps the polyline away from the straight line between its ends, so it is a
  // real two-segment part whose outer ends match the dome's.
  auto Curve = [](TFPoint First, TFPoint Mid, TFPoint Last) {
    auto C = std::make_unique<TMvkCurve>(First, 0, 1, 1, 0, 0, 0);
    C->Add(PartLine(First, Mid));
    C->Add(PartLine(Mid, Last));
    return C;
  };
  struct Case {
    const char* Name;
    // A function and not a ready list, as the table copies its cases and a list of unique_ptr
    // cannot be copied. The lambdas refer to Dome and Curve, so the table must not outlive this
    // test body.
    std::function<Parts()> Make;
    // 0 means the arc is walked from its start to its end, 1 from its end to its start.
    std::vector<int> Reversed;  // per part; -1 for a part that is no arc
  };
  // The cases with lines and polylines fit one rule: such a part is entered at its second end and
  // left at its first point. After the line (0,0)-(10,0) the outline goes on from (0,0), where the
  // dome ends, hence 1. For the dome followed by that same line the walk must reach (10,0), the
  // dome's start, so the dome is again reversed.
  const std::vector<Case> Cases = {
      {"a first arc is left as it is",
       [&] {
         Parts L;
         L.push_back(Dome());
         return L;
       },
       {0}},
      {"line, then an arc starting at the line's first point",
       [&] {
         Parts L;
         L.push_back(PartLine({10, 0}, {0, 0}));
         L.push_back(Dome());
         return L;
       },
       {-1, 0}},
      {"line, then an arc ending at the line's first point",
       [&] {
         Parts L;
         L.push_back(PartLine({0, 0}, {10, 0}));
         L.push_back(Dome());
         return L;
       },
       {-1, 1}},
      {"polyline, then an arc ending at the polyline's first point",
       [&] {
         Parts L;
         L.push_back(Curve({0, 0}, {5, -5}, {10, 0}));
         L.push_back(Dome());
         return L;
       },
       {-1, 1}},
      {"arc, then a line ending at the arc's start",
       [&] {
         Parts L;
         L.push_back(Dome());
         L.push_back(PartLine({0, 0}, {10, 0}));
         return L;
       },
       {1, -1}},
      {"arc, then a line ending at the arc's end",
       [&] {
         Parts L;
         L.push_back(Dome());
         L.push_back(PartLine({10, 0}, {0, 0}));
         return L;
       },
       {0, -1}},
      {"arc, then a polyline ending at the arc's start",
       [&] {
         Parts L;
         L.push_back(Dome());
         L.push_back(Curve({0, 0}, {5, -5}, {10, 0}));
         return L;
       },
       {1, -1}},
      // Two arcs: the first is turned when its start lies nearer the second
      // arc, so that the outline runs on from the first arc into the second;
      // the second is turned when it is reached at its end.
      {"two arcs, the second near the first one's end",
       [&] {
         Parts L;
         // The first arc ends at (-10,0), where the second one also ends. The first keeps its
         // direction, and the second is entered at its end and so gets 1.
         L.push_back(CircularArc({0, 0}, 10, 0, pi));          // (10,0) .. (-10,0)
         L.push_back(CircularArc({-10, -10}, 10, 0, pi / 2));  // (0,-10) .. (-10,0)
         return L;
       },
       {0, 1}},
      {"two arcs, the second near the first one's start",
       [&] {
         Parts L;
         L.push_back(CircularArc({0, 0}, 10, 0, pi));          // (10,0) .. (-10,0)
         L.push_back(CircularArc({10, -10}, 10, pi / 2, pi));  // (10,0) .. (0,-10)
         return L;
       },
       {1, 0}},
      // Only a lone first arc is settled by its neighbour; later arcs are
      // settled by where the outline arrives.
      {"a third arc leaving from the second one's start",
       [&] {
         Parts L;
         L.push_back(CircularArc({0, 0}, 10, 0, pi));          // (10,0) .. (-10,0)
         L.push_back(CircularArc({-10, -10}, 10, 0, pi / 2));  // (0,-10) .. (-10,0)
         // The reversed second arc leaves the outline at (0,-10). From there the third arc's start
         // (-10,0) is about 14.1 away and its end (-20,10) about 28.3, so it is entered at its
         // start and stays 0, although the parts do not meet.
         L.push_back(CircularArc({-20, 0}, 10, 0, pi / 2));    // (-10,0) .. (-20,10)
         return L;
       },
       {0, 1, 0}},
      {"a third arc arriving at its end is reversed",
       [&] {
         Parts L;
         L.push_back(CircularArc({0, 0}, 10, 0, pi));          // (10,0) .. (-10,0)
         L.push_back(CircularArc({10, -10}, 10, pi / 2, pi));  // (10,0) .. (0,-10)
         // The second arc is walked forwards to (0,-10). The third arc's end (10,0) is about 14.1
         // away and its start (20,10) about 28.3, so it is entered at its end and gets 1.
         L.push_back(CircularArc({20, 0}, 10, pi / 2, pi));    // (20,10) .. (10,0)
         return L;
       },
       {1, 0, 1}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    TMvkPaint P({}, 0, {}, 0, 0, 0, 0, 0);
    // The list returned by Make lives until the loop is done, so its parts can be moved out one by
    // one. Flags are checked only after all parts are in, as the second part may still change the
    // first arc.
    for (auto& Part : K.Make()) P.AddBoundary(std::move(Part));
    // Protects the lookup in Reversed below from running past its end.
    ASSERT_EQ(P.Count(), static_cast<int>(K.Reversed.size()));
    for (int I = 0; I < P.Count(); ++I) {
      const auto* A = dynamic_cast<const TMvkArc*>(P.GetItem(I));
      EXPECT_EQ(A == nullptr ? -1 : A->Reversed, K.Reversed[I]) << "part " << I;
    }
  }

  // The first part keeps whatever flag it comes with, and appending never
  // changes a flag.
  TMvkPaint P({}, 0, {}, 0, 0, 0, 0, 0);
  auto Turned = Dome();
  Turned->Reversed = 1;
  P.AddBoundary(std::move(Turned));
  EXPECT_EQ(static_cast<const TMvkArc*>(P.GetItem(0))->Reversed, 1);
  TMvkPaint Q({}, 0, {}, 0, 0, 0, 0, 0);
  Q.AppendBoundary(Dome());
  // The same pair of parts gives the dome a 1 in the table above when added with AddBoundary;
  // appended, it keeps 0.
  Q.AppendBoundary(PartLine({0, 0}, {10, 0}));
  // Ends at (0,0), the first point of the line before it, so AddBoundary would have reason to
  // reverse this arc too.
  Q.AppendBoundary(CircularArc({0, -5}, 5, 0, pi / 2));
  EXPECT_EQ(static_cast<const TMvkArc*>(Q.GetItem(0))->Reversed, 0);
  EXPECT_EQ(static_cast<const TMvkArc*>(Q.GetItem(2))->Reversed, 0);
}

}  // namespace

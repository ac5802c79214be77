// The shapes the tools make: rectangles, regular polygons placed by points
// or by a size, and arcs, including flattened arcs stored turned.
#include <algorithm>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "core/MvkGeometry.h"

namespace {

// The committed lines of bucket (0, 0) in the order they were made (each
// went first in the bucket).
std::vector<TMvkLine*> MadeLines(TMvkList& List) {
  std::vector<TMvkLine*> Lines;
  // New lines go to the front of the list, so walking it backwards gives them back in drawing
  // order. The cast yields null for an item that is not a line, and the callers don't check, so
  // the list must hold lines only.
  for (int i = List.Count() - 1; i >= 0; --i)
    Lines.push_back(dynamic_cast<TMvkLine*>(List.Item(i)));
  return Lines;
}

// ---- rectangles ----

TEST_F(ToolCanvas, RectangleCornersFollowTheSecondPoint) {
  TFPoint Size;
  C.RectangleTool({0, 0}, {30, 20}, Size, dmCommit, false, 0, 0, 0);
  EXPECT_TRUE(Near(Size, {30, 20}));
  const std::vector<TMvkLine*> Lines = MadeLines(Doc(lkLines));
  ASSERT_EQ(Lines.size(), 4u);
  // The first corner is repeated at the end, so that Corners[i + 1] also gives the end of the
  // fourth side, which closes the outline.
  const TFPoint Corners[5] = {{0, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Near(Lines[i]->GetPos(), Corners[i])) << i;
    EXPECT_TRUE(Near(Lines[i]->GetEndPos(), Corners[i + 1])) << i;
  }
}

TEST_F(ToolCanvas, FixedRectangleHasItsOwnSides) {
  TFPoint Size;
  // The two lengths are given as 10, then 5, and come back as Size {5, 10}: the first is the side
  // along Y, the second the side along X. The second point no longer sets the lengths.
  C.RectangleTool({0, 0}, {30, 20}, Size, dmCommit, true, 10, 5, 0);
  EXPECT_TRUE(Near(Size, {5, 10}));
  const std::vector<TMvkLine*> Lines = MadeLines(Doc(lkLines));
  ASSERT_EQ(Lines.size(), 4u);
  const TFPoint Corners[4] = {{0, 0}, {5, 0}, {5, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(Lines[i]->GetPos(), Corners[i])) << i;
}

TEST_F(ToolCanvas, TurnedRectangleHasSidesAtTheAngleAndAcrossIt) {
  TFPoint Size;
  const Extended Angle = PiExt / 6;
  // The diagonal (30, 25) is split along the angle and across it: 30 cos 30 + 25 sin 30 = 38.48
  // and 25 cos 30 - 30 sin 30 = 6.65 degrees-wise. Both are positive, so the first two sides run
  // at Angle and Angle + 90 degrees, not the opposite way.
  C.RectangleTool({10, 10}, {40, 35}, Size, dmCommit, false, 0, 0, Angle);
  const std::vector<TMvkLine*> Lines = MadeLines(Doc(lkLines));
  ASSERT_EQ(Lines.size(), 4u);
  EXPECT_NEAR(static_cast<double>(Lines[0]->GetAngle()), static_cast<double>(Angle), 1e-5);
  EXPECT_NEAR(static_cast<double>(Lines[1]->GetAngle()), static_cast<double>(Angle + HalfPi), 1e-5);
  EXPECT_TRUE(Near(Lines[1]->GetEndPos(), {40, 35}));
  EXPECT_NEAR(Size.X, static_cast<double>(Lines[0]->GetLength()), 1e-4);
  EXPECT_NEAR(Size.Y, static_cast<double>(Lines[1]->GetLength()), 1e-4);
}

// ---- regular polygons ----

enum TWhereP2 { P2Centre, P2Vertex, P2SideMiddle };

struct TPolygonCase {
  const char* Name;
  TFPoint P1, P2;
  float Size;
  // Type tells what Size measures: 1 the circumradius, 2 the inradius, 3 the side; with 0 the
  // distance from P1 to P2 sets the size. Kind decides, together with Type, which part of the
  // polygon lies on P2.
  int Type, Kind, Count;
  TWhereP2 Where;
  float Radius;  // expected circumradius
  bool CentredOnP1;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one ToolCanvas already has.
class PolygonShape : public ToolCanvas, public ::testing::WithParamInterface<TPolygonCase> {};

TEST_P(PolygonShape, IsRegularWithTheExpectedRadiusAndPlace) {
  const TPolygonCase& K = GetParam();
  ASSERT_TRUE(C.PolygonTool(K.P1, K.P2, dmCommit, K.Size, 0.3L, false, K.Type, K.Kind, K.Count));
  const std::vector<TMvkLine*> Lines = MadeLines(Doc(lkLines));
  ASSERT_EQ(static_cast<int>(Lines.size()), K.Count);
  // The mean of a regular polygon's vertices is its centre, so the place can be checked without
  // asking the tool for it.
  TFPoint Centre{0, 0};
  for (const TMvkLine* L : Lines) {
    Centre.X += L->GetPos().X / K.Count;
    Centre.Y += L->GetPos().Y / K.Count;
  }
  // Chord of one side: for a hexagon of radius 10 it is 2 x 10 x sin 30 degrees = 10. Equal radii
  // and equal sides together make the polygon regular.
  const Extended Side = 2 * K.Radius * std::sin(PiExt / K.Count);
  for (int i = 0; i < K.Count; ++i) {
    EXPECT_NEAR(static_cast<double>(FPointDistance(Centre, Lines[i]->GetPos())), K.Radius, 1e-3);
    EXPECT_NEAR(static_cast<double>(Lines[i]->GetLength()), static_cast<double>(Side), 1e-3);
    // Closed: each side starts where the last one ended.
    EXPECT_TRUE(Near(Lines[i]->GetPos(), Lines[(i + K.Count - 1) % K.Count]->GetEndPos()));
  }
  if (K.CentredOnP1) {
    EXPECT_TRUE(Near(Centre, K.P1));
  }
  // Any side may be the one that touches P2, so the check doesn't depend on where the tool starts.
  const auto HasPoint = [&](auto PointOf) {
    return std::any_of(Lines.begin(), Lines.end(),
                       [&](const TMvkLine* L) { return Near(PointOf(*L), K.P2); });
  };
  switch (K.Where) {
    case P2Centre:
      EXPECT_TRUE(Near(Centre, K.P2));
      break;
    case P2Vertex:
      EXPECT_TRUE(HasPoint([](const TMvkLine& L) { return L.GetPos(); }));
      break;
    case P2SideMiddle:
      EXPECT_TRUE(HasPoint([](const TMvkLine& L) {
        return TFPoint{(L.GetPos().X + L.GetEndPos().X) / 2, (L.GetPos().Y + L.GetEndPos().Y) / 2};
      }));
      break;
  }
}

// Where the radius is not given directly it follows from the size: inradius 5 of a triangle gives
// 5 / cos 60 = 10, inradius 8 of a hexagon 8 / cos 30 = 9.2376, side 6 of an octagon 6 / (2 sin
// 22.5) = 7.8394, angles in degrees.
const TPolygonCase PolygonCases[] = {
    // A hexagon of side 10 has circumradius 10.
    {"HexagonBySide", {0, 0}, {25, 18}, 10, 3, 0, 6, P2Centre, 10, false},
    {"SquareByCircumradius", {0, 0}, {25, 18}, 10, 1, 0, 4, P2Centre, 10, false},
    {"TriangleByInradius", {0, 0}, {25, 18}, 5, 2, 0, 3, P2Centre, 10, false},
    {"PentagonFromAVertex", {0, 0}, {25, 18}, 8, 1, 1, 5, P2Vertex, 8, false},
    {"HexagonOnASide", {0, 0}, {25, 18}, 8, 2, 2, 6, P2SideMiddle, 9.2376f, false},
    {"OctagonBySideOnASide", {0, 0}, {25, 18}, 6, 3, 2, 8, P2SideMiddle, 7.8394f, false},
    {"PentagonByTwoPoints", {25, 18}, {35, 18}, 0, 0, 0, 5, P2Vertex, 10, true},
    {"HexagonByCentreAndSide", {25, 18}, {25, 26}, 0, 0, 2, 6, P2SideMiddle, 9.2376f, true},
};

// GoogleTest needs these names to be unique and made of letters and digits only, so a new case
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Tools, PolygonShape, ::testing::ValuesIn(PolygonCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The polygon's vertices in the order they were made.
std::vector<TFPoint> Vertices(TMvkList& List) {
  std::vector<TFPoint> V;
  for (const TMvkLine* L : MadeLines(List)) V.push_back(L->GetPos());
  return V;
}

TEST_F(ToolCanvas, PolygonsAtAngleZeroSitOnAFlatSide) {
  for (int Count : {3, 4, 5, 6}) {
    for (int Type : {1, 2, 3}) {
      // Without this the lines of the last round would be collected along with the new ones.
      Doc(lkLines).FreeAll();
      ASSERT_TRUE(C.PolygonTool({0, 0}, {25, 18}, dmCommit, 8, 0, false, Type, 0, Count));
      std::vector<TFPoint> V = Vertices(Doc(lkLines));
      // With the lowest vertices first, two equal heights at the front mean that the bottom is a
      // side and not a corner.
      std::sort(V.begin(), V.end(), [](TFPoint A, TFPoint B) { return A.Y < B.Y; });
      EXPECT_NEAR(V[0].Y, V[1].Y, 1e-3) << Count << " sides, type " << Type;
    }
  }
}

TEST_F(ToolCanvas, PolygonAngleTurnsCounterClockwise) {
  // A triangle at angle 0 points up; at a quarter turn it points left.
  for (auto [Angle, Tip] : {std::pair{Extended(0), TFPoint{25, 28}}, {HalfPi, TFPoint{15, 18}}}) {
    const TFPoint Apex = Tip;  // a lambda takes it: no structured binding
    Doc(lkLines).FreeAll();
    ASSERT_TRUE(C.PolygonTool({0, 0}, {25, 18}, dmCommit, 10, Angle, false, 1, 0, 3));
    const std::vector<TFPoint> V = Vertices(Doc(lkLines));
    EXPECT_TRUE(std::any_of(V.begin(), V.end(), [&](TFPoint P) { return Near(P, Apex); }));
  }
  // Two points with Fixed: the first vertex follows the angle, not P2.
  Doc(lkLines).FreeAll();
  // P2 still sets the radius: (6, 8) from the centre is 10 long, so the vertex at angle 0 is (25,
  // 28).
  ASSERT_TRUE(C.PolygonTool({25, 18}, {31, 26}, dmCommit, 0, 0, true, 0, 0, 3));
  const std::vector<TFPoint> V = Vertices(Doc(lkLines));
  EXPECT_TRUE(Near(V[0], {25, 28}));
}

TEST_F(ToolCanvas, PolygonWithFewerThanThreeSidesIsRefused) {
  FillPattern();
  const QImage Before = C.Screen.copy();
  for (int Count : {2, 1, 0, -3}) {
    for (int Mode : {dmXorPreview, dmCommit}) {
      EXPECT_FALSE(C.PolygonTool({0, 0}, {25, 18}, Mode, 10, 0, false, 3, 0, Count));
      EXPECT_FALSE(C.PolygonTool({25, 18}, {30, 18}, Mode, 0, 0, false, 0, 2, Count));
    }
  }
  // An unknown Type is refused as well, even with enough sides.
  EXPECT_FALSE(C.PolygonTool({0, 0}, {25, 18}, dmCommit, 10, 0, false, 4, 0, 5));
  EXPECT_EQ(C.Screen, Before);
  EXPECT_EQ(Doc(lkLines).Count(), 0);
  EXPECT_EQ(C.UndoPending(), 0);
}

// ---- circles and arcs ----

TEST_F(ToolCanvas, CommittedCircleIsAFullTurn) {
  const TMvkArc* A = C.CircleTool({25, 18}, dmCommit, 12);
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->Tilt, 0.0f);
  EXPECT_EQ(A->StartAngle, 0.0f);
  // The end stays a whole turn and is not brought back to 0, where it would equal the start. The
  // field is a float, so the constant is narrowed before the exact comparison.
  EXPECT_EQ(A->EndAngle, static_cast<float>(TwoPi));
  EXPECT_EQ(A->Flatness, 1.0f);
  EXPECT_EQ(A->Radius, 12.0f);
  EXPECT_FALSE(A->IsOpenArc());
}

TEST_F(ToolCanvas, ArcByPointsKeepsItsAnglesInOneTurn) {
  // From straight down to straight right: a quarter turn counter-clockwise.
  const TMvkArc* A = C.ArcPointsTool({25, 18}, {25, 8}, dmCommit, {35, 18}, 1, 10);
  ASSERT_NE(A, nullptr);
  // Straight down is -90 degrees, stored as 270. The end, 0, is then below the start, and Sweep
  // has to add a turn: 0 - 270 + 360 = 90.
  EXPECT_NEAR(A->StartAngle, 3 * HalfPi, 1e-5);
  EXPECT_NEAR(A->EndAngle, 0, 1e-5);
  EXPECT_NEAR(static_cast<double>(A->Sweep()), static_cast<double>(HalfPi), 1e-5);
  // The preview keeps the unturned values it drew.
  EXPECT_NEAR(C.ScratchArc->StartAngle, -HalfPi, 1e-5);
}

// An arc of flatness above 1 is stored turned a quarter with the inverse
// flatness: the same outline, point by point.
void ExpectSameOutline(const TMvkArc& Stored, TFPoint Centre, Extended Start, Extended End,
                       Extended Flatness, Extended Radius) {
  EXPECT_LE(Stored.Flatness, 1.0f);
  EXPECT_NEAR(static_cast<double>(Stored.Sweep()), static_cast<double>(End - Start), 1e-4);
  for (int i = 0; i <= 8; ++i) {
    // Turning the axes shifts the start and every later angle by the same amount, so equal steps
    // from either start must reach the same point.
    const Extended T = Start + (End - Start) * i / 8;
    TFPoint Want;
    EllipsePoint(Centre, Want, T, Radius, 0, Flatness);
    EXPECT_TRUE(Near(Stored.PointAt(Stored.StartAngle + (T - Start)), Want)) << i;
  }
  for (float A : {Stored.Tilt, Stored.StartAngle, Stored.EndAngle}) {
    EXPECT_GE(A, 0.0f);
    EXPECT_LT(A, static_cast<float>(TwoPi));
  }
}

TEST_F(ToolCanvas, FlattenedHalfEllipseByPointsIsStoredTurned) {
  // The points give directions only: they lie 10 from the centre while the radius is 8. The long
  // half axis is 8 x 2 = 16, which becomes the stored radius with flatness 1/2; the tilt of -90
  // degrees is kept as 270, and the angles 0 and 180 move on to 90 and 270.
  const TMvkArc* A = C.ArcPointsTool({25, 18}, {35, 18}, dmCommit, {15, 18}, 2, 8);
  ASSERT_NE(A, nullptr);
  EXPECT_NEAR(A->Tilt, 3 * HalfPi, 1e-5);
  EXPECT_NEAR(A->StartAngle, HalfPi, 1e-5);
  EXPECT_NEAR(A->EndAngle, 3 * HalfPi, 1e-5);
  EXPECT_FLOAT_EQ(A->Flatness, 0.5f);
  EXPECT_FLOAT_EQ(A->Radius, 16.0f);
  ExpectSameOutline(*A, {25, 18}, 0, PiExt, 2, 8);
}

TEST_F(ToolCanvas, FlattenedArcByAnglesKeepsItsSweep) {
  // The end angle comes before the start angle in this call; swapped, the arc would cover the
  // other three quarters.
  const TMvkArc* A = C.ArcAnglesTool({25, 18}, dmCommit, HalfPi, 0, 3, 5);
  ASSERT_NE(A, nullptr);
  ExpectSameOutline(*A, {25, 18}, 0, HalfPi, 3, 5);
  // A flattened arc by angles that is not flatter than a circle stays as given.
  const TMvkArc* B = C.ArcAnglesTool({25, 18}, dmCommit, 2, 1, 0.5f, 5);
  EXPECT_EQ(B->Flatness, 0.5f);
  EXPECT_EQ(B->StartAngle, 1.0f);
  EXPECT_EQ(B->EndAngle, 2.0f);
}

TEST_F(ToolCanvas, ArcByAnglesWithEqualAnglesIsAFullTurn) {
  // Equal angles would leave a sweep of nothing, but they count as a full turn. The start of -1 is
  // stored as 2 pi - 1.
  const TMvkArc* A = C.ArcAnglesTool({25, 18}, dmCommit, -1, -1, 1, 10);
  ASSERT_NE(A, nullptr);
  EXPECT_FALSE(A->IsOpenArc());
  EXPECT_NEAR(A->StartAngle, TwoPi - 1, 1e-5);
  // The preview shows the whole circle: ink in every quadrant around the centre.
  Clear();
  C.Canvas.Pen.Color = clYellow;  // white would vanish under pmNotXor
  C.ArcAnglesTool({25, 18}, dmXorPreview, 0.5L, 0.5L, 1, 10);
  const QPoint O = Px(25, 18);
  // Radius 10 is 80 pixels, so a box of 90 holds its quarter of the circle. Pixel y grows
  // downwards: the first two boxes are the upper quarters, and the lower two start below the
  // centre row.
  EXPECT_GT(Ink(QRect(O.x(), O.y() - 90, 90, 90)), 0);
  EXPECT_GT(Ink(QRect(O.x() - 90, O.y() - 90, 90, 90)), 0);
  EXPECT_GT(Ink(QRect(O.x() - 90, O.y() + 1, 90, 90)), 0);
  EXPECT_GT(Ink(QRect(O.x(), O.y() + 1, 90, 90)), 0);
}

}  // namespace

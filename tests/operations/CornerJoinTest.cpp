// Corner joins and chamfers of picked entities.
#include <cmath>
#include <numbers>

#include "core/MvkCurve.h"
#include "core/MvkUndoLog.h"
#include "operations/Chamfer.h"
#include "operations/ChainLine.h"
#include "operations/CornerJoin.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Joins or chamfers two picked entities and checks the ends they are left with, the entities added
// or removed, and the pending undo entries. A test puts entities into the document, passes them
// with one pick point each, and then reads the same pointers again, since the operations change
// the entities in place. The picks decide which side of the corner survives. Chamfer sizes come
// from the shared ChamferValues(), which has to be set before ChamferLines is called.
class CornerJoinTest : public OperationsTest {
 protected:
  // ChamferValues() refers to state that outlives the fixture; without the reset, side lengths set
  // by one test would reach the next one in the same process.
  ~CornerJoinTest() override { ChamferValues() = TChamferValues{}; }
  TMvkCanvasModel& Canvas() { return Host.Model; }
};

// The ends are compared in order, so a line with the right ends but the wrong direction fails.
void ExpectLine(const TMvkLine& L, TFPoint A, TFPoint B) {
  EXPECT_NEAR(L.GetPos().X, A.X, 1e-4);
  EXPECT_NEAR(L.GetPos().Y, A.Y, 1e-4);
  EXPECT_NEAR(L.GetEndPos().X, B.X, 1e-4);
  EXPECT_NEAR(L.GetEndPos().Y, B.Y, 1e-4);
}

// Each pick lies on its own line and names the side to keep. In the first case the corner is (10,
// 10) and Pick1 is (15, 10), so the first line keeps its end at (20, 10).
struct TLineCorner {
  const char* Name;
  TFPoint A1, A2, Pick1;
  TFPoint B1, B2, Pick2;
  TFPoint NewA2, NewB2;  // the far ends kept; the corner becomes each first point
};

TEST_F(CornerJoinTest, TwoLinesMeetAtTheirCorner) {
  const TFPoint X{10, 10};
  const TLineCorner Cases[] = {
      {"crossing: each keeps its picked side", {0, 10}, {20, 10}, {15, 10}, {10, 0}, {10, 20}, {10, 5}, {20, 10}, {10, 0}},
      {"crossing: the other sides", {0, 10}, {20, 10}, {5, 10}, {10, 0}, {10, 20}, {10, 15}, {0, 10}, {10, 20}},
      {"short of each other: both extended", {0, 10}, {5, 10}, {2, 10}, {10, 15}, {10, 30}, {10, 20}, {0, 10}, {10, 30}},
      {"one crossed, one short", {0, 10}, {20, 10}, {5, 10}, {10, 15}, {10, 30}, {10, 20}, {0, 10}, {10, 30}},
  };
  for (const TLineCorner& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The lines of the previous case would otherwise stay in the document.
    ClearList(lkLines);
    TMvkLine* A = PutLine(C.A1, C.A2);
    TMvkLine* B = PutLine(C.B1, C.B2);
    const TCornerResult R = CornerJoin(Canvas(), C.Pick1, C.Pick2, *A, *B, true, true);
    ASSERT_TRUE(R.Done);
    EXPECT_FALSE(R.Merged);
    ExpectLine(*A, X, C.NewA2);
    ExpectLine(*B, X, C.NewB2);
    // One entry for each of the two changed lines. The log is then cleared so that the next case
    // counts from zero.
    EXPECT_EQ(Canvas().UndoPending(), 2);
    Canvas().UndoList->Clear();
  }
}

TEST_F(CornerJoinTest, CollinearLinesMergeOverAllFourEnds) {
  struct TCase {
    const char* Name;
    TFPoint A1, A2, B1, B2, New1, New2;
  };
  // The expected ends follow the first line's direction: with 0 to 10 and the reversed 15 to 5,
  // the result runs from 0 to 15.
  const TCase Cases[] = {
      {"apart", {0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 0}, {30, 0}},
      {"overlapping, reversed", {0, 0}, {10, 0}, {15, 0}, {5, 0}, {0, 0}, {15, 0}},
      // The second lies inside the first: the first keeps its length.
      {"inside the first", {0, 0}, {10, 0}, {3, 0}, {6, 0}, {0, 0}, {10, 0}},
      {"beyond the first point", {0, 0}, {10, 0}, {-8, 0}, {-2, 0}, {-8, 0}, {10, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ClearList(lkLines);
    TMvkLine* A = PutLine(C.A1, C.A2);
    TMvkLine* B = PutLine(C.B1, C.B2);
    // The same picks serve all cases, even where the second is off its line, because the merged
    // line spans all four ends wherever the picks lie.
    const TCornerResult R = CornerJoin(Canvas(), {1, 0}, {4, 0}, *A, *B, true, true);
    ASSERT_TRUE(R.Merged);
    ExpectLine(*A, C.New1, C.New2);
    EXPECT_EQ(Doc(lkLines).Count(), 1);
    // The undo log owns the merged-away line; undo brings both back.
    ASSERT_TRUE(Canvas().CloseUndoStep("c"));
    int Counts[10];
    std::string Caption;
    ASSERT_TRUE(Canvas().Undo(Counts, Caption, true));
    EXPECT_EQ(Doc(lkLines).Count(), 2);
    // The first line was lengthened in place, so the pointer still holds and must show the old
    // ends again.
    ExpectLine(*A, C.A1, C.A2);
    Canvas().UndoList->Clear();
  }
}

TEST_F(CornerJoinTest, RefusalsChangeAndLogNothing) {
  TMvkLine* A = PutLine({0, 0}, {10, 0});
  TMvkLine* Parallel = PutLine({0, 5}, {10, 5});
  TMvkLine* Collinear = PutLine({20, 0}, {30, 0});
  TMvkArc* Far = PutArc({50, 50}, 5, 0, 2 * std::numbers::pi_v<float>);
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, 0, 0, 0);
  Curve->Add(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{0, 9}, 1, 1, 0, 0, 0));
  EXPECT_FALSE(CornerJoin(Canvas(), {}, {}, *A, *Parallel, true, true).Done);
  // Collinear lines merge when both flags are true, as in the test above; here the first flag is
  // false and the pair is refused.
  EXPECT_FALSE(CornerJoin(Canvas(), {}, {}, *A, *Collinear, false, true).Done);
  // The circle spans y from 45 to 55, so the line along y = 0 has no crossing with it.
  EXPECT_FALSE(CornerJoin(Canvas(), {5, 0}, {45, 50}, *A, *Far, true, true).Done);
  // The polyline's segment starts on the line at (0, 0), so a missing crossing is not what refuses
  // it.
  EXPECT_FALSE(CornerJoin(Canvas(), {5, 0}, {0, 5}, *A, *Curve, true, true).Done);
  EXPECT_EQ(Canvas().UndoPending(), 0);
  ExpectLine(*A, {0, 0}, {10, 0});
}

TEST_F(CornerJoinTest, ALineShortOfACircleMeetsItAtTheCrossingNearTheCirclePick) {
  TMvkLine* L = PutLine({0, 0}, {10, 0});
  TMvkArc* C = PutArc({30, 0}, 5, 0, 2 * std::numbers::pi_v<float>);
  // The circle picked on its left side: the crossing (25, 0).
  ASSERT_TRUE(CornerJoin(Canvas(), {5, 0}, {27, 4}, *L, *C, true, true).Done);
  ExpectLine(*L, {25, 0}, {0, 0});
  // The circle keeps the part from the crossing round to the pick and on:
  // one end now lies at 180 degrees.
  const bool AtStart = std::fabs(C->StartAngle - std::numbers::pi_v<float>) < 1e-5;
  const bool AtEnd = std::fabs(C->EndAngle - std::numbers::pi_v<float>) < 1e-5;
  // Either end may be the one that moved; the test does not fix which.
  EXPECT_TRUE(AtStart || AtEnd);
}

TEST_F(CornerJoinTest, ATiltedArcDecidesItsSideFromAReducedAngle) {
  // A quarter arc stored relative to a tilt of 90 degrees: it runs from
  // 90 to 180 degrees in the world.
  auto Arc = std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2, 0.0f, 1.0f, 10.0f, 1, 1, 0, 0, 0);
  // The list takes ownership in the next statement, so the plain pointer is kept for the checks.
  TMvkArc* A = Arc.get();
  Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
  // A line crossing it at 135 degrees; the arc picked near 100 degrees.
  const float C = 10 * std::cos(3 * std::numbers::pi_v<float> / 4), S = 10 * std::sin(3 * std::numbers::pi_v<float> / 4);
  TMvkLine* L = PutLine({0, 0}, {2 * C, 2 * S});
  // 1.745 radians is about 100 degrees in the world, or 10 degrees from the tilt. The crossing at
  // 135 degrees is 45 from the tilt, so the pick lies before it. Comparing the unreduced 100 with
  // 45 would put the pick on the wrong side.
  const TFPoint ArcPick{10 * std::cos(1.745f), 10 * std::sin(1.745f)};
  ASSERT_TRUE(CornerJoin(Canvas(), ArcPick, {0.5f * C, 0.5f * S}, *A, *L, true, true).Done);
  // The part from 90 degrees to the crossing stays: the end moved.
  EXPECT_NEAR(A->StartAngle, 0.0f, 1e-5);
  EXPECT_NEAR(A->EndAngle, std::numbers::pi_v<float> / 4, 1e-4);
}

TEST_F(CornerJoinTest, ChamferBySidesFaceAndRadius) {
  ChamferValues().SideLength1 = 5;
  ChamferValues().SideLength2 = 3;
  TMvkLine* A = PutLine({0, 0}, {20, 0});
  TMvkLine* B = PutLine({0, 0}, {0, 20});
  TChamferResult R = ChamferLines(Host.Model, {10, 0}, {0, 10}, *A, *B, true, true, ckBySides, 1, 0);
  ASSERT_TRUE(R.Done);
  EXPECT_EQ(R.MadeKind, lkLines);
  // Each line loses its own side length from the corner (0, 0): 5 along the first, 3 along the
  // second. The third line in the list is the chamfer itself.
  ExpectLine(*A, {5, 0}, {20, 0});
  ExpectLine(*B, {0, 3}, {0, 20});
  ASSERT_EQ(Doc(lkLines).Count(), 3);

  // By face length 10 at 1:100 on a right angle: 0.1 / 2 / sin 45 on each.
  ClearList(lkLines);
  ChamferValues().FaceLength = 10;
  A = PutLine({0, 0}, {20, 0});
  B = PutLine({0, 0}, {0, 20});
  ASSERT_TRUE(ChamferLines(Host.Model, {10, 0}, {0, 10}, *A, *B, true, true, ckByFace, 0.01, 0).Done);
  EXPECT_NEAR(A->GetPos().X, 0.0707107, 1e-5);
  EXPECT_NEAR(B->GetPos().Y, 0.0707107, 1e-5);

  // Rounded by radius 4: a quarter circle about (4, 4) facing the corner.
  ClearList(lkLines);
  A = PutLine({0, 0}, {20, 0});
  B = PutLine({0, 0}, {0, 20});
  R = ChamferLines(Host.Model, {10, 0}, {0, 10}, *A, *B, true, true, ckRounded, 1, 4);
  ASSERT_TRUE(R.Done);
  EXPECT_EQ(R.MadeKind, lkArcs);
  // On a right angle the tangent points lie one radius from the corner, 4 / tan 45 = 4. The arc
  // runs from (0, 4), at 180 degrees, to (4, 0), at 270 degrees.
  ExpectLine(*A, {4, 0}, {20, 0});
  ASSERT_EQ(Doc(lkArcs).Count(), 1);
  const auto& Arc = *static_cast<TMvkArc*>(Doc(lkArcs).Item(0));
  EXPECT_NEAR(Arc.GetPos().X, 4, 1e-4);
  EXPECT_NEAR(Arc.GetPos().Y, 4, 1e-4);
  EXPECT_NEAR(Arc.GetRadius(), 4, 1e-4);
  EXPECT_NEAR(Arc.StartAngle, std::numbers::pi_v<float>, 1e-4);
  EXPECT_NEAR(Arc.EndAngle, 3 * std::numbers::pi_v<float> / 2, 1e-4);
}

TEST_F(CornerJoinTest, ChamferRefusesParallelCollinearAndTooLong) {
  ChamferValues().SideLength1 = ChamferValues().SideLength2 = 5;
  TMvkLine* A = PutLine({0, 0}, {20, 0});
  TMvkLine* Collinear = PutLine({30, 0}, {40, 0});
  TMvkLine* Parallel = PutLine({0, 5}, {20, 5});
  // Extended, this line meets the first at (0, 0), but its far end is only 4 from there, so a side
  // length of 5 does not fit.
  TMvkLine* Short = PutLine({0, 1}, {0, 4});
  EXPECT_FALSE(ChamferLines(Host.Model, {5, 0}, {35, 0}, *A, *Collinear, true, true, ckBySides, 1, 0).Done);
  EXPECT_FALSE(ChamferLines(Host.Model, {5, 0}, {5, 5}, *A, *Parallel, true, true, ckBySides, 1, 0).Done);
  EXPECT_FALSE(ChamferLines(Host.Model, {5, 0}, {0, 2}, *A, *Short, true, true, ckBySides, 1, 0).Done);
  // A refusal must leave no undo entry, and the count of four shows that no chamfer line was
  // added.
  EXPECT_EQ(Host.Model.UndoPending(), 0);
  EXPECT_EQ(Doc(lkLines).Count(), 4);
}

}  // namespace

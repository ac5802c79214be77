// The cut-erase and the line cut.
#include <cmath>
#include <numbers>

#include "core/MvkCurve.h"
#include "core/MvkUndoLog.h"
#include "operations/CutErase.h"
#include "operations/CutLine.h"
#include "operations/WindowSelect.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Cuts a window's contents out of lines, polylines and arcs, and splits single entities at a
// picked point. For the window cut, SelectForCut runs first and sets the entities' states, then
// CutErase works with the polygon of the same window; pieces that lie outside stay in the
// document. CutLineAt needs no selection: it shortens the given entity in place and adds the rest
// as a new one. The tests read the document lists, the per-kind counts and the undo log
// afterwards.
class CutEraseTest : public OperationsTest {
 protected:
  // Selects for the window (20,0)-(40,20) and cuts.
  void Cut(int (&Counts)[10]) {
    // Both calls must get the same corners and angle; otherwise the selection and the cut would
    // refer to different windows.
    SelectForCut(Host.Model, {20, 20}, {40, 0}, 0, {true, true, true}, 1, {});
    CutErase(Host.Model, WindowPolygon({20, 20}, {40, 0}, 0), Counts);
  }
  std::vector<std::pair<TFPoint, TFPoint>> Lines() {
    std::vector<std::pair<TFPoint, TFPoint>> All;
    for (int i = 0; i < Doc(lkLines).Count(); ++i) {
      const auto* L = static_cast<TMvkLine*>(Doc(lkLines).Item(i));
      All.emplace_back(L->GetPos(), L->GetEndPos());
    }
    std::sort(All.begin(), All.end(), [](const auto& A, const auto& B) { return A.first.X < B.first.X; });
    return All;
  }
};

TEST_F(CutEraseTest, LinesComeBackWithoutTheWindowsStretch) {
  PutLine({0, 10}, {60, 10});   // across: two pieces
  PutLine({30, 5}, {30, 40});   // one end inside: shortened
  PutLine({25, 5}, {35, 15});   // inside: gone
  PutLine({0, 50}, {60, 50});   // outside: untouched
  int Counts[10];
  Cut(Counts);
  const auto All = Lines();
  ASSERT_EQ(All.size(), 4u);
  EXPECT_EQ(All[0], std::make_pair(TFPoint{0, 10}, TFPoint{20, 10}));
  EXPECT_EQ(All[1], std::make_pair(TFPoint{0, 50}, TFPoint{60, 50}));
  EXPECT_EQ(All[2], std::make_pair(TFPoint{30, 20}, TFPoint{30, 40}));
  EXPECT_EQ(All[3], std::make_pair(TFPoint{40, 10}, TFPoint{60, 10}));
  // Three taken out, two pieces and one shortened line put back.
  EXPECT_EQ(Counts[lkLines], 0);
  // One undo step puts the drawing back as it was.
  ASSERT_TRUE(Host.Model.CloseUndoStep("切取消去"));
  int Undone[10];
  std::string Caption;
  ASSERT_TRUE(Host.Model.Undo(Undone, Caption, true));
  EXPECT_EQ(Doc(lkLines).Count(), 4);
}

TEST_F(CutEraseTest, APolylineThatReentersComesBackAsSeveralAndNeverEmpty) {
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{0, 10}, 0, 1, 1, 0, 0, 0);
  // The path enters the window at (20, 10), leaves at (30, 20), enters again at (35, 20) and
  // leaves at (40, 5), so three stretches lie outside.
  const TFPoint Path[] = {{0, 10}, {30, 10}, {30, 30}, {35, 30}, {35, 5}, {60, 5}};
  for (int i = 0; i + 1 < 6; ++i) Curve->Add(std::make_unique<TMvkLine>(Path[i], 0, Path[i + 1], 1, 1, 0, 0, 0));
  Doc(lkCurves).InsertInLayer(0, 0, std::move(Curve));
  // A polyline wholly inside leaves nothing behind.
  auto Inside = std::make_unique<TMvkCurve>(TFPoint{25, 5}, 0, 1, 1, 0, 0, 0);
  Inside->Add(std::make_unique<TMvkLine>(TFPoint{25, 5}, 0, TFPoint{26, 6}, 1, 1, 0, 0, 0));
  Doc(lkCurves).InsertInLayer(0, 0, std::move(Inside));
  int Counts[10];
  Cut(Counts);
  ASSERT_EQ(Doc(lkCurves).Count(), 3);
  int Segments = 0;
  for (int i = 0; i < 3; ++i) {
    const auto& C = *static_cast<TMvkCurve*>(Doc(lkCurves).Item(i));
    ASSERT_GT(C.Count(), 0);
    // A polyline's own position has to equal the start of its first segment, also for a piece that
    // begins at a cut.
    EXPECT_EQ(C.GetPos(), C.GetItem(0)->GetPos());
    Segments += C.Count();
  }
  // (0,10)-(20,10); (30,20)-(30,30)-(35,30)-(35,20); (40,5)-(60,5).
  EXPECT_EQ(Segments, 5);
  // The count is entities taken out less entities put back: two polylines out and three pieces in
  // give -1.
  EXPECT_EQ(Counts[lkCurves], -1);
}

TEST_F(CutEraseTest, CirclesAndArcsKeepWhatLiesOutside) {
  // The centre is 5 above the edge y = 20 and the radius is 10, so the crossings lie at x of about
  // 21.3 and 38.7, both within the window's width.
  TMvkArc* Crossed = PutArc({30, 25}, 10, 0, 2 * std::numbers::pi_v<float>);  // the window's top edge cuts it
  PutArc({30, 10}, 3, 0, 2 * std::numbers::pi_v<float>);                      // inside: gone
  // The arc spans 60 to 120 degrees and reaches no higher than y = 17. Its full circle crosses the
  // sides x = 20 and x = 40, but those crossings are off the arc and must not save any part of it.
  PutArc({30, 5}, 12, std::numbers::pi_v<float> / 3, 2 * std::numbers::pi_v<float> / 3);            // a small arc inside, its circle crossing
  (void)Crossed;
  int Counts[10];
  Cut(Counts);
  ASSERT_EQ(Doc(lkArcs).Count(), 1);
  const auto& Arc = *static_cast<TMvkArc*>(Doc(lkArcs).Item(0));
  // Crossings with y = 20 at 30 +- sqrt(75): the kept arc runs from the
  // right crossing counter-clockwise over the top to the left one.
  const float A = std::asin(-0.5f);
  EXPECT_NEAR(Arc.StartAngle, 2 * std::numbers::pi_v<float> + A, 1e-4);
  EXPECT_NEAR(Arc.EndAngle, std::numbers::pi_v<float> - A, 1e-4);
  // Three arcs taken out and one put back.
  EXPECT_EQ(Counts[lkArcs], 2);
}

TEST_F(CutEraseTest, LineCutOnlyStrictlyInsideAndClosedOutlinesRefused) {
  TMvkLine* L = PutLine({0, 0}, {10, 0});
  TMvkArc* Circle = PutArc({50, 50}, 5, 0, 2 * std::numbers::pi_v<float>);
  TMvkArc* Arc = PutArc({50, 20}, 5, 0, std::numbers::pi_v<float>);
  TFPoint Cut;
  // The pick is dropped square onto the line: (12, 3) lands beyond the end, and (0, 3) below lands
  // exactly on the first point, which is no cut either.
  EXPECT_FALSE(CutLineAt(Host.Model, {12, 3}, 0, *L, lkLines, Cut));
  EXPECT_FALSE(CutLineAt(Host.Model, {0, 3}, 0, *L, lkLines, Cut));
  // A single cut does not divide a full circle into two pieces.
  EXPECT_FALSE(CutLineAt(Host.Model, {55, 50}, 0, *Circle, lkArcs, Cut));
  EXPECT_FALSE(CutLineAt(Host.Model, {50, 15}, 0, *Arc, lkArcs, Cut));  // at 270 degrees, off the arc
  EXPECT_EQ(Host.Model.UndoPending(), 0);
  // Set before the cut to show that the new piece takes over the state.
  L->State = stSelected;
  ASSERT_TRUE(CutLineAt(Host.Model, {4, 3}, 0, *L, lkLines, Cut));
  EXPECT_EQ(Cut, (TFPoint{4, 0}));
  EXPECT_EQ(L->GetEndPos(), (TFPoint{4, 0}));
  ASSERT_EQ(Doc(lkLines).Count(), 2);
  // The order of the two pieces in the list is left open, so the new one is whichever is not L.
  const auto& Piece = *static_cast<TMvkLine*>(Doc(lkLines).Item(0) == L ? Doc(lkLines).Item(1) : Doc(lkLines).Item(0));
  EXPECT_EQ(Piece.GetPos(), (TFPoint{4, 0}));
  EXPECT_EQ(Piece.GetEndPos(), (TFPoint{10, 0}));
  EXPECT_EQ(Piece.State, stSelected);
  // The pick is straight above the centre (50, 20), at 90 degrees, so the half circle keeps 0 to
  // 90 and the rest becomes the third entity beside the full circle.
  ASSERT_TRUE(CutLineAt(Host.Model, {50, 30}, 0, *Arc, lkArcs, Cut));
  EXPECT_NEAR(Arc->EndAngle, std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_EQ(Doc(lkArcs).Count(), 3);
}

TEST_F(CutEraseTest, APolylineIsCutInItsPickedSegment) {
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, 0, 0, 0);
  TMvkCurve* C = Curve.get();
  const TFPoint Path[] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
  for (int i = 0; i < 3; ++i) C->Add(std::make_unique<TMvkLine>(Path[i], 0, Path[i + 1], 1, 1, 0, 0, 0));
  Doc(lkCurves).InsertInLayer(0, 0, std::move(Curve));
  TFPoint Cut;
  // The 1 is the index of the picked segment, (10, 0)-(10, 10), and the pick lands on it at (10,
  // 5). The first polyline keeps segment 0 and the near half; the new one gets the far half and
  // segment 2.
  ASSERT_TRUE(CutLineAt(Host.Model, {11, 5}, 1, *C, lkCurves, Cut));
  ASSERT_EQ(C->Count(), 2);
  EXPECT_EQ(C->GetItem(1)->GetEndPos(), (TFPoint{10, 5}));
  const auto& Next = *static_cast<TMvkCurve*>(Doc(lkCurves).Item(0) == C ? Doc(lkCurves).Item(1) : Doc(lkCurves).Item(0));
  ASSERT_EQ(Next.Count(), 2);
  EXPECT_EQ(Next.GetItem(0)->GetPos(), (TFPoint{10, 5}));
  EXPECT_EQ(Next.GetItem(1)->GetEndPos(), (TFPoint{20, 10}));
}

TEST_F(CutEraseTest, ATurnedWindowCutsAlongItsOwnSides) {
  // Corners (0,0) and (20,0) turned by 45 degrees: the diamond through
  // (10,-10) and (10,10).
  constexpr Extended Angle = 0.78539816339744830962L;
  PutLine({10, -20}, {10, 20});       // through the diamond
  // The diamond holds the points with |x - 10| + |y| up to 10. The ends of this line give 13 and
  // 14, so it stays outside, although its x and y lie within the diamond's bounding box.
  TMvkLine* Beside = PutLine({2, 5}, {4, 8});  // inside its box, outside it
  SelectForCut(Host.Model, {0, 0}, {20, 0}, Angle, {true, true, true}, 1, {});
  EXPECT_EQ(Beside->State, stNormal);
  int Counts[10];
  CutErase(Host.Model, WindowPolygon({0, 0}, {20, 0}, Angle), Counts);
  const auto All = Lines();
  ASSERT_EQ(All.size(), 3u);
  for (const auto& L : All) {
    // The untouched line is recognised by its exact start. The other two are what remains of y
    // from -20 to 20 without -10 to 10, each 10 long.
    if (L.first == TFPoint{2, 5}) continue;
    EXPECT_NEAR(std::fabs(L.first.Y - L.second.Y), 10, 1e-4);
  }
}

}  // namespace

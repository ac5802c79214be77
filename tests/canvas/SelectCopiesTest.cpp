// Placing copies: the XOR preview that follows the mouse and comes off
// again exactly, the direction locks, and the commit into the document with
// the layer and group choices, each placed entity logged.
#include <string>

#include "ToolFixture.h"

namespace {

// Fixture for placing copies. CopyOneLine selects one line and fills the copy lists from it, each
// test then previews, places or scales those copies, and Placed fetches the result from the
// document's bucket. The copies are kept relative to their base point, so the point a copy is
// placed at becomes its own start.
class SelectCopies : public ToolCanvas {
 protected:
  // Indexed by list kind (lkLines, lkDots) and handed to the copying, placing and undo calls
  // alike, so check it right after the call it belongs to.
  int Counts[10];
  std::string Caption;
  TMvkLine* Source = nullptr;

  // A selected line in bucket (2, 3) copied relative to (10, 10): the copy
  // runs from (0, 0) to (10, 0).
  void CopyOneLine() {
    Source = Put(lkLines, MakeLine({10, 10}, {20, 10}, 2, 3, stSelected));
    ASSERT_TRUE(C.ApplyToSelected({10, 10}, TMvkCanvasModel::opCopy, Counts, 0));
    // Wiped so that pixels counted later come from the placing, not from what was drawn before.
    Clear();
  }

  // Copies are placed last in their bucket.
  TMvkLine* Placed(int Group, int Layer) {
    TMvkList& L = Doc(lkLines);
    // An empty bucket has no last item: start + 0 - 1 would point before the bucket.
    if (L.LayerCount(Group, Layer) == 0) return nullptr;
    // With layer and group both kept, bucket (2, 3) holds the source and then its copy: start + 2
    // - 1 is the copy, where the start alone would give the original.
    return dynamic_cast<TMvkLine*>(
        L.Item(L.LayerStart(Group, Layer) + L.LayerCount(Group, Layer) - 1));
  }
};

// The two choices handed to CommitCopies, and the bucket the copy must then land in.
struct TLayerCase {
  bool KeepLayer, KeepGroup;
  int Group, Layer;
};

class CommitLayers : public SelectCopies, public ::testing::WithParamInterface<TLayerCase> {};

TEST_P(CommitLayers, PlacesEachCopyInTheChosenGroupAndLayer) {
  const TLayerCase& K = GetParam();
  C.CurGroup = 5;
  C.CurLayer = 7;
  CopyOneLine();
  // The copy from (0, 0) to (10, 0) moved by (30, 30) ends at (40, 30).
  ASSERT_TRUE(C.CommitCopies({30, 30}, 8, Counts, K.KeepLayer, K.KeepGroup));
  EXPECT_EQ(Counts[lkLines], 1);
  EXPECT_EQ(Counts[lkDots], 0);
  const TMvkLine* L = Placed(K.Group, K.Layer);
  ASSERT_NE(L, nullptr);
  EXPECT_TRUE(Near(L->GetPos(), {30, 30}));
  EXPECT_TRUE(Near(L->GetEndPos(), {40, 30}));
  EXPECT_EQ(L->State, stNormal);
  EXPECT_GT(Count(C.Colors[1]), 0) << "drawn";
  EXPECT_EQ(C.UndoPending(), 1);
  EXPECT_EQ(C.CopyLists[lkLines]->Count(), 1) << "the copies stay for further placing";
  ASSERT_TRUE(C.CloseUndoStep("copy"));
  ASSERT_TRUE(C.Undo(Counts, Caption, true));
  // Undo takes out the placed copy and leaves the source alone.
  EXPECT_EQ(Doc(lkLines).Count(), 1);
}

// The source lies in (2, 3) and the current bucket is (5, 7). A value not kept comes from the
// current one: keeping only the layer gives group 5, layer 3.
INSTANTIATE_TEST_SUITE_P(Select, CommitLayers,
                         ::testing::Values(TLayerCase{false, false, 5, 7},
                                           TLayerCase{true, false, 5, 3},
                                           TLayerCase{false, true, 2, 7},
                                           TLayerCase{true, true, 2, 3}));

TEST_F(SelectCopies, ModeOneKeepsTheCopiesStatesAndShowsThemAtTheOffset) {
  CopyOneLine();
  ASSERT_TRUE(C.CommitCopies({30, 30}, 1, Counts, false, false));
  const TMvkLine* L = Placed(0, 0);
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->State, stSelected);
  // One millimetre short of both ends and a pixel row to spare above and below, so rounding of the
  // line's place does not matter.
  EXPECT_GT(Count(clRed, QRect(Px(31, 30), Px(39, 30)).adjusted(0, -1, 0, 1)), 0);
  EXPECT_EQ(C.DragOffset, (TFPoint{0, 0}));
  EXPECT_EQ(C.UndoPending(), 1);
}

TEST_F(SelectCopies, ModeFiveTurnsTheOffsetByTheCrosshairAngle) {
  CopyOneLine();
  C.CrossAngle = static_cast<double>(HalfPi);
  ASSERT_TRUE(C.CommitCopies({10, 0}, 5, Counts, false, false));
  // The copy starts at (0, 0), so its position is the offset itself: (10, 0) turned a quarter is
  // (0, 10).
  EXPECT_TRUE(Near(Placed(0, 0)->GetPos(), {0, 10}));
}

TEST_F(SelectCopies, UnderAHorizontalLockTheCopiesGoWhereThePreviewShowedThem) {
  CopyOneLine();
  C.SetDirectionLock({30, 20}, {40, 20}, 4);
  // Pointing straight up from the base turns the copy a quarter.
  C.DragSelection({30, 30}, false);
  // Takes the preview off the screen; the copies keep their turn for the placing.
  C.DragSelection({30, 30}, true);
  // The point (99, 99) must not count: under the lock the copy starts at the lock's base, (30,
  // 20).
  ASSERT_TRUE(C.CommitCopies({99, 99}, 4, Counts, false, false));
  const TMvkLine* L = Placed(0, 0);
  ASSERT_NE(L, nullptr);
  EXPECT_TRUE(Near(L->GetPos(), {30, 20}));
  EXPECT_TRUE(Near(L->GetEndPos(), {30, 30}));
  EXPECT_EQ(C.InputFlags & (1u << ifHorizontalLock), 0u) << "the lock ends with the placing";
}

TEST_F(SelectCopies, MirrorCopyPutsMirroredCopiesOfTheSelectionInTheCurrentLayer) {
  C.CurGroup = 1;
  C.CurLayer = 1;
  CopyOneLine();
  TMvkLine* Axis = Put(lkLines, MakeLine({0, 15}, {50, 15}));
  // Both keep choices are set, yet the copy goes to the current bucket (1, 1). Mirrored at y = 15,
  // the selected line at y = 10 lands at 30 - 10 = 20.
  ASSERT_TRUE(C.CommitCopies({}, 7, Counts, true, true, Axis));
  EXPECT_EQ(Counts[lkLines], 1);
  const TMvkLine* L = Placed(1, 1);
  ASSERT_NE(L, nullptr);
  EXPECT_TRUE(Near(L->GetPos(), {10, 20}));
  EXPECT_TRUE(Near(L->GetEndPos(), {20, 20}));
  EXPECT_EQ(L->State, stNormal);
  EXPECT_TRUE(Near(Source->GetPos(), {10, 10})) << "the original stays";
  EXPECT_EQ(C.UndoPending(), 1);
  // Without an axis, and with an index that names no line, nothing happens.
  EXPECT_FALSE(C.CommitCopies({7, 0}, 7, Counts, false, false));
  EXPECT_EQ(C.UndoPending(), 1);
}

TEST_F(SelectCopies, PlacedPaintsRepaintTheCanvas) {
  int Paints = 0;
  C.OnMvkPaint = [&](bool) { ++Paints; };
  auto P = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{5, 5}, 0, clRed, stNormal, 0, 0);
  P->AppendBoundary(MakeLine({0, 0}, {5, 0}));
  P->AppendBoundary(MakeLine({5, 0}, {5, 5}));
  P->AppendBoundary(MakeLine({5, 5}, {0, 0}));
  // Put straight into the copy list, so this test needs no selection.
  C.CopyLists[lkPaints]->InsertInLayer(0, 0, std::move(P));
  ASSERT_TRUE(C.CommitCopies({10, 10}, 8, Counts, false, false));
  EXPECT_EQ(Counts[lkPaints], 1);
  EXPECT_EQ(Paints, 1);
}

// ---- the preview ----

TEST_F(SelectCopies, PreviewComesOffExactlyWhereverItWasDrawn) {
  Put(lkLines, MakeLine({10, 10}, {30, 12}, 0, 0, stSelected, 3, 4));
  Put(lkDots, std::make_unique<TMvkDot>(TFPoint{15, 15}, 0, 2, stSelected, 0, 0));
  Put(lkArcs,
      std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0, 3, 0.5f, 0.5f, 6, 1, 5, stSelected, 0, 0));
  Put(lkTexts, std::make_unique<TMvkText>(TFPoint{12, 25}, 0, 3, "AB", 0.2f, TFPoint{22, 27},
                                          stSelected, 0, 0));
  ASSERT_TRUE(C.ApplyToSelected({10, 10}, TMvkCanvasModel::opCopy, Counts, 0));
  // An uneven background, on which any pixel the preview fails to restore shows up.
  FillPattern();
  const QImage Before = C.Screen.copy();
  // A whole position, a fractional one, and one that starts the line at a negative x: from (-5,
  // 33) to (15, 35).
  const std::array<TFPoint, 3> Moves{TFPoint{20, 15}, TFPoint{21.3f, 17.7f}, TFPoint{-5, 33}};
  for (const TFPoint& P : Moves) {
    EXPECT_EQ(C.DragSelection(P, false), 0);
    EXPECT_NE(C.Screen, Before);
    EXPECT_EQ(C.CopyBase, P);
    // The point passed here is not where the preview stands; it must come off from where it was
    // drawn.
    C.DragSelection({0, 0}, true);
    EXPECT_EQ(C.Screen, Before);
  }
  EXPECT_EQ(C.DragOffset, (TFPoint{0, 0}));
  EXPECT_EQ(C.DetailText, 1);
}

TEST_F(SelectCopies, DirectionLockTurnsThePreviewAndTellsTheTurn) {
  CopyOneLine();
  FillPattern();
  const QImage Before = C.Screen.copy();
  // Locked along due east; the mouse due north of the base is a quarter turn.
  C.SetDirectionLock({30, 20}, {40, 20}, 6);
  EXPECT_NEAR(static_cast<double>(C.DragSelection({30, 30}, false)), 90.0, 1e-9);
  EXPECT_EQ(C.CopyBase, (TFPoint{30, 20}));
  EXPECT_TRUE(Near(EndOf(*C.CopyLists[lkLines]->Item(0)), {0, 10}));
  // Taken off even when the caller passes the next mouse position.
  C.DragSelection({20, 20}, true);
  EXPECT_EQ(C.Screen, Before);
  // Due west of the base. The turn counts from the locked direction, not from the last preview,
  // which would give 90; half a turn may come with either sign.
  EXPECT_NEAR(std::fabs(static_cast<double>(C.DragSelection({20, 20}, false))), 180.0, 1e-9);
  C.DragSelection({20, 20}, true);
  EXPECT_EQ(C.Screen, Before);
}

TEST_F(SelectCopies, ShiftLayersScalesTheCopiesAlongTheCrosshairAxes) {
  CopyOneLine();
  C.CopyLists[lkLines]->InsertInLayer(0, 0, MakeLine({0, 0}, {0, 10}));
  // Here 2 and 3 are factors along x and y, not a bucket: (10, 0) becomes (20, 0) and (0, 10)
  // becomes (0, 30). Copies in both buckets are scaled.
  C.ShiftLayers(2, 3);
  const TMvkList& L = *C.CopyLists[lkLines];
  EXPECT_TRUE(Near(EndOf(*L.Item(L.LayerStart(2, 3))), {20, 0}));
  EXPECT_TRUE(Near(EndOf(*L.Item(0)), {0, 30}));
}

}  // namespace

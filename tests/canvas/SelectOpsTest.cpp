// Operations on the selection: delete, move and mirror (each undoable),
// copying into the copy lists, remembering, moving to the current layer and
// giving the current attributes.
#include <string>

#include "ToolFixture.h"

namespace {

// Adds to the canvas fixture what the undo tests share. An operation collects its changes in a
// pending undo step, which has to be closed before Undo can take it back.
class SelectOps : public ToolCanvas {
 protected:
  // Indexed by list kind; ApplyToSelected, Undo and Redo each receive it.
  int Counts[10];
  std::string Caption;

  // Closes the pending step first, so everything changed since the last close is undone as one.
  bool UndoStep() {
    C.CloseUndoStep("step");
    return C.Undo(Counts, Caption, false);
  }
};

TEST_F(SelectOps, DeleteTakesTheSelectionOutAndUndoPutsItBack) {
  TMvkLine* A = Put(lkLines, MakeLine({5, 10}, {30, 10}, 0, 0, stSelected, 3));
  Put(lkLines, MakeLine({5, 20}, {30, 20}, 0, 0, stNormal, 3));
  // A dot that is only stPartlyInside is deleted along with the fully selected line.
  TMvkDot* D = Put(lkDots, std::make_unique<TMvkDot>(TFPoint{10, 30}, 0, 3, stPartlyInside, 0, 0));
  // The entities are drawn beforehand so that the delete has pixels to erase; without this the red
  // count would be 0 from the start.
  C.DrawLayer(0, 0, false, dmNormal, lkLines);
  C.DrawLayer(0, 0, false, dmNormal, lkDots);
  const int Before = Count(clRed) + Count(C.Colors[3]);
  ASSERT_TRUE(C.ApplyToSelected({0, 0}, TMvkCanvasModel::opDelete, Counts, 0));
  EXPECT_EQ(Counts[lkLines], 1);
  EXPECT_EQ(Counts[lkDots], 1);
  EXPECT_EQ(Doc(lkLines).Count(), 1);
  EXPECT_EQ(Doc(lkDots).Count(), 0);
  EXPECT_EQ(Count(clRed), 0) << "the selected line is erased";
  // The unselected line keeps its pixels in colour 3, so the sum drops but need not reach zero.
  EXPECT_LT(Count(clRed) + Count(C.Colors[3]), Before);
  EXPECT_EQ(C.DetailText, 1);

  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Doc(lkLines).Count(), 2);
  // Compares pointers: the undo brings back the same object, not a clone, so pointers held outside
  // stay usable.
  EXPECT_EQ(Doc(lkDots).Item(0), D);
  EXPECT_EQ(A->State, stSelected) << "back as it was";
  C.Redo(Counts, Caption);
  EXPECT_EQ(Doc(lkLines).Count(), 1);
}

TEST_F(SelectOps, DeleteWithRedrawRepaintsOnceInsteadOfErasing) {
  int Paints = 0;
  // Counts full repaints. With the last argument of ApplyToSelected at 1, two deleted lines must
  // still cause a single one.
  C.OnMvkPaint = [&](bool) { ++Paints; };
  Put(lkLines, MakeLine({5, 10}, {30, 10}, 0, 0, stSelected));
  Put(lkLines, MakeLine({5, 20}, {30, 20}, 0, 0, stSelected));
  ASSERT_TRUE(C.ApplyToSelected({0, 0}, TMvkCanvasModel::opDelete, Counts, 1));
  EXPECT_EQ(Paints, 1);
  EXPECT_EQ(Doc(lkLines).Count(), 0);
}

TEST_F(SelectOps, MoveGoesAlongTheTurnedOffsetAndIsUndoable) {
  // A quarter turn maps the offset {4, 0} to (0, 4), which is why the line at height 10 ends up at
  // 14.
  C.CrossAngle = static_cast<double>(HalfPi);
  TMvkLine* A = Put(lkLines, MakeLine({5, 10}, {30, 10}, 0, 0, stSelected));
  // In state stDragEnd only the end point follows the move: (30, 20) becomes (30, 24) while the
  // start stays at (5, 20).
  TMvkLine* End = Put(lkLines, MakeLine({5, 20}, {30, 20}, 0, 0, stDragEnd));
  TMvkLine* Still = Put(lkLines, MakeLine({5, 30}, {30, 30}));
  C.DrawLayer(0, 0, false, dmNormal, lkLines);
  ASSERT_TRUE(C.ApplyToSelected({4, 0}, TMvkCanvasModel::opMove, Counts, 0));
  // The whole line and the one with a dragged end both count as moved; the unselected one does
  // not.
  EXPECT_EQ(Counts[lkLines], 2);
  EXPECT_TRUE(Near(A->GetPos(), {5, 14}));
  EXPECT_TRUE(Near(A->GetEndPos(), {30, 14}));
  EXPECT_TRUE(Near(End->GetPos(), {5, 20})) << "only the dragged end moves";
  EXPECT_TRUE(Near(End->GetEndPos(), {30, 24}));
  EXPECT_TRUE(Near(Still->GetPos(), {5, 30}));
  // Erased at the old place, drawn at the new.
  EXPECT_EQ(Ink(QRect(Px(10, 10), Px(25, 10)).adjusted(0, -1, 0, 1)), 0);
  EXPECT_GT(Count(clRed, QRect(Px(10, 14), Px(25, 14)).adjusted(0, -1, 0, 1)), 0);

  ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(Near(A->GetPos(), {5, 10}));
  EXPECT_TRUE(Near(End->GetEndPos(), {30, 20}));
}

// The axis is the vertical at X = 20, so X becomes 40 - X: the ends at 5 and 10 land on 35 and 30.
TEST_F(SelectOps, MirrorTakesTheAxisLineItself) {
  TMvkLine* Axis = Put(lkLines, MakeLine({20, 0}, {20, 40}, 0, 0, stSelected));
  TMvkLine* A = Put(lkLines, MakeLine({5, 10}, {10, 10}, 0, 0, stSelected));
  // Lines put before the axis would shift any index taken earlier.
  Put(lkLines, MakeLine({1, 1}, {2, 1}));
  // 99 is no valid line index here, so the call can succeed only because the axis given by pointer
  // takes precedence over the index in the point.
  ASSERT_TRUE(C.ApplyToSelected({99, 0}, TMvkCanvasModel::opMirror, Counts, 0, Axis));
  EXPECT_TRUE(Near(A->GetPos(), {35, 10}));
  EXPECT_TRUE(Near(A->GetEndPos(), {30, 10}));
  EXPECT_TRUE(Near(Axis->GetPos(), {20, 0})) << "the axis mirrored about itself stays";
  ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(Near(A->GetPos(), {5, 10}));
}

TEST_F(SelectOps, MirrorByIndexChecksTheIndex) {
  TMvkLine* A = Put(lkLines, MakeLine({5, 10}, {10, 10}, 0, 0, stSelected));
  Put(lkLines, MakeLine({20, 0}, {20, 40}));  // index 0
  // Two lines make 0 and 1 the valid indices. 2 is one past the end, and 1e30 does not fit an int,
  // so the range has to be checked while the value is still a float.
  for (float Index : {2.0f, -1.0f, 1e30f}) {
    EXPECT_FALSE(C.ApplyToSelected({Index, 0}, TMvkCanvasModel::opMirror, Counts, 0));
  }
  EXPECT_TRUE(Near(A->GetPos(), {5, 10}));
  // A refused mirror must leave nothing in the pending step either.
  EXPECT_EQ(C.UndoPending(), 0);
  // A zero-length axis is none either.
  TMvkLine* Dot = Put(lkLines, MakeLine({3, 3}, {3, 3}));
  EXPECT_FALSE(C.ApplyToSelected({0, 0}, TMvkCanvasModel::opMirror, Counts, 0, Dot));
  // Index 1.4 rounds to the axis line at index 1.
  EXPECT_TRUE(C.ApplyToSelected({1.4f, 0}, TMvkCanvasModel::opMirror, Counts, 0));
  EXPECT_TRUE(Near(A->GetPos(), {35, 10}));
}

TEST_F(SelectOps, CopyFillsTheCopyListsRelativeToTheBasePoint) {
  Put(lkLines, MakeLine({10, 10}, {30, 10}, 2, 3, stSelected));
  Put(lkDots, std::make_unique<TMvkDot>(TFPoint{12, 14}, 0, 3, stSelected, 1, 0));
  Put(lkLines, MakeLine({0, 20}, {30, 20}, 0, 0, stPartlyInside));
  Put(lkLines, MakeLine({0, 30}, {30, 30}));
  // A leftover from an earlier copy, in a list that the new selection does not fill, to show that
  // every copy list is emptied and not just those written to.
  C.CopyLists[lkArcs]->InsertInLayer(
      0, 0, std::make_unique<TMvkArc>(TFPoint{}, 0, 0, 6, 0, 1, 1, 1, 1, 0, 0, 0));
  // Only the partly inside line is cut by this window. The fully selected line runs to X = 30,
  // past the window's edge at 20, and is still copied whole.
  C.SelWindow = {TFPoint{5, 5}, TFPoint{20, 25}};
  ASSERT_TRUE(C.ApplyToSelected({10, 10}, TMvkCanvasModel::opCopy, Counts, 0));
  EXPECT_EQ(C.CopyLists[lkArcs]->Count(), 0) << "emptied first";
  const TMvkList& Lines = *C.CopyLists[lkLines];
  ASSERT_EQ(Lines.Count(), 2);
  ASSERT_EQ(Lines.LayerCount(2, 3), 1);
  const TMvkData& Whole = *Lines.Item(Lines.LayerStart(2, 3));
  EXPECT_TRUE(Near(Whole.GetPos(), {0, 0}));
  EXPECT_EQ(Whole.State, stSelected);
  // The line partly inside is cut at the window's edges.
  const auto& Part = dynamic_cast<const TMvkLine&>(*Lines.Item(Lines.LayerStart(0, 0)));
  // Cut at X = 5 and X = 20 and then taken relative to (10, 10): (5, 20) becomes (-5, 10) and (20,
  // 20) becomes (10, 10).
  EXPECT_TRUE(Near(Part.GetPos(), {-5, 10}));
  EXPECT_TRUE(Near(Part.GetEndPos(), {10, 10}));
  EXPECT_TRUE(Near(C.CopyLists[lkDots]->Item(0)->GetPos(), {2, 4}));
  EXPECT_EQ(C.CopyLists[lkDots]->Item(0)->Layer, 1);
  // Copying neither changes the drawing nor logs anything to undo.
  EXPECT_EQ(Doc(lkLines).Count(), 3);
  EXPECT_EQ(C.UndoPending(), 0);
}

TEST_F(SelectOps, RememberingAndReselecting) {
  TMvkLine* A = Put(lkLines, MakeLine({5, 10}, {30, 10}, 0, 0, stSelected));
  TMvkLine* B = Put(lkLines, MakeLine({5, 20}, {30, 20}, 0, 0, stFiltered));
  // Only selected entities are remembered; the filtered one keeps its state and is not brought
  // back by ReselectRemembered, though ClearSelection resets it.
  ASSERT_TRUE(C.ApplyToSelected({0, 0}, TMvkCanvasModel::opRememberRange, Counts, 0));
  EXPECT_EQ(A->State, stRemembered);
  EXPECT_EQ(B->State, stFiltered);
  C.ReselectRemembered();
  EXPECT_EQ(A->State, stSelected);
  EXPECT_GT(Count(clRed), 0);
  C.ClearSelection();
  EXPECT_EQ(A->State, stNormal);
  EXPECT_EQ(B->State, stNormal);
  EXPECT_EQ(Count(clRed), 0);
  EXPECT_FALSE(C.ApplyToSelected({0, 0}, 3, Counts, 0));
}

// Put inserts at the front, so the line of colour 5 comes before the one of colour 3 in bucket (1,
// 1), and the same order is expected in (4, 9).
TEST_F(SelectOps, MovingToTheCurrentLayerIsUndoable) {
  C.CurGroup = 4;
  C.CurLayer = 9;
  Put(lkLines, MakeLine({5, 10}, {30, 10}, 1, 1, stSelected, 3));
  Put(lkLines, MakeLine({5, 12}, {30, 12}, 1, 1, stSelected, 5));
  Put(lkLines, MakeLine({5, 20}, {30, 20}, 1, 1));
  C.MoveSelectedToCurrentLayer();
  ASSERT_EQ(Doc(lkLines).LayerCount(4, 9), 2);
  EXPECT_EQ(Doc(lkLines).LayerCount(1, 1), 1);
  const int Start = Doc(lkLines).LayerStart(4, 9);
  // Their order among themselves is kept.
  EXPECT_EQ(Doc(lkLines).Item(Start)->Color, 5);
  EXPECT_EQ(Doc(lkLines).Item(Start + 1)->Color, 3);
  EXPECT_EQ(Doc(lkLines).Item(Start)->State, stSelected);
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(Doc(lkLines).LayerCount(4, 9), 0);
  EXPECT_EQ(Doc(lkLines).LayerCount(1, 1), 3);
}

TEST_F(SelectOps, CurrentAttributesGoToTheSelectedLinework) {
  C.CurColor = 5;
  C.SetCurLineType(3);
  C.CurDotColor = 6;
  TMvkLine* L = Put(lkLines, MakeLine({5, 10}, {30, 10}, 0, 0, stSelected, 1, 1));
  auto* Arc = Put(
      lkArcs, std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0, 6, 0, 1, 4, 1, 1, stSelected, 0, 0));
  TMvkDot* D = Put(lkDots, std::make_unique<TMvkDot>(TFPoint{10, 30}, 0, 2, stSelected, 0, 0));
  // Counts the entities changed, here the line and the arc. The dot is selected too, but takes no
  // line type.
  EXPECT_EQ(C.ApplyCurrentAttrs(2, false), 2);
  EXPECT_EQ(L->LineType, 3);
  EXPECT_EQ(L->Color, 1) << "which 2 is the line type only";
  EXPECT_EQ(L->State, stRemembered);
  EXPECT_EQ(Arc->LineType, 3);
  EXPECT_EQ(D->Color, 2);
  EXPECT_EQ(C.ApplyCurrentAttrs(2, false), 0) << "the changed ones are no longer selected";
  // A changed entity ends up stRemembered, so it has to be selected again before another call can
  // reach it.
  L->SetState(stSelected);
  // 0 gives linework both colour and line type. The dot is still selected but is not counted,
  // since its colour comes from CurDotColor under 4.
  EXPECT_EQ(C.ApplyCurrentAttrs(0, false), 1);
  EXPECT_EQ(L->Color, 5);
  EXPECT_EQ(C.ApplyCurrentAttrs(4, false), 1);
  EXPECT_EQ(D->Color, 6);
  // No step was closed between the calls, so one undo takes all of them back: the dot's colour
  // from 6 to 2, the line's from 5 to 1 and its line type from 3 to 1.
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(D->Color, 2);
  EXPECT_EQ(L->Color, 1);
  EXPECT_EQ(L->LineType, 1);
}

TEST_F(SelectOps, UndoMethodsOfTheCanvasReachTheLog) {
  TMvkLine* L = C.LineTool({5, 5}, {30, 5}, 0, dmCommit);
  ASSERT_TRUE(C.CloseUndoStep("line"));
  // Works on the step just closed, so it must come after CloseUndoStep.
  C.SelectLastStep();
  EXPECT_EQ(L->State, stSelected);
  C.RememberSelection(false);
  EXPECT_EQ(L->State, stRemembered);
  EXPECT_TRUE(C.Undo(Counts, Caption, true));
  EXPECT_EQ(Doc(lkLines).Count(), 0);
  // The result is false although the line does come back, so success is judged by the list count
  // on the next line.
  EXPECT_FALSE(C.Redo(Counts, Caption));
  EXPECT_EQ(Doc(lkLines).Count(), 1);
}

}  // namespace

// RemoveLast takes back the entity a tool inserted last: found by its
// address however the list moved since, taken off the screen, and never
// left behind in the undo log.
#include <string>

#include "ToolFixture.h"

namespace {

TEST_F(ToolCanvas, RemoveLastFindsTheInsertedEntityAfterOtherInsertsAndWithdrawsItsRecord) {
  // Group 2 leaves groups 0 and 1 free for entities that sort in front of the line.
  C.CurGroup = 2;
  const TMvkLine* Drawn = C.LineTool({5, 5}, {40, 30}, 0, dmCommit);
  ASSERT_NE(Drawn, nullptr);
  ASSERT_GT(Ink(), 0);
  // Entities appended in front of it (as readers and copies do) move its
  // index on without making themselves the last inserted.
  Doc(lkLines).AppendInLayer(0, 0, MakeLine({1, 1}, {2, 2}, 0, 0));
  // With both appended, the drawn line has moved from index 0 to index 2, so an index remembered
  // at insertion would now hit the wrong line.
  Doc(lkLines).AppendInLayer(1, 3, MakeLine({3, 1}, {4, 2}, 1, 3));
  ASSERT_EQ(C.UndoPending(), 1);

  C.RemoveLast(lkLines);
  EXPECT_EQ(Doc(lkLines).Count(), 2);
  // Drawn may already be freed, so its address is compared but never followed.
  for (int i = 0; i < Doc(lkLines).Count(); ++i) EXPECT_NE(Doc(lkLines).Item(i), Drawn);
  EXPECT_EQ(Ink(), 0) << "erased from the screen";
  EXPECT_EQ(C.UndoPending(), 0) << "its pending record went with it";
  EXPECT_FALSE(C.CloseUndoStep("nothing"));
}

TEST_F(ToolCanvas, RemovedEntityLeavesNoRecordToBeMistakenForALaterOne) {
  // The next entity may well live at the freed one's address.
  for (int i = 0; i < 3; ++i) {
    C.LineTool({5, 5}, {40, 30}, 0, dmCommit);
    C.RemoveLast(lkLines);
  }
  TMvkLine* Kept = C.LineTool({6, 6}, {30, 30}, 0, dmCommit);
  ASSERT_TRUE(C.CloseUndoStep("line"));
  // The one record belongs to Kept. Anything left over from the three rounds above would make the
  // step larger.
  EXPECT_EQ(C.UndoList->StepSize(0), 1);
  int Counts[10];
  std::string Caption;
  ASSERT_TRUE(C.Undo(Counts, Caption, true));
  EXPECT_EQ(Counts[lkLines], -1);
  EXPECT_EQ(Doc(lkLines).Count(), 0);
  C.Redo(Counts, Caption);
  // Redo brings back the same object, not a copy, so the log must keep the entity alive while it
  // is undone.
  EXPECT_EQ(Doc(lkLines).Item(0), Kept);
}

TEST_F(ToolCanvas, RemovingAnEntityOfAClosedStepIsLoggedAsADeletion) {
  C.PointTool({20, 15}, 3, 0, dmCommit);
  // Once the step is closed the insertion is no longer pending and cannot simply be withdrawn, so
  // the removal needs a record of its own.
  ASSERT_TRUE(C.CloseUndoStep("point"));
  C.RemoveLast(lkDots);
  EXPECT_EQ(Doc(lkDots).Count(), 0);
  EXPECT_EQ(Count(C.Colors[3]), 0);
  ASSERT_EQ(C.UndoPending(), 1);
  ASSERT_TRUE(C.CloseUndoStep("take back"));
  int Counts[10];
  std::string Caption;
  ASSERT_TRUE(C.Undo(Counts, Caption, true));
  EXPECT_EQ(Doc(lkDots).Count(), 1);
  // Undo reports the caption of the step that is now on top, not that of "take back", which it has
  // just undone.
  EXPECT_EQ(Caption, "point");
}

TEST_F(ToolCanvas, RemoveLastErasesEachKindFromTheScreen) {
  C.PointTool({20, 15}, 9, 0, dmCommit);
  C.ArrowTool({10, 10}, dmCommit, 0.5f, 0.3f, 4);
  C.CircleTool({25, 18}, dmCommit, 6);
  std::array<TFPoint, 2> Box;
  C.TextTool({5, 25}, "AB", 3, 0, 1, {0, 0}, -1, 0, 2, 1, false, Box);
  ASSERT_GT(Ink(), 0);
  // The auxiliary point goes first although it is the oldest of the four: "last" is meant per
  // kind, not over the whole drawing.
  for (int Kind : {lkAuxPoints, lkDots, lkArcs, lkTexts}) C.RemoveLast(Kind);
  EXPECT_EQ(Ink(), 0);
  EXPECT_EQ(C.UndoPending(), 0);
  for (int Kind : {lkAuxPoints, lkDots, lkArcs, lkTexts}) EXPECT_EQ(Doc(Kind).Count(), 0);
}

TEST_F(ToolCanvas, RemoveLastOfAnEmptyListOrUnknownKindDoesNothing) {
  // -1 and 10 lie just outside the valid kinds 0 to 9.
  for (int Kind : std::initializer_list<int>{lkLines, lkDots, -1, 10, 11, 13}) C.RemoveLast(Kind);
  EXPECT_EQ(C.UndoPending(), 0);
  C.RemoveLast(TMvkCanvasModel::SurveyPointListKind);
  EXPECT_TRUE(C.SurveyPoints->empty());
}

TEST_F(ToolCanvas, RemoveLastOfTheSurveyPointsDropsTheLastEntry) {
  C.SurveyPoints->push_back(std::make_unique<TMvkServey>(TFPoint{10, 10}, "A", 0, 40, 10, 0.0f, 0.0,
                                                         0.0, stNormal, 0, 0));
  C.SurveyPoints->push_back(std::make_unique<TMvkServey>(TFPoint{20, 20}, "B", 0, 40, 10, 0.0f, 0.0,
                                                         0.0, stNormal, 0, 0));
  // Adding to the vector draws nothing, so the points must be drawn before their removal can be
  // seen.
  C.DrawSurveyPoints();
  // The first point stays on the screen, so only a square reaching 8 pixels each way from the
  // second one is examined.
  const QRect Second(Px(20, 20).x() - 8, Px(20, 20).y() - 8, 17, 17);
  ASSERT_GT(Ink(Second), 0);
  C.RemoveLast(TMvkCanvasModel::SurveyPointListKind);
  ASSERT_EQ(C.SurveyPoints->size(), 1u);
  EXPECT_EQ(C.SurveyPoints->front()->Pos, (TFPoint{10, 10}));
  EXPECT_EQ(Ink(Second), 0);
}

}  // namespace

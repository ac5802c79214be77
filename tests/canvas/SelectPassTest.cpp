// Bucket passes, emptying lists, the input flags and the direction lock.
#include <string>

#include "ToolFixture.h"
#include "core/MvkImage.h"
#include "core/MvkObj.h"

namespace {

// Builds a paint with a closed boundary: A, B, D and E run round the square and each side starts
// where the last one ended, so A = (5, 5) with Side 10 has D at (15, 15). Group comes before Layer
// in this signature, but the entity constructors take Layer first.
std::unique_ptr<TMvkPaint> Square(TFPoint A, float Side, uint8_t Brush, TColor Fill,
                                  uint8_t Group = 0, uint8_t Layer = 0) {
  const TFPoint B{A.X + Side, A.Y};
  const TFPoint D{A.X + Side, A.Y + Side};
  const TFPoint E{A.X, A.Y + Side};
  auto P = std::make_unique<TMvkPaint>(A, 0, D, Brush, Fill, stNormal, Layer, Group);
  for (auto [From, To] : {std::pair{A, B}, {B, D}, {D, E}, {E, A}}) {
    P->AppendBoundary(std::make_unique<TMvkLine>(From, 0, To, 1, 1, stNormal, Layer, Group));
  }
  return P;
}

// The rectangle is given by its size, so 2 * R + 1 centres it on P: 7 by 7 pixels for the default
// R.
QRect Around(QPoint P, int R = 3) { return QRect(P.x() - R, P.y() - R, 2 * R + 1, 2 * R + 1); }

TEST_F(ToolCanvas, AuxiliaryPointsAndLinesAreDrawnOnlyWhileShown) {
  Put(lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{10, 10}, 0, 9, stNormal, 0, 0));
  // Line type 9 marks an auxiliary line, although it sits in the ordinary line list.
  Put(lkLines, MakeLine({20, 5}, {40, 5}, 0, 0, stNormal, 1, 9));
  for (uint8_t Shown : {0, 1}) {
    Clear();
    C.ShowAuxiliary = Shown;
    C.DrawLayer(0, 0, false, dmNormal, lkAuxPoints);
    C.DrawLayer(0, 0, false, dmNormal, lkLines);
    EXPECT_EQ(Ink(Around(Px(10, 10))) > 0, Shown == 1);
    // Both ends have the same height, so the rectangle is one pixel high; it is widened by a pixel
    // above and below to allow for rounding and pen width.
    EXPECT_EQ(Ink(QRect(Px(20, 5), Px(40, 5)).adjusted(0, -1, 0, 1)) > 0, Shown == 1);
  }
}

TEST_F(ToolCanvas, BucketPassDrawsOnlyItsBucketAndSkipsDeletedEntities) {
  Put(lkLines, MakeLine({5, 10}, {20, 10}, 1, 2));
  Put(lkLines, MakeLine({5, 20}, {20, 20}, 1, 3));
  // Lies in the bucket being drawn, so only its state can keep it off the screen.
  Put(lkLines, MakeLine({5, 30}, {20, 30}, 1, 2, stDeleted));
  C.DrawLayer(1, 2, false, dmNormal, lkLines);
  EXPECT_GT(Ink(QRect(Px(5, 10), Px(20, 10)).adjusted(0, -1, 0, 1)), 0);
  EXPECT_EQ(Ink(QRect(Px(5, 20), Px(20, 20)).adjusted(0, -1, 0, 1)), 0);
  EXPECT_EQ(Ink(QRect(Px(5, 30), Px(20, 30)).adjusted(0, -1, 0, 1)), 0);
  // The copy lists have buckets of their own.
  Clear();
  // Placed at height 20, where the document's bucket (1, 2) has nothing, so the pixels tell which
  // set of lists was drawn.
  C.CopyLists[lkLines]->InsertInLayer(1, 2, MakeLine({5, 20}, {20, 20}, 1, 2));
  C.DrawLayer(1, 2, true, dmNormal, lkLines);
  EXPECT_EQ(Ink(QRect(Px(5, 10), Px(20, 10)).adjusted(0, -1, 0, 1)), 0);
  EXPECT_GT(Ink(QRect(Px(5, 20), Px(20, 20)).adjusted(0, -1, 0, 1)), 0);
}

TEST_F(ToolCanvas, ForcedPassesDrawSelectedOrGreyAndKeepTheState) {
  // Neither red nor grey is this line's own colour, and stRemembered is neither selected nor
  // normal, so a pass that changed the state to force its colour and did not restore it would be
  // noticed.
  TMvkLine* Line = Put(lkLines, MakeLine({5, 10}, {20, 10}, 0, 0, stRemembered, 3));
  C.DrawLayerSelected(0, 0, false, dmNormal, lkLines);
  EXPECT_GT(Count(clRed), 0);
  EXPECT_EQ(Line->State, stRemembered);
  Clear();
  C.DrawLayerGrey(0, 0, dmNormal, lkLines);
  EXPECT_GT(Count(C.Colors[8]), 0);
  EXPECT_EQ(Count(clRed), 0);
  EXPECT_EQ(Line->State, stRemembered);
  // The linework pass covers lists 0 to 4 only.
  Clear();
  Put(lkTexts, std::make_unique<TMvkText>(TFPoint{5, 30}, 0, 3, "AB", 0.0f, TFPoint{20, 30},
                                          stNormal, 0, 0));
  C.DrawLayerLinework(0, 0, true);
  EXPECT_GT(Count(C.Colors[8]), 0);
  // Paper heights grow upwards and screen rows downwards, so the corner at 34 comes first as the
  // top of the rectangle.
  EXPECT_EQ(Ink(QRect(Px(5, 34), Px(20, 29))), 0);
}

TEST_F(ToolCanvas, PaintPassesDrawTheFirstPaintOnTopAndBackgroundFillsApart) {
  // AppendInLayer keeps the order of the calls, whereas Put would insert at the front and reverse
  // which paint counts as the first.
  Doc(lkPaints).AppendInLayer(0, 0, Square({5, 5}, 10, bsSolid, clLime));
  Doc(lkPaints).AppendInLayer(0, 0, Square({10, 10}, 10, bsSolid, clBlue));
  // A bsClear paint is filled with the background colour, C.Colors[0], and has a pass of its own.
  Doc(lkPaints).AppendInLayer(0, 0, Square({30, 5}, 10, bsClear, 0));
  // Starts from plain white so that an area no pass has touched can be recognised.
  C.Screen.fill(QColor(255, 255, 255));
  C.DrawPaintLayer(0, 0, dmNormal);
  // (12, 12) lies in both the lime square (5 to 15) and the blue one (10 to 20), so its colour
  // shows which is on top. The mask drops the alpha byte.
  EXPECT_EQ(C.Screen.pixel(Px(12, 12)) & 0xFFFFFF, Rgb(clLime) & 0xFFFFFF);
  EXPECT_EQ(C.Screen.pixel(Px(35, 10)) & 0xFFFFFF, 0xFFFFFFu) << "background fills wait";
  C.DrawBackPaintLayer(0, 0, dmNormal);
  EXPECT_EQ(C.Screen.pixel(Px(35, 10)) & 0xFFFFFF, Rgb(C.Colors[0]) & 0xFFFFFF);
  EXPECT_EQ(C.Screen.pixel(Px(12, 12)) & 0xFFFFFF, Rgb(clLime) & 0xFFFFFF);
}

TEST_F(ToolCanvas, ClearingDocumentListsFreesTheirEntitiesAndTheUndoSteps) {
  // The line and the text go into one undo step, so freeing only the text still makes the whole
  // step unusable.
  C.LineTool({1, 1}, {5, 5}, 0, dmCommit);
  std::array<TFPoint, 2> Box;
  C.TextTool({5, 5}, "A", 3, 0, 1, {0, 0}, -1, 0, 1, 1, false, Box);
  ASSERT_TRUE(C.CloseUndoStep("two"));
  // Clears from the given kind upwards: the texts go, the lines before lkArcs stay.
  C.ClearDocLists(lkArcs);
  EXPECT_EQ(Doc(lkLines).Count(), 1);
  EXPECT_EQ(Doc(lkTexts).Count(), 0);
  EXPECT_EQ(C.UndoSteps(), 0) << "its steps named a freed text";
  // Nothing to free: the log stays.
  C.LineTool({1, 1}, {5, 5}, 0, dmCommit);
  ASSERT_TRUE(C.CloseUndoStep("line"));
  // The texts are already gone and the new step names only a line, which this call does not free.
  C.ClearDocLists(lkArcs);
  EXPECT_EQ(C.UndoSteps(), 1);
}

TEST_F(ToolCanvas, ClearingCopyListsEndsThePendingCopy) {
  C.CopyLists[lkLines]->InsertInLayer(0, 0, MakeLine({1, 1}, {2, 2}));
  C.CopyLists[lkDots]->InsertInLayer(0, 0, std::make_unique<TMvkDot>(TFPoint{}, 0, 1, 0, 0, 0));
  // A rotation left on an emptied list would turn the next copy, so clearing has to reset it too.
  C.CopyLists[lkLines]->Rotation = 1.0f;
  C.SetInputFlag(ifCopyPending, true);
  C.ClearCopyLists(lkLines);
  EXPECT_EQ(C.CopyLists[lkLines]->Count(), 0);
  EXPECT_EQ(C.CopyLists[lkLines]->Rotation, 0.0f);
  EXPECT_EQ(C.CopyLists[lkDots]->Count(), 1);
  // ifCopyPending is a bit number, not a mask, hence the shift.
  EXPECT_EQ(C.InputFlags & (1u << ifCopyPending), 0u);
}

TEST_F(ToolCanvas, ListKindOfEachClass) {
  const auto Line = MakeLine({0, 0}, {1, 1});
  const TMvkArrow Arrow({0, 0}, 0, 0.3f, 2, 1, 0, 0, 0);
  const TMvkCurve Curve({0, 0}, 0, 1, 1, 0, 0, 0);
  const TMvkArc Arc({0, 0}, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0);
  const TMvkText Text({0, 0}, 0, 1, "A", 0.0f, {1, 0}, 0, 0, 0);
  const TMvkSize Size({0, 0}, 0, 0, 0, {1, 0}, 1, 0, 0, 0);
  const TMvkServey Point({0, 0}, "P", 0, 40, 10, 0.0f, 0.0, 0.0, 0, 0, 0);
  const auto Paint = Square({0, 0}, 1, bsSolid, clRed);
  // Several classes may share a list: an arrow is kept with the dots.
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(Arrow), lkDots);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(*Line), lkLines);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(Curve), lkCurves);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(Arc), lkArcs);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(*Paint), lkPaints);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(Text), lkTexts);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(Size), lkSizes);
  EXPECT_EQ(TMvkCanvasModel::ListKindOf(Point), lkAuxPoints);
}

TEST_F(ToolCanvas, LastInsertedFollowsTheToolsInsert) {
  EXPECT_EQ(C.GetLastInserted(lkLines), nullptr);
  const TMvkLine* Line = C.LineTool({1, 1}, {5, 5}, 0, dmCommit);
  // Appending straight to the list bypasses the tool, so the tool's line must still be reported as
  // the last one.
  Doc(lkLines).AppendInLayer(0, 0, MakeLine({0, 0}, {1, 0}));
  EXPECT_EQ(C.GetLastInserted(lkLines), Line);
  EXPECT_EQ(C.GetLastInserted(12), nullptr);
}

TEST_F(ToolCanvas, InputFlagsTakeBitsZeroToSeven) {
  // 9 and -1 lie outside the eight flag bits and must be ignored; shifting by a negative count
  // would be undefined.
  C.SetInputFlag(9, true);
  C.SetInputFlag(-1, true);
  EXPECT_EQ(C.InputFlags, 0);
  C.SetInputFlag(7, true);
  C.SetInputFlag(1, true);
  // Clearing bit 7 must leave bit 1 set, so the flags end at 2.
  C.SetInputFlag(7, false);
  EXPECT_EQ(C.InputFlags, 1u << 1);
}

TEST_F(ToolCanvas, DirectionLockHoldsOneLockAtATime) {
  // Looking at the three lock bits together proves that setting one lock has released the one
  // before.
  const uint8_t Locks = (1u << ifHorizontalLock) | (1u << ifVerticalLock) | (1u << ifAngleLock);
  // The last argument picks the lock: 4 horizontal, 5 vertical, 6 along the two points, 0 none.
  C.SetDirectionLock({1, 2}, {5, 5}, 4);
  EXPECT_EQ(C.InputFlags & Locks, 1u << ifHorizontalLock);
  EXPECT_EQ(C.LockAngle, 0);
  C.SetDirectionLock({1, 2}, {5, 5}, 5);
  EXPECT_EQ(C.InputFlags & Locks, 1u << ifVerticalLock);
  EXPECT_NEAR(static_cast<double>(C.LockAngle), static_cast<double>(HalfPi), 1e-12);
  // Along Base -> Through: a line at 45 degrees gives 2 pi less its bearing.
  C.SetDirectionLock({1, 1}, {5, 5}, 6);
  EXPECT_EQ(C.InputFlags & Locks, 1u << ifAngleLock);
  // From (1, 1) to (5, 5) the bearing is 45 degrees, so the lock angle is 360 - 45 = 315 degrees.
  EXPECT_NEAR(static_cast<double>(C.LockAngle), static_cast<double>(TwoPi - QuarterPi), 1e-6);
  // Releasing turns the copies back.
  C.CopyLists[lkLines]->InsertInLayer(0, 0, MakeLine({1, 0}, {2, 0}));
  // Turns the copy away from (1, 0), so finding it there again after the release shows that the
  // rotation was undone.
  C.CopyLists[lkLines]->SetRotation(HalfPi);
  C.SetDirectionLock({7, 8}, {0, 0}, 0);
  EXPECT_EQ(C.InputFlags & Locks, 0);
  EXPECT_TRUE(Near(C.CopyLists[lkLines]->Item(0)->GetPos(), {1, 0}));
  // The base point is recorded even when the call only releases the lock.
  EXPECT_EQ(C.LockBase, (TFPoint{7, 8}));
}

}  // namespace

// The point input of the command steps: free and read points, the offset
// switch, the snap popup modes and the right-drag gestures.

#include <cmath>

#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "tests/commands/EngineFixture.h"

namespace {

// World (x, y) is pixel (8x, 300 - 8y).
QPoint PixelOf(float X, float Y) { return QPoint(static_cast<int>(X * 8), static_cast<int>(300 - Y * 8)); }

bool Near(TFPoint A, TFPoint B, float Tol = 1e-3f) {
  return std::fabs(A.X - B.X) <= Tol && std::fabs(A.Y - B.Y) <= Tol;
}

class PointInputTest : public EngineTest {
 protected:
  // Sets the press position as well as the current one, so a gesture reads the same point from
  // either.
  void MouseAt(float X, float Y) { State.MousePixel = State.MouseDownPixel = PixelOf(X, Y); }
  // The fake pick answers with the first entity of the line's bucket, so Line has to stand at the
  // start of it.
  void PickLine(TMvkLine* Line) {
    Host.Ops.Picks[lkLines] = Host.Doc(lkLines).LayerStart(Line->LayerGroup, Line->Layer);
  }
  // The document owns the circle. The raw pointer is taken before the move, which leaves Arc
  // empty.
  TMvkArc* PutCircle(TFPoint Centre, float Radius) {
    auto Arc = std::make_unique<TMvkArc>(Centre, 0, 0.0f, 0.0f, 0.0f, 1.0f, Radius, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    Host.Ops.Picks[lkArcs] = 0;
    return Raw;
  }
  bool Read(bool Right, TFPoint& P) { return ReadPickedEntity(Context, Right, true, P); }
  // The control cursor's number tells the point input which right-drag gesture ended; 0x20, 0x02
  // and the like in the flags are its side results.
  void Gesture(int Cursor) { Host.Model.ControlCursor = Cursor; }
};

TEST_F(PointInputTest, LeftTakesTheFreePointRightTheSnappedOne) {
  MouseAt(10, 5);
  TFPoint P;
  ASSERT_TRUE(Read(false, P));
  EXPECT_TRUE(Near(P, {10, 5}));
  Host.Ops.Snap = TFPoint{12, 7};
  ASSERT_TRUE(Read(true, P));
  EXPECT_TRUE(Near(P, {12, 7}));
}

TEST_F(PointInputTest, SnapMissBeepsAndPopsTheSnapMenuUpAboveTheMouse) {
  MouseAt(10, 5);
  TFPoint P;
  EXPECT_FALSE(Read(true, P));
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), "読取可能データ無し");
  ASSERT_EQ(Host.Popups.size(), 1u);
  // World (10, 5) is pixel (80, 260), so the popup opens at (80, 250).
  EXPECT_EQ(Host.Popups[0], PixelOf(10, 5) - QPoint(0, 10));
  // The dispatcher's direct calls only beep; so does the line-drawing mode.
  EXPECT_FALSE(GetInputPoint(Context, true, false, P));
  MenuP.SetMessageMode(true);
  EXPECT_FALSE(GetInputPoint(Context, true, true, P));
  EXPECT_EQ(Host.Popups.size(), 1u);
}

TEST_F(PointInputTest, OffsetSwitchOnShiftsOnePointThenTurnsOff) {
  Host.Inv = 0.01L;  // 1/100
  Host.Ops.Offset = TFPoint{500, -200};
  Host.OffsetTag = 1;
  MouseAt(10, 5);
  TFPoint P;
  ASSERT_TRUE(GetInputPoint(Context, false, false, P));
  // The offset is scaled by Inv before it is added: 500 * 0.01 = 5 and -200 * 0.01 = -2, so (10,
  // 5) becomes (15, 3).
  EXPECT_TRUE(Near(P, {15, 3}));
  EXPECT_EQ(Host.OffsetTag, 0);
  // 常駐 keeps shifting by the remembered offset.
  Host.OffsetTag = 2;
  Host.Ops.Offset.reset();  // the dialog is cancelled: the point stays
  ASSERT_TRUE(GetInputPoint(Context, false, false, P));
  EXPECT_TRUE(Near(P, {10, 5}));
  EXPECT_EQ(Host.OffsetTag, 2);
  // A cancelled dialog leaves the remembered offset as it was, in unscaled units, and switch
  // position 2 stays on.
  EXPECT_EQ(LastOffset().X, 500);
}

TEST_F(PointInputTest, MidpointModeTakesTwoClicks) {
  MenuP.SetPopupMode(TPopupMode::pm2PCenter);
  MouseAt(10, 10);
  TFPoint P;
  // The first click only stores its point and moves the mode on; false tells the command that it
  // has no point yet. The second gives ((10 + 20) / 2, (10 + 30) / 2) = (15, 20).
  EXPECT_FALSE(Read(false, P));
  EXPECT_EQ(MenuP.PopupMode(), TPopupMode::pm2PCenter_1);
  MouseAt(20, 30);
  ASSERT_TRUE(Read(false, P));
  EXPECT_TRUE(Near(P, {15, 20}));
  EXPECT_EQ(MenuP.PopupMode(), TPopupMode::pmNon);
}

TEST_F(PointInputTest, PointOnLineBeforeAStartPointIsTheFootOnTheInfiniteLine) {
  PickLine(Host.PutLine({0, 0}, {10, 0}));
  Gesture(10);
  MouseAt(20, 3);  // beyond the segment's end
  TFPoint P;
  ASSERT_TRUE(Read(true, P));
  // The foot keeps x = 20 although the segment ends at x = 10.
  EXPECT_TRUE(Near(P, {20, 0}));
}

TEST_F(PointInputTest, PointOnLineWithAStartPointFollowsTheRubberLine) {
  PickLine(Host.PutLine({0, 10}, {40, 10}));
  Gesture(10);
  // At step 4 the command already has a start point, so StartPoint takes part in the construction.
  State.CmdStep = 4;
  State.StartPoint = {0, 0};
  MouseAt(5, 5);  // the line from the start through here meets y = 10 at x = 10
  TFPoint P;
  ASSERT_TRUE(Read(true, P));
  EXPECT_TRUE(Near(P, {10, 10}));
  // A line parallel to the rubber line leaves the point where the mouse was.
  PickLine(Host.PutLine({0, 0}, {10, 10}));
  MouseAt(5, 5);
  ASSERT_TRUE(Read(true, P));
  EXPECT_TRUE(Near(P, {5, 5}));
}

TEST_F(PointInputTest, RightDragGivesAMiddleOrACentre) {
  Gesture(12);
  PickLine(Host.PutLine({0, 0}, {10, 4}));
  MouseAt(3, 1);
  TFPoint P;
  ASSERT_TRUE(Read(true, P));
  // The middle is ((0 + 10) / 2, (0 + 4) / 2), wherever on the line the mouse was.
  EXPECT_TRUE(Near(P, {5, 2}));
  // The line can still be picked, so getting the centre below shows that a circle goes before a
  // line.
  PutCircle({30, 20}, 5);
  ASSERT_TRUE(Read(true, P));
  EXPECT_TRUE(Near(P, {30, 20}));
  // On a point that snaps it starts a two-point midpoint instead.
  Host.Ops.Snap = TFPoint{1, 1};
  EXPECT_FALSE(Read(true, P));
  EXPECT_EQ(MenuP.PopupMode(), TPopupMode::pm2PCenter_1);
}

TEST_F(PointInputTest, DownDragTakesALinesDirectionForTexts) {
  Gesture(14);
  const std::vector<std::pair<TFPoint, double>> Cases = {
      {TFPoint{-5, 8.660254f}, -60.0},  // a line at 120 degrees
      {TFPoint{0, -10}, 90.0},          // at -90 degrees exactly
      {TFPoint{10, 0}, 0.0}};
  // Directions are turned by 180 degrees where needed so that text does not stand on its head: 120
  // becomes -60, and -90 becomes 90. The read returns false because the gesture sets an angle and
  // yields no point.
  for (const auto& [End, Expected] : Cases) {
    PickLine(Host.PutLine({0, 0}, End));
    Context.Selection = 25;
    TFPoint P;
    EXPECT_FALSE(Read(true, P));
    EXPECT_NEAR(static_cast<double>(State.TextAngle), Expected, 1e-3);
    EXPECT_TRUE(State.InputOptionFlags & 0x02);
  }
}

TEST_F(PointInputTest, UpDragStartsOnAPickedCircleOrSquareToALine) {
  Gesture(11);
  TMvkLine* Line = Host.PutLine({0, 0}, {10, 0});
  PickLine(Line);
  MouseAt(4, 2);
  TFPoint P;
  ASSERT_TRUE(Read(true, P));
  EXPECT_TRUE(State.InputOptionFlags & 0x20);
  // Without a start point the picked line, at 0 degrees, fixes the direction of the new line at 0
  // + 90, and the point read becomes its start.
  EXPECT_NEAR(static_cast<double>(State.PerpendicularAngle), 90.0, 1e-6);
  // With a start point: the foot of the perpendicular from it.
  State.CmdStep = 4;
  State.StartPoint = {6, 8};
  ASSERT_TRUE(Read(true, P));
  // The foot comes from the start point (6, 8), not from the mouse at (4, 2).
  EXPECT_TRUE(Near(P, {6, 0}));
  // Quadrant point of a circle (cursor 13).
  Host.Ops.Picks.erase(lkLines);
  PutCircle({20, 20}, 5);
  Gesture(13);
  // From the centre (20, 20) the mouse lies at (4, 1), nearest to the right-hand quadrant point
  // (20 + 5, 20).
  MouseAt(24, 21);
  ASSERT_TRUE(Read(true, P));
  EXPECT_TRUE(Near(P, {25, 20}));
}

TEST_F(PointInputTest, LineCutSplitsTheLineAsOneUndoStep) {
  TMvkLine* Line = Host.PutLine({0, 0}, {20, 0});
  PickLine(Line);
  MenuP.SetPopupMode(TPopupMode::pmLineCut1);
  // The cut borrows CmdMode, which is 28 between the two clicks, and has to give the running
  // command its mode 1 back.
  State.CmdMode = 1;
  MouseAt(5, 1);
  TFPoint P;
  EXPECT_FALSE(Read(false, P));
  EXPECT_EQ(MenuP.PopupMode(), TPopupMode::pmLineCut2);
  EXPECT_EQ(State.CmdMode, 28);
  // The second click sets the place of the cut: (8, 2) drops onto the line at (8, 0).
  MouseAt(8, 2);
  EXPECT_FALSE(Read(false, P));
  EXPECT_EQ(MenuP.PopupMode(), TPopupMode::pmNon);
  EXPECT_EQ(State.CmdMode, 1);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
  // The cut shortens the picked line in place and adds the rest as a new line, so Line stays valid
  // here and after the undo.
  EXPECT_TRUE(Near(Line->GetEndPos(), {8, 0}));
  EXPECT_EQ(Host.Labels, std::vector<QString>{"線切断"});
  EXPECT_EQ(Host.Counters[lkLines], 1);
  EXPECT_EQ(Host.Markers.size(), 1u);
  // One step has to both remove the added part and give the first its old end; otherwise a single
  // undo would leave a damaged line.
  Host.UndoStep(true);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_TRUE(Near(Line->GetEndPos(), {20, 0}));
}

TEST_F(PointInputTest, FreeTwoPointDimensionAsksForTheSecondPoint) {
  Gesture(16);
  Host.Ops.Snap = TFPoint{3, 4};
  TFPoint P;
  EXPECT_FALSE(Read(true, P));
  // The snapped point is kept as the first measuring point, and the read returns false while the
  // menu at level 201 waits for the second.
  EXPECT_EQ(State.DimPoint1, (TFPoint{3, 4}));
  EXPECT_EQ(MenuP.MenuLevel, 201);
  EXPECT_EQ(MenuP.Prompt(), "◆任意２点寸法作成◆　測定点第２点ﾏｳｽ指示");
}

TEST_F(PointInputTest, TextLeaderInterruptsTheTextCommandOnce) {
  Context.Selection = 25;
  State.GestureCodes = {10, 17, 12, 14};
  Gesture(17);
  MouseAt(7, 9);
  TFPoint P;
  EXPECT_FALSE(Read(true, P));
  EXPECT_EQ(State.InterruptMode, 24);
  EXPECT_EQ(State.CmdMode, 20);
  // The gesture's slot is emptied once used, so the same drag is not offered again during this
  // text.
  EXPECT_EQ(State.GestureCodes[1], 0);
  EXPECT_EQ(MenuP.MenuLevel, 811);
  EXPECT_EQ(Caption(3), "端処理【矢印】");
  // Ending the interrupt brings back the text command's own step and prompt, from which the user
  // goes on placing the text.
  RestoreCommandState(MenuP, State);
  EXPECT_EQ(State.CmdStep, 2);
  EXPECT_EQ(MenuP.Prompt(), "◆文字位置ﾏｳｽ指示◆　水平(L,R)");
  EXPECT_TRUE(MenuP.IsEscVisible());
}

}  // namespace

// The axis angle (category 30) as an interrupt of a running command.
#include "commands/CmdAxisAngle.h"
#include "operations/AngleInput.h"
#include "tests/commands/ShapeCommandFixture.h"

namespace {

// Interrupts a rectangle command with the axis angle setting and checks that every way out tested
// here puts the rectangle back. The constructor brings the rectangle to the step after its first
// corner, and ClickDisplay opens the setting over it. A test then types, clears, measures or
// cancels the angle. ExpectRectangleResumed compares mode, step, start point, level and prompt
// with what they were before.
class CmdAxisAngleTest : public ShapeCommandTest {
 protected:
  CmdAxisAngleTest() : ShapeCommandTest(TCmdRectangle::Category) {
    Dispatcher.AddHandler(std::make_unique<TCmdAxisAngle>(), {TCmdAxisAngle::Category});
    // The rectangle command waits for its second corner, its band shown.
    ClickAt(10, 10);
    MoveTo(20, 15);
    // Cleared so that the 1 expected after the first resume must come from the resume itself.
    State.RubberMode = 0;
  }
  // What a click on the axis-angle display does.
  void ClickDisplay() {
    StartInterrupt(MenuP, State, TCmdAxisAngle::Category);
    Send(1);
  }
  void ExpectRectangleResumed() {
    EXPECT_EQ(State.InterruptMode, -1);
    EXPECT_EQ(State.CmdMode, 10);
    EXPECT_EQ(State.CmdStep, 4);
    EXPECT_EQ(State.StartPoint, (TFPoint{10, 10}));
    EXPECT_EQ(MenuP.MenuLevel, 1);
    EXPECT_EQ(Prompt(), QStringLiteral("◆□始点位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"));
    EXPECT_EQ(State.RubberMode, 1);
  }
};

TEST_F(CmdAxisAngleTest, TypedAngleIsSetAndTheCommandResumesItsStep) {
  ClickDisplay();
  EXPECT_EQ(Prompt(), QStringLiteral("◆軸角設定◆　角度 ="));
  EXPECT_TRUE(MenuP.NoNegative);
  EXPECT_TRUE(MenuP.AllowZero);
  EXPECT_EQ(State.CmdMode, 0);
  Enter(400);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("不正な角度値です"));
  // A refused value leaves the interrupt open, so the angle can be typed again.
  EXPECT_EQ(State.InterruptMode, TCmdAxisAngle::Category);
  Enter(30);
  EXPECT_EQ(H.Axis, 30);
  EXPECT_EQ(H.Messages[2], QStringLiteral("軸角 =  30.0000"));
  EXPECT_EQ(H.GridHidden, 1);
  ExpectRectangleResumed();
  // The next click is the rectangle's second corner.
  ClickAt(20, 30);
  EXPECT_EQ(Lines(), 4);
}

TEST_F(CmdAxisAngleTest, ZeroClearsAndEscLeavesTheAngle) {
  H.Axis = 12;
  ClickDisplay();
  Item(1);
  EXPECT_EQ(H.Axis, 0);
  EXPECT_EQ(H.Messages[2], QString());
  ExpectRectangleResumed();
  H.Axis = 12;
  ClickDisplay();
  Esc();
  EXPECT_EQ(H.Axis, 12);
  ExpectRectangleResumed();
}

TEST_F(CmdAxisAngleTest, MouseAngleIsAddedAndKeptWithinAHalfTurn) {
  struct TCase {
    Extended Axis;
    Extended Mouse;
    Extended Expected;
  };
  // The sum is brought back by a full turn when it leaves the range: 170 + 30 = 200 becomes -160,
  // and -170 - 30 = -200 becomes 160. Exactly 180 is kept.
  for (const TCase C : {TCase{30, 45, 75}, TCase{170, 30, -160}, TCase{-170, -30, 160}, TCase{90, 90, 180}}) {
    H.Axis = C.Axis;
    ClickDisplay();
    Item(2);
    EXPECT_EQ(H.Ops.AngleInputs.back(), 1);
    EXPECT_EQ(State.AngleInputState, 3);
    // The sub-mode ends: it took the origin into the start point.
    State.AngleInputState = 5;
    State.AnglePoint = State.StartPoint;
    // The start point is overwritten as the angle input would do it, so the (10, 10) expected
    // after the resume has to be brought back.
    State.StartPoint = TFPoint{70, 70};
    AngleInputResult() = C.Mouse;
    // 1000 reports a finished angle input, -1000 a cancelled one.
    Send(1000);
    EXPECT_DOUBLE_EQ(static_cast<double>(H.Axis), static_cast<double>(C.Expected));
    ExpectRectangleResumed();
  }
}

TEST_F(CmdAxisAngleTest, CancelledMouseAngleShowsTheSettingAgain) {
  ClickDisplay();
  Item(2);
  State.AngleInputState = 5;
  Send(-1000);
  // Cancelling ends only the mouse input. The interrupt stays open until the setting itself is
  // left, here through item 1.
  EXPECT_EQ(State.InterruptMode, TCmdAxisAngle::Category);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(Caption(3), QString());
  Item(1);
  ExpectRectangleResumed();
}

}  // namespace

// The transform command (category 2) on the engine with a fake window: the
// steps a script cannot reach or see.
#include <memory>

#include "commands/CmdTransform.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Sends menu items straight to the dispatcher and reads the results from the host's model. The
// menu level reached is checked along the way, because each item number is built from it.
class CmdTransformTest : public EngineTest {
 protected:
  CmdTransformTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdTransform>(), {TCmdTransform::Category});
    Choose(TCmdTransform::Category);
  }
  // The level is read at the time of the click, so every click continues from where the last one
  // led. At level 1113 the left button sends 11131 and the right one 11132.
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // Typed values go with the bare level times ten, with no button digit.
  void Enter(Extended X, Extended Y) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Value1 = X;
    Click.Value2 = Y;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  // The list owns the line and the returned pointer only observes it. Note the order: the line's
  // constructor takes layer before group, InsertInLayer group before layer.
  TMvkLine* PutLineIn(TFPoint A, TFPoint B, int Group, int Layer) {
    auto Line = std::make_unique<TMvkLine>(A, 0, B, 1, 1, 0, static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group));
    TMvkLine* Raw = Line.get();
    Host.Doc(lkLines).InsertInLayer(Group, Layer, std::move(Line));
    return Raw;
  }
  // A window over (25,5)-(35,15) confirmed with the right button.
  void StretchWindow() {
    Send(1);
    ClickAt(25, 5);
    ClickAt(35, 15, 2);
    ASSERT_EQ(MenuP.MenuLevel, 1113);
  }
  // Looks the line up afresh on every call, so it stays right when a command replaces the object.
  // The list must not be empty, which is why callers assert the count first.
  const TMvkLine& OnlyLine() { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(0)); }
};

TEST_F(CmdTransformTest, StretchedLinesKeepTheirOwnGroupAndLayerWhateverTheCopyLayerOption) {
  // Only the end at x = 30 lies in the window from 25 to 35, so the start must stay put. Group 2
  // and layer 3 differ from the current 0 and 0, which makes a wrong choice visible.
  PutLineIn({10, 10}, {30, 10}, 2, 3);
  Host.Model.CurGroup = 0;
  Host.Model.CurLayer = 0;
  State.CopyLayerMode = 0;
  StretchWindow();
  // The base is (30,10) and the target (40,12), a shift of (10,2) that takes the end to (40,12).
  ClickAt(30, 10);
  ClickAt(40, 12);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(OnlyLine().LayerGroup, 2);
  EXPECT_EQ(OnlyLine().Layer, 3);
  EXPECT_EQ(OnlyLine().GetPos(), (TFPoint{10, 10}));
  EXPECT_EQ(OnlyLine().GetEndPos(), (TFPoint{40, 12}));
  // Placed again elsewhere, the last placement is what moves.
  ClickAt(45, 10);
  // The shift counts from the original end: (15,0) gives (45,10). Added to the first placement it
  // would give (55,10) or further.
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(OnlyLine().GetEndPos(), (TFPoint{45, 10}));
  EXPECT_EQ(OnlyLine().GetPos(), (TFPoint{10, 10}));
}

TEST_F(CmdTransformTest, SteppingBackFromAScaleRestoresTheCopyUnderAnAxisAngle) {
  Host.Model.CrossAngle = 0.5235987755982988;  // 30 degrees
  // On the window's diagonal, so wholly inside the turned window.
  Host.PutLine({15, 15}, {35, 35});
  Send(1);
  ClickAt(0, 0);
  ClickAt(50, 50, 2);
  Send(11134);
  ClickAt(10, 10);
  ASSERT_EQ(MenuP.MenuLevel, 111341);
  // The reference is kept over the scaling and the step back, so both have to change this copy in
  // place.
  const auto& Copy = *static_cast<TMvkLine*>(Host.Model.CopyLists[lkLines]->Item(0));
  const TFPoint Before = Copy.GetEndPos();
  // Unequal factors make the axis angle matter. The distance check that follows proves the copy
  // really changed, so the restore cannot pass by doing nothing.
  Enter(2, 1);
  ASSERT_EQ(MenuP.MenuLevel, 11131);
  EXPECT_GT(FPointDistance(Copy.GetEndPos(), Before), 1);
  Send(-11131);
  EXPECT_EQ(MenuP.MenuLevel, 111341);
  EXPECT_NEAR(Copy.GetEndPos().X, Before.X, 1e-4);
  EXPECT_NEAR(Copy.GetEndPos().Y, Before.Y, 1e-4);
}

TEST_F(CmdTransformTest, EscAfterAnEnvelopeTakesBackOnlyItsOwnStep) {
  Host.UserStep(QStringLiteral("線"));
  Send(2);
  ClickAt(50, 5);
  ClickAt(60, 15);
  Send(-2);
  EXPECT_EQ(Host.Undos, 0) << "a window over no line closed no step";
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  // A window that changes something is taken back by the next Esc.
  Host.PutLine({40, 10}, {48, 10});
  // The two lines overlap between x = 45 and 48 and become one: three lines turn into two, which
  // the counter reports as -1.
  Host.PutLine({45, 10}, {58, 10});
  ClickAt(35, 5);
  ClickAt(60, 15);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(Host.Counters[lkLines], -1);
  Send(-2);
  EXPECT_EQ(Host.Undos, 1);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 3);
}

TEST_F(CmdTransformTest, TheEnvelopeStartsFromAValidLineTypeOption) {
  // 2 is outside the two values item 23 switches between, so starting the command has to bring it
  // back to 0.
  State.CmdOption = 2;
  Send(2);
  EXPECT_EQ(State.CmdOption, 0);
  Send(23);
  EXPECT_EQ(State.CmdOption, 1);
  Send(23);
  EXPECT_EQ(State.CmdOption, 0);
}

TEST_F(CmdTransformTest, AnEnvelopeStartedByAGestureEndsTheInterruptAndLeavesTheCommandsOwnStep) {
  Probe(5);
  Choose(5);
  Host.UserStep(QStringLiteral("線引き"));
  // The interrupted command's step is noted before the interrupt starts, so a change to it by the
  // envelope would show.
  State.CommittedStepId = Host.Model.UndoList->TopStepId();
  const uint64_t Own = State.CommittedStepId;
  Host.PutLine({40, 10}, {48, 10});
  Host.PutLine({45, 10}, {58, 10});
  StartInterrupt(MenuP, State, TCmdTransform::Category);
  // Mode, start point and menu are set by hand to the state with the first corner already given,
  // so a single click ends the window.
  State.CmdMode = 35;
  State.RangeStart = TFPoint{35, 5};
  MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆包絡変形範囲　終点ﾏｳｽ指示◆"), NoInputValues, 21);
  ClickAt(60, 15);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(State.CommittedStepId, Own) << "the interrupted command's step stays its own";
}

}  // namespace

// Interrupts: one function starts them (saving the interrupted command),
// RestoreCommandState ends them; Esc or Enter at level 0 of an interrupt
// gives the command back before anything else runs. And the Esc of a
// command takes back only the step the command itself closed.

#include "commands/CommandSteps.h"
#include "tests/commands/EngineFixture.h"

namespace {

class InterruptTest : public EngineTest {
 protected:
  // The line command waiting for its end point.
  void LineCommandRunning() {
    MenuP.SetMenu({"", "", "寸法", "角度"}, true, "◆終点指示◆ 任意(L) / 読取(R)", {0, 0, 0}, 1);
    State.CmdMode = 1;
    State.CmdStep = 4;
    State.StartPoint = {10, 20};
    State.SecondPoint = {30, 40};
  }
};

TEST_F(InterruptTest, InterruptReturnsToTheSameLevelStepAndPoints) {
  TProbeHandler& Rectangle = Probe(7);
  LineCommandRunning();
  StartInterrupt(MenuP, State, 7);
  MenuP.SetMenu({"", ""}, false, "◆矩形◆", {0, 0, 0}, 0);
  State.CmdMode = 3;
  State.CmdStep = 0;
  State.StartPoint = {0, 0};
  Ui.SetStatusText(1, "kept");
  Send(0);  // Esc at the interrupt's first level
  EXPECT_TRUE(Rectangle.Indices.empty());
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(MenuP.Prompt(), "◆終点指示◆ 任意(L) / 読取(R)");
  EXPECT_EQ(Caption(3), "寸法");
  EXPECT_EQ(State.CmdMode, 1);
  EXPECT_EQ(State.CmdStep, 4);
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 20}));
  // Ended before the dispatcher touched the status bar.
  EXPECT_EQ(Ui.StatusText(1), "kept");
}

TEST_F(InterruptTest, EventsOfAnInterruptGoToItsCategory) {
  TProbeHandler& Rectangle = Probe(7);
  TProbeHandler& Line = Probe(5);
  Context.Selection = 5;
  LineCommandRunning();
  StartInterrupt(MenuP, State, 7);
  Send(21);
  EXPECT_EQ(Rectangle.Indices, std::vector<int32_t>{21});
  EXPECT_TRUE(Line.Indices.empty());
}

TEST_F(InterruptTest, SecondPointComesBackOnlyForTheMeasuringBand) {
  for (const int Mode : {1, 31}) {
    LineCommandRunning();
    State.CmdMode = Mode;
    StartInterrupt(MenuP, State, 24);
    State.SecondPoint = {1, 2};
    RestoreCommandState(MenuP, State);
    EXPECT_EQ(State.SecondPoint, Mode == 31 ? (TFPoint{30, 40}) : (TFPoint{1, 2})) << Mode;
  }
}

TEST_F(InterruptTest, TextInterruptsShowEscAgainOnReturn) {
  MenuP.SetMenu({"", "", "垂直"}, false, "◆文字位置◆", {0, 0, 0}, 0);
  SaveCommandState(MenuP, State);
  State.SavedCmdStep = 17;
  State.InterruptMode = 24;
  RestoreCommandState(MenuP, State);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(Caption(3), "垂直");
}

TEST_F(InterruptTest, AngleGatePassesEveryEventToTheAngleInput) {
  TProbeHandler& Line = Probe(5);
  TProbeHandler& Centre = Probe(8);
  State.AngleInputState = 3;
  Context.Selection = 5;
  Send(11);
  Context.Selection = 8;  // no angle gate
  Send(11);
  EXPECT_EQ(Host.Ops.AngleInputs, std::vector<int32_t>{11});
  EXPECT_TRUE(Line.Indices.empty());
  EXPECT_EQ(Centre.Indices, std::vector<int32_t>{11});
}

TEST_F(InterruptTest, EscAfterACommandThatMadeNothingKeepsTheUsersStep) {
  Host.UserStep("線引き");
  TCommandContext& C = Context;
  EXPECT_FALSE(CommitCommandStep(C, "矩形"));  // nothing was logged
  EXPECT_NE(State.CmdStep, kJustCreatedStep);
  EXPECT_FALSE(TakeBackCommittedStep(C));
  EXPECT_EQ(Host.Undos, 0);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
}

TEST_F(InterruptTest, EscTakesBackTheCommandsOwnStepWhileItIsTheNewest) {
  Host.UserStep("線引き");
  TMvkLine* Mine = Host.PutLine({3, 3}, {4, 4});
  Host.Model.LogChange(Mine, ckAdded, lkLines);
  ASSERT_TRUE(CommitCommandStep(Context, "矩形"));
  EXPECT_EQ(State.CmdStep, kJustCreatedStep);
  EXPECT_TRUE(TakeBackCommittedStep(Context));
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  // A second Esc has no step of its own left.
  EXPECT_FALSE(TakeBackCommittedStep(Context));
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);

  // Another step closed after the command's: the command's is not the
  // newest any more and stays.
  TMvkLine* Again = Host.PutLine({5, 5}, {6, 6});
  Host.Model.LogChange(Again, ckAdded, lkLines);
  ASSERT_TRUE(CommitCommandStep(Context, "矩形"));
  Host.UserStep("線引き");
  EXPECT_FALSE(TakeBackCommittedStep(Context));
  EXPECT_EQ(Host.Doc(lkLines).Count(), 3);
}

}  // namespace

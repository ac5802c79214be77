// Items 5, 8 and 9 of the text edit command (category 24) on the engine
// with a fake window: the memo pad block that replaces the texts of a
// window, the leader (also as the text command's "引出文字") and a line's
// length written into a text.

#include "operations/DimensionValue.h"
#include "tests/commands/TextEditToolsFixture.h"

namespace {

class CmdTextEditBlockTest : public TextEditToolsFixture {};

// ---- memo pad ----

class CmdTextEditMemoTest : public TextEditToolsFixture {
 protected:
  // Three texts chosen by a window, and a fourth outside it.
  void ThreeChosen() {
    Placed("L1", 20, 40);
    Placed("L2", 20, 30);
    Placed("L3", 20, 20);
    Placed("OUT", 80, 80);
    Item(5);
    ClickAt(10, 50);
    ClickAt(50, 10);
  }
};

TEST_F(CmdTextEditMemoTest, TheMemoLinesReplaceTheChosenTextsInOneStep) {
  ThreeChosen();
  EXPECT_EQ(MenuP.MenuLevel, 511);
  Tools->PadAnswer = std::vector<std::string>{"X1", "X2"};
  Item(1);
  EXPECT_EQ(Tools->PadRuns, 1);
  EXPECT_EQ(State.CmdMode, MemoBlockMode);
  EXPECT_EQ(MenuP.MenuLevel, 5111);
  ClickAt(30, 60);
  EXPECT_EQ(Strings(), (std::vector<std::string>{"OUT", "X1", "X2"}));
  EXPECT_EQ(H.Labels.back(), QStringLiteral("メモ帳ﾓｰﾄﾞ"));
  EXPECT_EQ(H.Labels.size(), 5u);
  EXPECT_EQ(H.Counters[lkTexts], 3);
  EXPECT_EQ(State.CmdStep, 14);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  // Index 0 takes the block back, the source texts return chosen, and the
  // block follows the mouse again.
  Send(0);
  EXPECT_EQ(Strings(), (std::vector<std::string>{"L1", "L2", "L3", "OUT"}));
  EXPECT_EQ(H.Counters[lkTexts], 4);
  EXPECT_EQ(State.CmdMode, MemoBlockMode);
  EXPECT_EQ(MenuP.MenuLevel, 5111);
  ClickAt(30, 70);
  EXPECT_EQ(Strings(), (std::vector<std::string>{"OUT", "X1", "X2"}));
}

TEST_F(CmdTextEditMemoTest, ThePadGetsTheChosenTextsTopFirstAndACancelChangesNothing) {
  ThreeChosen();
  Item(1);
  EXPECT_EQ(Tools->Given, (std::vector<std::string>{"L1", "L2", "L3"}));
  EXPECT_TRUE(Tools->Pad.empty());
  EXPECT_EQ(MenuP.MenuLevel, 511);
  EXPECT_EQ(Texts(), 4);
  Tools->PadAnswer = std::vector<std::string>{"Y"};
  Item(3);
  ASSERT_EQ(MenuP.MenuLevel, 5111);
  // Esc shows the pad again; cancelled there, back to the chosen window.
  Tools->PadAnswer.reset();
  Esc();
  EXPECT_EQ(Tools->PadRuns, 3);
  EXPECT_EQ(MenuP.MenuLevel, 511);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(Texts(), 4);
  EXPECT_EQ(H.Labels.size(), 4u);
  // Esc at 511 lets the window follow the mouse again from its start.
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 51);
  EXPECT_EQ(State.CmdMode, 35);
  EXPECT_EQ(State.CurrentPoint, State.RangeStart);
}

TEST_F(CmdTextEditMemoTest, ANegativeGapIsRefusedAndTheBasePointCyclesFromOneToNineAndBack) {
  ThreeChosen();
  Tools->PadAnswer = std::vector<std::string>{"Z"};
  Item(1);
  const float Pitch = State.MemoLinePitch;
  TItemClick Gap;
  Gap.Index = 51110;
  Gap.Count = 1;
  Gap.Value1 = -2;
  Dispatcher.MenuPItemClick(Context, Gap);
  EXPECT_EQ(State.MemoLinePitch, Pitch);
  Gap.Value1 = 2;
  Dispatcher.MenuPItemClick(Context, Gap);
  EXPECT_EQ(State.MemoLinePitch, 2);
  State.MemoAnchor = 8;
  Item(3);
  EXPECT_EQ(State.MemoAnchor, 9);
  EXPECT_EQ(State.CmdStep, 7);
  Item(3);
  EXPECT_EQ(State.MemoAnchor, 1);
}

// ---- leader ----

TEST_F(CmdTextEditBlockTest, ALeaderMakesTwoLinesAnArrowAndTheTextInOneStepThatEscPlacesAgain) {
  TMvkText& T = Placed("AB", 20, 20, 1);  // 2.5 mm long
  Item(8);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆引き出し文字ﾏｳｽ指示◆"));
  EXPECT_EQ(MenuP.ItemLabels(3)->text().mid(1), QStringLiteral("端処理【矢印】"));
  ClickAt(20.5f, 20.5f);
  EXPECT_EQ(MenuP.MenuLevel, 81);
  ClickAt(50, 50);
  EXPECT_EQ(MenuP.MenuLevel, 811);
  EXPECT_EQ(State.CmdMode, 20);
  ClickAt(40, 40);
  EXPECT_EQ(MenuP.MenuLevel, 8111);
  // Towards a point behind the leader end the text ends at it, upright.
  ClickAt(30, 40);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字引出"));
  EXPECT_EQ(H.Labels.size(), 2u);
  EXPECT_EQ(H.Doc(lkLines).Count(), 2);
  EXPECT_EQ(H.Doc(lkDots).Count(), 1);
  EXPECT_EQ(H.Counters[lkLines], 2);
  TFPoint End;
  T.GetEndPos(End);
  EXPECT_NEAR(End.X, 40, 1e-3);
  EXPECT_NEAR(End.Y, 40, 1e-3);
  EXPECT_NEAR(T.Angle, 0, 1e-3);
  EXPECT_NEAR(Length(T), 2.5, 1e-3);
  EXPECT_EQ(MenuP.MenuLevel, 8);
  EXPECT_EQ(State.CmdStep, 5);
  // Esc: the leader comes off and the text is placed again, horizontal.
  Esc();
  EXPECT_EQ(H.Doc(lkLines).Count(), 0);
  EXPECT_EQ(H.Counters[lkLines], 0);
  EXPECT_EQ(T.GetPos(), (TFPoint{20, 20}));
  EXPECT_EQ(MenuP.MenuLevel, 8111);
  EXPECT_EQ(State.CmdMode, 21);
  ClickAt(60, 30, 2);
  EXPECT_EQ(T.GetPos(), (TFPoint{40, 40}));
  EXPECT_NEAR(T.Angle, 0, 1e-3);
  EXPECT_EQ(H.Doc(lkLines).Count(), 2);
}

TEST_F(CmdTextEditBlockTest, EscAtTheLeaderLevelsStepsBackAndLeavesTheTextWhereItWas) {
  TMvkText& T = Placed("AB", 20, 20, 1);
  Item(8);
  ClickAt(20.5f, 20.5f);
  ClickAt(50, 50);
  ClickAt(40, 40);
  for (const int Level : {811, 81, 8}) {
    Esc();
    EXPECT_EQ(MenuP.MenuLevel, Level);
  }
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(T.GetPos(), (TFPoint{20, 20}));
  EXPECT_EQ(T.State, stNormal);
  EXPECT_EQ(H.Labels.size(), 1u);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(H.Undos, 0);
}

// ---- dimension value ----

TEST_F(CmdTextEditBlockTest, ALinesLengthReplacesATextInItsOwnBucketInOneStep) {
  // The old text lies in another layer than the one written to now.
  H.Model.CurLayer = 5;
  Placed("OLD", 20, 20, 2);
  H.Model.CurLayer = 0;
  H.PutLine({10, 40}, {40, 40});
  Item(9);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆寸法値修正◆　対象寸法線ﾏｳｽ指示"));
  ClickAt(60, 60);  // no line: nothing happens
  EXPECT_EQ(MenuP.MenuLevel, 9);
  ClickAt(25, 40);
  EXPECT_EQ(MenuP.MenuLevel, 91);
  EXPECT_EQ(State.CmdMode, 28);
  EXPECT_EQ(H.Doc(lkLines).Item(0)->State, stSelected);
  ClickAt(21, 20.5f);
  EXPECT_EQ(H.Doc(lkLines).Item(0)->State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 9);
  ASSERT_EQ(Texts(), 1);
  const auto& Value = dynamic_cast<const TMvkText&>(*Doc.Lists[lkTexts]->Item(0));
  EXPECT_EQ(Value.Text, FormatDimensionLength({30, 0}, H.InvScale(), H.DimensionSettings()));
  EXPECT_EQ(Value.GetTextKind(), 2);
  EXPECT_EQ(Value.Layer, 0);
  EXPECT_EQ(Doc.Lists[lkTexts]->LayerCount(0, 0), 1);
  EXPECT_EQ(Doc.Lists[lkTexts]->LayerCount(0, 5), 0);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("寸法値割当"));
  EXPECT_EQ(H.Labels.size(), 2u);
  H.UndoStep(true);
  EXPECT_EQ(Strings(), std::vector<std::string>{"OLD"});
  EXPECT_EQ(Doc.Lists[lkTexts]->LayerCount(0, 5), 1);
}

TEST_F(CmdTextEditBlockTest, EscAfterPickingALineLetsItGo) {
  H.PutLine({10, 40}, {40, 40});
  Choose(TCmdTextEdit::Category);
  Item(9);
  ClickAt(25, 40);
  Esc();
  EXPECT_EQ(H.Doc(lkLines).Item(0)->State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 9);
  EXPECT_EQ(State.CmdMode, 0);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// ---- the leader taken up by the text command ("引出文字") ----

class CmdTextEditLeaderInterruptTest : public TextEditToolsFixture {
 protected:
  TMvkText& HandedOver() {
    TMvkText& T = Placed("AB", 20, 20, 1);
    Choose(25);
    State.CommandMadeCount = 1;
    SaveCommandState(MenuP, State);
    State.InterruptMode = TCmdTextEdit::Category;
    State.CmdStep = State.SavedCmdStep = 2;
    TakeUpTextForLeader(Context, T);
    return T;
  }
};

TEST_F(CmdTextEditLeaderInterruptTest, ThePlacedLeaderGivesTheTextCommandBack) {
  TMvkText& T = HandedOver();
  EXPECT_EQ(MenuP.MenuLevel, 81);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆文字引出始点ﾏｳｽ指示◆"));
  ClickAt(50, 50);
  ClickAt(40, 40);
  ClickAt(60, 40);
  EXPECT_EQ(T.GetPos(), (TFPoint{40, 40}));
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字引出"));
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.SavedStartPoint, (TFPoint{40, 40}));
}

TEST_F(CmdTextEditLeaderInterruptTest, EscAtTheLeaderStartTakesThePlacedTextBackAndReopensTheEntry) {
  HandedOver();
  Esc();
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(H.Undos, 1);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.CmdMode, kTextEntryMode);
  EXPECT_EQ(MenuP.ComboText(), "AB");
  EXPECT_EQ(State.PendingText, "AB");
}

}  // namespace

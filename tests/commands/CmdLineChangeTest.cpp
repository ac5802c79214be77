// The line change command of category 16 on the engine with a fake window.
#include "commands/CmdLineChange.h"
#include "commands/CommandSteps.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Drives the command through item codes as the window would send them. Host.Ops.Picks scripts what
// a read at the pointer finds, as a list index for each kind of element; without an entry the read
// misses.
class CmdLineChangeTest : public EngineTest {
 protected:
  // The pen is colour 5 and line type 3, while the test lines start with 2 and 1. Both values
  // differ, so a change of either one shows by itself. The handler is registered before its
  // category is chosen.
  CmdLineChangeTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdLineChange>(), {TCmdLineChange::Category});
    Choose(TCmdLineChange::Category);
    Host.Model.CurColor = 5;
    Host.Model.CurLineType = 3;
  }

  // The code is built from the level shown at that moment: a right click sends 2 at the top menu,
  // 22 at level 2 and 422 at level 42. It carries no position, so the pointer must be set before
  // sending.
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // At level 0 this would send 0, which is also the code the tests send directly for Esc at the
  // top menu.
  void Esc() { Send(-MenuP.MenuLevel); }
  // A line in colour 2 and line type 1.
  TMvkLine* Line(TFPoint A, TFPoint B, uint8_t Group = 0, uint8_t Layer = 0) {
    auto L = std::make_unique<TMvkLine>(A, 0, B, 1, 2, 0, Layer, Group);
    TMvkLine* Raw = L.get();
    Host.Doc(lkLines).InsertInLayer(Group, Layer, std::move(L));
    return Raw;
  }
  // A polyline of Segments unit steps along y = Y from x = 10, in bucket (0, 4).
  void Polyline(float Y, int Segments) {
    auto C = std::make_unique<TMvkCurve>(TFPoint{10, Y}, 0, 1, 2, stNormal, 4, 0);
    // Segment i runs from 10 + i to 11 + i, so four segments reach from x = 10 to x = 14.
    for (int i = 0; i < Segments; ++i) {
      C->Add(std::make_unique<TMvkLine>(TFPoint{10.0f + i, Y}, 0, TFPoint{11.0f + i, Y}, 1, 2, 0, 4, 0));
    }
    Host.Doc(lkCurves).InsertInLayer(0, 4, std::move(C));
  }
  // A window from (5, 5) to (30, 20); Right confirms it at once.
  void Window(bool Right) {
    ClickAt(5, 5);
    ClickAt(30, 20, Right ? 2 : 1);
  }
  QString Caption(int Tag) const { return MenuP.ItemLabels(Tag)->text(); }
};

TEST_F(CmdLineChangeTest, SingleChangeLoopsAtLevelTwoAndEscTakesBackOnlyItsStep) {
  // Puts a foreign step, with a line of its own, under the command's step. An Esc that undid too
  // much would take it back.
  Host.UserStep(QStringLiteral("線引き"));
  TMvkLine* L = Line({10, 10}, {20, 10});
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(15, 10, 2);
  EXPECT_EQ(L->Color, 5);
  EXPECT_EQ(L->LineType, 3);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("線変更"));
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆線変更◆ 範囲指定(L) / 一本線変更(R)"));
  Esc();
  EXPECT_EQ(L->Color, 2);
  EXPECT_EQ(L->LineType, 1);
  EXPECT_EQ(Host.Undos, 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  // Esc at the top menu leaves the user's own step alone.
  Send(0);
  EXPECT_EQ(Host.Undos, 1);
  // The line of the user's step and L are both still there.
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
}

TEST_F(CmdLineChangeTest, ASingleChangeToTheCurrentPenStillClosesAStepAndAMissBeeps) {
  TMvkLine* L = Line({10, 10}, {20, 10});
  L->Color = 5;
  L->LineType = 3;
  // Nothing is scripted to be picked yet, so this click misses: it beeps and records no step.
  ClickAt(15, 10, 2);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
  EXPECT_TRUE(Host.Labels.empty());
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(15, 10, 2);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("線変更")}));
  // The step counts as just created although no value of the line differed from the pen.
  EXPECT_EQ(State.CmdStep, kJustCreatedStep);
}

TEST_F(CmdLineChangeTest, TheLayerSwitchMovesOnlyWhatLiesElsewhere) {
  Host.Model.CurGroup = 1;
  Host.Model.CurLayer = 2;
  // The layer switch is item 5 of the top menu; at level 2 the same item has the code 25.
  Send(5);
  EXPECT_EQ(State.CmdOption, 1);
  EXPECT_TRUE(Caption(5).endsWith(QStringLiteral("ﾚｲﾔ変更【有】")));
  // Group and Layer say where the line starts, Refreshes how often the group marks must be
  // redrawn. A line already in group 1, layer 2 needs no redraw; one from group 0, layer 7 needs
  // one.
  struct TCase {
    uint8_t Group, Layer;
    int Refreshes;
  };
  for (const TCase C : {TCase{1, 2, 0}, TCase{0, 7, 1}}) {
    SCOPED_TRACE(C.Layer);
    // Empties the list so that index 0, the scripted pick, is the line of this round.
    Host.Doc(lkLines).FreeAll();
    TMvkLine* L = Line({10, 10}, {20, 10}, C.Group, C.Layer);
    // The counter runs on through both rounds, so only its growth is compared.
    const int Before = Host.GroupMarkRefreshes;
    Host.Ops.Picks[lkLines] = 0;
    ClickAt(15, 10, 2);
    EXPECT_EQ(L->LayerGroup, 1);
    EXPECT_EQ(L->Layer, 2);
    EXPECT_EQ(Host.GroupMarkRefreshes - Before, C.Refreshes);
  }
  // The caption follows the switch at level 2 as well.
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_TRUE(Caption(5).endsWith(QStringLiteral("ﾚｲﾔ変更【有】")));
  Send(25);
  EXPECT_EQ(State.CmdOption, 0);
  EXPECT_TRUE(Caption(5).endsWith(QStringLiteral("ﾚｲﾔ変更【無】")));
}

TEST_F(CmdLineChangeTest, AWindowChangesWhatLiesInsideInOneStepByTheItemChosen) {
  // Color and LineType are the values expected afterwards. Item 1131 changes only the colour (5,
  // 1), 1132 both (5, 3) and 1133 only the line type (2, 3).
  struct TCase {
    int Index;
    uint8_t Color, LineType;
  };
  for (const TCase C : {TCase{1131, 5, 1}, TCase{1132, 5, 3}, TCase{1133, 2, 3}}) {
    SCOPED_TRACE(C.Index);
    Host.Doc(lkLines).FreeAll();
    Host.Labels.clear();
    TMvkLine* Inside[] = {Line({10, 10}, {20, 10}), Line({10, 12}, {20, 12}), Line({10, 14}, {20, 14})};
    // Runs from x = 10 to x = 40 and so leaves the window at x = 30. Having one end inside is not
    // enough to be changed.
    TMvkLine* Crossing = Line({10, 15}, {40, 15});
    Window(true);
    ASSERT_EQ(MenuP.MenuLevel, 113);
    EXPECT_EQ(MenuP.VisibleCount(), 4) << "the right click offers the restriction item too";
    Send(C.Index);
    for (TMvkLine* L : Inside) {
      EXPECT_EQ(L->Color, C.Color);
      EXPECT_EQ(L->LineType, C.LineType);
    }
    EXPECT_EQ(Crossing->Color, 2);
    EXPECT_EQ(Crossing->LineType, 1);
    EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("線変更")}));
    EXPECT_EQ(MenuP.MenuLevel, 0);
    EXPECT_EQ(State.CmdMode, 0);
  }
  // The last round used 1133, which changed only the line type, so that is the value the undo must
  // bring back.
  Host.UndoStep(true);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->LineType, 1);
}

TEST_F(CmdLineChangeTest, WithTheLayerSwitchAWindowChangeMovesIntoTheWriteLayerAndRefreshesThePanel) {
  Line({10, 10}, {20, 10}, 0, 6);
  Host.Model.CurLayer = 2;
  Send(5);
  Window(true);
  Send(1131);
  const TMvkData& L = *Host.Doc(lkLines).Item(0);
  EXPECT_EQ(L.Layer, 2);
  EXPECT_EQ(L.Color, 5);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("線変更")}));
  EXPECT_EQ(Host.GroupMarkRefreshes, 1);
  EXPECT_EQ(Host.LayerGridRefreshes, 1);
  // The move and the new colour belong to one step: a single undo restores layer 6 and colour 2,
  // and the count shows that no second copy stays behind.
  Host.UndoStep(true);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->Layer, 6);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->Color, 2);
}

TEST_F(CmdLineChangeTest, ALeftClickedWindowTakesAdditionsAndRemovalsBeforeTheChange) {
  TMvkLine* A = Line({10, 10}, {20, 10});
  TMvkLine* Outside = Line({50, 10}, {60, 10});
  // Ending the window with a left click stops at level 11, where single elements can still be
  // added, instead of going on to level 113.
  Window(false);
  ASSERT_EQ(MenuP.MenuLevel, 11);
  Host.Ops.Picks[lkLines] = 0;  // the outside line, put in last
  ClickAt(55, 10);
  EXPECT_EQ(Outside->State, stSelected);
  Send(113);
  ASSERT_EQ(MenuP.MenuLevel, 113);
  EXPECT_EQ(MenuP.VisibleCount(), 3);
  // Goes back to level 11 and keeps the selection: the change below still reaches both lines,
  // including the one added by hand.
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 11);
  Send(113);
  Send(1132);
  EXPECT_EQ(A->Color, 5);
  EXPECT_EQ(Outside->Color, 5);
}

TEST_F(CmdLineChangeTest, AnEmptyWindowChangesNothingAndLeavesNothingForEsc) {
  TMvkLine* L = Line({10, 10}, {20, 10});
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(15, 10, 2);  // a single change first: its step is the command's
  ASSERT_EQ(MenuP.MenuLevel, 2);
  // This window, from (50, 30) to (60, 35), holds nothing, so the change below adds no second
  // label.
  ClickAt(50, 30);
  ClickAt(60, 35, 2);
  Send(1132);
  EXPECT_EQ(Host.Labels.size(), 1u);
  // The empty change also drops the claim on the earlier single change. Otherwise the Esc below
  // would undo that one and L would lose colour 5.
  EXPECT_EQ(State.CommittedStepId, 0u);
  EXPECT_NE(State.CmdStep, kJustCreatedStep);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Send(0);
  EXPECT_EQ(Host.Undos, 0);
  EXPECT_EQ(L->Color, 5);
}

TEST_F(CmdLineChangeTest, EscDuringTheRangeGoesBackOneLevel) {
  Line({10, 10}, {20, 10});
  ClickAt(5, 5);
  // Mode 35 is the wait for the second corner; it comes back below when Esc leaves the finished
  // selection.
  EXPECT_EQ(State.CmdMode, 35);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
  Window(false);
  Esc();  // the selection is remembered and the range end shown again
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 35);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->State, stRemembered);
  EXPECT_TRUE(Host.Labels.empty());
}

TEST_F(CmdLineChangeTest, ExplodingAWindowOfPolylinesMakesTheirSegmentsInOneStep) {
  Polyline(10, 4);
  Polyline(40, 2);  // outside the window
  Send(4);
  ASSERT_EQ(MenuP.MenuLevel, 4);
  ClickAt(5, 5);
  ClickAt(30, 20);
  ASSERT_EQ(MenuP.MenuLevel, 411);
  // Only the polyline at y = 10 lies in the window. Its four segments become lines in its own
  // layer 4, and the command stays at level 4 for the next one.
  Send(4111);
  EXPECT_EQ(Host.Doc(lkCurves).Count(), 1);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 4);
  for (int i = 0; i < 4; ++i) {
    const TMvkData& L = *Host.Doc(lkLines).Item(i);
    EXPECT_EQ(L.Layer, 4);
    EXPECT_EQ(L.State, stNormal);
  }
  // The helper inserts without counting, so the counters show only what the command did: one
  // polyline less, four lines more. The undo has to bring both back to 0.
  EXPECT_EQ(Host.Counters[lkCurves], -1);
  EXPECT_EQ(Host.Counters[lkLines], 4);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("集合線分解")}));
  EXPECT_EQ(MenuP.MenuLevel, 4);
  Host.UndoStep(true);
  EXPECT_EQ(Host.Doc(lkCurves).Count(), 2);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 0);
  EXPECT_EQ(Host.Counters[lkCurves], 0);
  EXPECT_EQ(Host.Counters[lkLines], 0);
}

TEST_F(CmdLineChangeTest, APickedPolylineIsExplodedOnlyWhenConfirmed) {
  Polyline(10, 3);
  Send(4);
  // Right clicks at level 4 send 42. With no pick scripted the level stays 4, so the next click
  // sends the same code.
  ClickAt(12, 10, 2);
  EXPECT_EQ(Ui.BeepCount(), 1) << "a missed polyline pick beeps";
  Host.Ops.Picks[lkCurves] = 0;
  ClickAt(12, 10, 2);
  ASSERT_EQ(MenuP.MenuLevel, 42);
  EXPECT_EQ(Host.Doc(lkCurves).Item(0)->State, stSelected);
  // At level 42 the right button sends 422 and gives the polyline back unselected; the left button
  // sends 421 and explodes it.
  ClickAt(12, 10, 2);  // cancel
  EXPECT_EQ(Host.Doc(lkCurves).Item(0)->State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 4);
  EXPECT_TRUE(Host.Labels.empty());
  ClickAt(12, 10, 2);
  ClickAt(12, 10, 1);
  EXPECT_EQ(Host.Doc(lkCurves).Count(), 0);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 3);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("集合線分解")}));
}

TEST_F(CmdLineChangeTest, PointsTakeThePointColourUnlessItIsTheAuxiliaryOne) {
  Host.Doc(lkDots).InsertInLayer(0, 0, std::make_unique<TMvkDot>(TFPoint{10, 10}, 0, 2, 0, 0, 0));
  TMvkData& Dot = *Host.Doc(lkDots).Item(0);
  Host.Ops.Picks[lkDots] = 0;
  Send(3);
  ASSERT_EQ(MenuP.MenuLevel, 3);
  // [ESC] leads back to the top menu.
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(-3);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Send(3);
  // Colour 9 is the auxiliary one, which the command refuses for a real point.
  Host.Model.CurDotColor = 9;
  // Two answers are queued because two attempts are refused: the single pick and the window.
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  ClickAt(10, 10, 2);
  EXPECT_EQ(Ui.Messages(),
            QStringList{QStringLiteral("実点を仮点に変更することはできません。書込み点種を実点にしてください。")});
  ClickAt(5, 5);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆線変更　範囲指定◆"));
  ClickAt(30, 20, 2);  // refused again: the selection stays for another colour
  EXPECT_EQ(MenuP.MenuLevel, 311);
  EXPECT_EQ(Ui.Messages().size(), 2);
  EXPECT_TRUE(Host.Labels.empty());
  EXPECT_EQ(Dot.Color, 2);

  Host.Model.CurDotColor = 4;
  // Works on the selection kept from the refused window, with no new range. A window change is
  // labelled as a line change and ends at the top menu; the single pick below has its own label
  // and stays at level 3.
  Send(3113);
  EXPECT_EQ(Dot.Color, 4);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("線変更")}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Host.Model.CurDotColor = 6;
  Send(3);
  ClickAt(10, 10, 2);
  EXPECT_EQ(Dot.Color, 6);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("点変更"));
  EXPECT_EQ(MenuP.MenuLevel, 3);
}

TEST_F(CmdLineChangeTest, InsideAnInterruptAChangeGivesTheInterruptedCommandBack) {
  TMvkLine* L = Line({10, 10}, {20, 10});
  // Stands for the interrupted command's menu. It has to be shown before StartInterrupt, since its
  // prompt is what must return after one change.
  MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("interrupted"), NoInputValues, 7);
  StartInterrupt(MenuP, State, TCmdLineChange::Category);
  MenuP.SetCommandMenu(TCmdLineChange::Category);
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(15, 10, 2);
  EXPECT_EQ(L->Color, 5);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("interrupted"));
}

// The point pen goes on with level 3 and must go off on the way back, or the other changes would
// still be offered point colours.
TEST_F(CmdLineChangeTest, ThePointChangeOffersPointColoursUntilTheTopMenuComesBack) {
  Send(3);
  EXPECT_TRUE(Host.PointPen);
  Send(-3);
  EXPECT_FALSE(Host.PointPen);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

}  // namespace

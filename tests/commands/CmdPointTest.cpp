// The point commands on the engine with a fake window.
#include "commands/CmdPoint.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "operations/LineBand.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Runs the point command through the dispatcher on a fake host, whose scripted picks, undo count,
// step labels and entity counters the tests read back. The helpers build each item index from the
// menu level shown at that moment, so a test must reach a level before it clicks or types there.
// Esc is sent as the negated level, and the tests check that it undoes at most the command's own
// last step before it leaves the level.
class CmdPointTest : public EngineTest {
 protected:
  CmdPointTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdPoint>(), {TCmdPoint::Category});
    Choose(TCmdPoint::Category);
    Host.Model.CurDotColor = 1;
  }
  // The line tool state is shared beyond the fixture, so it is reset here to keep one test's
  // leftovers out of the next.
  ~CmdPointTest() override { LineToolState() = TLineToolState{}; }

  // The index is the level with the button appended: a left click at level 31 sends 311, at level
  // 0 it sends 1.
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // A negative Index leaves the script empty, so the pick finds nothing. The pointer position is
  // arbitrary, since the script decides the hit.
  void PickAt(int Kind, int Index, int Button = 1) {
    Host.Ops.Picks.clear();
    if (Index >= 0) Host.Ops.Picks[Kind] = Index;
    ClickAt(1, 1, Button);
  }
  void Enter(Extended V) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = 1;
    Click.Value1 = V;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  // Inserts straight into the list, with no step label and no counter change; colour 9 belongs in
  // the auxiliary list.
  void PutDot(TFPoint P, uint8_t Colour) {
    const int Kind = Colour == 9 ? lkAuxPoints : lkDots;
    Host.Doc(Kind).InsertInLayer(0, 0, std::make_unique<TMvkDot>(P, 0, Colour, 0, 0, 0));
  }
  TFPoint NewestDot() { return Host.Doc(lkDots).Item(0)->GetPos(); }
};

TEST_F(CmdPointTest, PointAtTheClickAndEscTakesBackOnlyThatPoint) {
  Host.UserStep(QStringLiteral("線引き"));
  // Esc before any point is placed must leave the user's own line step alone.
  Send(0);
  EXPECT_EQ(Host.Undos, 0);
  ClickAt(10, 10);
  ASSERT_EQ(Host.Doc(lkDots).Count(), 1);
  EXPECT_EQ(NewestDot(), (TFPoint{10, 10}));
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("点書込"));
  EXPECT_EQ(Host.Counters[lkDots], 1);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(Host.Doc(lkDots).Count(), 0);
  EXPECT_FALSE(MenuP.IsEscVisible());
  // The command's point is already gone, so a further Esc must not reach the user's line.
  Send(0);
  EXPECT_EQ(Host.Undos, 1);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
}

TEST_F(CmdPointTest, PointAtATypedDistanceEitherSideOfTheBase) {
  // Typed values are scaled by this factor: 500 becomes 5, which puts the point at 10 + 5 = 15.
  Host.Inv = 0.01;
  Send(3);
  ClickAt(10, 10);
  EXPECT_EQ(MenuP.MenuLevel, 31);
  EXPECT_FALSE(MenuP.NoNegative);
  EXPECT_EQ(State.CmdMode, 48);
  Enter(500);
  EXPECT_EQ(MenuP.MenuLevel, 311);
  ClickAt(30, 10);
  EXPECT_EQ(NewestDot(), (TFPoint{15, 10}));
  EXPECT_EQ(MenuP.MenuLevel, 3);
  ClickAt(10, 10);
  // A negative distance runs away from the click: the pointer is above the base, so the point
  // lands at 10 - 5 = 5.
  Enter(-500);
  ClickAt(10, 40);
  EXPECT_EQ(NewestDot(), (TFPoint{10, 5}));
  EXPECT_EQ(Host.Counters[lkDots], 2);
  Send(-3);
  EXPECT_EQ(Host.Doc(lkDots).Count(), 1);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  Send(-3);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Host.Undos, 1);
}

TEST_F(CmdPointTest, CrossingOfTwoLinesBeyondTheirEnds) {
  Host.PutLine({20, 5}, {20, 10});  // index 2
  Host.PutLine({0, 0}, {10, 0});    // index 1
  Host.PutLine({0, 3}, {10, 3});    // index 0
  Send(4);
  PickAt(lkLines, 1);
  EXPECT_EQ(MenuP.MenuLevel, 41);
  PickAt(lkLines, 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一線です"));
  PickAt(lkLines, 0);  // parallel: nothing, silently
  EXPECT_EQ(Host.Doc(lkDots).Count(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 41);
  // The lines y = 0 and x = 20 meet at (20, 0), outside both segments.
  PickAt(lkLines, 2);
  ASSERT_EQ(Host.Doc(lkDots).Count(), 1);
  EXPECT_EQ(NewestDot(), (TFPoint{20, 0}));
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("交点書込"));
  EXPECT_EQ(Host.Doc(lkLines).Item(1)->State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
}

TEST_F(CmdPointTest, CentreOfACircle) {
  Host.Doc(lkArcs).InsertInLayer(0, 0, std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0.0f, 1.0f, 0.0f, 1.0f,
                                                                  10.0f, 1, 1, 0, 0, 0));
  Send(5);
  PickAt(lkArcs, -1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読み取り可能データ無し"));
  EXPECT_EQ(MenuP.MenuLevel, 5);
  PickAt(lkArcs, 0);
  EXPECT_EQ(NewestDot(), (TFPoint{20, 20}));
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("円中心点書込"));
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(CmdPointTest, DeletionsCountDotsOnlyAndEscRestoresTheLastOne) {
  PutDot({1, 1}, 9);
  PutDot({2, 2}, 3);
  Send(6);
  EXPECT_EQ(Caption(3), QStringLiteral("全仮点削除"));
  PickAt(lkAuxPoints, 0);
  EXPECT_EQ(Host.Doc(lkAuxPoints).Count(), 0);
  EXPECT_EQ(Host.Counters[lkDots], 0);
  EXPECT_EQ(MenuP.MenuLevel, 61);
  PickAt(lkDots, 0, 2);
  EXPECT_EQ(Host.Doc(lkDots).Count(), 0);
  // Below zero because PutDot never counted the dot it inserted.
  EXPECT_EQ(Host.Counters[lkDots], -1);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("点削除"), QStringLiteral("点削除")}));
  Send(-61);
  EXPECT_EQ(Host.Doc(lkDots).Count(), 1);
  EXPECT_EQ(Host.Doc(lkAuxPoints).Count(), 0);
  EXPECT_EQ(Host.Counters[lkDots], 0);
  EXPECT_EQ(MenuP.MenuLevel, 6);
  Send(-6);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Host.Undos, 1);
}

TEST_F(CmdPointTest, AllAuxiliaryPointsGoInOneStep) {
  Send(6);
  Send(63);
  EXPECT_TRUE(Host.Labels.empty());
  EXPECT_EQ(MenuP.MenuLevel, 6);
  PutDot({1, 1}, 9);
  PutDot({2, 2}, 9);
  PutDot({3, 3}, 2);
  Send(63);
  EXPECT_EQ(Host.Doc(lkAuxPoints).Count(), 0);
  EXPECT_EQ(Host.Doc(lkDots).Count(), 1);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("全仮点削除")}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  // A single undo brings both points back, which proves they were removed in one step.
  Host.UndoStep(true);
  EXPECT_EQ(Host.Doc(lkAuxPoints).Count(), 2);
}

}  // namespace

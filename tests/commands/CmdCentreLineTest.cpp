// The centre line command on the engine with a fake window.
#include <cmath>

#include "commands/CmdCentreLine.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "operations/LineBand.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Runs the centre line command on the fake host's document. Two picks, each a line or a dot, fix
// the axis: its direction is read from LineToolState and a point on it from State.SecondEndPoint.
// Two more clicks are projected onto the axis and become the ends of the new line. The menu level
// gains a digit with each step, 0, 1, 11, 111. Send takes the level times ten plus the button, or
// the negated level for Esc.
class CmdCentreLineTest : public EngineTest {
 protected:
  CmdCentreLineTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdCentreLine>(), {TCmdCentreLine::Category});
    Choose(TCmdCentreLine::Category);
  }
  ~CmdCentreLineTest() override {
    // The tool state is reached through a free function and is no part of the fixture, so an axis
    // left here could reach the next test.
    LineToolState() = TLineToolState{};
    State.InputOptionFlags = 0;
  }

  void At(float X, float Y) { State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y}); }
  // A click at (X, Y) whose pick finds entity Index of list Kind (-1: none).
  void ClickPick(float X, float Y, int Kind, int Index, int Button) {
    // Without this, the answer set for an earlier click, perhaps of the other kind, could be found
    // again.
    Host.Ops.Picks.clear();
    if (Index >= 0) Host.Ops.Picks[Kind] = Index;
    At(X, Y);
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void PickLine(float X, float Y, int Index) { ClickPick(X, Y, lkLines, Index, 1); }
  void PickDot(float X, float Y, int Index) { ClickPick(X, Y, lkDots, Index, 2); }
  void ClickPoint(float X, float Y) {
    At(X, Y);
    Send(MenuP.MenuLevel * 10 + 1);
  }
  TMvkDot* PutDot(TFPoint P) {
    auto Dot = std::make_unique<TMvkDot>(P, 0, 1, 0, 0, 0);
    TMvkDot* Raw = Dot.get();
    // New entities go in at the front, so index 0 is the newest and the older ones move up by one.
    // The document owns the dot; the returned pointer only refers to it.
    Host.Doc(lkDots).InsertInLayer(0, 0, std::move(Dot));
    return Raw;
  }
  TMvkLine& NewestLine() { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(0)); }
  // The centre line's direction folded into [0, 180).
  static double LineDirection() {
    // Opposite directions are the same line: 225 gives 45. fmod keeps the sign, so -45 needs the
    // added 180 to become 135.
    const double D = std::fmod(static_cast<double>(LineToolState().SpecifiedAngle), 180.0);
    return D < 0 ? D + 180 : D;
  }
};

TEST_F(CmdCentreLineTest, MiddleOfTwoParallelLinesAndEscAsksForTheEndAgain) {
  Host.PutLine({0, 10}, {20, 10});
  Host.PutLine({0, 0}, {40, 0});
  PickLine(10, 0, 0);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->State, stSelected);
  PickLine(10, 10, 1);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  // The axis of the lines at heights 0 and 10 runs at height 5, so this click gives the start (5,
  // 5) and the next one the end (30, 5).
  ClickPoint(5, 3);
  EXPECT_EQ(MenuP.MenuLevel, 111);
  EXPECT_EQ(State.CmdStep, 4);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->State, stNormal);
  ClickPoint(30, 8);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 3);
  EXPECT_EQ(NewestLine().GetPos(), (TFPoint{5, 5}));
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{30, 5}));
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("線引き")}));
  EXPECT_EQ(Host.Counters[lkLines], 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(Host.Counters[lkLines], 0);
  EXPECT_EQ(MenuP.MenuLevel, 111);
  EXPECT_EQ(State.CmdMode, 8);
  EXPECT_EQ(Host.Nudges, 1);
  // Only the end is asked again: the start (5, 5) is kept from before the Esc.
  ClickPoint(20, 1);
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{20, 5}));
}

TEST_F(CmdCentreLineTest, CrossingLinesGiveTheBisectorOfTheClickedArms) {
  struct TCase {
    TFPoint Click1, Click2;
    double Direction;
  };
  // Each direction halves the angle between the clicked arms as seen from the crossing: left is
  // 180 and lower is 270, giving 225, which folds to 45.
  const TCase Cases[] = {
      {{10, 20}, {20, 10}, 45},   // the left and the lower arm
      {{10, 20}, {20, 30}, 135},  // the left and the upper arm
      {{30, 20}, {20, 10}, 135},  // the right and the lower arm
  };
  for (const TCase& C : Cases) {
    // The indexes 0 and 1 used below hold only if the lines of the previous case are gone.
    Host.Doc(lkLines).FreeAll();
    Host.PutLine({20, 0}, {20, 40});  // index 1
    Host.PutLine({0, 20}, {40, 20});  // index 0
    PickLine(C.Click1.X, C.Click1.Y, 0);
    PickLine(C.Click2.X, C.Click2.Y, 1);
    EXPECT_EQ(State.SecondEndPoint, (TFPoint{20, 20}));
    EXPECT_NEAR(LineDirection(), C.Direction, 1e-9) << C.Click1.X << "," << C.Click2.Y;
    Send(-11);
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
}

TEST_F(CmdCentreLineTest, PointAndLineGiveTheMiddleParallelAndTwoPointsTheBisector) {
  Host.PutLine({0, 0}, {40, 0});
  PutDot({10, 20});
  PutDot({30, 20});  // index 0
  PickDot(30, 20, 0);
  PickLine(5, 0, 0);
  // This is halfway between the dot (30, 20) and the line's end (0, 0). The axis is parallel to
  // the line, so the height of 10 is what places it.
  EXPECT_EQ(State.SecondEndPoint, (TFPoint{15, 10}));
  EXPECT_NEAR(LineDirection(), 0, 1e-9);
  Send(-11);
  PickDot(30, 20, 0);
  PickDot(10, 20, 1);
  EXPECT_EQ(State.SecondEndPoint, (TFPoint{20, 20}));
  EXPECT_NEAR(LineDirection(), 90, 1e-9);
  ClickPoint(5, 3);
  ClickPoint(5, 35);
  EXPECT_EQ(NewestLine().GetPos(), (TFPoint{20, 3}));
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{20, 35}));
}

TEST_F(CmdCentreLineTest, RefusalsKeepTheLevel) {
  Host.PutLine({0, 0}, {40, 0});
  PickLine(5, 0, -1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読み取り可能データ無し"));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  PickLine(5, 0, 0);
  PickLine(8, 0, 0);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一線です"));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  // Esc gives up the first pick, and the line must lose its selected state with it.
  Send(-1);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->State, stNormal);
  PutDot({5, 5});
  PickDot(5, 5, 0);
  PickDot(5, 5, 0);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  Host.PutLine({0, 10}, {40, 10});
  PickLine(5, 10, 0);
  ClickPoint(5, 0);
  // The dot at height 5 and the line at height 10 put the axis at 7.5, so both clicks project to
  // (5, 7.5).
  ClickPoint(5, 30);  // straight across the centre line: no length
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  EXPECT_EQ(MenuP.MenuLevel, 111);
  Send(-111);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  EXPECT_TRUE(Host.Labels.empty());
}

TEST_F(CmdCentreLineTest, EscAtTheTopNeverTakesBackTheUsersOwnStep) {
  // A step in the undo list that the command did not make. Esc at the top may undo only the
  // command's own centre line.
  Host.UserStep(QStringLiteral("線引き"));
  Send(0);
  EXPECT_EQ(Host.Undos, 0);
  // After a centre line and one take-back the older step stays too.
  Host.PutLine({0, 10}, {40, 10});
  Host.PutLine({0, 0}, {40, 0});
  PickLine(5, 0, 0);
  PickLine(5, 10, 1);
  ClickPoint(5, 3);
  ClickPoint(30, 3);
  // This takes back the centre line and returns to level 111. The next two leave the steps one by
  // one, and the last finds nothing of the command's own to undo.
  Send(0);
  Send(-111);
  Send(-11);
  Send(0);
  EXPECT_EQ(Host.Undos, 1);
}

}  // namespace

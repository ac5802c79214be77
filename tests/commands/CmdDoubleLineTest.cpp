// The double line command (category 17) on the engine with a fake window.
#include <memory>

#include "commands/CmdDoubleLine.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "operations/ParallelTools.h"
#include "tests/commands/EngineFixture.h"

namespace {

class CmdDoubleLineTest : public EngineTest {
 protected:
  CmdDoubleLineTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdDoubleLine>(), {TCmdDoubleLine::Category});
    Choose(TCmdDoubleLine::Category);
  }
  ~CmdDoubleLineTest() override { DoubleLineState() = TDoubleLineState{}; }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // Picks Line (found by its place in the list, where new lines go first).
  void PickLine(const TMvkLine* Line, int Button = 1) {
    for (int i = 0; i < Host.Doc(lkLines).Count(); ++i) {
      if (Host.Doc(lkLines).Item(i) == Line) Host.Ops.Picks[lkLines] = i;
    }
    ClickAt(0, 0, Button);
  }
  void Enter(Extended V1, Extended V2) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = 2;
    Click.Value1 = V1;
    Click.Value2 = V2;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  TMvkLine& LineAt(int i) { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(i)); }
  void ExpectLine(const TMvkLine& Line, TFPoint A, TFPoint B) {
    EXPECT_NEAR(Line.GetPos().X, A.X, 1e-4);
    EXPECT_NEAR(Line.GetPos().Y, A.Y, 1e-4);
    EXPECT_NEAR(Line.GetEndPos().X, B.X, 1e-4);
    EXPECT_NEAR(Line.GetEndPos().Y, B.Y, 1e-4);
  }
};

TEST_F(CmdDoubleLineTest, OneWidthOfNothingMakesOneLineAndEscTakesItBack) {
  TMvkLine* Base = Host.PutLine({0, 0}, {40, 0});
  PickLine(Base);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(Base->State, stSelected);
  EXPECT_TRUE(MenuP.AllowZero);
  Enter(0, 5);
  ClickAt(10, 3);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  EXPECT_EQ(Base->State, stNormal);
  ClickAt(30, 8);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
  ExpectLine(LineAt(0), {10, -5}, {30, -5});
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("２線作成")}));
  EXPECT_EQ(Host.Counters[lkLines], 1);
  EXPECT_EQ(MenuP.MenuLevel, 111);
  Send(-111);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  Send(-11);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(Base->State, stSelected);
  Send(-1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Base->State, stNormal);
}

TEST_F(CmdDoubleLineTest, BothWidthsNothingAndAnEndAtTheStartAreRefused) {
  TMvkLine* Base = Host.PutLine({0, 0}, {40, 0});
  PickLine(Base);
  Enter(2, 3);
  Ui.AnswerMessage(mvk::mrOk);
  Enter(0, 0);
  EXPECT_EQ(Ui.Messages(), (QStringList{QStringLiteral("両方０は許されません")}));
  EXPECT_EQ(DoubleLineState().Widths, (std::array<Extended, 2>{2, 3}));
  ClickAt(10, 0);
  ClickAt(10, 6);  // the end's foot is the start's
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(MenuP.MenuLevel, 11);
}

TEST_F(CmdDoubleLineTest, DoubleLinesAlongAChainCloseTheirCorners) {
  // The path (0,0) -> (20,0) -> (20,20) -> (0,20), each double line from
  // one corner to the next; the start on a base's first point measures
  // from its second, so both sides are given.
  TMvkLine* First = Host.PutLine({0, 0}, {20, 0});
  TMvkLine* Second = Host.PutLine({20, 0}, {20, 20});
  TMvkLine* Third = Host.PutLine({20, 20}, {0, 20});
  PickLine(First);
  Enter(2, 2);
  for (const TMvkLine* Base : {First, Second, Third}) {
    if (Base != First) {
      // Either button at level 111 picks the next base of a double line.
      PickLine(Base, Base == Second ? 2 : 1);
      EXPECT_EQ(MenuP.MenuLevel, 1);
    }
    ClickAt(Base->GetPos().X, Base->GetPos().Y);
    ClickAt(Base->GetEndPos().X, Base->GetEndPos().Y);
    EXPECT_EQ(MenuP.MenuLevel, 111);
  }
  ASSERT_EQ(Host.Doc(lkLines).Count(), 9);
  // Each pair's lines now meet: outside at the far corners, inside at the
  // near ones; the free ends stay.
  std::vector<std::pair<TFPoint, TFPoint>> Expected{
      {{0, -2}, {22, -2}}, {{0, 2}, {18, 2}},       // first
      {{22, -2}, {22, 22}}, {{18, 2}, {18, 18}},    // second
      {{22, 22}, {0, 22}}, {{18, 18}, {0, 18}},     // third
  };
  const auto Matched = [&] {
    int Count = 0;
    for (int i = 0; i < 6; ++i) {
      const TMvkLine& L = LineAt(i);
      for (const auto& [A, B] : Expected) {
        const bool Same =
            (FPointDistance(L.GetPos(), A) < 1e-3 && FPointDistance(L.GetEndPos(), B) < 1e-3) ||
            (FPointDistance(L.GetPos(), B) < 1e-3 && FPointDistance(L.GetEndPos(), A) < 1e-3);
        if (Same) ++Count;
      }
    }
    return Count;
  };
  EXPECT_EQ(Matched(), 6);
  // Esc takes back the last double line with its corner.
  Send(-111);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 7);
  bool FoundOld = false;
  for (int i = 0; i < Host.Doc(lkLines).Count(); ++i) {
    const TMvkLine& L = LineAt(i);
    if (FPointDistance(L.GetPos(), {22, -2}) < 1e-3 && FPointDistance(L.GetEndPos(), {22, 20}) < 1e-3) FoundOld = true;
  }
  EXPECT_TRUE(FoundOld);
  // Made again from the same start, it closes the same corner.
  EXPECT_EQ(MenuP.MenuLevel, 11);
  ClickAt(0, 20);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 9);
  EXPECT_EQ(Matched(), 6);
}

TEST_F(CmdDoubleLineTest, TwoSideConnectionOverTheBaseAndItsSwaps) {
  TMvkLine* Base = Host.PutLine({0, 0}, {8, 0});
  PickLine(Base, 2);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_FALSE(MenuP.AllowZero);
  Ui.AnswerMessage(mvk::mrOk);
  Enter(1, 2);
  EXPECT_EQ(Ui.Messages(), (QStringList{QStringLiteral("底辺の端点からみて交点の発生しない辺長です")}));
  EXPECT_EQ(MenuP.MenuLevel, 2);
  Enter(3, 6);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(State.CmdMode, 53);
  EXPECT_EQ(Caption(3), QStringLiteral("辺長[  3.000,  6.000]"));
  const TFPoint Apex = State.StartPoint;
  ClickAt(4, 0, 2);
  EXPECT_NE(State.StartPoint, Apex);
  ClickAt(4, 0, 2);
  EXPECT_EQ(State.StartPoint, Apex);
  ClickAt(4, 9);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 3);
  EXPECT_NEAR(LineAt(0).GetEndPos().Y, LineAt(1).GetEndPos().Y, 1e-5);
  EXPECT_GT(LineAt(0).GetEndPos().Y, 0);
  EXPECT_NEAR(FPointDistance(LineAt(1).GetPos(), LineAt(1).GetEndPos()), 3, 1e-4);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("２辺長２線作成")}));
  EXPECT_EQ(Host.Counters[lkLines], 2);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(Base->State, stSelected);
}

}  // namespace

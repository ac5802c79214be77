// The orthogonal and chain line command (category 3).
#include <cmath>

#include "commands/ArrowSteps.h"
#include "commands/CmdOrthoLine.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "operations/ChainLine.h"
#include "tests/commands/ShapeCommandFixture.h"

namespace {

class CmdOrthoLineTest : public ShapeCommandTest {
 protected:
  CmdOrthoLineTest() : ShapeCommandTest(TCmdRectangle::Category) {
    ChainLineState() = TChainLineState{};
    FreeArrowSize() = kDefaultFreeArrowSize;
    Dispatcher.AddHandler(std::make_unique<TCmdOrthoLine>(), {TCmdOrthoLine::Category});
    Choose(TCmdOrthoLine::Category);
  }
  ~CmdOrthoLineTest() override {
    ChainLineState() = TChainLineState{};
    FreeArrowSize() = kDefaultFreeArrowSize;
  }
  TMvkLine& NewestLine() { return *static_cast<TMvkLine*>(H.Doc(lkLines).Item(0)); }
};

TEST_F(CmdOrthoLineTest, TheStepItemCyclesThroughSixAngles) {
  EXPECT_EQ(Caption(4), QStringLiteral("１ｽﾃｯﾌﾟの角度【90度】"));
  const char* const Cycle[] = {"0", "15", "30", "45", "60", "90", "0"};
  for (const char* Degrees : Cycle) {
    Item(4);
    EXPECT_EQ(Caption(4), QStringLiteral("１ｽﾃｯﾌﾟの角度【%1度】").arg(QString::fromUtf8(Degrees)));
  }
}

TEST_F(CmdOrthoLineTest, LinesSnapToTheStepAndEscTakesTheLastBack) {
  ClickAt(10, 10);
  EXPECT_EQ(Prompt(), QStringLiteral("◆終点指示◆ 任意(L) / 読取(R)"));
  EXPECT_EQ(State.CmdMode, 7);
  // 90 degrees: a click above and to the right gives a vertical line.
  ClickAt(13, 30);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{10, 30}));
  EXPECT_EQ(H.Labels.back(), QStringLiteral("線引き"));
  EXPECT_TRUE(MenuP.IsEscVisible());
  // Esc takes it back and asks for its end again; the end then snaps by 45.
  Send(0);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(State.CmdStep, 4);
  Item(4); Item(4); Item(4); Item(4);  // 0, 15, 30, 45
  ClickAt(30, 31);
  ASSERT_EQ(Lines(), 1);
  const TFPoint End = NewestLine().GetEndPos();
  EXPECT_NEAR(End.X - 10, End.Y - 10, 1e-4);
  // The same point beeps.
  ClickAt(50, 50);
  ClickAt(50, 50);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  EXPECT_EQ(Lines(), 1);
}

TEST_F(CmdOrthoLineTest, ChainWithRoundedCornersAndEscTakingBackOneSegmentWithItsArc) {
  Item(5);
  EXPECT_EQ(Prompt(), QStringLiteral("◆連線　始点指示◆ 任意(L) / 読取(R)"));
  ClickAt(10, 10);
  EXPECT_EQ(MenuP.MenuLevel, 51);
  EXPECT_EQ(Caption(6), QString());
  Item(3);
  Item(3);
  EXPECT_EQ(Caption(3), QStringLiteral("【図寸円面】"));
  Enter(2);
  EXPECT_FLOAT_EQ(static_cast<float>(ChainLineState().CornerRadiusPaper), 2);
  ClickAt(30, 11);  // the first bend, on the horizontal
  EXPECT_EQ(Caption(6), QStringLiteral("終了"));
  EXPECT_EQ(State.StartPoint, (TFPoint{30, 10}));
  EXPECT_EQ(Lines(), 0);
  ClickAt(30, 30);
  ASSERT_EQ(Lines(), 1);
  ASSERT_EQ(Arcs(), 1);
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{28, 10}));
  EXPECT_EQ(H.Labels.back(), QStringLiteral("連線引き"));
  ClickAt(10, 30);
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(Arcs(), 2);
  // Esc takes back one segment with its arc at a time.
  Esc();
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(State.StartPoint, (TFPoint{30, 30}));
  Esc();
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(State.StartPoint, (TFPoint{30, 10}));
  EXPECT_EQ(Caption(6), QStringLiteral("終了"));
  // With nothing made the chain goes back to its first segment.
  Esc();
  EXPECT_EQ(State.CmdStep, 4);
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 10}));
  EXPECT_EQ(Caption(6), QString());
  EXPECT_EQ(H.Undos, 2);
}

TEST_F(CmdOrthoLineTest, FinishMakesThePendingSegmentAnOrdinaryLine) {
  Item(5);
  ClickAt(10, 10);
  ClickAt(30, 10);
  ClickAt(30, 30);
  Item(6);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(NewestLine().GetPos(), (TFPoint{30, 10}));
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{30, 30}));
  EXPECT_EQ(H.Labels.back(), QStringLiteral("線引き"));
  EXPECT_EQ(MenuP.MenuLevel, 5);
  EXPECT_EQ(State.CmdStep, 0);
}

TEST_F(CmdOrthoLineTest, ArrowsAreMadeAndAdjustedAsTheLineCommandMakesThem) {
  constexpr double kPi = 3.14159265358979323846;
  H.PutLine({0, 0}, {40, 0});
  H.Ops.Picks[lkLines] = 0;
  Item(6);
  ASSERT_EQ(MenuP.MenuLevel, 6);
  EXPECT_EQ(Prompt(), QStringLiteral("◆矢印◆　作成線指示(L) / 前メニュー(R)　矢印サイズ＝"));
  EXPECT_FALSE(MenuP.NoNegative);
  EXPECT_FALSE(MenuP.AllowZero);
  // A zero size keeps the old one; 5 is taken in tenths.
  Enter(0);
  EXPECT_EQ(FreeArrowSize(), kDefaultFreeArrowSize);
  Enter(5);
  EXPECT_EQ(FreeArrowSize(), 50);
  ClickAt(38, 1);
  ASSERT_EQ(H.Doc(lkDots).Count(), 1);
  auto* Arrow = dynamic_cast<TMvkArrow*>(H.Doc(lkDots).Item(0));
  ASSERT_NE(Arrow, nullptr);
  EXPECT_EQ(Arrow->GetPos(), (TFPoint{40, 0}));
  EXPECT_NEAR(Arrow->Direction, 3 * kPi / 2, 1e-5);  // toward (0, 0)
  EXPECT_FLOAT_EQ(Arrow->HeadLength, 5.0f);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("矢印"));
  EXPECT_EQ(State.CmdStep, 5);
  // Esc takes the new arrow back; a second one stays for the adjustment.
  Esc();
  EXPECT_EQ(H.Doc(lkDots).Count(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 6);
  ClickAt(2, 1);
  ASSERT_EQ(H.Doc(lkDots).Count(), 1);
  Arrow = dynamic_cast<TMvkArrow*>(H.Doc(lkDots).Item(0));
  ASSERT_NE(Arrow, nullptr);
  EXPECT_EQ(Arrow->GetPos(), (TFPoint{0, 0}));

  // The adjustment moves it to the nearer end of another line.
  H.PutLine({10, 10}, {10, 50});  // now item 0 of the lines
  H.Ops.Picks[lkDots] = 0;
  Item(3);
  EXPECT_EQ(MenuP.MenuLevel, 63);
  ClickAt(0, 0);
  EXPECT_EQ(MenuP.MenuLevel, 631);
  EXPECT_EQ(State.CmdMode, 28);
  EXPECT_EQ(Arrow->State, 1);
  ClickAt(11, 45);
  EXPECT_EQ(Arrow->GetPos(), (TFPoint{10, 50}));
  EXPECT_NEAR(Arrow->Direction, kPi, 1e-5);  // toward (10, 10)
  EXPECT_EQ(Arrow->State, 0);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("矢印調整"));
  EXPECT_EQ(MenuP.MenuLevel, 63);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 6);

  // The right button goes back to the top menu, where Esc takes nothing back.
  Item(2);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Caption(4), QStringLiteral("１ｽﾃｯﾌﾟの角度【90度】"));
  Send(0);
  EXPECT_EQ(H.Doc(lkDots).Count(), 1);
  EXPECT_EQ(H.Undos, 1);
}

TEST_F(CmdOrthoLineTest, TheLengthFieldOffersTheCalculator) {
  Item(3);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_EQ(H.Calculators, (std::vector<int>{1}));
  Enter(25);
  EXPECT_EQ(H.Calculators.back(), 0);
}

}  // namespace

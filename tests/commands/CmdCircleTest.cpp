// The circle command (category 21): circles by centre and by diameter,
// fixed radii placed click after click, ellipses by ratio, and the line
// command's circle placement still ending in the line command.
#include <cmath>

#include "tests/commands/ShapeCommandFixture.h"

namespace {

const QString kTopPrompt = QStringLiteral("◆円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)");
const QString kPositionPrompt = QStringLiteral("◆円位置指示◆ 任意(L) / 読取(R)");

class CmdCircleTest : public ShapeCommandTest {
 protected:
  CmdCircleTest() : ShapeCommandTest(TCmdCircle::Category) {}
};

TEST_F(CmdCircleTest, CentreThenRadiusAndEscTakesOnlyThatCircleBack) {
  H.UserStep(QStringLiteral("線引き"));
  ClickAt(10, 10);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_EQ(State.CmdMode, 17);
  ClickAt(13, 14);
  ASSERT_EQ(Arcs(), 1);
  EXPECT_EQ(NewestArc().GetPos(), (TFPoint{10, 10}));
  EXPECT_FLOAT_EQ(NewestArc().GetRadius(), 5);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("円作成"));
  EXPECT_EQ(H.Counters[lkArcs], 1);
  EXPECT_EQ(Prompt(), kTopPrompt);
  EXPECT_TRUE(MenuP.IsEscVisible());
  // Esc takes the circle back and asks for its radius again.
  Send(0);
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_EQ(State.CmdStep, 4);
  // Once more: nothing of the command's is left, the user's line stays.
  Esc();
  Send(0);
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(H.Undos, 1);
  EXPECT_EQ(Prompt(), kTopPrompt);
}

TEST_F(CmdCircleTest, DiameterFormAndTheSamePointRefused) {
  ClickAt(10, 10);
  Item(4);  // 基点変更: centre -> diameter
  EXPECT_EQ(ShapeToolState().CircleBasePosition, 0);
  ClickAt(10, 10);
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  EXPECT_EQ(Ui.BeepCount(), 1);
  ClickAt(20, 10);
  ASSERT_EQ(Arcs(), 1);
  EXPECT_EQ(NewestArc().GetPos(), (TFPoint{15, 10}));
  EXPECT_FLOAT_EQ(NewestArc().GetRadius(), 5);
}

TEST_F(CmdCircleTest, TypedRadiusPlacesCirclesUntilEsc) {
  H.Inv = 0.01L;
  Item(3);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_FALSE(State.KeyPreview);
  Enter(500);
  EXPECT_TRUE(State.KeyPreview);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_EQ(H.Messages[0], QStringLiteral("半径 =500.000"));
  ClickAt(20, 20);
  ClickAt(40, 20);
  ASSERT_EQ(Arcs(), 2);
  EXPECT_FLOAT_EQ(NewestArc().GetRadius(), 5);
  EXPECT_EQ(NewestArc().GetPos(), (TFPoint{40, 20}));
  // Esc after a move takes the last one back; a second Esc ends the placement.
  MoveTo(50, 30);
  Esc();
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  Esc();
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(Prompt(), kTopPrompt);
  EXPECT_EQ(State.InputOptionFlags & 0x01, 0);
  EXPECT_EQ(H.Messages[0], QString());
}

TEST_F(CmdCircleTest, EllipseRatioOutsideZeroToOneIsRefused) {
  Item(4);
  for (const Extended Bad : {1.0L, 1.5L}) {
    Ui.AnswerMessage(mvk::mrOk);
    Enter(Bad);
    EXPECT_EQ(MenuP.MenuLevel, 4);
  }
  EXPECT_EQ(Ui.Messages().back(), QStringLiteral("楕円比率は０＜比率＜１の間でなければなりません。"));
  Enter(0.5L);
  EXPECT_EQ(Prompt(), QStringLiteral("◆楕円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)"));
  ClickAt(20, 20);
  EXPECT_EQ(Prompt(), QStringLiteral("◆楕円位置指示◆ 任意(L) / 読取(R)"));
  ClickAt(20, 20);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  MoveTo(20, 30);
  ClickAt(20, 30);
  ASSERT_EQ(Arcs(), 1);
  EXPECT_FLOAT_EQ(NewestArc().Radius, 10);
  EXPECT_FLOAT_EQ(NewestArc().Flatness, 0.5f);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("楕円作成"));
  // Esc takes it back and resumes its position step.
  Esc();
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(State.CmdMode, 18);
  // A typed tilt of 200 is kept as -160.
  Item(4);
  Enter(200);
  EXPECT_FLOAT_EQ(static_cast<float>(ShapeToolState().EllipseTilt), -160);
  EXPECT_EQ(State.InputOptionFlags & 0x02, 0x02);
}

TEST_F(CmdCircleTest, TheLineCommandsCirclePlacementReturnsToTheLineCommand) {
  Choose(TCmdLine::Category);
  ClickAt(10, 10);
  ClickAt(10, 10);
  ASSERT_EQ(State.InterruptMode, TCmdCircle::Category);
  ClickAt(13, 14);
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.LineModeState, 0);
  EXPECT_EQ(Prompt(), QStringLiteral("◆始点指示◆ 任意(L) / 読取(R)"));
}

TEST_F(CmdCircleTest, TheRadiusAndRatioFieldsOfferTheCalculator) {
  for (const int Tag : {3, 4}) {
    Choose(TCmdCircle::Category);
    H.Calculators.clear();
    Item(Tag);
    EXPECT_EQ(MenuP.MenuLevel, Tag);
    EXPECT_EQ(H.Calculators, (std::vector<int>{1})) << Tag;
  }
}

}  // namespace

// The arc command (category 23): three points, half circles, the centre
// form with a typed radius, and collinear points that make nothing.
#include <cmath>

#include "tests/commands/ShapeCommandFixture.h"

namespace {

// Clicks through the arc command and checks the arcs made from two chord ends and a third point,
// or from a centre, a typed radius and two directions. The prompt or the menu level shows which
// point is awaited after each click. The ends of an arc are checked as angles in radians, and Esc
// is checked both for what it takes back and for the step it returns to.
const QString kArcStartPrompt = QStringLiteral("◆円弧の始点ﾏｳｽ指示◆ 任意(L) / 読取(R)");
const QString kThirdPrompt = QStringLiteral("◆円弧の中間点ﾏｳｽ指示◆ 任意(L) / 読取(R)");

class CmdArcTest : public ShapeCommandTest {
 protected:
  CmdArcTest() : ShapeCommandTest(TCmdArc::Category) {}
};

TEST_F(CmdArcTest, ThreePointsThenEscAsksForTheThirdPointAgain) {
  ClickAt(10, 10);
  ClickAt(10, 10);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  ClickAt(30, 10);
  EXPECT_EQ(Prompt(), kThirdPrompt);
  EXPECT_EQ(State.CmdMode, 19);
  ClickAt(20, 0);
  ASSERT_EQ(Arcs(), 1);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("円弧作成"));
  EXPECT_EQ(NewestArc().GetPos(), (TFPoint{20, 10}));
  EXPECT_FLOAT_EQ(NewestArc().GetRadius(), 10);
  // The arc runs below the chord: from the first end round to the second.
  EXPECT_NEAR(NewestArc().StartAngle, 3.14159265, 1e-5);
  EXPECT_EQ(Prompt(), kArcStartPrompt);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(Prompt(), kThirdPrompt);
  ClickAt(20, 20);
  ASSERT_EQ(Arcs(), 1);
  // With the third point above the chord the arc starts at (30, 10), at angle 0 from the centre,
  // so the two ends have changed roles.
  EXPECT_NEAR(NewestArc().StartAngle, 0, 1e-5);
}

TEST_F(CmdArcTest, CollinearThirdPointBeepsAndStaysSoEscKeepsTheEarlierArc) {
  ClickAt(10, 10);
  ClickAt(30, 10);
  ClickAt(20, 15);
  ASSERT_EQ(Arcs(), 1);
  ClickAt(40, 40);
  ClickAt(60, 40);
  const int Beeps = Ui.BeepCount();
  // (50, 40) lies on the chord from (40, 40) to (60, 40), and no circle passes through three
  // points of a line.
  ClickAt(50, 40);
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(Ui.BeepCount(), Beeps + 1);
  EXPECT_EQ(Prompt(), kThirdPrompt);
  // Esc goes back to the second end; nothing is undone.
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Esc();
  Send(0);
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(H.Undos, 0);
}

TEST_F(CmdArcTest, HalfCircleAndHalfEllipseItemsCycleTheThirdPointsMeaning) {
  ClickAt(10, 10);
  ClickAt(30, 10);
  EXPECT_EQ(Caption(3), QStringLiteral("半円"));
  Item(3);
  // The caption names the form the next press gives, not the one in force: half circles are on
  // now.
  EXPECT_EQ(Caption(3), QStringLiteral("任意円"));
  ClickAt(15, 12);
  ASSERT_EQ(Arcs(), 1);
  // The third point only picks the side. A circle through all three points would have its centre
  // at (20, -7.75) instead of the middle of the chord.
  EXPECT_EQ(NewestArc().GetPos(), (TFPoint{20, 10}));
  EXPECT_FLOAT_EQ(NewestArc().GetRadius(), 10);
  ClickAt(10, 10);
  ClickAt(30, 10);
  Item(4);
  EXPECT_EQ(Caption(3), QStringLiteral("真円"));
  EXPECT_EQ(Caption(4), QString());
  ClickAt(25, 15);
  ASSERT_EQ(Arcs(), 2);
  // The third point stands 5 above the chord, and that height becomes the half axis, Radius times
  // Flatness.
  EXPECT_FLOAT_EQ(NewestArc().Radius * NewestArc().Flatness, 5);
}

TEST_F(CmdArcTest, CentreFormWithATypedRadius) {
  // Typed lengths are scaled by this factor: 500 becomes a radius of 5 in the drawing, while the
  // message keeps 500.0.
  H.Inv = 0.01L;
  Item(3);
  ClickAt(50, 50);
  ClickAt(60, 50);
  EXPECT_EQ(MenuP.MenuLevel, 311);
  Item(3);
  Enter(500);
  EXPECT_EQ(H.Messages[0], QStringLiteral("半径 = 500.0"));
  EXPECT_EQ(MenuP.MenuLevel, 311);
  // This click is 30 away from the centre but gives only the direction of the end, straight up;
  // the typed radius stays.
  ClickAt(50, 80);
  ASSERT_EQ(Arcs(), 1);
  EXPECT_FLOAT_EQ(NewestArc().GetRadius(), 5);
  EXPECT_NEAR(NewestArc().StartAngle, 0, 1e-5);
  EXPECT_NEAR(NewestArc().EndAngle, 3.14159265 / 2, 1e-5);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  Esc();
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 311);
}

}  // namespace

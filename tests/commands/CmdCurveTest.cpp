// The curve category on the engine with a fake window.
#include <cmath>

#include "commands/CmdCurve.h"
#include "core/MvkCurve.h"
#include "operations/Freehand.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Draws spline and freehand curves through the curve command and checks the curve stored in the
// document and what Esc takes back. Spline clicks collect points that the finish item turns into
// one curve, while a freehand curve grows with the mouse moves between two clicks.
// SketchStepDistance sets how finely a spline is divided and how far the mouse must move for a
// freehand segment. It is shared state, so the constructor sets it for each test.
class CmdCurveTest : public EngineTest {
 protected:
  CmdCurveTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdCurve>(), {TCmdCurve::Category});
    Choose(TCmdCurve::Category);
    SketchStepDistance() = 1.0;
  }
  // The world point the click at P gives (a pixel's).
  TFPoint ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
    // Going to pixels and back can shift P slightly, so tests compare the curve with this point
    // and not with P.
    return Host.Model.ScreenToWorld(State.MousePixel);
  }
  void Enter(Extended V) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = 1;
    Click.Value1 = V;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  TMvkCurve* Curve(int Index = 0) { return dynamic_cast<TMvkCurve*>(Host.Doc(lkCurves).Item(Index)); }
  // Measures the distance from P to the nearest joint, the start or a segment's end, and not to
  // the curve between joints. A small result means that a joint falls on P.
  static double MissOf(const TMvkCurve& C, TFPoint P) {
    double Best = std::hypot(double(C.Pos.X) - P.X, double(C.Pos.Y) - P.Y);
    for (const auto& S : C.Segments) {
      TFPoint E;
      S->GetEndPos(E);
      Best = std::min(Best, std::hypot(double(E.X) - P.X, double(E.Y) - P.Y));
    }
    return Best;
  }
};

TEST_F(CmdCurveTest, SplineRunsThroughItsFourPointsAndEscRedrawsItWithAnotherStep) {
  Send(1);
  std::vector<TFPoint> Points;
  for (const TFPoint P : {TFPoint{5, 5}, TFPoint{15, 20}, TFPoint{25, 10}, TFPoint{40, 25}}) {
    Points.push_back(ClickAt(P.X, P.Y));
  }
  EXPECT_EQ(State.CmdMode, 46);
  EXPECT_EQ(Caption(3), QStringLiteral("指示終了"));
  Send(113);
  EXPECT_EQ(MenuP.MenuLevel, 113);
  // Typed steps are rounded to one decimal: 2.34 becomes 2.3.
  Enter(2.34);
  EXPECT_DOUBLE_EQ(SketchStepDistance(), 2.3);
  Enter(0.04);  // rounds to 0: refused, the step stays
  EXPECT_DOUBLE_EQ(SketchStepDistance(), 2.3);
  Send(1131);
  ASSERT_NE(Curve(), nullptr);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("スプライン曲線")}));
  for (const TFPoint P : Points) EXPECT_LT(MissOf(*Curve(), P), 0.01);
  const int Coarse = Curve()->Count();
  // Esc takes the curve back but keeps its points, so a new step can be typed and the same spline
  // made again.
  Send(-1);
  EXPECT_EQ(Host.Doc(lkCurves).Count(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 113);
  Enter(0.5);
  Send(1131);
  ASSERT_NE(Curve(), nullptr);
  // A step of 0.5 instead of 2.3 divides the same spline into more segments.
  EXPECT_GT(Curve()->Count(), Coarse);
}

TEST_F(CmdCurveTest, LegsAreTakenBackOneByOneThenTheStartIsAskedAgain) {
  Send(1);
  ClickAt(5, 5);
  ClickAt(15, 5);
  ClickAt(15, 5);  // the same spot again: nothing to divide by
  Send(-11);
  Send(-11);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  Send(-11);
  Send(-11);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 0);
  ClickAt(5, 5);
  ClickAt(5, 5);
  Send(113);
  Send(1131);  // all on one spot: nothing is made and Esc undoes nothing
  EXPECT_EQ(Host.Doc(lkCurves).Count(), 0);
  // No curve was made, so the Esc that follows must leave this older step alone.
  Host.UserStep(QStringLiteral("線引き"));
  Send(-1);
  EXPECT_EQ(Host.Undos, 0);
}

TEST_F(CmdCurveTest, FreehandEscWithoutSegmentGoesStraightBack) {
  Send(3);
  EXPECT_TRUE(MenuP.NoNegative);
  ClickAt(5, 5);
  EXPECT_EQ(State.CmdMode, kFreehandMode);
  // Esc right after the start click, before any segment exists, returns to level 3 at once.
  Send(-31);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  ClickAt(5, 5);
  FreehandMove(Host.Model, State, {5.5f, 5});  // closer than the step: nothing
  FreehandMove(Host.Model, State, {10, 5});
  FreehandMove(Host.Model, State, {15, 8});
  ClickAt(20, 8);
  ASSERT_NE(Curve(), nullptr);
  // The segments end at (10, 5), (15, 8) and the closing click (20, 8). The move to (5.5, 5) is
  // only 0.5 long, under the step of 1.0, and adds none.
  EXPECT_EQ(Curve()->Count(), 3);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("手書曲線"));
  Send(-3);
  EXPECT_EQ(Host.Doc(lkCurves).Count(), 0);
}

}  // namespace

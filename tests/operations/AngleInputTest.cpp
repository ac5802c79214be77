// The angle input sub-mode: angles from the X axis and between two rays,
// its Esc steps, the caller's start point kept, and its band.
#include <vector>

#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class AngleInputTest : public OperationsTest {
 protected:
  AngleInputTest() {
    MenuP.OnItemClick = [this](TMenuPanel*, int32_t Index, int32_t, Extended Value1, Extended, const std::string&) {
      Raised.push_back(Index);
      RaisedValue = Value1;
    };
    S.StartPoint = TFPoint{5, 5};  // the caller's start point
    S.AngleInputState = 3;
  }
  void Step(int32_t Index) { Ops.AngleInput(Context, Index); }
  void ClickAt(float X, float Y) {
    S.MousePixel = Pixel(X, Y);
    Step(MenuP.MenuLevel * 10 + 1);
  }
  void MoveTo(float X, float Y) { Ops.DrawRubberBand(S, TFPoint{X, Y}, 15); }

  TCommandState& S = Host.CommandState;
  TMenuPanel MenuP;
  TCommandContext Context{MenuP, S, 7};
  std::vector<int32_t> Raised;
  Extended RaisedValue = 0;
};

TEST_F(AngleInputTest, FromTheXAxisMeasuredFromTheAxisAngleWithoutNormalising) {
  Host.Model.CrossAngle = 30 * PiExt / 180;
  Step(1);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆ﾏｳｽ角　原点◆ﾏｳｽ指示"));
  ClickAt(20, 20);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  EXPECT_EQ(S.CmdMode, 32);
  ClickAt(10, 20);  // straight to the left
  EXPECT_EQ(Raised, (std::vector<int32_t>{1000}));
  EXPECT_NEAR(static_cast<double>(AngleInputResult()), 150, 1e-6);
  EXPECT_NEAR(static_cast<double>(RaisedValue), 150, 1e-6);
  EXPECT_EQ(S.AngleInputState, 5);
  EXPECT_EQ(S.CmdMode, 0);
  EXPECT_EQ(S.StartPoint, (TFPoint{20, 20}));
  EXPECT_EQ(S.AnglePoint, (TFPoint{5, 5}));
}

TEST_F(AngleInputTest, BetweenTwoRaysTheTurnIsSigned) {
  struct TCase {
    TFPoint B;
    double Degrees;
  };
  for (const TCase C : {TCase{{20, 10}, -90}, TCase{{20, 30}, 90}, TCase{{10, 21}, 180 - 5.710593}}) {
    S.AngleInputState = 3;
    Step(13);
    ClickAt(20, 20);  // the vertex
    ClickAt(30, 20);  // A on +X
    EXPECT_EQ(S.CmdMode, 32);
    ClickAt(C.B.X, C.B.Y);
    EXPECT_NEAR(static_cast<double>(AngleInputResult()), C.Degrees, 1e-4);
  }
  EXPECT_EQ(Raised, (std::vector<int32_t>{1000, 1000, 1000}));
}

TEST_F(AngleInputTest, EscStepsBackAndANewOriginKeepsTheCallersStartPoint) {
  Step(1);
  ClickAt(20, 20);
  Step(-11);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(S.CmdMode, 0);
  EXPECT_EQ(S.AngleInputState, 3);
  // "２点間" after Esc continues the same input.
  Step(13);
  ClickAt(30, 30);
  Step(-131);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆ﾏｳｽ角　挟角原点◆ﾏｳｽ指示"));
  Step(-13);
  ClickAt(40, 20);
  ClickAt(40, 30);
  EXPECT_NEAR(static_cast<double>(AngleInputResult()), 90, 1e-6);
  EXPECT_EQ(S.AnglePoint, (TFPoint{5, 5}));
  // Esc at level 1 cancels.
  S.AngleInputState = 3;
  Step(1);
  Step(-1);
  EXPECT_EQ(Raised.back(), -1000);
  EXPECT_EQ(S.AngleInputState, 5);
}

TEST_F(AngleInputTest, TheBandFollowsTheMouseAndLeavesNothingBehind) {
  const QImage Blank = Host.Model.Screen.copy();
  Step(13);
  ClickAt(20, 20);
  ClickAt(30, 20);
  MoveTo(25, 28);
  EXPECT_NE(Host.Model.Screen, Blank);
  MoveTo(14, 12);  // below the vertex: the arc runs the other way
  Step(-1311);
  EXPECT_EQ(Host.Model.Screen, Blank);
  EXPECT_EQ(MenuP.MenuLevel, 131);
}

TEST_F(AngleInputTest, EscInTheMeasurementCommandHandsBackToItsAngleMenu) {
  Context.Selection = 29;
  Step(1);
  ClickAt(20, 20);
  Step(-11);
  EXPECT_EQ(S.AngleInputState, 5);
  EXPECT_EQ(S.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆角度測定◆原点指示　 任意(L) / 読取(R)"));
  // Esc at the vertex itself, before any point.
  S.AngleInputState = 3;
  Step(13);
  Step(-13);
  EXPECT_EQ(S.AngleInputState, 5);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_TRUE(Raised.empty());
}

TEST_F(AngleInputTest, TheDimensionBandLeavesNothingBehindInEachStep) {
  const QImage Blank = Host.Model.Screen.copy();
  S.CmdStep = 8;
  Step(13);
  ClickAt(20, 20);
  ClickAt(30, 20);
  MoveTo(14, 28);  // step 8: the arc from A towards the pointer
  EXPECT_NE(Host.Model.Screen, Blank);
  ClickAt(20, 30);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  MoveTo(25, 26);  // step 9: the arc through the pointer up to ray B
  EXPECT_NE(Host.Model.Screen, Blank);
  ClickAt(25, 20);
  MoveTo(32, 24);  // step 10: with both extension lines
  MoveTo(31, 25);
  EXPECT_NE(Host.Model.Screen, Blank);
  Ops.EndCommandMode(S);
  EXPECT_EQ(Host.Model.Screen, Blank);
}

}  // namespace

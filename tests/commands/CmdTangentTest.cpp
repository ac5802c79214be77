// The tangent commands on the engine with a fake window.
#include "commands/CmdTangent.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "tests/commands/EngineFixture.h"

namespace {

class CmdTangentTest : public EngineTest {
 protected:
  CmdTangentTest() : KeptRadius(ShapeToolState().CircleRadius) {
    Dispatcher.AddHandler(std::make_unique<TCmdTangent>(), {TCmdTangent::Category});
    Choose(TCmdTangent::Category);
  }
  ~CmdTangentTest() override {
    LineToolState() = TLineToolState{};
    ShapeToolState().CircleRadius = KeptRadius;
  }

  TMvkArc* PutCircle(TFPoint C, float R) {
    auto Arc = std::make_unique<TMvkArc>(C, 0, 0.0f, 6.2831855f, 0.0f, 1.0f, R, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    return Raw;
  }
  int IndexIn(int Kind, const TMvkData* Data) {
    for (int i = 0; i < Host.Doc(Kind).Count(); ++i) {
      if (Host.Doc(Kind).Item(i) == Data) return i;
    }
    return -1;
  }
  void At(float X, float Y) { State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y}); }
  // A left click at (X, Y) on the circle Circle (null: on nothing).
  void ClickCircle(float X, float Y, const TMvkArc* Circle) {
    Host.Ops.Picks.clear();
    if (Circle != nullptr) Host.Ops.Picks[lkArcs] = IndexIn(lkArcs, Circle);
    At(X, Y);
    Send(MenuP.MenuLevel * 10 + 1);
  }
  void ClickPoint(float X, float Y) {
    Host.Ops.Picks.clear();
    At(X, Y);
    Send(MenuP.MenuLevel * 10 + 1);
  }
  void Enter(Extended Value) {
    TItemClick Click = PlainClick(MenuP.MenuLevel * 10);
    Click.Count = 1;
    Click.Value1 = Value;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  const TMvkLine& NewestLine() { return *static_cast<const TMvkLine*>(Host.Doc(lkLines).Item(0)); }

  Extended KeptRadius;
};

// A fixed direction left by the tangent at a circle point must not bend the
// common tangent of two circles: it joins the touching points as they are.
TEST_F(CmdTangentTest, CommonTangentIgnoresADirectionLeftFixed) {
  const TMvkArc* Left = PutCircle({10, 10}, 5);
  const TMvkArc* Right = PutCircle({30, 10}, 5);
  Send(1);
  Send(11);
  State.InputOptionFlags = 0x82;
  LineToolState().SpecifiedAngle = 30;
  ClickCircle(10, 15, Left);
  EXPECT_EQ(MenuP.MenuLevel, 111);
  ClickCircle(30, 15, Right);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(NewestLine().GetPos(), (TFPoint{10, 15}));
  EXPECT_EQ(NewestLine().GetEndPos(), (TFPoint{30, 15}));
  EXPECT_EQ(MenuP.MenuLevel, 11);
  EXPECT_EQ(State.CmdStep, 5);
}

// From a point on or inside the circle there is no tangent: refused, no line.
TEST_F(CmdTangentTest, TangentFromAPointOnOrInsideTheCircleIsRefused) {
  const TMvkArc* Circle = PutCircle({10, 10}, 5);
  Send(1);
  Send(13);
  for (const TFPoint Start : {TFPoint{15, 10}, TFPoint{12, 11}}) {
    ClickPoint(Start.X, Start.Y);
    EXPECT_EQ(MenuP.MenuLevel, 131);
    Ui.ClearCalls();
    ClickCircle(10, 15, Circle);
    EXPECT_EQ(Ui.StatusText(1), QStringLiteral("計算不能"));
    EXPECT_EQ(Ui.BeepCount(), 1);
    EXPECT_EQ(Host.Doc(lkLines).Count(), 0);
    EXPECT_EQ(MenuP.MenuLevel, 131);
    Send(-131);
  }
}

// A typed 270 degrees is kept as -90; the tangent of that direction on the
// side clicked runs down the circle's left edge, between the projections of
// the two clicks, and the angle is asked again.
TEST_F(CmdTangentTest, TypedDirectionFoldsAndTheLineRunsAlongIt) {
  const TMvkArc* Circle = PutCircle({20, 20}, 5);
  Send(1);
  Send(14);
  EXPECT_FALSE(State.KeyPreview);
  Enter(270);
  EXPECT_EQ(LineToolState().SpecifiedAngle, -90);
  EXPECT_EQ(MenuP.MenuLevel, 141);
  ClickCircle(15, 20, Circle);
  EXPECT_EQ(MenuP.MenuLevel, 1411);
  ClickPoint(10, 30);
  EXPECT_EQ(MenuP.MenuLevel, 14111);
  ClickPoint(8, 12);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_NEAR(NewestLine().GetPos().X, 15, 1e-5);
  EXPECT_NEAR(NewestLine().GetPos().Y, 30, 1e-5);
  EXPECT_NEAR(NewestLine().GetEndPos().X, 15, 1e-5);
  EXPECT_NEAR(NewestLine().GetEndPos().Y, 12, 1e-5);
  EXPECT_EQ(MenuP.MenuLevel, 14);
  EXPECT_FALSE(State.KeyPreview);
}

// A radius that is not above zero is refused and the last one kept.
TEST_F(CmdTangentTest, RadiusNotAboveZeroIsRefused) {
  Send(2);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  Enter(300);
  EXPECT_EQ(ShapeToolState().CircleRadius, 300);
  for (const Extended Bad : {Extended(0), Extended(-5)}) {
    Ui.ClearCalls();
    Enter(Bad);
    EXPECT_EQ(Ui.BeepCount(), 1);
    EXPECT_EQ(ShapeToolState().CircleRadius, 300);
    EXPECT_EQ(MenuP.MenuLevel, 2);
  }
}

}  // namespace

// The shape bands of the rectangle, polygon, circle, ellipse and arc
// commands: what they draw and make, and the figures without size that
// they refuse.
#include <cmath>
#include <numbers>
#include <vector>

#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class ShapeBandTest : public OperationsTest {
 protected:
  ShapeBandTest() {
    ShapeToolState() = TShapeToolState{};
    LineToolState() = TLineToolState{};
  }
  ~ShapeBandTest() override {
    ShapeToolState() = TShapeToolState{};
    LineToolState() = TLineToolState{};
  }
  TMvkArc& Arc(int i = 0) { return *static_cast<TMvkArc*>(Doc(lkArcs).Item(i)); }
  // Whether the angle of P seen from the arc's centre lies within its run.
  static bool RunsThrough(const TMvkArc& A, TFPoint P) {
    double T = std::atan2(P.Y - A.Pos.Y, P.X - A.Pos.X) - A.StartAngle;
    double Run = A.EndAngle - A.StartAngle;
    T = std::fmod(T + 4 * std::numbers::pi, 2 * std::numbers::pi);
    Run = std::fmod(Run + 4 * std::numbers::pi, 2 * std::numbers::pi);
    if (Run == 0) Run = 2 * std::numbers::pi;
    return T <= Run + 1e-6;
  }

  TCommandState& S = Host.CommandState;
};

TEST_F(ShapeBandTest, EveryShapeBandTakesItselfOffWhenDrawnTwiceThroughTheDispatcher) {
  struct TCase {
    int32_t Mode;
    uint8_t Flags;
  };
  S.StartPoint = TFPoint{20, 20};
  S.SecondPoint = TFPoint{10, 10};
  S.SecondEndPoint = TFPoint{30, 10};
  for (const TCase C : {TCase{10, 0}, TCase{11, 0}, TCase{17, 0}, TCase{18, 0}, TCase{19, 0}, TCase{19, 0x10}}) {
    SCOPED_TRACE(C.Mode);
    const QImage Blank = Host.Model.Screen.copy();
    S.CmdMode = C.Mode;
    S.InputOptionFlags = C.Flags;
    S.RubberMode = 1;
    Ops.DrawRubberBand(S, TFPoint{27, 24}, 15);
    EXPECT_NE(Host.Model.Screen, Blank);
    Ops.DrawRubberBand(S, TFPoint{31, 26}, 15);
    Ops.EndCommandMode(S);
    EXPECT_EQ(S.RubberMode, 1);
    EXPECT_EQ(Host.Model.Screen, Blank);
  }
}

TEST_F(ShapeBandTest, ThreePointArcPassesThroughTheThirdPointOnEitherSide) {
  S.SecondPoint = TFPoint{0, 0};
  S.SecondEndPoint = TFPoint{2, 0};
  const std::vector<TFPoint> Thirds{{1, -1}, {1, 1}, {0.5f, 1.8f}, {1.7f, -0.2f}};
  for (std::size_t i = 0; i < Thirds.size(); ++i) {
    ASSERT_TRUE(ArcBand(Host.Model, S, 1, Thirds[i], lbCreate));
    const TMvkArc& A = Arc();
    SCOPED_TRACE(i);
    EXPECT_TRUE(RunsThrough(A, Thirds[i]));
    // The ends are the arc's ends, whichever way round.
    EXPECT_NEAR(std::hypot(A.Pos.X - 0, A.Pos.Y - 0), A.Radius, 1e-4);
    EXPECT_NEAR(std::hypot(A.Pos.X - 2, A.Pos.Y - 0), A.Radius, 1e-4);
    EXPECT_NEAR(std::hypot(A.Pos.X - Thirds[i].X, A.Pos.Y - Thirds[i].Y), A.Radius, 1e-4);
  }
  // The first two: the unit circle's lower and upper halves.
  EXPECT_NEAR(Arc(3).Pos.X, 1, 1e-6);
  EXPECT_NEAR(Arc(3).StartAngle, std::numbers::pi, 1e-6);
  EXPECT_NEAR(Arc(2).StartAngle, 0, 1e-6);
}

TEST_F(ShapeBandTest, HalfCircleAndHalfEllipseSitOnTheChordOnTheThirdPointsSide) {
  S.SecondPoint = TFPoint{0, 0};
  S.SecondEndPoint = TFPoint{4, 0};
  S.InputOptionFlags = 0x01;
  ASSERT_TRUE(ArcBand(Host.Model, S, 1, TFPoint{3, -0.5f}, lbCreate));
  EXPECT_EQ(Arc().Pos, (TFPoint{2, 0}));
  EXPECT_FLOAT_EQ(Arc().Radius, 2);
  EXPECT_TRUE(RunsThrough(Arc(), TFPoint{2, -2}));
  S.InputOptionFlags = 0x10;
  ASSERT_TRUE(ArcBand(Host.Model, S, 1, TFPoint{1, 1}, lbCreate));
  // Height 1 on a chord of 4: flatness 1/2 about the chord's middle.
  EXPECT_EQ(Arc().Pos, (TFPoint{2, 0}));
  EXPECT_FLOAT_EQ(Arc().Radius * Arc().Flatness, 1);
}

TEST_F(ShapeBandTest, FiguresWithoutSizeAreNeitherDrawnNorMade) {
  const QImage Blank = Host.Model.Screen.copy();
  TFPoint Size;
  S.StartPoint = TFPoint{10, 10};
  // Corners on one horizontal: no rectangle.
  EXPECT_FALSE(RectangleBand(Host.Model, S, 1, TFPoint{30, 10}, lbCreate, Size));
  EXPECT_EQ(CircleBand(Host.Model, S, 1, TFPoint{10, 10}, lbCreate), 0);
  EXPECT_FALSE(PolygonBand(Host.Model, S, 1, TFPoint{10, 10}, lbCreate));
  ShapeToolState().PolygonSides = 2;
  EXPECT_FALSE(PolygonBand(Host.Model, S, 1, TFPoint{20, 10}, lbCreate));
  ShapeToolState().PolygonSides = kMaxPolygonSides + 1;
  EXPECT_FALSE(PolygonBand(Host.Model, S, 1, TFPoint{20, 10}, lbCreate));
  EXPECT_FALSE(EllipseBand(Host.Model, S, 1, TFPoint{10, 10}, lbCreate));
  // A fixed tilt across the pointer's direction leaves no major axis.
  S.InputOptionFlags = 0x02;
  ShapeToolState().EllipseTilt = 90;
  EXPECT_FALSE(EllipseBand(Host.Model, S, 1, TFPoint{20, 10}, lbCreate));
  S.InputOptionFlags = 0;
  S.SecondPoint = TFPoint{0, 0};
  S.SecondEndPoint = TFPoint{2, 0};
  EXPECT_FALSE(ArcBand(Host.Model, S, 1, TFPoint{5, 0}, lbCreate));
  EXPECT_FALSE(ArcBand(Host.Model, S, 1, TFPoint{1, 0}, lbPreview));
  EXPECT_EQ(Doc(lkLines).Count() + Doc(lkArcs).Count(), 0);
  EXPECT_EQ(Host.Model.Screen, Blank);
}

TEST_F(ShapeBandTest, PolygonsBySizeKindAndEllipsesByFixedValues) {
  // A triangle of side 100 (kind 3) placed by its centre at angle 0 stands
  // on a horizontal bottom side of 100.
  ShapeToolState().PolygonSides = 3;
  ShapeToolState().PolygonSizeKind = 3;
  ShapeToolState().PolygonSize = 100;
  S.CmdOption = 0;
  ASSERT_TRUE(PolygonBand(Host.Model, S, 1, TFPoint{200, 200}, lbCreate));
  ASSERT_EQ(Doc(lkLines).Count(), 3);
  int Horizontal = 0;
  for (int i = 0; i < 3; ++i) {
    const auto& L = *static_cast<TMvkLine*>(Doc(lkLines).Item(i));
    EXPECT_NEAR(std::hypot(L.GetEndPos().X - L.GetPos().X, L.GetEndPos().Y - L.GetPos().Y), 100, 1e-3);
    if (std::fabs(L.GetEndPos().Y - L.GetPos().Y) < 1e-3 && L.GetPos().Y < 200) ++Horizontal;
  }
  EXPECT_EQ(Horizontal, 1);

  // The ellipse with a fixed tilt and major radius (1:100).
  S.StartPoint = TFPoint{50, 50};
  S.InputOptionFlags = 0x01 | 0x02;
  ShapeToolState().EllipseTilt = 30;
  ShapeToolState().CircleRadius = 2000;
  ShapeToolState().EllipseRatio = 0.25;
  ASSERT_TRUE(EllipseBand(Host.Model, S, 0.01L, TFPoint{90, 45}, lbCreate));
  EXPECT_FLOAT_EQ(Arc().Radius, 20);
  EXPECT_FLOAT_EQ(Arc().Flatness, 0.25f);
  EXPECT_NEAR(Arc().Tilt, std::numbers::pi / 6, 1e-6);
  EXPECT_NEAR(Arc().EndAngle - Arc().StartAngle, 2 * std::numbers::pi, 1e-6);
}

}  // namespace

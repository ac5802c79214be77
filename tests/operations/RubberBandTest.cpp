// The rubber-band dispatcher and the constrained line band.
#include <cmath>

#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Each test starts in mode 8 from (10, 10) with no band drawn, which RubberMode 1 stands for. The
// line tool's state outlives the fixture, so it is reset on both sides of a test.
class RubberBandTest : public OperationsTest {
 protected:
  RubberBandTest() {
    LineToolState() = TLineToolState{};
    S.StartPoint = TFPoint{10, 10};
    S.CmdMode = 8;
    S.RubberMode = 1;
  }
  ~RubberBandTest() override { LineToolState() = TLineToolState{}; }
  // Asks for the end point without making a line. The call may still move S.StartPoint, as the
  // reference line test shows.
  TFPoint End(TFPoint P) { return LineRubberBand(Host.Model, S, Host.Inv, P, lbCompute); }

  TCommandState& S = Host.CommandState;
};

TEST_F(RubberBandTest, BandMovesWithoutLeavingAStaleImageAndEndsClean) {
  // A copy of the pixels taken before any band; comparing the whole screen with it at the end
  // shows any pixel a moved band left behind.
  const QImage Blank = Host.Model.Screen.copy();
  Ops.DrawRubberBand(S, TFPoint{30, 20}, 15);
  EXPECT_EQ(S.RubberMode, 0);
  EXPECT_EQ(S.CurrentPoint, (TFPoint{30, 20}));
  EXPECT_NE(Host.Model.Screen, Blank);
  Ops.DrawRubberBand(S, TFPoint{40, 25}, 15);
  EXPECT_EQ(S.CurrentPoint, (TFPoint{40, 25}));
  EXPECT_EQ(Ui.StatusText(1).left(3), QStringLiteral("長さ："));
  Ops.EndCommandMode(S);
  EXPECT_EQ(S.RubberMode, 1);
  EXPECT_EQ(Host.Model.Screen, Blank);
}

// An outline being clicked shows its next side as a dotted band, which
// ends clean and leaves the pen's line type as it was.
TEST_F(RubberBandTest, OutlineBandIsDottedAndEndsClean) {
  const QImage Blank = Host.Model.Screen.copy();
  S.CmdMode = 46;
  Host.Model.CurLineType = 1;
  Ops.DrawRubberBand(S, TFPoint{40, 10}, 15);
  // Copied while the band is still up, since EndCommandMode wipes it from the screen.
  const QImage Dotted = Host.Model.Screen.copy();
  EXPECT_NE(Dotted, Blank);
  EXPECT_EQ(Host.Model.CurLineType, 1);
  Ops.EndCommandMode(S);
  EXPECT_EQ(Host.Model.Screen, Blank);
  // The same band in the solid type covers more pixels.
  S.CmdMode = 8;
  Ops.DrawRubberBand(S, TFPoint{40, 10}, 15);
  // Counts the pixels that differ from the blank screen, so whatever was there before the band
  // does not count.
  const auto Lit = [&Blank](const QImage& Image) {
    int N = 0;
    for (int y = 0; y < Image.height(); ++y) {
      for (int x = 0; x < Image.width(); ++x) N += Image.pixel(x, y) != Blank.pixel(x, y);
    }
    return N;
  };
  EXPECT_LT(Lit(Dotted), Lit(Host.Model.Screen));
  Ops.EndCommandMode(S);
}

TEST_F(RubberBandTest, NoBandWhileAGestureCursorShowsOrInAModeWithoutOne) {
  const QImage Blank = Host.Model.Screen.copy();
  // Either condition alone must hold the band back: first the cursor in a mode that has a band,
  // then mode 0 with the cursor gone. RubberMode staying 1 shows that nothing was begun.
  Host.Model.ControlCursor = 10;
  Ops.DrawRubberBand(S, TFPoint{30, 20}, 15);
  EXPECT_EQ(S.RubberMode, 1);
  Host.Model.ControlCursor = 0;
  S.CmdMode = 0;
  Ops.DrawRubberBand(S, TFPoint{30, 20}, 15);
  EXPECT_EQ(Host.Model.Screen, Blank);
}

TEST_F(RubberBandTest, FixedLengthAlongFixedAngleWhateverTheMouseDistance) {
  // The specified length is in real units and Inv brings it to the drawing: 3000 * 0.01 = 30. At
  // 30 degrees the end is 30 * sin 30 = 15 above the start, hence Y = 25.
  Host.Inv = 0.01L;  // 1:100
  LineToolState().SpecifiedLength = 3000;
  LineToolState().SpecifiedAngle = 30;
  S.InputOptionFlags = 0x01 | 0x02;
  // The pointers lie both nearer and farther than 30 from the start, and none of them at 30
  // degrees.
  for (const TFPoint P : {TFPoint{40, 40}, TFPoint{12, 11}, TFPoint{90, 50}}) {
    const TFPoint Q = End(P);
    EXPECT_NEAR(Q.X, 10 + 30 * std::cos(3.14159265 / 6), 1e-4);
    EXPECT_NEAR(Q.Y, 25, 1e-4);
  }
}

TEST_F(RubberBandTest, AngleStepsCountFromTheAxisAngle) {
  S.CmdMode = 7;
  S.InputOptionFlags = 0x02;
  // StepAngle is in radians, unlike SpecifiedAngle and PerpendicularAngle, which these tests give
  // in degrees.
  S.StepAngle = 3.14159265358979L / 4;
  const TFPoint Q = End(TFPoint{20, 19});  // about 42 degrees: 45
  EXPECT_NEAR(Q.X - 10, Q.Y - 10, 1e-4);
  Host.Model.CrossAngle = 3.14159265358979 / 12;  // 15 degrees
  // Steps of 45 degrees counted from 15 fall on -30, 15 and 60, and 15 is the nearest to 3.
  // Counted from zero the answer would be 0, so this tells the two apart.
  const TFPoint R = End(TFPoint{20, 10.5f});        // about 3 degrees: 15
  EXPECT_NEAR(std::atan2(R.Y - 10, R.X - 10), 3.14159265358979 / 12, 1e-5);
}

TEST_F(RubberBandTest, StartSlidesOnTheReferenceLine) {
  S.InputOptionFlags = 0x20;
  S.SecondPoint = TFPoint{0, 0};
  S.SecondEndPoint = TFPoint{100, 0};
  S.PerpendicularAngle = 90;
  // The foot of the pointer on the reference line is (37, 0). The start moves there from (10, 10),
  // and the band then rises at 90 degrees to the pointer's height.
  const TFPoint Q = End(TFPoint{37, 12});
  EXPECT_EQ(S.StartPoint, (TFPoint{37, 0}));
  EXPECT_NEAR(Q.X, 37, 1e-4);
  EXPECT_NEAR(Q.Y, 12, 1e-4);
}

TEST_F(RubberBandTest, CreateMakesOneLoggedLineWithTheCanvasPen) {
  Host.Model.CurGroup = 2;
  Host.Model.CurLayer = 7;
  Host.Model.CurColor = 3;
  Host.Model.SetCurLineType(2);
  // Made only points at the new line; the line itself is in the document's list.
  TMvkLine* Made = nullptr;
  LineRubberBand(Host.Model, S, Host.Inv, TFPoint{50, 10}, lbCreate, &Made);
  ASSERT_NE(Made, nullptr);
  ASSERT_EQ(Doc(lkLines).Count(), 1);
  EXPECT_EQ(Made->GetPos(), (TFPoint{10, 10}));
  EXPECT_EQ(Made->GetEndPos(), (TFPoint{50, 10}));
  EXPECT_EQ(Made->LayerGroup, 2);
  EXPECT_EQ(Made->Layer, 7);
  EXPECT_EQ(Made->Color, 3);
  EXPECT_EQ(Made->LineType, 2);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("長さ：40.0 角度：0.0"));
}

TEST_F(RubberBandTest, FixedRectangleSitsOnItsBasePosition) {
  ShapeToolState().RectangleSize = TFPoint{100, 50};
  ShapeToolState().RectangleBasePosition = 2;  // the middle of the bottom side
  S.InputOptionFlags = 0x01;
  S.CmdMode = 10;
  TFPoint Size;
  // With the middle of the bottom side at (100, 100), the sides lie at X = 100 - 50 and 100 + 50,
  // and Y runs from 100 to 150.
  RectangleBand(Host.Model, S, 1, TFPoint{100, 100}, lbCreate, Size);
  EXPECT_EQ(Size, (TFPoint{100, 50}));
  // A set of the first points lets the sides come in any order, but each must start at a corner of
  // its own or one would be absent.
  std::set<std::pair<float, float>> Corners;
  for (int i = 0; i < Doc(lkLines).Count(); ++i) {
    const TFPoint A = Doc(lkLines).Item(i)->GetPos();
    Corners.insert({A.X, A.Y});
  }
  EXPECT_EQ(Corners, (std::set<std::pair<float, float>>{{50, 150}, {150, 150}, {150, 100}, {50, 100}}));
  // The fixture resets only the line tool's state, so the shape tool's is put back here, or later
  // tests would inherit the fixed size.
  ShapeToolState() = TShapeToolState{};
}

}  // namespace

// The parallel line of the line-drawing mode (command mode 12).
#include <array>

#include "operations/LineBand.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class ParallelLinesTest : public OperationsTest {
 protected:
  ParallelLinesTest() {
    S.SecondPoint = TFPoint{0, 10};
    S.SecondEndPoint = TFPoint{40, 10};
    S.ParallelDistance = 300;  // real mm
    Host.Inv = 0.01L;          // 1:100, so 3 paper mm
  }
  int Make(TFPoint P, bool Single, TLineBandMode Mode = lbCreate) {
    return ParallelLines(Host.Model, S, Host.Inv, P, Single, Mode, Last);
  }
  TMvkLine& Line(int i) { return *static_cast<TMvkLine*>(Doc(lkLines).Item(i)); }

  TCommandState& S = Host.CommandState;
  std::array<TFPoint, 2> Last;
};

TEST_F(ParallelLinesTest, SingleParallelGoesToThePointersSide) {
  struct Case {
    TFPoint Pointer;
    uint8_t Flags;
    float Y;
  };
  const Case Cases[] = {
      {{20, 15}, 0x01, 13},  // fixed distance, pointer above
      {{20, 2}, 0x01, 7},    // fixed distance, pointer below (right of the base direction)
      {{20, 10}, 0x01, 13},  // on the base: the left side
      {{60, 16}, 0x00, 16},  // free: through the pointer, beyond the base's end too
  };
  for (const Case& C : Cases) {
    ClearList(lkLines);
    S.InputOptionFlags = C.Flags;
    EXPECT_EQ(Make(C.Pointer, true), 1);
    ASSERT_EQ(Doc(lkLines).Count(), 1);
    EXPECT_NEAR(Line(0).GetPos().Y, C.Y, 1e-5) << C.Pointer.X << "," << C.Pointer.Y;
    EXPECT_NEAR(Line(0).GetEndPos().Y, C.Y, 1e-5);
    EXPECT_NEAR(Line(0).GetPos().X, 0, 1e-5);
    EXPECT_NEAR(Line(0).GetEndPos().X, 40, 1e-5);
  }
}

TEST_F(ParallelLinesTest, PreviewDrawnTwiceLeavesTheScreenAsItWas) {
  const QImage Blank = Host.Model.Screen.copy();
  S.InputOptionFlags = 0x01;
  Make({20, 15}, true, lbPreview);
  EXPECT_NE(Host.Model.Screen, Blank);
  EXPECT_EQ(Doc(lkLines).Count(), 0);
  Make({20, 15}, true, lbPreview);
  EXPECT_EQ(Host.Model.Screen, Blank);
  // The band dispatcher draws it in mode 12 and the mode's end takes it off.
  S.CmdMode = 12;
  S.RubberMode = 1;
  Ops.DrawRubberBand(S, TFPoint{20, 15}, 15);
  EXPECT_NE(Host.Model.Screen, Blank);
  Ops.EndCommandMode(S);
  EXPECT_EQ(Host.Model.Screen, Blank);
}

TEST_F(ParallelLinesTest, ManyParallelsFillUpToThePointerOnly) {
  S.MousePixel = Pixel(20, 20);  // 10 mm from the base: three 3 mm steps
  EXPECT_EQ(Make({20, 20}, false), 3);
  ASSERT_EQ(Doc(lkLines).Count(), 3);
  EXPECT_NEAR(Last[0].Y, 19, 1e-4);
  EXPECT_EQ(S.SecondPoint, Last[0]);
  // Nearer than one step: nothing is made.
  ClearList(lkLines);
  S.SecondPoint = TFPoint{0, 10};
  S.SecondEndPoint = TFPoint{40, 10};
  S.MousePixel = Pixel(20, 12);
  EXPECT_EQ(Make({20, 12}, false), 0);
  EXPECT_EQ(Doc(lkLines).Count(), 0);
  // A distance of nothing makes nothing rather than lines without end.
  S.ParallelDistance = 0;
  S.MousePixel = Pixel(20, 30);
  EXPECT_EQ(Make({20, 30}, false), 0);
}

}  // namespace

// The parallel circle, double-line and two-side tools.
#include <cmath>

#include "core/MvkGeometry.h"
#include "operations/ParallelTools.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Checks three tools on the fixture's canvas: a circle parallel to a picked arc, a double line
// along a base, and two sides of given lengths over a base. The tools take their points, distance
// and option flags from the host's command state, while the widths and side lengths sit in
// DoubleLineState(), reached without the host. StartDoubleLine and TwoSideApexes prepare the
// points before the matching band or create call. Create calls add to the document lists, whereas
// a preview only toggles pixels, so drawing it a second time restores the screen.
class ParallelToolsTest : public OperationsTest {
 protected:
  TCommandState& S = Host.CommandState;
  TMvkLine& LineAt(int i) { return *static_cast<TMvkLine*>(Doc(lkLines).Item(i)); }
  void ExpectNear(TFPoint P, TFPoint Q) {
    EXPECT_NEAR(P.X, Q.X, 1e-4);
    EXPECT_NEAR(P.Y, Q.Y, 1e-4);
  }
};

// The radius of the picked circle travels in SecondPoint.X. With flag 0x01 the distance is added
// or taken off according to the pointer's side; without it the pointer's distance from the centre
// is the radius.
TEST_F(ParallelToolsTest, ParallelCircleRadiusFollowsThePointersSide) {
  struct Case {
    uint8_t Flags;
    Extended Distance;
    TFPoint Pointer;
    Extended Radius;
  };
  // The centre is (10, 10) and the picked radius 5. Pointer (12, 10) is 2 from the centre, so
  // inside: 5 - 2 = 3. The free case ignores the distance: (13, 14) is 3 across and 4 up, which
  // gives 5.
  const Case Cases[] = {
      {0x01, 2, {17, 10}, 7},  // outside: radius plus the distance
      {0x01, 2, {15, 10}, 7},  // exactly on the circle counts as outside
      {0x01, 2, {12, 10}, 3},  // inside: minus
      {0x01, 5, {11, 10}, 0},  // the distance of the radius: nothing left
      {0x00, 2, {13, 14}, 5},  // free: through the pointer
  };
  S.SecondPoint = TFPoint{5, 0};
  for (const Case& C : Cases) {
    S.InputOptionFlags = C.Flags;
    S.ParallelDistance = C.Distance;
    EXPECT_NEAR(static_cast<double>(ParallelCircleRadius(S, {10, 10}, 1, C.Pointer)),
                static_cast<double>(C.Radius), 1e-6);
  }
}

TEST_F(ParallelToolsTest, ParallelCircleIsMadeFromTheCopyAndRefusedWithoutRadius) {
  TMvkArc* Picked = PutArc({10, 10}, 5, 0, 1.5f);
  // The tool works from a clone, so the picked arc stays in the document and the count goes from 1
  // to 2 on creation.
  std::unique_ptr<TMvkData> Copy = Picked->Clone();
  auto& Arc = static_cast<TMvkArc&>(*Copy);
  S.SecondPoint = TFPoint{5, 0};
  S.InputOptionFlags = 0x01;
  // 200 real mm at an inverse scale of 0.01 are 2 paper mm. The pointer (20, 10) is 10 from the
  // centre, outside, so the new radius is 5 + 2 = 7.
  S.ParallelDistance = 200;
  Host.Inv = 0.01L;
  const QImage Blank = Host.Model.Screen.copy();
  EXPECT_EQ(ParallelCircles(Host.Model, S, Host.Inv, {20, 10}, Arc, lbPreview), nullptr);
  EXPECT_NE(Host.Model.Screen, Blank);
  ParallelCircles(Host.Model, S, Host.Inv, {20, 10}, Arc, lbPreview);
  EXPECT_EQ(Host.Model.Screen, Blank);
  TMvkArc* Made = ParallelCircles(Host.Model, S, Host.Inv, {20, 10}, Arc, lbCreate);
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Doc(lkArcs).Count(), 2);
  EXPECT_FLOAT_EQ(Made->GetRadius(), 7);
  EXPECT_FLOAT_EQ(Made->EndAngle, 1.5f);
  EXPECT_EQ(Made->State, stNormal);
  // Inside, farther than the radius: no circle.
  S.ParallelDistance = 600;
  // 600 real mm are 6 on paper, and inside the circle 5 - 6 is negative, so nothing may be added
  // to the list.
  EXPECT_EQ(ParallelCircles(Host.Model, S, Host.Inv, {11, 10}, Arc, lbCreate), nullptr);
  EXPECT_EQ(Doc(lkArcs).Count(), 2);
}

TEST_F(ParallelToolsTest, DoubleLineSidesGoToTheFeetAndAWidthOfNothingLeavesItsSideOut) {
  struct Case {
    std::array<Extended, 2> Widths;
    TFPoint Start;
    int Count;
    std::vector<float> Ys;  // the made lines' heights, left first
  };
  // The base runs along +X, so left is +Y. For widths 2 and 3, start (10, 1) and pointer (30, 7)
  // drop to the base at x = 10 and x = 30, giving lines at y = 2 and y = -3 between them.
  const Case Cases[] = {
      {{2, 3}, {10, 1}, 2, {2, -3}},
      {{0, 5}, {10, 1}, 1, {-5}},
      // The start on the base's first point measures from its second: the
      // left side is below.
      {{2, 0}, {0, 0}, 1, {-2}},
  };
  for (const Case& C : Cases) {
    ClearList(lkLines);
    DoubleLineState().Widths = C.Widths;
    StartDoubleLine(S, {0, 0}, {40, 0}, C.Start, 1);
    ExpectNear(S.CurrentPoint, {C.Start.X, 0});
    // A side of width 0 leaves its slot null; the loop below skips it and keeps a separate index
    // into Ys.
    std::array<TMvkLine*, 2> Made{};
    EXPECT_EQ(DoubleLineRubberBand(Host.Model, S, 1, {30, 7}, lbCreate, &Made), C.Count);
    ASSERT_EQ(Doc(lkLines).Count(), C.Count);
    std::size_t i = 0;
    for (TMvkLine* Line : Made) {
      if (Line == nullptr) continue;
      ASSERT_LT(i, C.Ys.size());
      ExpectNear(Line->GetPos(), {C.Start.X, C.Ys[i]});
      ExpectNear(Line->GetEndPos(), {30, C.Ys[i]});
      ++i;
    }
  }
  // An end at the start makes nothing.
  ClearList(lkLines);
  // The pointer (10, 5) has its foot at (10, 0), the start itself, so both sides would have no
  // length.
  DoubleLineState().Widths = {2, 2};
  StartDoubleLine(S, {0, 0}, {40, 0}, {10, 0}, 1);
  EXPECT_EQ(DoubleLineRubberBand(Host.Model, S, 1, {10, 5}, lbCreate), 0);
  EXPECT_EQ(Doc(lkLines).Count(), 0);
  // The widths are not part of the fixture's host, so each test that changes them puts the
  // defaults back for whichever runs next.
  DoubleLineState() = TDoubleLineState{};
}

TEST_F(ParallelToolsTest, TwoSideApexesAndTheSideOfThePointer) {
  DoubleLineState().TwoSideBase = {TFPoint{0, 0}, TFPoint{8, 0}};
  DoubleLineState().Widths = {5, 5};
  // Two sides of 5 over a base of 8 meet above its middle, x = 4, at height sqrt(25 - 16) = 3. The
  // mirrored apexes go to StartPoint and SecondPoint; the checks leave open which one is above.
  ASSERT_TRUE(TwoSideApexes(S, 1));
  EXPECT_NEAR(S.StartPoint.X, 4, 1e-4);
  EXPECT_NEAR(std::fabs(S.StartPoint.Y), 3, 1e-4);
  EXPECT_NEAR(S.SecondPoint.Y, -S.StartPoint.Y, 1e-4);
  S.InputOptionFlags = 0x01;
  // The pointer above the base (its left): the apex above.
  EXPECT_EQ(TwoSideLines(Host.Model, S, {4, 9}, lbCreate), 2);
  ASSERT_EQ(Doc(lkLines).Count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(LineAt(i).GetEndPos().Y, 3, 1e-4);
  // The preview marks the base's first end and goes off when drawn again.
  const QImage Before = Host.Model.Screen.copy();
  std::vector<QPoint> Marks;
  // The marker is drawn through a callback, once per preview, so two previews must report the same
  // pixel twice.
  const auto Mark = [&](QPoint P) { Marks.push_back(P); };
  TwoSideLines(Host.Model, S, {4, -9}, lbPreview, Mark);
  TwoSideLines(Host.Model, S, {4, -9}, lbPreview, Mark);
  EXPECT_EQ(Host.Model.Screen, Before);
  EXPECT_EQ(Marks, (std::vector<QPoint>{Pixel(0, 0), Pixel(0, 0)}));
  // Sides that cannot meet over the base.
  struct Case {
    std::array<Extended, 2> Lengths;
  };
  // 3 + 4 = 7 falls short of the base of 8, 10 - 1 = 9 overshoots it, and 0 with 8 gives a flat
  // triangle.
  for (const Case C : {Case{{3, 4}}, Case{{1, 10}}, Case{{0, 8}}}) {
    DoubleLineState().Widths = C.Lengths;
    EXPECT_FALSE(TwoSideApexes(S, 1)) << C.Lengths[0] << "," << C.Lengths[1];
  }
  DoubleLineState() = TDoubleLineState{};
}

TEST_F(ParallelToolsTest, GuideGridLineIsPickedWithinTheToleranceOnly) {
  auto Grid = std::make_unique<TMvkLine>(TFPoint{0, 20}, 0, TFPoint{40, 20}, 1, 1, 0, 0, 0);
  Host.Model.GuideGrid.InsertInLayer(0, 0, std::move(Grid));
  std::array<TFPoint, 2> Ends{};
  // The line is at y = 20, so 20.5 is half a millimetre off, within the 1 mm tolerance, while 25
  // is 5 mm off. The bool decides whether a miss is reported to the user.
  ASSERT_TRUE(PickGuideGridLine(Host.Model, Pixel(10, 20.5f), true, Ends));
  EXPECT_EQ(Ends[0], (TFPoint{0, 20}));
  EXPECT_EQ(Ends[1], (TFPoint{40, 20}));
  EXPECT_FALSE(PickGuideGridLine(Host.Model, Pixel(10, 25), false, Ends));
  EXPECT_EQ(Ui.BeepCount(), 0);
  EXPECT_FALSE(PickGuideGridLine(Host.Model, Pixel(10, 25), true, Ends));
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読み取り可能データ無し"));
}

TEST_F(ParallelToolsTest, FamilyBandsDrawnTwiceLeaveTheScreenAsItWas) {
  TMvkArc* Picked = PutArc({20, 20}, 5, 0, 0);
  std::unique_ptr<TMvkData> Copy = Picked->Clone();
  S.PickedArc = Copy.get();
  S.SecondPoint = TFPoint{5, 0};
  S.ParallelDistance = 2;
  DoubleLineState().TwoSideBase = {TFPoint{0, 0}, TFPoint{8, 0}};
  // These widths serve twice: as the offsets of the double line in mode 15 and as the side lengths
  // in mode 53.
  DoubleLineState().Widths = {5, 5};
  ASSERT_TRUE(TwoSideApexes(S, 1));
  const QImage Blank = Host.Model.Screen.copy();
  for (const int Mode : {13, 15, 53}) {
    S.CmdMode = Mode;
    S.InputOptionFlags = 0x01;
    if (Mode == 15) StartDoubleLine(S, {0, 30}, {40, 30}, {5, 30}, 1);
    EXPECT_TRUE(IsParallelFamilyBand(Mode));
    ASSERT_TRUE(DrawParallelFamilyBand(Host.Model, S, 1, {30, 33}));
    EXPECT_NE(Host.Model.Screen, Blank) << Mode;
    ASSERT_TRUE(DrawParallelFamilyBand(Host.Model, S, 1, {30, 33}));
    EXPECT_EQ(Host.Model.Screen, Blank) << Mode;
  }
  // Mode 12, the single parallel line, has a band of its own, so this family must decline it.
  S.CmdMode = 12;
  EXPECT_FALSE(IsParallelFamilyBand(12));
  EXPECT_FALSE(DrawParallelFamilyBand(Host.Model, S, 1, {30, 33}));
  // PickedArc points into the local Copy, which dies with this test body while the command state
  // lives on until the fixture goes.
  S.PickedArc = nullptr;
  DoubleLineState() = TDoubleLineState{};
}

}  // namespace

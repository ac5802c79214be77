// Picks: the tolerance edges, the deleted and hidden entities that are never
// picked, the nearest-line rule and the arc range.
#include <limits>
#include <numbers>

#include "core/MvkGeometry.h"
#include "operations/PickTests.h"
#include "operations/Picking.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class PickingTest : public OperationsTest {
 protected:
  int Pick(float X, float Y, int Kind = lkLines) {
    int Part = -1;
    return Ops.PickInLayers(Pixel(X, Y), Kind, false, Part);
  }
};

TEST_F(PickingTest, ToleranceIsStrictAndEndsCountOnlyForTheSegmentTest) {
  TMvkLine* Line = PutLine({10, 10}, {20, 10});
  const Extended T = PickTolerance(Host.Model);
  ASSERT_DOUBLE_EQ(static_cast<double>(T), 1.0);
  struct TCase {
    TFPoint P;
    bool Segment;        // PickInLayers
    bool Perpendicular;  // PickNearestLine, IsNearLineOrArc
  };
  const TCase Cases[] = {
      {{15, 10.875f}, true, true},  // 7 pixels above the middle
      {{15, 11}, false, false},     // exactly the tolerance away
      {{20.75f, 10}, true, false},  // beyond the end, within the tolerance
      {{21, 10}, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.P.X << "," << C.P.Y);
    EXPECT_EQ(Pick(C.P.X, C.P.Y) == 0, C.Segment);
    EXPECT_EQ(PickNearestLine(Host, Pixel(C.P.X, C.P.Y), lkLines, false) == 0, C.Perpendicular);
    EXPECT_EQ(IsNearLineOrArc(*Line, C.P, T), C.Perpendicular);
  }
}

TEST_F(PickingTest, DeletedHiddenAndUnpickableEntitiesAreSkipped) {
  TMvkLine* Deleted = PutLine({10, 10}, {20, 10});
  Deleted->State = 4;
  EXPECT_EQ(Pick(15, 10), -1);
  EXPECT_EQ(PickNearestLine(Host, Pixel(15, 10), lkLines, false), -1);

  TMvkLine* Aux = PutLine({10, 20}, {20, 20});
  Aux->LineType = 9;
  EXPECT_EQ(Pick(15, 20), IndexOf(lkLines, Aux));
  Host.AuxHidden = true;
  EXPECT_EQ(Pick(15, 20), -1);

  PutLine({10, 30}, {20, 30}, 2, 5);
  Host.Unpickable.insert({2, 5});
  EXPECT_EQ(Pick(15, 30), -1);
}

TEST_F(PickingTest, AMissReportsOnlyWhenAsked) {
  int Part = 0;
  EXPECT_EQ(Ops.PickInLayers(Pixel(5, 5), lkLines, false, Part), -1);
  EXPECT_EQ(Ui.BeepCount(), 0);
  EXPECT_EQ(Ops.PickInLayers(Pixel(5, 5), lkLines, true, Part), -1);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読み取り可能データ無し"));
}

TEST_F(PickingTest, NearestLineWinsAndTiesGoToTheFirstVisited) {
  TMvkLine* Lower = PutLine({10, 10.5f}, {20, 10.5f}, 0, 1);
  TMvkLine* Upper = PutLine({10, 9.5f}, {20, 9.5f}, 3, 0);
  TMvkLine* Nearer = PutLine({10, 10.25f}, {20, 10.25f}, 5, 0);
  // Both picks take the nearest, not the first in the lowest bucket; of
  // equal distances the first visited.
  EXPECT_EQ(Pick(15, 10), IndexOf(lkLines, Nearer));
  EXPECT_EQ(PickNearestLine(Host, Pixel(15, 10), lkLines, false), IndexOf(lkLines, Nearer));
  Nearer->State = 4;
  EXPECT_EQ(Pick(15, 10), IndexOf(lkLines, Lower));
  EXPECT_EQ(PickNearestLine(Host, Pixel(15, 10), lkLines, false), IndexOf(lkLines, Lower));
  (void)Upper;
}

TEST_F(PickingTest, ArcsByTheirDrawnPartOnly) {
  // A quarter arc from 0 to 90 degrees, radius 10 about (20, 20).
  TMvkArc* Arc = PutArc({20, 20}, 10, 0, std::numbers::pi_v<float> / 2);
  const TFPoint OnArc{20 + 10 * 0.70710678f, 20 + 10 * 0.70710678f};
  EXPECT_EQ(Pick(OnArc.X, OnArc.Y, lkArcs), 0);
  EXPECT_TRUE(IsNearLineOrArc(*Arc, OnArc, 1));
  const TFPoint OffArc{20 - 10 * 0.70710678f, 20 - 10 * 0.70710678f};
  EXPECT_EQ(Pick(OffArc.X, OffArc.Y, lkArcs), -1);
  EXPECT_FALSE(IsNearLineOrArc(*Arc, OffArc, 1));
  // A wrapping arc (300 to 60 degrees) holds 0 degrees.
  Arc->StartAngle = 5 * std::numbers::pi_v<float> / 3;
  Arc->EndAngle = std::numbers::pi_v<float> / 3;
  EXPECT_TRUE(AngleOnArc(*Arc, 0));
  EXPECT_FALSE(AngleOnArc(*Arc, std::numbers::pi_v<float>));
  // A full circle, its end one turn as a single holds: every direction.
  Arc->StartAngle = 0;
  Arc->EndAngle = static_cast<float>(2 * std::numbers::pi_v<float>);
  for (const float A : {0.0f, std::numbers::pi_v<float> / 2, -std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>}) EXPECT_TRUE(AngleOnArc(*Arc, A)) << A;
  EXPECT_TRUE(IsNearLineOrArc(*Arc, TFPoint{20, 30}, 1));
}

TEST_F(PickingTest, ArcsWithAnglesFromNowhereEndInsteadOfHanging) {
  // Angles a damaged file may hold: an outline never runs past one turn.
  TMvkArc* Arc = PutArc({20, 20}, 10, 0, 1e30f);
  EXPECT_LE(ArcOutline(*Arc, 5).size(), 73u);
  Arc->EndAngle = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(ArcOutline(*Arc, 5).empty());
  EXPECT_EQ(Pick(30, 20, lkArcs), -1);
  TFPoint P;
  EXPECT_FALSE(Ops.SnapPoint(P, Pixel(30, 20), false));
}

}  // namespace

// The snap: ends, crossings (near the pointer and on the drawn part of an
// arc only), the nearest of the first kind that has one, deleted entities
// never read, the marker, the miss.
#include <numbers>

#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "operations/Snapping.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class SnappingTest : public OperationsTest {
 protected:
  bool Snap(float X, float Y, TFPoint& P) { return Ops.SnapPoint(P, Pixel(X, Y), false); }
};

TEST_F(SnappingTest, ReadsTheEndOfALineAndLeavesTheMarker) {
  PutLine({10, 10}, {50, 10});
  TFPoint P;
  ASSERT_TRUE(Snap(50.25f, 10, P));  // 2 pixels beside the end
  EXPECT_EQ(P, (TFPoint{50, 10}));
  EXPECT_TRUE(Host.CommandState.SnapMarkShown);
  EXPECT_EQ(Host.CommandState.SnapMarkPixel, Pixel(50, 10));
  ASSERT_EQ(Host.Markers.size(), 1u);
  EXPECT_EQ(Host.Markers[0], Pixel(50, 10));
}

TEST_F(SnappingTest, ReadsTheNearestCrossingOfTheOutlinesNearThePointer) {
  PutLine({10, 10}, {50, 10});
  PutLine({30, 0}, {30, 30});
  TFPoint P;
  ASSERT_TRUE(Snap(30.5f, 10.5f, P));
  EXPECT_EQ(P, (TFPoint{30, 10}));
  // Three lines near the pointer: the first two meet far from it, the
  // first and the third under it, the second and the third beside it.
  ClearList(lkLines);
  PutLine({10, 9.5f}, {50, 9.5f});     // visited third
  PutLine({29.5f, -10}, {30.3f, 30});  // visited second: meets the first at (30, 15)
  PutLine({30, -10}, {30, 30});        // visited first
  ASSERT_TRUE(Snap(30, 9.6f, P));
  EXPECT_NEAR(P.X, 30, 1e-4);
  EXPECT_NEAR(P.Y, 9.5f, 1e-4);
}

TEST_F(SnappingTest, AWallCornerReadsTheCornerUnderThePointer) {
  // A corner of centre lines and the faces of a wall 0.8 mm thick (a 80 mm
  // wall at 1:100, 6 pixels here), the faces made first: every corner lies
  // within the tolerance of the others, and the one the pointer is on is
  // read, whichever comes first in the list.
  PutLine({5, 20.4f}, {19.6f, 20.4f});
  PutLine({19.6f, 20.4f}, {19.6f, 35});
  PutLine({5, 19.6f}, {20.4f, 19.6f});
  PutLine({20.4f, 19.6f}, {20.4f, 35});
  PutLine({5, 20}, {20, 20});
  PutLine({20, 20}, {20, 35});
  const struct {
    float X, Y;
    TFPoint Read;
  } Cases[] = {{20.1f, 20.1f, {20, 20}},
               {19.5f, 20.5f, {19.6f, 20.4f}},
               {20.5f, 19.5f, {20.4f, 19.6f}},
               {20.25f, 19.875f, {20, 20}}};
  for (const auto& C : Cases) {
    TFPoint P;
    ASSERT_TRUE(Snap(C.X, C.Y, P)) << C.X << "," << C.Y;
    EXPECT_EQ(P, C.Read) << C.X << "," << C.Y;
  }
}

TEST_F(SnappingTest, AKindThatHasAPointComesBeforeANearerOneOfALaterKind) {
  // A text's end under the pointer, a line's end 0.75 mm away: lines come
  // first.
  PutLine({10, 10}, {20, 10});
  auto Text = std::make_unique<TMvkText>(TFPoint{20.75f, 10}, 0, 1, "ab", 0.0f, TFPoint{25, 10}, 0, 0, 0);
  Doc(lkTexts).InsertInLayer(0, 0, std::move(Text));
  TFPoint P;
  ASSERT_TRUE(Snap(20.75f, 10, P));
  EXPECT_EQ(P, (TFPoint{20, 10}));
  ClearList(lkLines);
  ASSERT_TRUE(Snap(20.5f, 10, P));
  EXPECT_EQ(P, (TFPoint{20.75f, 10}));
}

TEST_F(SnappingTest, SurveyPointsOfShownKindsComeFirst) {
  PutLine({10, 10}, {50, 10});
  auto Point = std::make_unique<TMvkServey>(TFPoint{50.5f, 10}, "1", 2, 1, 1, 0.0f, 0.0, 0.0, 0, 0, 0);
  Host.Model.SurveyPoints->push_back(std::move(Point));
  TFPoint P;
  ASSERT_TRUE(Snap(50.4f, 10, P));
  EXPECT_EQ(P, (TFPoint{50.5f, 10}));
  Host.Model.SurveyKindShown[2] = 0;
  ASSERT_TRUE(Snap(50.4f, 10, P));
  EXPECT_EQ(P, (TFPoint{50, 10}));
}

TEST_F(SnappingTest, DeletedEntitiesAreNeverRead) {
  TMvkLine* Line = PutLine({10, 10}, {50, 10});
  Line->State = 4;
  TFPoint P;
  EXPECT_FALSE(Snap(50, 10, P));
  EXPECT_FALSE(Host.CommandState.SnapMarkShown);
}

TEST_F(SnappingTest, LineAndArcCrossOnlyOnTheDrawnPartNearThePointer) {
  // The upper half of a circle of radius 10 about (30, 30), and a
  // horizontal line through its centre: the crossings at (20, 30) and
  // (40, 30) are the arc's ends, so use a line below and above instead.
  PutArc({30, 30}, 10, 0, std::numbers::pi_v<float>);
  PutLine({10, 36}, {50, 36});  // crosses the drawn half at x = 22 and 38
  PutLine({10, 24}, {50, 24});  // crosses only the undrawn half
  TFPoint P;
  ASSERT_TRUE(Snap(38.2f, 36.2f, P));
  EXPECT_NEAR(P.X, 38, 1e-4);
  EXPECT_NEAR(P.Y, 36, 1e-4);
  // Near where the lower line meets the undrawn half: no crossing.
  EXPECT_FALSE(Snap(38, 24.2f, P));
}

TEST_F(SnappingTest, CircleCrossingsAreTakenNearThePointerOnly) {
  PutArc({20, 20}, 10, 0, 0);
  PutArc({36, 20}, 10, 0, 0);  // meets the first at (28, 14) and (28, 26)
  TFPoint P;
  ASSERT_TRUE(Snap(28.3f, 25.8f, P));
  EXPECT_NEAR(P.X, 28, 1e-3);
  EXPECT_NEAR(P.Y, 26, 1e-3);
}

TEST_F(SnappingTest, FullCircleHasNoEndsAndPartialArcHas) {
  PutArc({20, 20}, 10, 0, 0);
  TFPoint P;
  EXPECT_FALSE(Snap(30, 20, P));
  ClearList(lkArcs);
  PutArc({20, 20}, 10, 0, std::numbers::pi_v<float> / 2);
  ASSERT_TRUE(Snap(30.2f, 20.2f, P));
  EXPECT_NEAR(P.X, 30, 1e-4);
  EXPECT_NEAR(P.Y, 20, 1e-4);
}

TEST_F(SnappingTest, AMissBeepsWithTheReadMessage) {
  TFPoint P{1, 2};
  EXPECT_FALSE(Ops.SnapPoint(P, Pixel(5, 5), true));
  EXPECT_EQ(P, (TFPoint{1, 2}));
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
}

}  // namespace

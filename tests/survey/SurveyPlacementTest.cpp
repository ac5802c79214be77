// Survey points on the paper: the survey coordinates and the paper turned
// into each other, the labels around a point, a point made from the paper,
// the list rebuilt from the table and from a traverse's results (with its
// questions and one undo step), and every point moved with the origin.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/MvkShapeCheck.h"
#include "core/MvkWorkData.h"
#include "survey/SurveyPlacement.h"
#include "tests/survey/SurveyTestSupport.h"

namespace {

using namespace survey;

std::array<TCharSet, 12> PlacementCharSets() {
  std::array<TCharSet, 12> Sets{};
  for (auto& S : Sets) {
    S.Height = 20;
    S.Width = 20;
    S.Color = 3;
  }
  return Sets;
}

class SurveyPlacementTest : public testing::Test {
 protected:
  TMvkWorkData Doc{"s.mvk", "/tmp/s.mvk"};
  std::array<TCharSet, 12> Sets = PlacementCharSets();
  TSurveyPlacement Place{Doc.SurveyPoints, TSurveyFrame{}, TSurveyLabelStyle{{1, 1, 1, 1}, Sets}, &Doc.UndoList};
  int Counts[10] = {};
  std::string Caption;

  void SetUp() override {
    Place.Frame.OriginPoint = TFPoint{100, 100};
    Place.Frame.InvScale = 1.0L / 500;
  }
  TMvkServey& At(int N) { return *Doc.SurveyPoints[static_cast<std::size_t>(N)]; }
  std::string Label(int N, int I) { return At(N).Labels[static_cast<std::size_t>(I)]->Text; }
};

TEST_F(SurveyPlacementTest, SurveyCoordinatesAndPaperTurnIntoEachOther) {
  struct {
    float Axis;
    double X, Y;
    TFPoint Paper;
  } Cases[] = {
      {0, 10, 0, {100, 120}},     // 1:500: 10 m north is 20 mm up
      {0, 0, -5, {90, 100}},      // 5 m west is 10 mm left
      {90, 1, 0, {102, 100}},     // turned a quarter clockwise: north lies right
      {225, 0, 0, {100, 100}},    // the origin stays where it is
  };
  for (const auto& C : Cases) {
    Place.Frame.AxisAngle = C.Axis;
    const TFPoint P = SurveyToPaper(Place.Frame, C.X, C.Y);
    EXPECT_NEAR(P.X, C.Paper.X, 1e-4) << C.Axis;
    EXPECT_NEAR(P.Y, C.Paper.Y, 1e-4) << C.Axis;
    double X = 0, Y = 0;
    PaperToSurvey(Place.Frame, P, X, Y);
    EXPECT_NEAR(X, C.X, 1e-3) << C.Axis;
    EXPECT_NEAR(Y, C.Y, 1e-3) << C.Axis;
  }
}

TEST_F(SurveyPlacementTest, TheSurveyGroupsScaleIsTaken) {
  std::array<int32_t, 16> Scales{};
  Scales.fill(10000);
  Scales[2] = 50000;
  Scales[4] = 0;
  EXPECT_DOUBLE_EQ(static_cast<double>(SurveyGroupInvScale(Scales, 3)), 1.0 / 500);
  EXPECT_DOUBLE_EQ(static_cast<double>(SurveyGroupInvScale(Scales, 0)), 1.0 / 100);
  EXPECT_DOUBLE_EQ(static_cast<double>(SurveyGroupInvScale(Scales, 5)), 1.0) << "no division by a zero scale";
}

TEST_F(SurveyPlacementTest, APointMadeFromThePaperTakesNumberOneAndItsLabels) {
  EXPECT_EQ(MakeSurveyPoint(Place, TFPoint{110, 104}, "Pt-"), 1);
  ASSERT_EQ(Doc.SurveyPoints.size(), 2u);
  EXPECT_FALSE(Doc.SurveyPoints[0]);
  TMvkServey& P = At(1);
  EXPECT_DOUBLE_EQ(P.SurveyX, 2.0);
  EXPECT_DOUBLE_EQ(P.SurveyY, 5.0);
  EXPECT_EQ(P.Symbol, 3);
  EXPECT_EQ(P.SymbolSize, 10);
  EXPECT_EQ(P.PointKind, 5);
  EXPECT_EQ(Label(1, 0), "1");
  EXPECT_EQ(Label(1, 1), "Pt-1");
  EXPECT_EQ(Label(1, 2), "0.00");
  EXPECT_EQ(Label(1, 3), " ");
  EXPECT_EQ(P.Labels[2]->LineType, 0);
  // The name stands 0.4 mm right of and above the point on its baseline;
  // the number ends 0.4 mm left of it.
  EXPECT_NEAR(P.Labels[1]->Pos.X, 110.4, 1e-4);
  EXPECT_NEAR(P.Labels[1]->Pos.Y, 104.4, 1e-4);
  EXPECT_NEAR(P.Labels[0]->EndPos.X, 109.6, 1e-4);
  EXPECT_EQ(P.Labels[1]->Color, 3);
  EXPECT_EQ(MakeSurveyPoint(Place, TFPoint{120, 104}, "T-"), 2);
  EXPECT_EQ(Label(2, 1), "T-2");
}

TEST_F(SurveyPlacementTest, ElevationTextsFollowTheDigits) {
  EXPECT_EQ(ElevationText(12.3456f, 0), " ");
  EXPECT_EQ(ElevationText(12.3456f, 2), "12.35");
  EXPECT_EQ(ElevationText(12.3456f, 3), "12.346");
  EXPECT_EQ(ElevationText(1.25f, 1), "1.3") << "halves away from zero";
}

TEST_F(SurveyPlacementTest, TheTableBecomesThePointsInOneUndoStep) {
  TSurveyTable T;
  for (int N = 1; N <= 5; ++N) PutPoint(T, N, "T", 10.0 * N, 0);
  EXPECT_EQ(ApplySurveyTable(Place, T, TTableApply{}), 5);
  ASSERT_TRUE(Doc.UndoList.CloseUndoStep("table"));
  ASSERT_EQ(Doc.SurveyPoints.size(), 11u) << "the list takes the table's length";
  for (int N = 1; N <= 5; ++N) EXPECT_NEAR(At(N).GetPos().Y, 100 + 20 * N, 1e-3) << N;
  EXPECT_EQ(Label(3, 2), "0.00");

  // A row only renamed keeps the other labels where they were moved to.
  At(2).Labels[2]->Pos.X += 7;
  const float Moved = At(2).Labels[2]->Pos.X;
  T.SetCell(ColName, 2, "R");
  T.SetCell(ColName, 4, "");
  T.SetRowCount(4);
  ApplySurveyTable(Place, T, TTableApply{});
  Doc.UndoList.CloseUndoStep("again");
  EXPECT_EQ(Label(2, 1), "R");
  EXPECT_EQ(At(2).Labels[2]->Pos.X, Moved);
  EXPECT_EQ(Doc.SurveyPoints.size(), 4u) << "a shorter table frees the points beyond it";
  ASSERT_TRUE(Doc.UndoList.Undo(Counts, Caption, true));
  EXPECT_EQ(Doc.SurveyPoints.size(), 11u);
  EXPECT_EQ(Label(5, 1), "T");
  ASSERT_TRUE(Doc.UndoList.Undo(Counts, Caption, true));
  EXPECT_TRUE(Doc.SurveyPoints.empty());
}

// Rows within the table's bounds can still lie off the paper at a large
// scale: such a row makes no point, removes the one its number had, and is
// counted; random rows at random scales leave only points on the paper.
TEST_F(SurveyPlacementTest, RowsOffThePaperMakeNoPointAndAreCounted) {
  TSurveyTable T;
  PutPoint(T, 1, "A", 10, 10);
  PutPoint(T, 2, "B", 20, 20);
  ApplySurveyTable(Place, T, TTableApply{});
  Place.Frame.InvScale = 1;  // 1:1, a metre is 1000 mm of paper
  PutPoint(T, 2, "B", 9999999, 0);
  int Skipped = 0;
  TTableApply How;
  How.Skipped = &Skipped;
  ApplySurveyTable(Place, T, How);
  EXPECT_EQ(Skipped, 1);
  EXPECT_TRUE(Doc.SurveyPoints[1]);
  EXPECT_FALSE(Doc.SurveyPoints[2]) << "no point stands under the refused row's number";

  std::mt19937 Rng(86);
  std::uniform_real_distribution<double> Coordinate(-9999999.999, 9999999.999);
  std::uniform_int_distribution<int> Magnitude(0, 7);
  const Extended InvScales[] = {1, 1.0L / 500, 10, 1e-3L};
  for (int Round = 0; Round < 40; ++Round) {
    Place.Frame.InvScale = InvScales[Round % 4];
    TSurveyTable Random;
    for (int N = 1; N <= 10; ++N) {
      const double Scale = std::pow(10.0, -Magnitude(Rng));
      PutPoint(Random, N, "R", Coordinate(Rng) * Scale, Coordinate(Rng) * Scale);
    }
    Skipped = 0;
    ApplySurveyTable(Place, Random, How);
    int Made = 0;
    for (const auto& Point : Doc.SurveyPoints) {
      if (!Point) continue;
      ++Made;
      ASSERT_TRUE(MakesPoint(Point->Pos.X, Point->Pos.Y));
    }
    EXPECT_EQ(Made + Skipped, 10);
  }
}

TEST_F(SurveyPlacementTest, ATraverseAsksBeforeReplacingAndNeverReplacesTheStation) {
  Doc.SurveyPoints.resize(22);
  Doc.SurveyPoints[20] = std::make_unique<TMvkServey>(TFPoint{}, "", 5, 10, 3, 0.0f, 0, 0, 0, 0, 0);
  Doc.SurveyPoints[21] = std::make_unique<TMvkServey>(TFPoint{}, "", 5, 10, 3, 0.0f, 0, 0, 0, 0, 0);
  TMvkServey* Station = Doc.SurveyPoints[20].get();
  TSurveyTable T;
  T.SetRowCount(11);
  PutPoint(T, 1, "T-20", 1, 1);
  PutPoint(T, 2, "T-21", 2, 2);
  PutPoint(T, 4, "T-23", 4, 4);
  PutPoint(T, 5, "T-24", 5, 5);
  TTableApply How;
  How.Traverse = true;
  How.FirstNumber = 20;
  How.Station = 20;
  std::vector<int> Asked, Refused;
  How.MayReplace = [&Asked](int N, const TMvkServey&) {
    Asked.push_back(N);
    return false;
  };
  How.StationRefused = [&Refused](int N) { Refused.push_back(N); };
  EXPECT_EQ(ApplySurveyTable(Place, T, How), 2);
  Doc.UndoList.CloseUndoStep("traverse");
  EXPECT_EQ(Refused, std::vector<int>{20});
  EXPECT_EQ(Asked, std::vector<int>{21});
  EXPECT_EQ(Doc.SurveyPoints[20].get(), Station);
  EXPECT_FALSE(Doc.SurveyPoints[22]) << "a row without a name leaves its number alone";
  EXPECT_EQ(Label(23, 1), "T-23");
  EXPECT_EQ(Label(24, 0), "24");
  ASSERT_TRUE(Doc.UndoList.Undo(Counts, Caption, true));
  EXPECT_EQ(Doc.SurveyPoints.size(), 22u) << "undo takes the new points away in one step";
}

TEST_F(SurveyPlacementTest, MovingTheOriginMovesEveryPointWithItsLabels) {
  MakeSurveyPoint(Place, TFPoint{110, 104}, "Pt-");
  MakeSurveyPoint(Place, TFPoint{90, 90}, "Pt-");
  Doc.UndoList.CloseUndoStep("made");
  const float NameX = At(1).Labels[1]->Pos.X;
  Place.Frame.OriginPoint = TFPoint{130, 100};
  EXPECT_EQ(RepositionSurveyPoints(Place), 2);
  Doc.UndoList.CloseUndoStep("origin");
  EXPECT_NEAR(At(1).GetPos().X, 140, 1e-4);
  EXPECT_NEAR(At(2).GetPos().X, 120, 1e-4);
  EXPECT_NEAR(At(1).Labels[1]->Pos.X, NameX + 30, 1e-4);
  EXPECT_EQ(RepositionSurveyPoints(Place), 0) << "points in place are not touched";
  ASSERT_TRUE(Doc.UndoList.Undo(Counts, Caption, true));
  EXPECT_NEAR(At(1).GetPos().X, 110, 1e-4);
}

}  // namespace

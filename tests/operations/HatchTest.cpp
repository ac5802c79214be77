// Line hatching and random points of a closed outline: pieces clipped
// exactly to the outline, vertices on a hatch line counted as the outline
// crosses or touches there, the patterns' spacing, and the bounded draw of
// random points.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/MvkGeometry.h"
#include "core/MvkPaint.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"
#include "operations/Hatch.h"
#include "core/MvkShapeCheck.h"
#include "operations/HatchRun.h"
#include "operations/RandomPoints.h"
#include "tests/operations/OperationsFixture.h"

namespace {

std::vector<THatchSegment> HatchPolygon(const std::vector<TFPoint>& Corners) {
  std::vector<THatchSegment> Out;
  for (std::size_t i = 0; i < Corners.size(); ++i) Out.emplace_back(Corners[i], Corners[(i + 1) % Corners.size()]);
  return Out;
}

const TFRect kHatchArea = HatchWorkingArea(420);

THatchParams HatchOf(int Kind, Extended Angle, Extended Pitch, TFPoint Base = {0, 0}) {
  THatchParams P;
  P.Kind = Kind;
  P.Angle = Angle;
  P.Pitch = Pitch;
  P.Base = Base;
  return P;
}

bool OnSquareSide(TFPoint P, float Low, float High) {
  const auto Near = [](float A, float B) { return std::fabs(A - B) < 1e-4f; };
  const bool InX = P.X > Low - 1e-4f && P.X < High + 1e-4f;
  const bool InY = P.Y > Low - 1e-4f && P.Y < High + 1e-4f;
  return ((Near(P.X, Low) || Near(P.X, High)) && InY) || ((Near(P.Y, Low) || Near(P.Y, High)) && InX);
}

Extended HatchLength(const THatchSegment& S) { return FPointDistance(S.first, S.second); }

TEST(Hatch, SquareAt45DegreesIsClippedExactlyToItsSides) {
  const auto Square = HatchPolygon({{20, 20}, {40, 20}, {40, 40}, {20, 40}});
  const auto Lines = HatchSegments(Square, HatchOf(hkSingle, 45, 5), kHatchArea);
  // Lines y - x = c at c = 5 * sqrt(2) * m for m = -2..2.
  ASSERT_EQ(Lines.size(), 5u);
  std::vector<Extended> Offsets;
  for (const auto& [A, B] : Lines) {
    EXPECT_TRUE(OnSquareSide(A, 20, 40)) << A.X << "," << A.Y;
    EXPECT_TRUE(OnSquareSide(B, 20, 40)) << B.X << "," << B.Y;
    EXPECT_NEAR(B.Y - A.Y, B.X - A.X, 1e-4) << "at 45 degrees";
    Offsets.push_back(A.Y - A.X);
  }
  std::sort(Offsets.begin(), Offsets.end());
  for (int m = -2; m <= 2; ++m) EXPECT_NEAR(Offsets[static_cast<std::size_t>(m + 2)], m * 5 * std::sqrt(2.0), 1e-4);
}

TEST(Hatch, VerticesOnAHatchLineAddNothingOutsideTheOutline) {
  struct TCase {
    const char* Name;
    std::vector<TFPoint> Outline;
    THatchParams Params;
    std::size_t Lines;
    Extended LongestLine;
  };
  const TCase Cases[] = {
      // The line through (40, 20) only touches the square there.
      {"touching corner", {{20, 20}, {40, 20}, {40, 40}, {20, 40}}, HatchOf(hkSingle, 45, 5, {40, 20}), 5,
       2 * (20 * std::sqrt(2.0) - 15)},
      // The horizontal line through both side corners crosses at each.
      {"crossing corners", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}, HatchOf(hkSingle, 180, 10, {0, 10}), 1, 20},
      // The line through the notch's inner corner touches it from inside:
      // the piece under it is whole.
      {"notch touched from inside", {{0, 0}, {20, 0}, {20, 10}, {10, 5}, {0, 10}}, HatchOf(hkSingle, 180, 5, {0, 0}),
       1, 20},
      // An outline side on a hatch line is the outline, not a hatch line.
      {"side on a line", {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, HatchOf(hkSingle, 180, 5, {0, 0}), 1, 20},
      // The line through the L's inner side runs along it for half its
      // length: the other half lies inside and is hatched.
      {"side along half the line", {{20, 20}, {60, 20}, {60, 40}, {40, 40}, {40, 60}, {20, 60}},
       HatchOf(hkSingle, 90, 20, {0, 0}), 1, 20},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto Lines = HatchSegments(HatchPolygon(C.Outline), C.Params, kHatchArea);
    ASSERT_EQ(Lines.size(), C.Lines);
    Extended Longest = 0;
    for (const auto& S : Lines) {
      EXPECT_GT(HatchLength(S), 1e-3) << "no piece at a touched vertex";
      Longest = std::max(Longest, HatchLength(S));
    }
    EXPECT_NEAR(Longest, C.LongestLine, 1e-3);
  }
}

TEST(Hatch, AnInnerSideOnALineLeavesOnlyThePieceAlongItOut) {
  const auto L = HatchPolygon({{20, 20}, {60, 20}, {60, 40}, {40, 40}, {40, 60}, {20, 60}});
  const auto Lines = HatchSegments(L, HatchOf(hkSingle, 90, 5), kHatchArea);
  std::vector<std::pair<float, std::pair<float, float>>> AtX;
  for (const auto& [A, B] : Lines) AtX.push_back({A.X, {std::min(A.Y, B.Y), std::max(A.Y, B.Y)}});
  std::sort(AtX.begin(), AtX.end());
  const std::vector<std::pair<float, std::pair<float, float>>> Expected = {
      {25, {20, 60}}, {30, {20, 60}}, {35, {20, 60}}, {40, {20, 40}}, {45, {20, 40}}, {50, {20, 40}}, {55, {20, 40}}};
  EXPECT_EQ(AtX, Expected);
}

TEST(Hatch, VerticalLinesPairAnLShapeFromBottomToTop) {
  const auto L = HatchPolygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
  const auto Lines = HatchSegments(L, HatchOf(hkSingle, 90, 5, {2.5f, 0}), kHatchArea);
  // x = 2.5 and 7.5 run the full 20 mm; x = 12.5 and 17.5 only 10 mm.
  ASSERT_EQ(Lines.size(), 4u);
  for (const auto& [A, B] : Lines) {
    EXPECT_FLOAT_EQ(A.X, B.X);
    EXPECT_FLOAT_EQ(std::min(A.Y, B.Y), 0.0f);
    EXPECT_FLOAT_EQ(std::max(A.Y, B.Y), A.X < 10 ? 20.0f : 10.0f);
  }
}

TEST(Hatch, PatternsKeepTheirSpacing) {
  const auto Square = HatchPolygon({{0.5f, 0.5f}, {30.5f, 0.5f}, {30.5f, 30.5f}, {0.5f, 30.5f}});
  // Double lines: pairs 1 mm apart, first lines 6 mm apart (horizontal lines
  // from the base at y = 0; at 0 degrees each group's second line lies above
  // its first).
  THatchParams Double = HatchOf(hkDouble, 0, 5);
  Double.LineInterval = 1;
  std::vector<float> Ys;
  for (const auto& [A, B] : HatchSegments(Square, Double, kHatchArea)) {
    EXPECT_FLOAT_EQ(A.Y, B.Y);
    Ys.push_back(A.Y);
  }
  std::sort(Ys.begin(), Ys.end());
  const std::vector<float> Expected{1, 6, 7, 12, 13, 18, 19, 24, 25, 30};
  EXPECT_EQ(Ys, Expected);
  // Cross lines at 45 degrees with a right inner angle: vertical and horizontal.
  THatchParams Cross = HatchOf(hkCross, 45, 10);
  int Vertical = 0, Horizontal = 0;
  for (const auto& [A, B] : HatchSegments(Square, Cross, kHatchArea)) {
    if (std::fabs(A.X - B.X) < 1e-4f) ++Vertical;
    if (std::fabs(A.Y - B.Y) < 1e-4f) ++Horizontal;
  }
  EXPECT_EQ(Vertical, 3);
  EXPECT_EQ(Horizontal, 3);
}

TEST(Hatch, BrickJointsAreOneRowHighAndShiftedHalfAJoint) {
  const auto Wall = HatchPolygon({{0, 0}, {40, 0}, {40, 20}, {0, 20}});
  THatchParams Brick = HatchOf(hkBrick, 0, 5);
  Brick.RowInterval = 10;
  Brick.JointInterval = 20;
  auto Lines = HatchSegments(Wall, Brick, kHatchArea);
  std::vector<std::vector<float>> Got;
  for (auto& [A, B] : Lines) {
    if (A.X > B.X || A.Y > B.Y) std::swap(A, B);
    Got.push_back({A.X, A.Y, B.X, B.Y});
  }
  std::sort(Got.begin(), Got.end());
  const std::vector<std::vector<float>> Expected{
      {0, 10, 40, 10},   // the row line
      {10, 0, 10, 10},   // lower row: joints at 10 and 30
      {20, 10, 20, 20},  // upper row: the joint at 20
      {30, 0, 30, 10},
  };
  EXPECT_EQ(Got, Expected);
}

TEST(Hatch, DistancesBelowTheirLeastAreRefused) {
  struct TCase {
    int Kind;
    Extended Pitch, Interval, Row, Joint;
    bool Valid;
  };
  const TCase Cases[] = {
      {hkSingle, 0.1L, 0, 0, 0, true},  {hkSingle, 0.09L, 1, 0, 0, false}, {hkDouble, 5, 0.09L, 0, 0, false},
      {hkCross, 5, 0.1L, 0, 0, true},   {hkBrick, 0, 0, 1, 0.99L, false},  {hkBrick, 0, 0, 1, 1, true},
      {hkSingle, NAN, 1, 0, 0, false},
  };
  const auto Square = HatchPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  for (const TCase& C : Cases) {
    THatchParams P = HatchOf(C.Kind, 45, C.Pitch);
    P.LineInterval = C.Interval;
    P.RowInterval = C.Row;
    P.JointInterval = C.Joint;
    EXPECT_EQ(HatchDistancesValid(P), C.Valid) << C.Kind << " " << static_cast<double>(C.Pitch);
    if (!C.Valid) {
      EXPECT_TRUE(HatchSegments(Square, P, kHatchArea).empty());
    }
  }
}

TEST(Hatch, RealUnitsAreScaledAndTheInnerAngleIsTheStoredOne) {
  THatchValues V;
  V.Options[0] = hkCross;
  V.Values = {30, 5, 1, 60, 10, 20};
  V.Count = 7;
  const THatchParams Real = HatchParamsOf(V, {1, 2}, true, 0.01L);
  EXPECT_NEAR(Real.Pitch, 0.05, 1e-9);
  EXPECT_NEAR(Real.JointInterval, 0.2, 1e-9);
  EXPECT_EQ(Real.InnerAngle, 60);
  EXPECT_EQ(Real.PointCount, 7);
  EXPECT_EQ(HatchParamsOf(V, {1, 2}, false, 0.01L).Pitch, 5);
}

TEST(RandomPoints, TheDrawIsBoundedAndStaysInTheArea) {
  TWichmannHill Generator(100, 200, 30000);
  int Tries = 0;
  const auto None = DrawRandomPoints(Generator, kHatchArea, 10, [&](TFPoint) { return ++Tries, false; }, 5000);
  EXPECT_TRUE(None.empty());
  EXPECT_EQ(Tries, 5000);
  const auto All = DrawRandomPoints(Generator, kHatchArea, 50, [](TFPoint) { return true; }, 5000);
  ASSERT_EQ(All.size(), 50u);
  for (const TFPoint P : All) {
    EXPECT_GE(P.X, kHatchArea.x1);
    EXPECT_LT(P.X, kHatchArea.x2);
    EXPECT_GE(P.Y, kHatchArea.y1);
    EXPECT_LT(P.Y, kHatchArea.y2);
  }
  EXPECT_LE(RandomPointTries(INT32_MAX), 50'000'000);
}

class HatchRunTest : public OperationsTest {
 protected:
  TMvkPaint& Outline(const std::vector<TFPoint>& Corners) {
    Region = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{0, 0}, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < Corners.size(); ++i) {
      Region->AppendBoundary(
          std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % Corners.size()], 1, 1, 1, 0, 0));
    }
    return *Region;
  }
  std::unique_ptr<TMvkPaint> Region;
};

TEST_F(HatchRunTest, RandomPointsFallInsideOrFailWithoutArea) {
  Host.Model.PaperLength = 50;
  THatchParams P = HatchOf(hkRandomPoints, 0, 0);
  P.PointCount = 20;
  const THatchRun Run = MakeHatchOrRandomPoints(Host.Model, Outline({{5, 5}, {30, 5}, {30, 30}, {5, 30}}), P, {40, 60});
  ASSERT_EQ(Run.Outcome, THatchOutcome::Done);
  EXPECT_EQ(Run.Made, 20);
  EXPECT_STREQ(Run.Label, "ランダム点作成");
  ASSERT_EQ(Doc(lkDots).Count(), 20);
  for (int i = 0; i < Doc(lkDots).Count(); ++i) {
    const TFPoint Q = Doc(lkDots).Item(i)->GetPos();
    EXPECT_TRUE(Q.X > 4.8f && Q.X < 30.2f && Q.Y > 4.8f && Q.Y < 30.2f) << Q.X << "," << Q.Y;
  }
  // A flat outline has no inside pixel: refused at once, nothing made.
  const THatchRun Flat = MakeHatchOrRandomPoints(Host.Model, Outline({{5, 5}, {30, 5}, {30, 5}}), P, {40, 60});
  EXPECT_EQ(Flat.Outcome, THatchOutcome::NoPoints);
  EXPECT_EQ(Doc(lkDots).Count(), 20);
}

TEST_F(HatchRunTest, HatchLinesAreLoggedWithSubKindOne) {
  const THatchRun Run =
      MakeHatchOrRandomPoints(Host.Model, Outline({{20, 20}, {40, 20}, {40, 40}, {20, 40}}), HatchOf(hkSingle, 45, 5), {});
  ASSERT_EQ(Run.Outcome, THatchOutcome::Done);
  EXPECT_EQ(Run.Made, 5);
  ASSERT_EQ(Doc(lkLines).Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Doc(lkLines).Item(i)->SubKind, 1);
  EXPECT_EQ(Host.Model.UndoPending(), 5);
  THatchParams Small = HatchOf(hkSingle, 45, 0.01L);
  EXPECT_EQ(MakeHatchOrRandomPoints(Host.Model, *Region, Small, {}).Outcome, THatchOutcome::TooSmall);
  EXPECT_EQ(Doc(lkLines).Count(), 5);
}

// A sliver of an outline: upright hatch lines 1 mm apart cross it at
// heights falling from 0.0015 mm to nothing, below what a drawing keeps of
// a line past a third of the way. The hatch is made of the pieces kept,
// and nothing is refused: made, not made and refused at once.
TEST_F(HatchRunTest, PiecesShorterThanADrawingKeepsAreNoPartOfTheHatch) {
  const uint64_t Refused = Host.Model.RefusedNewCount();
  const THatchRun Run =
      MakeHatchOrRandomPoints(Host.Model, Outline({{0, 0}, {100, 0}, {0, 0.0015f}}), HatchOf(hkSingle, 90, 1), {});
  ASSERT_EQ(Run.Outcome, THatchOutcome::Done);
  EXPECT_EQ(Host.Model.RefusedNewCount(), Refused);
  EXPECT_EQ(Run.Made, Doc(lkLines).Count());
  EXPECT_GT(Run.Made, 10);
  EXPECT_LT(Run.Made, 50);
  for (int i = 0; i < Doc(lkLines).Count(); ++i) EXPECT_TRUE(MakesShape(*Doc(lkLines).Item(i)));
}

}  // namespace

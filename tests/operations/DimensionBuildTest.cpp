// Linear, diameter and radius dimensions: their value texts, their parts
// when the text fits between the arrows and when it goes outside, chains,
// the move of a dimension line with its undo, the change of a definition
// point and decomposition.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/DimensionBuild.h"
#include "tests/operations/OperationsFixture.h"

namespace {
// Named, so that the helpers meet no namesakes of the unity build.
namespace dimension_build {

// Builds dimensions from known points and compares their texts, lines and marks with positions
// worked out from the fixture's settings. Some tests pass those settings straight to the builder
// and look at the unattached result; others commit it to the document, or run the chain, circle
// and move commands, which read the shared command values and the host's command state. The
// constructor resets the shared values before each test, so that picked arcs and replaced
// dimensions do not carry over.
class DimensionBuildTest : public OperationsTest {
 protected:
  DimensionBuildTest() {
    UsePlainTextKinds();
    V.Settings.ArrowLength = 2.5f;
    V.Settings.ArrowAngle = 15;
    V.Settings.ExtensionOver = 2;
    V.Settings.TextGap = 1;
    V.Settings.EndMark = 1;
    V.Settings.DiameterMark = 1;
    DimensionCommandValues() = TDimensionCommandValues{};
    // This copies V as it stands now. A test that changes V later affects only the calls it hands
    // V to, so tests of the commands set the shared values themselves.
    DimensionCommandValues().Values = V;
  }
  TMvkSize& Dim(int i = 0) { return *static_cast<TMvkSize*>(Doc(lkSizes).Item(i)); }
  // The part must hold a line, because the result of the cast is dereferenced at once.
  TMvkLine& LineOf(const std::unique_ptr<TMvkData>& Part) { return *dynamic_cast<TMvkLine*>(Part.get()); }

  TDimensionValues V;
};

// Coordinates are single precision, so they are compared within a tolerance rather than exactly.
void ExpectAt(TFPoint P, float X, float Y) {
  EXPECT_NEAR(P.X, X, 1e-4) << "x";
  EXPECT_NEAR(P.Y, Y, 1e-4) << "y";
}

// The length is divided by InvScale: 40 / 0.01 gives 4000. In the 3 km cases, 600 / 0.0002 is
// 3,000,000, and its 3,000,000,000 thousandths exceed a signed 32-bit integer. The mark bytes are
// separate literals from the digits after them, since a hex escape would swallow those digits.
TEST_F(DimensionBuildTest, ValueTextsCarryTheMarksAndSurviveLargeValues) {
  struct TCase {
    const char* Name;
    Extended Length, InvScale;
    uint8_t Kind, Mark, Decimals, Grouping, ShowZeros;
    std::string Expected;
  } const Cases[] = {
      {"diameter before", 20, 1, dkDiameter, 1, 0, 0, 0, "\x83\xD3" "20"},
      {"radius after", 10, 1, dkRadius, 2, 0, 0, 0, "10\x82\x92"},
      {"no mark", 10, 1, dkRadius, 0, 0, 0, 0, "10"},
      {"unknown mark writes none", 10, 1, dkRadius, 5, 0, 0, 0, "10"},
      {"linear has no mark", 10, 1, dkAligned, 1, 0, 0, 0, "10"},
      // 3 km at 1:5000 with three decimals: 3 000 000 000 thousandths.
      {"3 km at 1:5000", 600, 0.0002, dkHorizontal, 0, 3, 0, 1, "3000000.000"},
      {"3 km grouped", 600, 0.0002, dkHorizontal, 0, 3, 1, 1, "3,000,000.000"},
      {"40 mm at 1:100", 40, 0.01, dkHorizontal, 0, 0, 1, 0, "4,000"},
  };
  for (const TCase& C : Cases) {
    // A fresh copy for each case keeps one row's settings out of the next.
    TDimensionValues W = V;
    W.Settings.DiameterMark = C.Mark;
    W.Settings.Decimals = C.Decimals;
    W.Settings.ThousandsComma = C.Grouping;
    W.Settings.TrailingZeros = C.ShowZeros;
    W.InvScale = C.InvScale;
    EXPECT_EQ(DimensionValueText({C.Length, 0}, C.Kind, W), C.Expected) << C.Name;
  }
}

TEST_F(DimensionBuildTest, TextsReadUprightUnlessTheyKeepTheMeasuringDirection) {
  bool Outside = false;
  auto Down = FormatDimValue(Host.Model, V, {10, 50}, {10, 10}, {}, dkAligned, dpAbove, Outside);
  ASSERT_TRUE(Down);
  EXPECT_NEAR(Down->Angle, PiExt / 2, 1e-6);
  // The points run straight down, a direction of -90 degrees. By default the text is turned round
  // to +90 so that it reads upright; with this setting it stays at -90.
  V.TextDirection = 1;
  auto Kept = FormatDimValue(Host.Model, V, {10, 50}, {10, 10}, {}, dkAligned, dpAbove, Outside);
  ASSERT_TRUE(Kept);
  EXPECT_NEAR(Kept->Angle, -PiExt / 2, 1e-6);
}

TEST_F(DimensionBuildTest, AFittingTextStaysAboveTheLineBetweenInwardArrows) {
  auto D = BuildDimension(Host.Model, V, {0, 0}, {0, 15}, {40, 0}, {40, 15}, dkHorizontal, dpFit);
  // dpFit is only a request: the builder stores the placement it settled on, so a finished
  // dimension holds dpAbove or dpOutside here.
  EXPECT_EQ(D->DimOption, dpAbove);
  // The extension line passes the dimension line at y = 15 by ExtensionOver, 2, and so ends at 17.
  ExpectAt(D->ExtLine1->GetEndPos(), 0, 17);
  ExpectAt(LineOf(D->DimLine1).GetPos(), 0, 15);
  ExpectAt(LineOf(D->DimLine1).GetEndPos(), 40, 15);
  // With the text between the arrows the dimension line is one piece; the second piece is used
  // when the text goes outside.
  EXPECT_FALSE(D->DimLine2);
  // Bearings: the first arrow's shaft runs towards +X, the second's towards -X.
  EXPECT_NEAR(static_cast<TMvkArrow&>(*D->Mark1).Direction, PiExt / 2, 1e-6);
  EXPECT_NEAR(static_cast<TMvkArrow&>(*D->Mark2).Direction, 3 * PiExt / 2, 1e-6);
  ASSERT_TRUE(D->Label);
  EXPECT_EQ(D->Label->Text, "40");
  EXPECT_EQ(D->Label->Color, 7);
}

// Two arrows of 2.5 need 5 mm but the points are 4 mm apart. The first piece therefore starts one
// and a half arrows before x = 0, at -3.75, and the extension lines pass the dimension line by
// 1.25 instead of ExtensionOver.
TEST_F(DimensionBuildTest, ATextTooLongForTheArrowsGoesOutsideWithOutwardArrows) {
  auto D = BuildDimension(Host.Model, V, {0, 0}, {0, 15}, {4, 0}, {4, 15}, dkHorizontal, dpFit);
  EXPECT_EQ(D->DimOption, dpOutside);
  ExpectAt(LineOf(D->DimLine1).GetPos(), -3.75f, 15);
  ExpectAt(LineOf(D->DimLine2).GetEndPos(), 9, 15);
  // Half an arrow of overshoot.
  ExpectAt(D->ExtLine2->GetEndPos(), 4, 16.25f);
  EXPECT_NEAR(static_cast<TMvkArrow&>(*D->Mark1).Direction, 3 * PiExt / 2, 1e-6);
  // With dots the text stays between them.
  V.Settings.EndMark = 0;
  auto Dots = BuildDimension(Host.Model, V, {0, 0}, {0, 15}, {4, 0}, {4, 15}, dkHorizontal, dpFit);
  EXPECT_EQ(Dots->DimOption, dpAbove);
  EXPECT_EQ(dynamic_cast<TMvkArrow*>(Dots->Mark1.get()), nullptr);
}

TEST_F(DimensionBuildTest, ARadiusInsideHasMarksAtTheCentreAndOnTheCircle) {
  // A radius has no extension lines, so the two origin points stay empty; the centre and the point
  // on the circle take the places of the dimension line's ends.
  auto D = BuildDimension(Host.Model, V, {}, {10, 10}, {}, {20, 10}, dkRadius, dpAbove);
  ASSERT_TRUE(D->Mark1 && D->Mark2);
  ExpectAt(D->Mark1->GetPos(), 10, 10);
  ExpectAt(D->Mark2->GetPos(), 20, 10);
  EXPECT_EQ(D->Label->Text, "\x82\x92" "10");
}

// The diameter of 20 at 1:100 is exactly 2000. A tiny single-precision error would show as 1999
// when rounding down or 2001 when rounding up, which is why each mode is tried in ten directions.
TEST_F(DimensionBuildTest, ACircleReadsItsDiameterInEveryRoundingWhereverThePointerIs) {
  TMvkArc* Circle = PutArc({123.4f, 56.7f}, 10, 0, 0);
  for (const uint8_t Rounding : {0, 1, 2}) {
    for (int Direction = 0; Direction < 10; ++Direction) {
      SCOPED_TRACE(testing::Message() << "rounding " << int{Rounding} << ", direction " << Direction);
      // Only the dimensions are cleared; the arc must stay in its list, because PickedArc points
      // to it on each pass.
      ClearList(lkSizes);
      DimensionCommandValues().Values.InvScale = 0.01L;
      DimensionCommandValues().Values.Settings.Rounding = Rounding;
      DimensionCommandValues().CircleDimKind = dkDiameter;
      DimensionCommandValues().PickedArc = Circle;
      // Off the quarter turns, inside and outside the circle in turn.
      const Extended Angle = 0.37L + Direction * 2 * PiExt / 10;
      const Extended Reach = Direction % 2 == 0 ? 4 : 16;
      const TFPoint Pointer{static_cast<float>(123.4L + Reach * std::cos(Angle)),
                            static_cast<float>(56.7L + Reach * std::sin(Angle))};
      TMvkSize* Made = CircleDimension(Host.Model, Host.CommandState, Pointer, true);
      ASSERT_TRUE(Made && Made->Label);
      EXPECT_EQ(Made->Label->Text, "\x83\xD3" "2000");
    }
  }
}

TEST_F(DimensionBuildTest, AChainAlongPlusXIsHorizontalAndAlongMinusXAligned) {
  TCommandState& S = Host.CommandState;
  for (const auto& [To, Kind] : {std::pair{TFPoint{40, 15}, dkHorizontal}, std::pair{TFPoint{-40, 15}, dkAligned},
                                 std::pair{TFPoint{0, 55}, dkVertical}}) {
    // The chain starts from these two points and then moves SecondEndPoint on to the new end, so
    // they are set again for each direction.
    S.SecondPoint = {0, 0};
    S.SecondEndPoint = {0, 15};
    DimensionCommandValues().NextDimOrigin = {To.X, To.Y - 15};
    DimensionCommandValues().NextDimEnd = To;
    TMvkSize* Made = ChainNextDimension(Host.Model, S);
    ASSERT_TRUE(Made);
    EXPECT_EQ(Made->DimKind, Kind) << To.X << "," << To.Y;
    ExpectAt(S.SecondEndPoint, To.X, To.Y);
  }
}

TEST_F(DimensionBuildTest, MovingADimensionLineIsUndoneAsOneStep) {
  TMvkSize* Old = CommitDimension(
      Host.Model, BuildDimension(Host.Model, V, {0, 0}, {0, 15}, {40, 0}, {40, 15}, dkHorizontal, dpFit));
  // Closing the step here separates the creation from the move. Otherwise a single undo would take
  // back both and leave no dimension.
  ASSERT_TRUE(Host.Model.UndoList->CloseUndoStep("寸法作成"));
  TCommandState& S = Host.CommandState;
  S.DimPoint1 = {0, 0};
  S.DimPoint2 = {40, 0};
  S.CmdOption = 1;
  S.DimOffsets = {0, 15};
  DimensionCommandValues().DimLineOffset = {-40, 0};
  // Naming the old dimension makes the command replace it, so the list still holds one dimension
  // afterwards.
  DimensionCommandValues().Replaced = Old;
  TMvkSize* New = DimLineBand(Host.Model, S, {20, 30}, 2);
  ASSERT_TRUE(New);
  ASSERT_EQ(Doc(lkSizes).Count(), 1);
  EXPECT_EQ(&Dim(), New);
  ExpectAt(LineOf(New->DimLine1).GetPos(), 0, 30);
  ASSERT_TRUE(Host.Model.UndoList->CloseUndoStep("寸法線移動"));
  int Back[10]{};
  std::string Caption;
  ASSERT_TRUE(Host.Model.Undo(Back, Caption, true));
  ASSERT_EQ(Doc(lkSizes).Count(), 1);
  // Undo brings back the same object, not a copy, so pointers to the old dimension are valid again
  // as list entries.
  EXPECT_EQ(&Dim(), Old);
  ExpectAt(LineOf(Old->DimLine1).GetPos(), 0, 15);
}

TEST_F(DimensionBuildTest, DefinitionPointsMoveOnlyWhereTheExtensionLineCrossesTheDimensionLine) {
  TMvkSize* Good = CommitDimension(
      Host.Model, BuildDimension(Host.Model, V, {0, 0}, {0, 15}, {40, 0}, {40, 15}, dkHorizontal, dpFit));
  // An extension line along the dimension line, and a radius without any.
  auto Flat = BuildDimension(Host.Model, V, {0, 50}, {0, 60}, {40, 50}, {40, 60}, dkAligned, dpFit);
  // This line runs along y = 60, the height of the dimension line itself, so the two have no
  // single crossing point.
  Flat->ExtLine2 = std::make_unique<TMvkLine>(TFPoint{10, 60}, 0, TFPoint{30, 60}, 1, 7, 0, 0, 0);
  TMvkSize* Parallel = CommitDimension(Host.Model, std::move(Flat));
  TMvkSize* Radius = CommitDimension(Host.Model, BuildDimension(Host.Model, V, {}, {0, 0}, {}, {5, 0}, dkRadius, dpAbove));
  // This state marks the second definition point as the one to move. It is reset on all three
  // dimensions, including the two that are left unchanged.
  Good->State = stDragEnd;
  Parallel->State = stDragEnd;
  Radius->State = stDragEnd;
  EXPECT_EQ(MoveDimDefinitionPoints(Host.Model, V, {60, 5}), 1);
  ExpectAt(Good->GetEndPos(), 60, 5);
  // The dimension line keeps its height of 15 and only follows in x. The text measures the
  // horizontal distance, 60, and ignores the 5 in y.
  ExpectAt(LineOf(Good->DimLine1).GetEndPos(), 60, 15);
  ExpectAt(Good->ExtLine2->GetPos(), 60, -2);
  EXPECT_EQ(Good->Label->Text, "60");
  for (const TMvkSize* D : {Good, Parallel, Radius}) EXPECT_EQ(D->State, stNormal);
  ExpectAt(Parallel->ExtLine2->GetEndPos(), 30, 60);
}

TEST_F(DimensionBuildTest, DecompositionPutsEveryPartInItsListInTheChosenColours) {
  TMvkSize* D = CommitDimension(
      Host.Model, BuildDimension(Host.Model, V, {0, 0}, {0, 15}, {40, 0}, {40, 15}, dkHorizontal, dpFit));
  std::array<int, 10> Counts{};
  DecomposeDimension(Host.Model, *D, {2, 3, 4}, Counts);
  EXPECT_EQ(Doc(lkSizes).Count(), 0);
  // The three lines are two extension lines and the undivided dimension line. The arrows go to the
  // dot list, and the -1 for sizes is the dimension that was taken out.
  EXPECT_EQ(Counts[lkLines], 3);
  EXPECT_EQ(Counts[lkDots], 2);
  EXPECT_EQ(Counts[lkTexts], 1);
  EXPECT_EQ(Counts[lkSizes], -1);
  EXPECT_EQ(Doc(lkLines).Item(0)->Color, 2);
  EXPECT_EQ(Doc(lkDots).Item(0)->Color, 3);
  const auto& Text = static_cast<const TMvkText&>(*Doc(lkTexts).Item(0));
  EXPECT_EQ(Text.Color, 4);
  EXPECT_EQ(Text.GetTextKind(), 0);
  EXPECT_EQ(Text.CharHeight, 25);
  EXPECT_EQ(Text.FontName, "F");
}

}  // namespace dimension_build
}  // namespace

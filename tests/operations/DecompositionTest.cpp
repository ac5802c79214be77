// The survey marks rebuilt as plain entities: what each mark number gives,
// which points get nothing, and which lines the cut shortens.

#include <gtest/gtest.h>

#include <memory>

#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkServey.h"
#include "operations/ElementDecomposition.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Checks what survey points become when they are turned into dots, lines and circles, and how the
// optional cut shortens lines that end at a mark. Each test fills the host model's point list,
// runs the conversion with fixed colours, and compares the counts it returns, indexed by list
// kind, with the table or the document's lists. The point list begins with an empty slot, so real
// points start at index 1.
class DecompositionTest : public OperationsTest {
 protected:
  DecompositionTest() {
    // Slot 0 holds no point.
    Host.Model.SurveyPoints->clear();
    Host.Model.SurveyPoints->push_back(nullptr);
  }
  TMvkServey* PutPoint(TFPoint P, uint8_t Symbol, uint8_t Size, uint8_t Kind = 0) {
    Host.Model.SurveyPoints->push_back(std::make_unique<TMvkServey>(P, "P", Kind, Size, Symbol, 0.0f, 0, 0, 0, 0, 0));
    return Host.Model.SurveyPoints->back().get();
  }
  std::array<int, 10> Convert(bool Cut) {
    TSurveyMarkChoice Choice;
    Choice.PointColour = 2;
    Choice.LineColour = 3;
    Choice.CutLines = Cut;
    return SurveyMarksToEntities(Host.Model, Choice, [this](int G, int L) { return Host.LayerPickable(G, L); });
  }
};

TEST_F(DecompositionTest, EachMarkGivesAPointAndItsLinesAndCircles) {
  struct TCase {
    uint8_t Symbol;
    int Lines, Circles;
  };
  const TCase Cases[] = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 1},  {4, 1, 1},  {5, 1, 1},  {6, 2, 1},
                         {7, 0, 2}, {8, 3, 0}, {9, 3, 0}, {10, 4, 0}, {11, 6, 0}, {12, 6, 0}, {13, 0, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Symbol));
    ClearList(lkDots);
    ClearList(lkLines);
    ClearList(lkArcs);
    // Keeps the empty slot 0 and destroys the previous case's point, whose mark would otherwise be
    // converted again and added to the counts.
    Host.Model.SurveyPoints->resize(1);
    PutPoint({10, 10}, C.Symbol, 20);
    const std::array<int, 10> Made = Convert(false);
    EXPECT_EQ(Made[lkDots], 1);
    EXPECT_EQ(Made[lkLines], C.Lines);
    EXPECT_EQ(Made[lkArcs], C.Circles);
    EXPECT_EQ(Doc(lkLines).Count(), C.Lines);
    EXPECT_EQ(Doc(lkArcs).Count(), C.Circles);
  }
}

TEST_F(DecompositionTest, AMarkOfSizeTenIsOneMillimetreWide) {
  PutPoint({10, 10}, 1, 10);
  Convert(false);
  ASSERT_EQ(Doc(lkLines).Count(), 2);
  const auto* Line = dynamic_cast<const TMvkLine*>(Doc(lkLines).Item(1));
  ASSERT_NE(Line, nullptr);
  // Size is in tenths of a millimetre across the whole mark: 10 gives 1 mm, so 0.5 lies on each
  // side of x = 10.
  EXPECT_FLOAT_EQ(Line->GetPos().X, 9.5f);
  EXPECT_FLOAT_EQ(Line->GetEndPos().X, 10.5f);
  EXPECT_EQ(Line->Color, 3);
}

TEST_F(DecompositionTest, AHiddenPointKindGetsNothing) {
  Host.Model.SurveyKindShown[1] = 0;
  PutPoint({10, 10}, 6, 20, 1);
  // The dot is withheld along with the lines and circles, so all ten counts stay zero.
  EXPECT_EQ(Convert(false), (std::array<int, 10>{}));
}

// An end nearer to the point than h moves out along its line to the distance h: the end at x =
// 10.5 is 0.5 away and goes to 11. In the passing case both ends are about 10 away, so neither
// moves.
TEST_F(DecompositionTest, TheCutShortensLinesEndingInsideTheMarkOnly) {
  struct TCase {
    const char* What;
    uint8_t Symbol;
    TFPoint A, B;
    TFPoint NewA, NewB;
  };
  // Marks of size 20 at (10,10): h = 1 mm.
  const TCase Cases[] = {
      {"starting at the point", 3, {10, 10}, {20, 10}, {11, 10}, {20, 10}},
      {"ending inside", 10, {20, 10}, {10.5f, 10}, {20, 10}, {11, 10}},
      {"passing near", 3, {0, 10.5f}, {20, 10.5f}, {0, 10.5f}, {20, 10.5f}},
      {"a plus never cuts", 1, {10, 10}, {20, 10}, {10, 10}, {20, 10}},
      {"shorter than the cut: left whole", 3, {10, 10}, {10.5f, 10}, {10, 10}, {10.5f, 10}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    ClearList(lkLines);
    ClearList(lkDots);
    ClearList(lkArcs);
    Host.Model.SurveyPoints->resize(1);
    // The pointer is kept because symbol 10 adds lines of its own to the same list.
    TMvkLine* Line = PutLine(C.A, C.B);
    PutPoint({10, 10}, C.Symbol, 20);
    Convert(true);
    EXPECT_FLOAT_EQ(Line->GetPos().X, C.NewA.X);
    EXPECT_FLOAT_EQ(Line->GetPos().Y, C.NewA.Y);
    EXPECT_FLOAT_EQ(Line->GetEndPos().X, C.NewB.X);
    EXPECT_FLOAT_EQ(Line->GetEndPos().Y, C.NewB.Y);
  }
}

}  // namespace

// The automatic paint outline: the chain of touching lines and arcs from a
// picked entity back to it, and the parts copied from the drawing.
#include <cmath>
#include <vector>

#include "core/MvkGeometry.h"
#include "core/MvkPaint.h"
#include "operations/PaintOutline.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class PaintOutlineTest : public OperationsTest {
 protected:
  bool Chain(const TMvkData& Start) {
    Region = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{0, 0}, 0, 0, 0, 0, 0);
    Used.clear();
    return ChainOutline(&Doc(lkLines), &Doc(lkArcs), Start, *Region, Used);
  }
  std::vector<TMvkLine*> Rectangle() {
    return {PutLine({0, 0}, {20, 0}), PutLine({20, 10}, {20, 0}), PutLine({20, 10}, {0, 10}),
            PutLine({0, 10}, {0, 0})};
  }
  std::unique_ptr<TMvkPaint> Region;
  std::vector<TMvkData*> Used;
};

TEST_F(PaintOutlineTest, ARectangleClosesFromAnySideAndEndsWithIt) {
  const std::vector<TMvkLine*> Sides = Rectangle();
  for (TMvkLine* Start : Sides) {
    ASSERT_TRUE(Chain(*Start));
    ASSERT_EQ(Region->Count(), 4);
    EXPECT_EQ(Used.back(), Start);
    // The parts run on from one to the next.
    for (int i = 0; i + 1 < Region->Count(); ++i) {
      TFPoint End;
      Region->GetItem(i)->GetEndPos(End);
      EXPECT_LT(FPointDistance(End, Region->GetItem(i + 1)->GetPos()), 1e-6);
    }
    EXPECT_EQ(Region->GetItem(0)->LineType, 2);
    EXPECT_EQ(Region->GetItem(0)->State, stSelected);
  }
  // The drawing's lines are left as they were.
  EXPECT_EQ(Sides[1]->GetPos().Y, 10);
}

TEST_F(PaintOutlineTest, OpenChainsAndOtherPensStopTheChain) {
  struct TCase {
    const char* Name;
    uint8_t Colour, LineType;
    TFPoint Gap;  // the last side's first end moved by this
    bool Closes;
  };
  const TCase Cases[] = {
      {"same pen", 1, 1, {0, 0}, true},
      {"another colour", 2, 1, {0, 0}, false},
      {"an auxiliary line of any colour", 5, 9, {0, 0}, true},
      {"ends 0.0005 apart touch", 1, 1, {0.0005f, 0}, true},
      {"ends 0.001 apart do not", 1, 1, {0.001f, 0}, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ClearList(lkLines);
    std::vector<TMvkLine*> Sides = Rectangle();
    Sides[3]->Color = C.Colour;
    Sides[3]->LineType = C.LineType;
    Sides[3]->SetPos(TFPoint{C.Gap.X, 10});
    EXPECT_EQ(Chain(*Sides[0]), C.Closes);
  }
}

TEST_F(PaintOutlineTest, ALoopWithoutTheStartEndsAsOpen) {
  // From the start the chain runs into a triangle that comes back to its
  // own corner (30, 0), never to the start: each line is taken once.
  TMvkLine* Start = PutLine({0, 0}, {20, 0});
  PutLine({20, 0}, {30, 0});
  PutLine({30, 0}, {30, 10});
  PutLine({30, 10}, {20, 10});
  PutLine({20, 10}, {30, 0});
  EXPECT_FALSE(Chain(*Start));
  EXPECT_EQ(Used.size(), 4u);
}

TEST_F(PaintOutlineTest, ArcsJoinTheChainTurnedWhereTheyAreEnteredAtTheirEnd) {
  // A half disc: the diameter from (-10, 0) to (10, 0) and the upper half
  // circle from 0 to pi, entered at its start (10, 0).
  TMvkLine* Diameter = PutLine({-10, 0}, {10, 0});
  PutArc({0, 0}, 10, 0, static_cast<float>(PiExt));
  ASSERT_TRUE(Chain(*Diameter));
  ASSERT_EQ(Region->Count(), 2);
  EXPECT_EQ(static_cast<TMvkArc*>(Region->GetItem(0))->Reversed, 0);
  // Started from the other way round the arc is entered at its end.
  ClearList(lkLines);
  TMvkLine* Back = PutLine({10, 0}, {-10, 0});
  ASSERT_TRUE(Chain(*Back));
  EXPECT_EQ(static_cast<TMvkArc*>(Region->GetItem(0))->Reversed, 1);
}

TEST_F(PaintOutlineTest, PartsAreScaleOneCopiesOfWhatTheDrawingShows) {
  TMvkLine* Line = PutLine({1, 2}, {3, 4});
  Line->ScaleFactor = 2;
  Line->Color = 6;
  const auto Part = OutlinePartOf(*Line, true);
  ASSERT_NE(Part, nullptr);
  EXPECT_EQ(Part->ScaleFactor, 1);
  EXPECT_EQ(Part->GetPos().X, 2);
  EXPECT_EQ(static_cast<TMvkLine&>(*Part).GetEndPos().Y, 8);
  EXPECT_EQ(Part->Color, 1);
  EXPECT_EQ(Part->LineType, 1);
  EXPECT_EQ(Part->LayerGroup, 0);
  EXPECT_EQ(Line->ScaleFactor, 2) << "the drawing's line is not touched";
}

}  // namespace

// The shape source taking entities of random and hostile numbers: it keeps
// exactly those the shape check takes, says how many it left out (empty
// entries too), and the floating copy built from it holds only those.

#include <gtest/gtest.h>

#include <random>

#include "core/MvkCanvasModel.h"
#include "operations/ShapeSource.h"
#include "tests/operations/HostileCopyLists.h"

TEST(ShapeSourceHostile, TakeKeepsTheSoundEntitiesAndCountsTheRest) {
  std::mt19937 Random(8605);
  for (int Round = 0; Round < 300; ++Round) {
    SCOPED_TRACE(Round);
    hostile::TRandomCopy Copy;
    hostile::FillRandomCopy(Random, Copy);
    std::array<TMvkItems, 10> Lists;
    int Expected = Copy.Refused;
    for (std::size_t Kind = 0; Kind < Copy.Lists.size(); ++Kind) {
      Lists[Kind] = Copy.Lists[Kind]->Reset();
      if (Random() % 8 == 0) {
        Lists[Kind].push_back(nullptr);
        ++Expected;
      }
    }
    TShapeSource Source;
    EXPECT_EQ(Source.Take(std::move(Lists)), Expected);
    TMvkCanvasModel Canvas;
    Source.FillFloatingCopy(Canvas, TFPoint{1, 1}, 0);
    int Kept = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      TMvkList& Floating = *Canvas.CopyLists[static_cast<std::size_t>(Kind)];
      EXPECT_EQ(Floating.Count(), static_cast<int>(Copy.Sound[static_cast<std::size_t>(Kind)].size())) << Kind;
      for (int I = 0; I < Floating.Count(); ++I) EXPECT_TRUE(MakesShape(*Floating.Item(I)));
      Kept += Floating.Count();
    }
    EXPECT_EQ(Source.Empty(), Kept == 0);
  }
}

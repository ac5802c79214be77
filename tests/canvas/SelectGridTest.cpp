// The guide grid: its lines over the scrollable area, the density below
// which it is not drawn, and pitches that would give no grid or far too
// many lines.
#include <string>

#include "ToolFixture.h"
#include "core/MvkGeometry.h"

namespace {

TEST_F(ToolCanvas, GridLinesAreAuxiliaryLinesAtThePitch) {
  ASSERT_TRUE(C.BuildGuideGrid({0, 0}, 0, 0, clRed, 10, 20));
  const TMvkList& G = C.GuideGrid;
  ASSERT_GT(G.Count(), 2);
  EXPECT_EQ(G.LayerCount(0, 0), G.Count());
  for (int i = 0; i < G.Count(); ++i) {
    EXPECT_EQ(G.Item(i)->LineType, 9);
    EXPECT_EQ(G.Item(i)->Color, 1);
  }
  EXPECT_NEAR(static_cast<double>(FPointDistance(G.Item(0)->GetPos(), G.Item(1)->GetPos())), 10,
              1e-3);
  EXPECT_EQ(C.GridColor, clRed);
}

TEST_F(ToolCanvas, GridCoversTheScrollableAreaAndNoMore) {
  // A4: the area runs from -216 to 513 mm across and -152.7 to 362.7 mm up;
  // at a pitch of 100 through the origin that is 1 + 3 + 1 lines along X
  // and 1 + 5 + 2 across it.
  ASSERT_TRUE(C.BuildGuideGrid({0, 0}, 0, 0, clRed, 100, 100));
  EXPECT_EQ(C.GuideGrid.Count(), 13);
  // Full-scale pitch and origin are divided by the drawing scale.
  C.DrawScale = 100;
  ASSERT_TRUE(C.BuildGuideGrid({1000, 500}, 0, 0, clRed, 10000, 10000));
  const TMvkData& First = *C.GuideGrid.Item(0);
  const TFPoint Middle{(First.GetPos().X + EndOf(First).X) / 2,
                       (First.GetPos().Y + EndOf(First).Y) / 2};
  EXPECT_TRUE(Near(Middle, {10, 5}, 1e-2f));
  EXPECT_EQ(C.GuideGrid.Count(), 13);
}

TEST_F(ToolCanvas, GridIsDrawnFromFifteenPixelsApart) {
  ASSERT_TRUE(C.BuildGuideGrid({0, 0}, 1, 0, clRed, 10, 10));
  SetView(1.4L, {0, 0});
  EXPECT_FALSE(C.DrawGuideGrid());
  EXPECT_EQ(Count(clRed), 0);
  SetView(1.5L, {0, 0});
  EXPECT_TRUE(C.DrawGuideGrid());
  EXPECT_GT(Count(clRed), 0);
  // The own dotted rasterizer sets fewer pixels than the solid pen.
  const int Solid = Count(clRed);
  Clear();
  C.GridStyle = 0;
  EXPECT_TRUE(C.DrawGuideGrid());
  EXPECT_GT(Count(clRed), 0);
  EXPECT_LT(Count(clRed), Solid);
}

TEST_F(ToolCanvas, GridWithoutAPitchIsRefusedAndKeepsTheOldOne) {
  ASSERT_TRUE(C.BuildGuideGrid({0, 0}, 1, 0, clRed, 50, 50));
  const int Lines = C.GuideGrid.Count();
  EXPECT_FALSE(C.BuildGuideGrid({0, 0}, 2, 0, clBlue, 0, 50));
  EXPECT_FALSE(C.BuildGuideGrid({0, 0}, 2, 0, clBlue, 50, -3));
  EXPECT_FALSE(C.BuildGuideGrid({0, 0}, 2, 0, clBlue, 50, std::nanf("")));
  C.DrawScale = 0;
  EXPECT_FALSE(C.BuildGuideGrid({0, 0}, 2, 0, clBlue, 50, 50));
  EXPECT_EQ(C.GuideGrid.Count(), Lines);
  EXPECT_EQ(C.GridColor, clRed);
  EXPECT_EQ(C.GridStyle, 1);
}

TEST_F(ToolCanvas, GridLinesAreCappedForATinyPitch) {
  ASSERT_TRUE(C.BuildGuideGrid({0, 0}, 0, 0, clRed, 0.001f, 0.001f));
  const int Cap = TMvkCanvasModel::MaxGuideLinesPerSide;
  EXPECT_EQ(C.GuideGrid.Count(), 2 * (1 + 2 * Cap));
  EXPECT_FALSE(C.DrawGuideGrid()) << "far too dense to draw";
}

TEST_F(ToolCanvas, CrossAndEmptyGridKinds) {
  C.CrossAngle = -0.3;
  ASSERT_TRUE(C.BuildGuideGrid({30, 20}, 1, 2, clRed, 0, 0));
  ASSERT_EQ(C.GuideGrid.Count(), 2);
  const auto& First = dynamic_cast<const TMvkLine&>(*C.GuideGrid.Item(0));
  const auto& Second = dynamic_cast<const TMvkLine&>(*C.GuideGrid.Item(1));
  // A negative angle is taken a half turn on, then a quarter back.
  EXPECT_NEAR(static_cast<double>(First.GetAngle()), static_cast<double>(HalfPi) - 0.3, 1e-5);
  EXPECT_NEAR(static_cast<double>(Second.GetAngle()), static_cast<double>(PiExt) - 0.3, 1e-5);
  EXPECT_LT(DistanceToLine({30, 20}, First.GetPos(), First.GetEndPos()), 1e-3);
  EXPECT_TRUE(C.DrawGuideGrid()) << "two lines are drawn whatever their distance";
  EXPECT_GT(Count(clRed), 0);
  ASSERT_TRUE(C.BuildGuideGrid({30, 20}, 1, 1, clRed, 0, 0));
  EXPECT_EQ(C.GuideGrid.Count(), 0);
  Clear();
  EXPECT_TRUE(C.DrawGuideGrid());
  EXPECT_EQ(Ink(), 0);
}

}  // namespace

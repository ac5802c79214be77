// The shadow outlines of a 10 m box on a 1:100 drawing in Tokyo at the
// winter solstice: the noon outline's far edge, the hourly outlines as
// polylines with their labels, and the shadow time at a point.

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "shadow/ShadowEngine.h"
#include "shadow/ShadowEntities.h"
#include "tests/shadow/ShadowScenes.h"

namespace {

// A 10 m x 10 m box (100 mm on the paper), 10 m high.
TShadowData Box(float X0 = 0, float Y0 = 0, float Height = 10, uint8_t Layer = 0) {
  return RectBuilding({X0, Y0}, {X0 + 100, Y0 + 100}, Height, Layer);
}

TShadowParams Tokyo() { return TokyoWinter(0.01L); }

double Top(const QPolygonF& P) {
  double Y = -1e9;
  for (const QPointF& V : P) Y = std::max(Y, V.y());
  return Y;
}

TEST(ShadowEngine, NoonFarEdgeOfABox) {
  const std::vector<QPolygonF> Outlines = ShadowOutlines(Box(), Tokyo(), 0);
  ASSERT_EQ(Outlines.size(), 1u);
  // (10 - 4) m / tan(30.8667°) north of the north face, at 1:100; 1 mm
  // real is 0.01 mm on the paper.
  EXPECT_NEAR(Top(Outlines[0]) - 100, 100.3852, 0.01);
  const QRectF R = Outlines[0].boundingRect();
  EXPECT_NEAR(R.left(), 0, 1e-4);
  EXPECT_NEAR(R.right(), 100, 1e-4);
  EXPECT_NEAR(R.top(), 0, 1e-4);
}

TEST(ShadowEngine, SeparateAndLowBuildings) {
  TShadowData Two = Box();
  const TShadowData Far = Box(1000, 0, 10, 1);
  Two.Lines.insert(Two.Lines.end(), Far.Lines.begin(), Far.Lines.end());
  Two.Labels.insert(Two.Labels.end(), Far.Labels.begin(), Far.Labels.end());
  EXPECT_EQ(ShadowOutlines(Two, Tokyo(), 0).size(), 2u);
  // The second box moved beside the first: one shadow.
  for (auto& L : Two.Lines) {
    if (L.Layer == 1) {
      L.P1.X -= 950;
      L.P2.X -= 950;
    }
  }
  for (auto& H : Two.Labels) {
    if (H.Layer == 1) H.At.X -= 950;
  }
  EXPECT_EQ(ShadowOutlines(Two, Tokyo(), 0).size(), 1u);
  TShadowData Low = Box(0, 0, 3);
  EXPECT_FALSE(MarkLowBuildings(Low, 4));
  EXPECT_TRUE(ShadowOutlines(Low, Tokyo(), 0).empty());
}

TEST(ShadowEngine, HourlyOutlinesAreLabelledPolylines) {
  TMvkCanvasModel Canvas;
  std::vector<TMadeEntity> Made;
  for (double H = -60; H <= 60; H += 15) MakeTimeOutlines(Canvas, ShadowOutlines(Box(), Tokyo(), H), H, 1, 0xFFFFFF, Made);
  TMvkList& Curves = *Canvas.DocLists[lkCurves];
  TMvkList& Texts = *Canvas.DocLists[lkTexts];
  ASSERT_EQ(Curves.Count(), 9);
  ASSERT_EQ(Texts.Count(), 9);
  EXPECT_EQ(Canvas.DocLists[lkPaints]->Count(), 0);
  QStringList Labels;
  for (int i = 0; i < Texts.Count(); ++i) Labels << mvk::Cp932ToQString(static_cast<TMvkText*>(Texts[i])->Text);
  Labels.sort();
  EXPECT_EQ(Labels, QStringList({"10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "8:00", "9:00"}));
  for (int i = 0; i < Curves.Count(); ++i) {
    auto* C = static_cast<TMvkCurve*>(Curves[i]);
    EXPECT_EQ(C->LineType, 1);
    // Closed: the last side ends where the first begins.
    EXPECT_EQ(C->Segments.back()->GetEndPos().X, C->Segments.front()->GetPos().X);
    EXPECT_EQ(C->Segments.back()->GetEndPos().Y, C->Segments.front()->GetPos().Y);
  }
  // Taking back what was made leaves nothing of it.
  int Counts[10]{};
  TakeBackMade(Canvas, Made, Counts);
  EXPECT_EQ(Curves.Count(), 0);
  EXPECT_EQ(Texts.Count(), 0);
  EXPECT_EQ(Counts[lkCurves], 9);
}

TEST(ShadowEngine, HalfHoursDashedAndPainted) {
  TMvkCanvasModel Canvas;
  std::vector<TMadeEntity> Made;
  MakeTimeOutlines(Canvas, ShadowOutlines(Box(), Tokyo(), -52.5), -52.5, 1, 0x00FF00, Made);
  ASSERT_EQ(Canvas.DocLists[lkCurves]->Count(), 1);
  EXPECT_EQ(Canvas.DocLists[lkCurves]->Item(0)->LineType, 2);
  EXPECT_EQ(Canvas.DocLists[lkPaints]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0))->Text, "8:30");
}

TEST(ShadowEngine, PointShadedAllDayAndNever) {
  const auto Minutes = MinuteOutlines(Box(), Tokyo());
  const TShadowTime Inside = ShadowTimeAt(Minutes, {50, 50}, 480);
  EXPECT_EQ(Inside.Total, 480);
  ASSERT_EQ(Inside.Intervals.size(), 1u);
  EXPECT_EQ(Inside.Intervals[0], std::make_pair(0, 480));
  const TShadowTime South = ShadowTimeAt(Minutes, {50, -50}, 480);
  EXPECT_EQ(South.Total, 0);
  EXPECT_TRUE(South.Intervals.empty());
}

}  // namespace

namespace {

// A box with a height at each corner (south-west, south-east, north-east,
// north-west), 10 m square at 1:Scale.
TShadowData BoxWithHeights(int Scale, const std::array<float, 4>& H) {
  const float Side = 10000.0f / static_cast<float>(Scale);
  TShadowData D = RectBuilding({0, 0}, {Side, Side}, 0);
  for (int i = 0; i < 4; ++i) {
    D.Lines[static_cast<std::size_t>(i)].H1 = H[static_cast<std::size_t>(i)];
    D.Lines[static_cast<std::size_t>(i)].H2 = H[static_cast<std::size_t>((i + 1) % 4)];
    D.Labels[static_cast<std::size_t>(i)].Height = H[static_cast<std::size_t>(i)];
  }
  return D;
}

}  // namespace

// Each hour's shadow of one box is one outline, whatever the latitude and
// the corners' heights, also at and below the plane: the union once left
// the noon shadow as the footprint and the part beyond it, two outlines
// with two labels (a 10 m box at 1:200 at latitude 35.5; at 35.68 with the
// south corners at the plane).
TEST(ShadowEngine, EachHourIsOneOutline) {
  const std::array<float, 4> Heights[] = {{10, 10, 10, 10}, {4, 4, 12, 12}, {0, -3, 12, 12}, {4, 12, 12, 4}};
  for (const int Scale : {100, 200}) {
    for (const double North : {0.0, 15.0}) {
      for (int Hundredths = 2400; Hundredths <= 4600; Hundredths += 25) {
        TShadowParams P = TokyoWinter(1.0L / Scale);
        P.Latitude = Hundredths / 100.0;
        P.TrueNorth = North;
        for (const auto& H : Heights) {
          const TShadowData Box = BoxWithHeights(Scale, H);
          for (double Hour = -60; Hour <= 60; Hour += 15) {
            EXPECT_EQ(ShadowOutlines(Box, P, Hour).size(), 1u)
                << "latitude " << P.Latitude << " scale " << Scale << " north " << North << " hour angle " << Hour
                << " heights " << H[0] << " " << H[1] << " " << H[2] << " " << H[3];
          }
        }
      }
    }
  }
  // The noon outline covers the footprint and the shadow beyond it.
  TShadowParams P = TokyoWinter(0.005L);
  P.Latitude = 35.5;
  const std::vector<QPolygonF> Noon = ShadowOutlines(BoxWithHeights(200, {10, 10, 10, 10}), P, 0);
  ASSERT_EQ(Noon.size(), 1u);
  const QRectF R = Noon[0].boundingRect();
  EXPECT_NEAR(R.left(), 0, 1e-4);
  EXPECT_NEAR(R.right(), 50, 1e-4);
  EXPECT_NEAR(R.top(), 0, 1e-4);
  EXPECT_NEAR(std::fabs(SignedArea(Noon[0])), 50 * R.bottom(), 1e-3);
  // Drawn, it is one polyline with one "12:00".
  TMvkCanvasModel Canvas;
  std::vector<TMadeEntity> Made;
  MakeTimeOutlines(Canvas, Noon, 0, 1, 0xFFFFFF, Made);
  EXPECT_EQ(Canvas.DocLists[lkCurves]->Count(), 1);
  ASSERT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0))->Text, "12:00");
}

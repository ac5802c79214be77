// The shadow outlines of a 10 m box on a 1:100 drawing in Tokyo at the
// winter solstice: the noon outline's far edge, the hourly outlines as
// polylines with their labels, and the equal-time lines.

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "shadow/ShadowEngine.h"
#include "shadow/ShadowEntities.h"

namespace {

// A 10 m x 10 m box (100 mm on the paper), 10 m high.
TShadowData Box(float X0 = 0, float Y0 = 0, float Height = 10, uint8_t Layer = 0) {
  TShadowData D;
  const TFPoint C[4] = {{X0, Y0}, {X0 + 100, Y0}, {X0 + 100, Y0 + 100}, {X0, Y0 + 100}};
  for (int i = 0; i < 4; ++i) {
    D.Lines.push_back({C[i], C[(i + 1) % 4], Height, Height, 0, Layer, 0});
    D.Labels.push_back({C[i], Height, 0, Layer, 0});
  }
  return D;
}

TShadowParams Tokyo() {
  TShadowParams P;
  P.Latitude = 35 + 41 / 60.0;
  P.Declination = -23.45;
  P.PlaneHeight = 4;
  P.InvScale = 0.01L;
  return P;
}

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

TEST(ShadowEngine, EqualTimeLinesAreClosedAndNested) {
  const auto Minutes = MinuteOutlines(Box(), Tokyo());
  ASSERT_EQ(Minutes.size(), 481u);
  const std::vector<QPolygonF> Two = EqualTimeLines(Minutes, 120);
  const std::vector<QPolygonF> Three = EqualTimeLines(Minutes, 180);
  // One line each round the building.
  ASSERT_EQ(Two.size(), 1u);
  ASSERT_EQ(Three.size(), 1u);
  // Where both lines follow the building's faces they coincide; elsewhere
  // the 3 h line lies inside the 2 h line.
  QPainterPath Outer;
  Outer.addPolygon(Two[0]);
  for (const QPolygonF& P : Three) {
    for (const QPointF& V : P) EXPECT_TRUE(Outer.intersects(QRectF(V - QPointF(1e-3, 1e-3), QSizeF(2e-3, 2e-3))));
  }
  // Beyond the building to the north, in reach of the 2 h line only.
  const double Reach2 = Top(Two[0]), Reach3 = Top(Three[0]);
  EXPECT_GT(Reach2, Reach3);
  EXPECT_GT(Reach3, 100);
  // Just inside the 3 h line's northmost corner a point is shaded a little
  // over three hours, just outside a little under.
  QPointF North = Three[0].first();
  for (const QPointF& V : Three[0]) North = V.y() > North.y() ? V : North;
  const int Inside = ShadowTimeAt(Minutes, {static_cast<float>(North.x()), static_cast<float>(North.y() - 0.3)}, 480).Total;
  const int Outside = ShadowTimeAt(Minutes, {static_cast<float>(North.x()), static_cast<float>(North.y() + 0.3)}, 480).Total;
  EXPECT_GT(Inside, 180);
  EXPECT_LE(Outside, 181);
  EXPECT_NEAR(Inside, 180, 10);
  TMvkCanvasModel Canvas;
  std::vector<TMadeEntity> Made;
  MakeEqualTimeLines(Canvas, Two, 120, 1, Made);
  EXPECT_EQ(Canvas.DocLists[lkCurves]->Count(), static_cast<int>(Two.size()));
  ASSERT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  EXPECT_EQ(mvk::Cp932ToQString(static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0))->Text),
            QStringLiteral(" 2時間日影線"));
  EXPECT_EQ(EqualTimeLabel(90), QStringLiteral(" 1時間30分日影線"));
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

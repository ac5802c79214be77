// Equal-time lines of a 60 m x 20 m building, 20 m high, on a 1:500
// drawing in Tokyo at the winter solstice, held against the minute-by-
// minute shadow time: each line lies within 0.1 mm of where the time
// crosses its limit, finds that crossing wherever it is, and ends at the
// building's walls instead of running along them.

#include <gtest/gtest.h>

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "shadow/EqualTimeTrace.h"
#include "shadow/ShadowEngine.h"
#include "shadow/ShadowEntities.h"
#include "tests/shadow/ShadowScenes.h"

namespace {

constexpr double kWidth = 120, kDepth = 40;  // paper mm at 1:500

TShadowData LongBuilding() { return RectBuilding({0, 0}, {kWidth, kDepth}, 20); }

TShadowParams TokyoAt500() { return TokyoWinter(1.0L / 500); }

// The minute outlines are costly: made once for every test here.
const std::vector<std::vector<QPolygonF>>& Minutes() {
  static const auto M = MinuteOutlines(LongBuilding(), TokyoAt500());
  return M;
}

int TimeAt(QPointF P) {
  return ShadowTimeAt(Minutes(), {static_cast<float>(P.x()), static_cast<float>(P.y())}, 481).Total;
}

double DistanceToSegment(QPointF X, QPointF A, QPointF B) {
  const QPointF D = B - A;
  const double L2 = D.x() * D.x() + D.y() * D.y();
  const double t = L2 > 0 ? std::clamp(QPointF::dotProduct(X - A, D) / L2, 0.0, 1.0) : 0.0;
  return QLineF(X, A + t * D).length();
}

double DistanceToLines(QPointF X, const std::vector<TEqualTimeLine>& Lines) {
  double Best = 1e300;
  for (const TEqualTimeLine& L : Lines) {
    const QPolygonF& P = L.Points;
    const qsizetype Sides = L.Closed ? P.size() : P.size() - 1;
    for (qsizetype i = 0; i < Sides; ++i) Best = std::min(Best, DistanceToSegment(X, P[i], P[(i + 1) % P.size()]));
  }
  return Best;
}

bool OnWalls(QPointF X) {
  const QPolygonF F = BuildingFootprints(LongBuilding()).front();
  for (qsizetype i = 0; i < F.size(); ++i) {
    if (DistanceToSegment(X, F[i], F[(i + 1) % F.size()]) < 1e-3) return true;
  }
  return false;
}

class EqualTimeTrace : public testing::TestWithParam<int> {};

TEST_P(EqualTimeTrace, LiesWithinATenthOfAMillimetreOfTheMinuteCount) {
  const int T = GetParam();
  const std::vector<TEqualTimeLine> Lines = TraceEqualTimeLines(Minutes(), BuildingFootprints(LongBuilding()), T);
  ASSERT_FALSE(Lines.empty());
  // Every vertex has ground shaded longer and ground shaded no longer than
  // the limit within 0.1 mm.
  for (const TEqualTimeLine& L : Lines) {
    for (const QPointF& V : L.Points) {
      bool Longer = TimeAt(V) > T, NoLonger = !Longer;
      for (int k = 0; k < 16 && !(Longer && NoLonger); ++k) {
        const double a = k * M_PI / 8;
        const bool Over = TimeAt(V + 0.1 * QPointF(std::cos(a), std::sin(a))) > T;
        Longer = Longer || Over;
        NoLonger = NoLonger || !Over;
      }
      EXPECT_TRUE(Longer && NoLonger) << T << " min at " << V.x() << ", " << V.y() << ": " << TimeAt(V);
    }
  }
  // North of the building, on several meridians, the crossing of the limit
  // (found by halving to 0.005 mm) lies on a line.
  int Meridians = 0;
  for (const double X : {2.0, 30.0, 60.0, 90.0, 118.0}) {
    double In = kDepth + 0.01, Out = 600;
    if (TimeAt({X, In}) <= T) continue;
    ++Meridians;
    ASSERT_LE(TimeAt({X, Out}), T);
    while (Out - In > 0.005) {
      const double Mid = (In + Out) / 2;
      (TimeAt({X, Mid}) > T ? In : Out) = Mid;
    }
    EXPECT_LT(DistanceToLines({X, In}, Lines), 0.1) << T << " min, x " << X << ", crossing at y " << In;
  }
  EXPECT_GE(Meridians, 3);
}

TEST_P(EqualTimeTrace, EndsAtTheWallsAndNeverRunsAlongThem) {
  const int T = GetParam();
  const QPolygonF Footprint = BuildingFootprints(LongBuilding()).front();
  for (const TEqualTimeLine& L : TraceEqualTimeLines(Minutes(), {Footprint}, T)) {
    ASSERT_FALSE(L.Closed);
    EXPECT_TRUE(OnWalls(L.Points.first())) << T << " min: starts at " << L.Points.first().x() << ", " << L.Points.first().y();
    EXPECT_TRUE(OnWalls(L.Points.last())) << T << " min: ends at " << L.Points.last().x() << ", " << L.Points.last().y();
    for (qsizetype i = 0; i + 1 < L.Points.size(); ++i) {
      const QPointF Middle = (L.Points[i] + L.Points[i + 1]) / 2;
      EXPECT_FALSE(OnWalls(Middle) || Footprint.containsPoint(Middle, Qt::OddEvenFill))
          << T << " min: side " << i << " at " << Middle.x() << ", " << Middle.y();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, EqualTimeTrace, testing::Values(90, 180, 300));

// A ring off the building stays closed; the polyline and its one label.
TEST(EqualTimeLines, RingsAndOpenLinesAsEntities) {
  const std::vector<TEqualTimeLine> Lines{{QPolygonF{{0, 0}, {10, 0}, {10, 10}}, true},
                                          {QPolygonF{{0, 20}, {5, 30}, {10, 20}}, false}};
  TMvkCanvasModel Canvas;
  std::vector<TMadeEntity> Made;
  MakeEqualTimeLines(Canvas, Lines, 120, 1, Made);
  ASSERT_EQ(Canvas.DocLists[lkCurves]->Count(), 2);
  std::vector<std::size_t> Segments;
  for (int i = 0; i < 2; ++i) Segments.push_back(static_cast<TMvkCurve*>(Canvas.DocLists[lkCurves]->Item(i))->Segments.size());
  std::sort(Segments.begin(), Segments.end());
  EXPECT_EQ(Segments, (std::vector<std::size_t>{2, 3})) << "the open line two sides, the ring three";
  ASSERT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  const auto* Label = static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0));
  EXPECT_EQ(mvk::Cp932ToQString(Label->Text), QStringLiteral(" 2時間日影線"));
  EXPECT_EQ(EqualTimeLabel(90), QStringLiteral(" 1時間30分日影線"));
}

}  // namespace

namespace {

// A 6 m square, 10 m high, at 1:200 on the measuring plane at 36 degrees:
// the 2 h line's every side runs along the limit, none jumps across.
TEST(EqualTimeLines, EverySideFollowsTheLimit) {
  const TShadowData D = RectBuilding({10, 10}, {40, 40}, 10);
  TShadowParams P;
  P.Latitude = 36;
  P.Declination = -23.45;
  P.InvScale = 1.0L / 200;
  const auto M = MinuteOutlines(D, P);
  const std::vector<TEqualTimeLine> Lines = TraceEqualTimeLines(M, BuildingFootprints(D), 120);
  ASSERT_FALSE(Lines.empty());
  for (const TEqualTimeLine& L : Lines) {
    for (qsizetype i = 0; i + 1 < L.Points.size(); ++i) {
      const QPointF Middle = (L.Points[i] + L.Points[i + 1]) / 2;
      bool Longer = false, NoLonger = false;
      for (int k = 0; k < 16; ++k) {
        const QPointF X = Middle + 0.1 * QPointF(std::cos(k * M_PI / 8), std::sin(k * M_PI / 8));
        const bool Over = ShadowTimeAt(M, {static_cast<float>(X.x()), static_cast<float>(X.y())}, 481).Total > 120;
        Longer = Longer || Over;
        NoLonger = NoLonger || !Over;
      }
      EXPECT_TRUE(Longer && NoLonger) << "side " << i << " from " << L.Points[i].x() << ", " << L.Points[i].y()
                                      << " to " << L.Points[i + 1].x() << ", " << L.Points[i + 1].y();
    }
  }
}

}  // namespace

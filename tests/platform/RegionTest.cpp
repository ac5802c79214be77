#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Region.h"

using namespace mvk;

TEST(Region, RectangleHoldsLeftAndTopButNotRightAndBottom) {
  const TRegion r(10, 20, 30, 25);
  struct Case {
    int x, y;
    bool in;
  };
  for (Case k : {Case{10, 20, true}, Case{29, 24, true}, Case{30, 22, false}, Case{15, 25, false},
                 Case{9, 22, false}, Case{15, 19, false}}) {
    EXPECT_EQ(r.PtInRegion(k.x, k.y), k.in) << k.x << "," << k.y;
  }
  EXPECT_EQ(r.Bounds(), QRect(10, 20, 20, 5));
  EXPECT_TRUE(TRegion(5, 5, 5, 9).IsEmpty());
  EXPECT_TRUE(TRegion(5, 9, 8, 2).IsEmpty());
  EXPECT_TRUE(TRegion().IsEmpty());
}

TEST(Region, PolygonPixelsAreItsInsidePointsWithLeftAndTopEdges) {
  const std::vector<QPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(TRegion(square, fmAlternate), TRegion(0, 0, 10, 10));

  // The hypotenuse is a right and bottom edge: points on it are outside.
  const std::vector<QPoint> tri{{0, 0}, {10, 0}, {0, 10}};
  const TRegion r(tri, fmAlternate);
  for (int y = -2; y < 13; ++y)
    for (int x = -2; x < 13; ++x)
      ASSERT_EQ(r.PtInRegion(x, y), x >= 0 && y >= 0 && x + y < 10) << x << "," << y;

  // Mirrored: now the slanted edge is a left edge and its points are inside.
  const std::vector<QPoint> mirrored{{10, 0}, {10, 10}, {0, 10}};
  const TRegion m(mirrored, fmAlternate);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(m.PtInRegion(x, y), x + y >= 10) << x << "," << y;
}

TEST(Region, FillModesDifferOnlyWhereTheOutlineWindsTwice) {
  // A five-pointed star drawn in one stroke: its centre is wound twice.
  const std::vector<QPoint> star{{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};
  const TRegion alternate(star, fmAlternate), winding(star, fmWinding);
  EXPECT_FALSE(alternate.PtInRegion(50, 45));
  EXPECT_TRUE(winding.PtInRegion(50, 45));
  EXPECT_TRUE(alternate.PtInRegion(50, 15));  // a point of the star
  EXPECT_TRUE(winding.PtInRegion(50, 15));
  TRegion diff = winding;
  diff.Subtract(alternate);
  EXPECT_TRUE(diff.Bounds().contains(QRect(45, 40, 10, 10)));
  EXPECT_TRUE(QRect(20, 30, 60, 50).contains(diff.Bounds()));
}

TEST(Region, TooFewPointsGiveNothing) {
  const std::vector<QPoint> two{{0, 0}, {10, 10}};
  EXPECT_TRUE(TRegion(two, fmWinding).IsEmpty());
  EXPECT_TRUE(TRegion(std::span<const QPoint>(), fmAlternate).IsEmpty());
  const std::vector<QPoint> flat{{0, 0}, {10, 0}, {20, 0}};
  EXPECT_TRUE(TRegion(flat, fmAlternate).IsEmpty());
}

TEST(Region, CombiningAndMoving) {
  TRegion r(0, 0, 10, 10);
  r.Union(TRegion(20, 0, 30, 10));
  EXPECT_TRUE(r.PtInRegion(5, 5));
  EXPECT_TRUE(r.PtInRegion(25, 5));
  EXPECT_FALSE(r.PtInRegion(15, 5));
  EXPECT_TRUE(r.RectInRegion(8, 8, 22, 9));
  EXPECT_FALSE(r.RectInRegion(10, 0, 20, 10));
  EXPECT_FALSE(r.RectInRegion(5, 5, 5, 6));  // an empty rectangle meets nothing

  TRegion i = r;
  i.Intersect(TRegion(5, 5, 25, 15));
  EXPECT_EQ(i.Bounds(), QRect(QPoint(5, 5), QPoint(24, 9)));
  EXPECT_FALSE(i.PtInRegion(15, 7));

  r.Offset(100, 50);
  EXPECT_TRUE(r.PtInRegion(105, 55));
  EXPECT_FALSE(r.PtInRegion(5, 5));
}

// Far vertices are clipped away before scan conversion, without changing
// the pixels near the screen.
TEST(Region, FarVerticesCostNothingAndKeepNearPixels) {
  const std::vector<QPoint> huge{{0, 0}, {2000000000, 0}, {0, 2000000000}};
  const TRegion r(huge, fmWinding);
  EXPECT_TRUE(r.PtInRegion(0, 0));
  EXPECT_TRUE(r.PtInRegion(1000, 3000));
  EXPECT_FALSE(r.PtInRegion(-1, 5));
  EXPECT_FALSE(r.PtInRegion(5, -1));

  // A triangle with all three vertices far away and edges crossing the
  // screen at odd slopes: near the origin, every pixel at least half a pixel
  // from an edge is where the exact triangle puts it.
  const std::vector<QPoint> far{{-1000003, -400001}, {999999, 300007}, {-500, 900013}};
  const TRegion t(far, fmAlternate);
  const auto distance = [&](int i, int x, int y) {
    const QPoint a = far[i], b = far[(i + 1) % 3];
    const long double ex = b.x() - a.x(), ey = b.y() - a.y();
    return (ex * (y - a.y()) - ey * (x - a.x())) / std::sqrt(ex * ex + ey * ey);
  };
  int checked = 0;
  for (int y = -150; y < 150; ++y)
    for (int x = -150; x < 150; ++x) {
      const long double d0 = distance(0, x, y), d1 = distance(1, x, y), d2 = distance(2, x, y);
      if (std::fabs(d0) < 0.5 || std::fabs(d1) < 0.5 || std::fabs(d2) < 0.5) continue;
      ++checked;
      const bool inside = (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
      ASSERT_EQ(t.PtInRegion(x, y), inside) << x << "," << y;
    }
  EXPECT_GT(checked, 80000);
  EXPECT_FALSE(t.PtInRegion(40000, 0));  // beyond the square regions keep
}

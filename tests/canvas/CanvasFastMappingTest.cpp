// The world-to-pixel mapping worked out in double against its definition in
// extended precision, and the arc renderer's outline: the largest arcs keep
// their 199 points, smaller ones fewer chords that stay on the curve.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "core/MvkCanvasBase.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "tests/canvas/ArcChordOutline.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

struct CanvasFastMapping : testing::Test {
  TMvkCanvasBase C;
  void SetUp() override {
    C.SetSize(400, 300);
    C.Canvas.Pen.Color = clWhite;
    SetView(1, {0, 0});
  }
  void SetView(Extended Zoom, TFPoint Origin) {
    C.View.Zoom = Zoom;
    C.View.Origin = Origin;
    C.UpdateViewCorners();
    C.Screen.fill(Qt::black);
  }
  Pixels Lit() const {
    Pixels P;
    for (int y = 0; y < C.Screen.height(); ++y)
      for (int x = 0; x < C.Screen.width(); ++x)
        if ((C.Screen.pixel(x, y) & 0xFFFFFF) != 0) P.insert({x, y});
    return P;
  }
  // The mapping's definition.
  int ExpectedX(float X) const {
    return RoundHalfAway((Extended(X) + C.DragOffset.X - C.View.Origin.X) * C.View.Zoom);
  }
  int ExpectedY(float Y) const {
    return C.Height() -
           RoundHalfAway((Extended(Y) + C.DragOffset.Y - C.View.Origin.Y) * C.View.Zoom);
  }
};

TEST_F(CanvasFastMapping, PixelsAreTheExtendedResultEvenAtHalves) {
  // Zooms that no double holds exactly, with world points chosen to land on
  // or a hair beside half a pixel, where a rounding in double could tip.
  const struct {
    Extended Zoom;
    TFPoint Origin;
    TFPoint Drag;
  } views[] = {{1920.0L / 420, {0, -34}, {0, 0}},
               {3.27L * 10000, {1234.5f, -77.25f}, {0.125f, -3}},
               {1.0L / 3, {-1e5f, 2e5f}, {0, 0}},
               {0.5L, {0, 0}, {0.25f, 0.75f}}};
  std::mt19937 rng(17);
  for (const auto& v : views) {
    SetView(v.Zoom, v.Origin);
    C.DragOffset = v.Drag;
    for (int i = 0; i < 4000; ++i) {
      const Extended Half = int(rng() % 4000) - 2000 + 0.5L;
      float X = static_cast<float>(Half / v.Zoom + v.Origin.X - v.Drag.X);
      float Y = static_cast<float>(Half / v.Zoom + v.Origin.Y - v.Drag.Y);
      const int Nudge = int(rng() % 5) - 2;
      for (int k = 0; k < std::abs(Nudge); ++k) {
        X = std::nextafter(X, Nudge > 0 ? 1e30f : -1e30f);
        Y = std::nextafter(Y, Nudge > 0 ? 1e30f : -1e30f);
      }
      const QPoint P = C.WorldToScreen(TFPoint{X, Y});
      ASSERT_EQ(P, QPoint(ExpectedX(X), ExpectedY(Y))) << X << "," << Y;
      EXPECT_EQ(C.WorldToScreenX(X), P.x());
      EXPECT_EQ(C.WorldToScreenY(Y), P.y());
      QPoint Checked;
      ASSERT_TRUE(C.WorldToScreenChecked(TFPoint{X, Y}, Checked));
      EXPECT_EQ(Checked, P);
    }
  }
  // At 1/49 the extended product of these points is exactly a half, while
  // in double it falls just below: the half must still round away.
  SetView(1.0L / 49, {0, 0});
  C.DragOffset = {};
  for (const auto& [X, Pixel] : {std::pair{24.5f, 1}, {171.5f, 4}, {612.5f, 13}}) {
    EXPECT_EQ(C.WorldToScreenX(X), Pixel) << X;
    EXPECT_EQ(C.WorldToScreen(TFPoint{X, X}), QPoint(Pixel, 300 - Pixel)) << X;
    QPoint Checked;
    ASSERT_TRUE(C.WorldToScreenChecked(TFPoint{X, X}, Checked));
    EXPECT_EQ(Checked, QPoint(Pixel, 300 - Pixel)) << X;
  }
  // Beyond any pixel the checked form still refuses, and the plain form
  // keeps its clamping.
  SetView(1000, {0, 0});
  C.DragOffset = {};
  QPoint Unused;
  EXPECT_FALSE(C.WorldToScreenChecked(TFPoint{3e30f, 1}, Unused));
  EXPECT_FALSE(C.WorldToScreenChecked(TFPoint{1, std::numeric_limits<float>::quiet_NaN()}, Unused));
  EXPECT_EQ(C.WorldToScreenX(3e30f), std::numeric_limits<int>::max());
}

TEST_F(CanvasFastMapping, TheLargestArcsKeepTheir199Points) {
  // Circles and a tilted ellipse over 2000 pixels across, each passing
  // through the middle of the screen at parameter Through: drawn through
  // the points EllipsePoint gives a 199th of a turn apart.
  SetView(10, {-20, -13});
  const struct {
    float Radius, Flatness, Tilt, Start, End, Through;
    uint8_t LineType;
  } arcs[] = {{205.3f, 1, 0, 0.3f, 0.3f, 1.0f, 1},
              {230, 0.4f, 0.7f, 1.1f, 4.0f, 2.0f, 1},
              {210, 1, 0, 2.0f, 1.0f, 3.0f, 2}};
  for (const auto& a : arcs) {
    SCOPED_TRACE(a.Radius);
    TFPoint Offset;
    EllipsePoint(TFPoint{0, 0}, Offset, a.Through, a.Radius, a.Tilt, a.Flatness);
    const TFPoint Centre{-Offset.X + 0.37f, 2 - Offset.Y};
    TMvkArc Arc(Centre, 0, a.Tilt, a.End, a.Start, a.Flatness, a.Radius, a.LineType, 1, stNormal, 0,
                0);
    C.Screen.fill(Qt::black);
    C.Canvas.Pen.Style = Arc.GetPenStyle();
    C.DrawArc(Arc);
    const Pixels Drawn = Lit();

    C.Screen.fill(Qt::black);
    DrawChordOutline(C, Arc, TwoPi / 199);
    ASSERT_FALSE(Drawn.empty());
    EXPECT_EQ(Drawn, Lit());
  }
}

TEST_F(CanvasFastMapping, SmallArcsStayOnTheCurveAndClosed) {
  for (float Radius : {1.5f, 4.0f, 12.0f, 47.0f, 130.0f}) {
    SCOPED_TRACE(Radius);
    C.Screen.fill(Qt::black);
    TMvkArc Circle(TFPoint{200, 150}, 0, 0, 0.7f, 0.7f, 1, Radius, 1, 1, stNormal, 0, 0);
    C.DrawArc(Circle);
    const Pixels L = Lit();
    ASSERT_FALSE(L.empty());
    // Chords within a quarter pixel of the curve, their ends rounded to
    // pixels, the line between them rounded again.
    for (const auto& [x, y] : L) {
      EXPECT_NEAR(std::hypot(x - 200.0, y - 150.0), Radius, 1.3) << x << "," << y;
    }
    // Closed: every pixel touches two others of the outline.
    if (Radius >= 4) {
      for (const auto& [x, y] : L) {
        int Neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) Neighbours += (dx || dy) && L.count({x + dx, y + dy});
        EXPECT_GE(Neighbours, 2) << x << "," << y;
      }
    }
    // The four extremes of the circle are drawn.
    const int R = static_cast<int>(std::lround(Radius));
    if (std::fabs(Radius - R) < 1e-6f) {
      for (auto P : {std::pair{200 + R, 150}, std::pair{200 - R, 150}, std::pair{200, 150 - R},
                     std::pair{200, 150 + R}}) {
        EXPECT_TRUE(L.count(P)) << P.first << "," << P.second;
      }
    }
  }
}

TEST_F(CanvasFastMapping, ArcsOffTheScreenDrawNothingAndTakeBackTheirXor) {
  // Around the screen, just off each edge and far off, in XOR over a
  // pattern: drawn twice, every arc gives the screen back.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) C.Screen.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
  const QImage Before = C.Screen.copy();
  C.Canvas.Pen.Mode = pmNotXor;
  for (TFPoint Centre : {TFPoint{-30, 150}, TFPoint{430, 150}, TFPoint{200, -30}, TFPoint{200, 330},
                         TFPoint{-5000, 9000}, TFPoint{200, 150}}) {
    for (uint8_t Type : {1, 2, 5, 9}) {
      TMvkArc Arc(Centre, 0, 0, 5.0f, 1.0f, 1, 28, Type, 1, stNormal, 0, 0);
      C.Canvas.Pen.Style = Arc.GetPenStyle();
      C.DrawArc(Arc);
      if (Centre.X < -1000) {
        EXPECT_EQ(C.Screen, Before);
      }
      C.DrawArc(Arc);
      EXPECT_EQ(C.Screen, Before) << Centre.X << "," << Centre.Y << " type " << int(Type);
    }
  }
}

}  // namespace

// The arc renderer against the outline it stands for, pixel for pixel:
// EllipsePoint at Start + i Step with a turn cut into the chords the size
// asks for, mapped by WorldToScreen, the chords whose box meets the control
// drawn in runs, nothing when InRect finds the arc out of view. The
// renderer works the points out in double and settles most pixels from
// them alone; these cases put points on and beside half pixels and on the
// control's edges, where only the exact values can tell. Also the arc's
// own outline points against EllipsePoint.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "tests/canvas/ArcChordOutline.h"

namespace {

// Chords per turn for an outline reaching Reach pixels: within a quarter
// pixel of the curve, 8 to 199 of them.
int OutlineChords(double Reach) {
  if (!(Reach < 1e6)) return 199;
  const double N = std::ceil(std::numbers::pi * std::sqrt(Reach / 0.5));
  return std::clamp(static_cast<int>(N), 8, 199);
}

void DrawOutlineByDefinition(TMvkCanvasBase& C, TMvkArc& Arc) {
  if (!Arc.InRect(C.View.Origin, C.ViewTopRight, 3, C.DragOffset)) return;
  C.Canvas.Pen.Style = Arc.GetPenStyle();
  const double Reach = std::fabs(double(Arc.GetRadius())) *
                       std::max(1.0, std::fabs(double(Arc.Flatness))) *
                       std::fabs(double(C.View.Zoom));
  DrawChordOutline(C, Arc, TwoPi / OutlineChords(Reach));
}

struct TArcCase {
  TFPoint Centre;
  float Radius, Flatness, Tilt, Start, End;
  uint8_t LineType;
  uint8_t State;
};

struct TArcView {
  Extended Zoom;
  TFPoint Origin;
  TFPoint Drag;
};

struct ArcOutline : testing::Test {
  TMvkCanvasBase C;
  QImage Background;

  void SetUp() override {
    C.SetSize(400, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) C.Screen.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, x ^ y));
    Background = C.Screen.copy();
  }

  void SetView(const TArcView& V) {
    C.View.Zoom = V.Zoom;
    C.View.Origin = V.Origin;
    C.DragOffset = V.Drag;
    C.UpdateViewCorners();
  }
  // The renderer's picture and the definition's, from the same screen and
  // pen; also the pen style each leaves.
  void ExpectSame(const TArcCase& A, TPenMode Mode, TPenStyle PenBefore) {
    TMvkArc Arc(A.Centre, 0, A.Tilt, A.End, A.Start, A.Flatness, A.Radius, A.LineType, 1, A.State,
                0, 0);
    auto Draw = [&](bool ByDefinition) {
      // Copied in place: a new screen for every case costs more than all
      // the drawing.
      std::memcpy(C.Screen.bits(), Background.constBits(), Background.sizeInBytes());
      C.Canvas.Pen.Color = clWhite;
      C.Canvas.Pen.Mode = Mode;
      C.Canvas.Pen.Style = PenBefore;
      C.DashCount = 0;
      if (ByDefinition) {
        DrawOutlineByDefinition(C, Arc);
      } else {
        C.DrawArc(Arc);
      }
      return std::pair{C.Screen.copy(), C.Canvas.Pen.Style};
    };
    const auto Drawn = Draw(false);
    const auto Defined = Draw(true);
    EXPECT_TRUE(Drawn.first == Defined.first)
        << "centre " << A.Centre.X << "," << A.Centre.Y << " radius " << A.Radius << " flat "
        << A.Flatness << " tilt " << A.Tilt << " from " << A.Start << " to " << A.End << " type "
        << int(A.LineType) << " zoom " << double(C.View.Zoom) << " origin " << C.View.Origin.X
        << "," << C.View.Origin.Y << " drag " << C.DragOffset.X << "," << C.DragOffset.Y;
    EXPECT_EQ(Drawn.second, Defined.second);
  }
};

TEST_F(ArcOutline, HalfPixelsAndTheControlsEdges) {
  // Views whose pixel grid puts the quarter points of circles centred on
  // half pixels exactly on halves; the rotation's rounding leaves them a
  // hair to either side in double.
  const TArcView Views[] = {{1, {0, 0}, {0, 0}},
                            {2, {-0.25f, 0.25f}, {0, 0}},
                            {1, {0.5f, -0.5f}, {0.25f, -0.75f}},
                            {4, {10, 5}, {0.125f, 0.375f}},
                            {1.0L / 49, {0, 0}, {0, 0}}};
  const float Radii[] = {2.5f, 12.5f, 50, 128.5f};
  for (const TArcView& V : Views) {
    SetView(V);
    const Extended Z = V.Zoom;
    for (float R : Radii) {
      // Centre on a half pixel, and on a pixel's edge of the control.
      for (auto [PX, PY] : {std::pair{200.5, 150.5}, {0.5, 150.5}, {200.5, 299.5}, {399.5, 0.5}}) {
        const auto X = static_cast<float>(PX / Z + V.Origin.X - V.Drag.X);
        const auto Y = static_cast<float>((300 - PY) / Z + V.Origin.Y - V.Drag.Y);
        const auto Radius = static_cast<float>(R / Z);
        for (uint8_t Type : {1, 5, 9}) {
          ExpectSame({{X, Y}, Radius, 1, 0, 0, 0, Type, stNormal}, pmCopy, LineTypeToPenStyle(Type));
        }
        ExpectSame({{X, Y}, Radius, 1, 0, 1.5f, 4.75f, 2, stNormal}, pmNotXor, psDash);
        ExpectSame({{X, Y}, Radius, 0.5f, 0.3f, 0, 0, 1, stPartlyInside}, pmCopy, psSolid);
      }
    }
  }
}

TEST_F(ArcOutline, RandomArcsAcrossTheControl) {
  // Arcs and ellipses in view, across the edges, around the view and just
  // beyond it, in every mode of drawing; the pen left in another style
  // before some of them.
  const TArcView Views[] = {{1920.0L / 420, {0, -34}, {0, 0}},
                            {3.27L * 10000, {1234.5f, -77.25f}, {0.125f, -3}},
                            {1.0L / 3, {-1e5f, 2e5f}, {0, 0}},
                            {23.0L, {410, 290}, {-1.5f, 2.25f}}};
  std::mt19937 Rng(50);
  auto Unit = [&] { return static_cast<float>(Rng() % 1000000) / 1e6f; };
  for (const TArcView& V : Views) {
    SetView(V);
    const float W = static_cast<float>(400 / V.Zoom), H = static_cast<float>(300 / V.Zoom);
    for (int i = 0; i < 100; ++i) {
      const TFPoint Centre{V.Origin.X - V.Drag.X + W * (1.6f * Unit() - 0.3f),
                           V.Origin.Y - V.Drag.Y + H * (1.6f * Unit() - 0.3f)};
      const float Radius = W * 0.7f * Unit() * Unit() + W * 0.002f;
      const bool Circle = Unit() < 0.4f;
      const float Start = Circle ? 0 : 6.28f * Unit();
      const float End = Circle ? 0 : Start + 0.2f + 6 * Unit();
      const float Flatness = Unit() < 0.7f ? 1 : 0.2f + 1.5f * Unit();
      const float Tilt = Flatness == 1 ? 0 : 6.28f * Unit();
      const uint8_t Type = static_cast<uint8_t>(1 + Rng() % 9);
      const uint8_t State = Unit() < 0.1f ? stPartlyInside : stNormal;
      const TPenMode Mode = Unit() < 0.3f ? pmNotXor : pmCopy;
      const TPenStyle Pen = Unit() < 0.2f ? psDot : LineTypeToPenStyle(Type);
      ExpectSame({Centre, Radius, Flatness, Tilt, Start, End, Type, State}, Mode, Pen);
    }
  }
}

TEST_F(ArcOutline, StartsBeyondTheViewOrFarFromZero) {
  // Arcs starting outside the view, settled by one sample of InRect's walk
  // or by the whole walk: one dipping into the view only between samples
  // (InRect false though its chords cross the control), one with a sample
  // inside; outlines a billion pixels from zero, whose pixels are worked
  // out the general way.
  constexpr float Deg = std::numbers::pi_v<float> / 180;
  // A radius of 40000 pixels dipping 20 into the view; its fourth outline
  // point (199 to the turn) at the bottom, its samples and their chord
  // far above.
  constexpr float Last = 2 * std::numbers::pi_v<float> * 198 / 199;
  constexpr float Dip = 1.5f * std::numbers::pi_v<float> - 3 * (2 * std::numbers::pi_v<float> / 199);
  const struct {
    TArcView View;
    TArcCase Arc;
    TPenMode Mode;
  } Cases[] = {
      {{1, {0, 0}, {0, 0}}, {{200, 40280}, 40000, 1, 0, Dip, Dip + 10 * Deg, 1, stNormal}, pmCopy},
      {{1, {0, 0}, {0, 0}}, {{200, 40280}, 40000, 1, 0, 260 * Deg, 290 * Deg, 1, stNormal}, pmCopy},
      {{1, {0, 0}, {3, -1.5f}}, {{200, 40280}, 40000, 1, 0, Dip, Dip + 10 * Deg, 9, stNormal},
       pmNotXor},
      {{2, {-10, 5}, {0, 0}}, {{90, 20150}, 20000, 1, 0, 255 * Deg, 300 * Deg, 5, stNormal}, pmCopy},
      {{1, {0, 0}, {0, 0}}, {{-50, 400}, 300, 1, 0, 100 * Deg, 350 * Deg, 2, stNormal}, pmNotXor},
      {{1, {0, 0}, {0, 0}}, {{-50, 400}, 300, 0.5f, 0.7f, 0, 0, 1, stPartlyInside}, pmCopy},
      {{1, {0, 0}, {0, 0}}, {{200, 150 - 1e9f}, 1e9f, 1, 0, 80 * Deg, 100 * Deg, 1, stNormal}, pmCopy},
      {{1, {0, 0}, {0, 0}}, {{2e9f, 150}, 2e9f - 200.5f, 1, 0, 0, 0, 4, stNormal}, pmCopy},
      // Its second point 2^32 pixels right of the control's x of 256, flat
      // enough to lie level with the control's middle.
      {{1, {0, 0}, {0, 0}}, {{0x1p31f + 256, 150}, 0x1p31f, 1e-6f, 0, Last, Last, 1, stNormal},
       pmCopy},
      {{1.0L / 64, {-3e10f, 2e10f}, {0, 0}}, {{-3e10f + 6400, 2e10f + 9600}, 3200, 1, 0, 0, 0, 1,
                                                stNormal}, pmNotXor},
  };
  for (const auto& Case : Cases) {
    SetView(Case.View);
    ExpectSame(Case.Arc, Case.Mode, LineTypeToPenStyle(Case.Arc.LineType));
  }
  // Large arcs crossing the view from starts all around it.
  SetView({1, {0, 0}, {0, 0}});
  std::mt19937 Rng(51);
  auto Unit = [&] { return static_cast<float>(Rng() % 1000000) / 1e6f; };
  for (int i = 0; i < 200; ++i) {
    const float Radius = 200 + 20000 * Unit() * Unit();
    const float Heading = 6.28f * Unit();
    const float Reach = Radius + 300 * (Unit() - 0.5f);
    const TFPoint Centre{200 + Reach * std::cos(Heading), 150 + Reach * std::sin(Heading)};
    const float Toward = Heading + std::numbers::pi_v<float>;
    const float Start = Toward - 0.5f * Unit() - 0.01f;
    const float End = Toward + 0.5f * Unit() + 0.01f;
    const uint8_t Type = static_cast<uint8_t>(1 + Rng() % 9);
    ExpectSame({Centre, Radius, 1, 0, Start, End, Type, stNormal}, pmCopy,
               LineTypeToPenStyle(Type));
  }
}

TEST_F(ArcOutline, SmallCirclesOnTheControlsEdges) {
  // Chords with an end a pixel or two beyond an edge, which only the box
  // test keeps or drops; a dropped one splits the run, and the dots and
  // dashes after it start afresh.
  SetView({1, {0, 0}, {0, 0}});
  for (float Along = -2; Along <= 2.01f; Along += 0.5f) {
    const TFPoint Centres[] = {{400 + Along, 150.3f}, {0 + Along, 150.3f},
                               {200.3f, 300 - Along}, {200.3f, 0 + Along},
                               {400 + Along, 0 + Along}};
    for (const TFPoint& Centre : Centres) {
      for (float Radius : {0.7f, 1.3f, 2.2f}) {
        for (uint8_t Type : {2, 5, 9}) {
          ExpectSame({Centre, Radius, 1, 0, 0, 0, Type, stNormal}, pmCopy, LineTypeToPenStyle(Type));
        }
      }
    }
  }
}

TEST_F(ArcOutline, OutlinePointsAreEllipsePoints) {
  // Parameters of every size and sign, tilts and flatness, centres from
  // zero to beyond any drawing, a radius of zero; bit for bit, NaN alike.
  const struct {
    TFPoint Centre;
    float Radius, Flatness, Tilt;
  } Arcs[] = {{{0, 0}, 1, 1, 0},          {{123.456f, -78.9f}, 30.25f, 1, 0},
              {{1e6f, 1e6f}, 0.001f, 1, 0}, {{-5, 7}, 12, 0.35f, 2.1f},
              {{0.5f, 0.5f}, 0.5f, 1, -0.0f}, {{3e30f, -3e30f}, 1e30f, 2, 1},
              {{0, 0}, 0, 1, 0},          {{1e-40f, 2e-40f}, 1e-39f, 1, 0},
              {{1e-40f, 0}, 1e-40f, 1, 0}};
  std::mt19937 Rng(7);
  std::uniform_real_distribution<double> Near(-8, 8);
  for (const auto& A : Arcs) {
    const TMvkArc Arc(A.Centre, 0, A.Tilt, 0, 0, A.Flatness, A.Radius, 1, 1, stNormal, 0, 0);
    std::vector<Extended> Ts = {0, -0.0L, HalfPi, PiExt, 3 * HalfPi, TwoPi, 1e10L, -1e17L,
                                std::numeric_limits<Extended>::infinity(),
                                std::numeric_limits<Extended>::quiet_NaN()};
    for (int i = 0; i < 3000; ++i) Ts.push_back(Near(Rng) + Extended(Near(Rng)) * 1e-17L);
    for (int k = 0; k <= 360; ++k) Ts.push_back(TwoPi * k / 360);
    for (Extended T : Ts) {
      TFPoint Expected;
      EllipsePoint(Arc.GetPos(), Expected, T, Arc.GetRadius(), Arc.Tilt, Arc.Flatness);
      const TFPoint Got = Arc.PointAt(T);
      const auto Same = [](float X, float Y) {
        return std::bit_cast<uint32_t>(X) == std::bit_cast<uint32_t>(Y) ||
               (std::isnan(X) && std::isnan(Y));
      };
      ASSERT_TRUE(Same(Got.X, Expected.X) && Same(Got.Y, Expected.Y))
          << "centre " << A.Centre.X << " radius " << A.Radius << " at " << double(T) << ": "
          << Got.X << "," << Got.Y << " against " << Expected.X << "," << Expected.Y;
    }
  }
}

}  // namespace

// The short ways a polyline of plain segments is drawn by (its ends read in
// place, its pixels worked out in double, the whole polyline or a segment
// settled inside or outside the view from its coordinates, edges it cannot
// cross left unasked), against the general way that a polyline of segments
// of a derived class takes: the same geometry must leave the same image
// byte for byte, in every line type, state, pen mode and drag, with points
// on, a hair inside and a hair beyond the view's edges, segments along
// them, runs longer than one batch of points and coordinates beyond any
// pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/MvkCanvasRender.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "tests/canvas/ReferenceWalk.h"
#include "tests/canvas/RenderFixture.h"

namespace {

// The polyline through Points, one segment from each point to the next, of
// segment class S; with Gaps every third segment starts a little off the
// end of the one before.
template <class S>
std::unique_ptr<TMvkCurve> CurveChain(std::span<const TFPoint> Points, uint8_t Type, uint8_t State,
                                 bool Gaps, float Scale) {
  auto Curve = std::make_unique<TMvkCurve>(Points.empty() ? TFPoint{} : Points[0], 0, Type, 3,
                                           State, 0, 0);
  for (std::size_t i = 1; i < Points.size(); ++i) {
    TFPoint A = Points[i - 1];
    if (Gaps && i % 3 == 0) A = TFPoint{A.X + 0.37f, A.Y - 0.21f};
    if constexpr (std::is_same_v<S, TMvkLine>) {
      Curve->Add(std::make_unique<TMvkLine>(A, 0, Points[i], Type, 3, State, 0, 0));
    } else {
      Curve->Add(std::make_unique<S>(A, Points[i], Type, 3, State, 0, 0));
    }
  }
  if (Scale != 1.0f) Curve->SetScaleFactor(Scale);
  return Curve;
}

struct TCurveView {
  Extended Zoom;
  TFPoint Origin;
};

// A hair beside V: one single step up (Dir > 0) or down.
float HairBeside(float V, int Dir) { return std::nextafter(V, Dir > 0 ? 3e38f : -3e38f); }

class CurvePaths : public RenderCanvas {
 protected:
  QImage Background, Fast, Slow;
  int Drawn = 0;  // comparisons where the polyline left any pixel
  int Compared = 0;

  void SetUp() override {
    RenderCanvas::SetUp();
    FillPattern();
    Background = C.Screen.copy();
    Fast = C.Screen.copy();
    Slow = C.Screen.copy();
  }

  // The world point whose pixel lies half a pixel right of column PX and
  // above row PY (drag included), moved by NX and NY single steps.
  TFPoint HalfPixel(int PX, int NX, int PY, int NY) const {
    const Extended Z = C.View.Zoom;
    float X = static_cast<float>((PX + 0.5L) / Z + C.View.Origin.X - C.DragOffset.X);
    float Y = static_cast<float>((H - PY + 0.5L) / Z + C.View.Origin.Y - C.DragOffset.Y);
    for (int k = 0; k < std::abs(NX); ++k) X = HairBeside(X, NX);
    for (int k = 0; k < std::abs(NY); ++k) Y = HairBeside(Y, NY);
    return TFPoint{X, Y};
  }

  // The view's edges, as the renderer reads them.
  float L() const { return C.ViewPolygon[1].X; }
  float B() const { return C.ViewPolygon[1].Y; }
  float R() const { return C.ViewPolygon[3].X; }
  float T() const { return C.ViewPolygon[3].Y; }

  // The screen drawn on the background, into Out. Pixels are copied into
  // images made once: a fresh image for every drawing costs far more than
  // the drawing.
  void DrawInto(QImage& Out, TMvkCurve& Curve, int Mode) {
    std::memcpy(C.Screen.bits(), Background.constBits(), std::size_t(Background.sizeInBytes()));
    C.DrawData(Curve, Mode);
    std::memcpy(Out.bits(), C.Screen.constBits(), std::size_t(Out.sizeInBytes()));
  }

  // Draws the chain both ways and compares.
  void Compare(std::span<const TFPoint> Points, uint8_t Type, uint8_t State, int Mode,
               bool Gaps, float Scale, const std::string& What) {
    const auto Plain = CurveChain<TMvkLine>(Points, Type, State, Gaps, Scale);
    const auto General = CurveChain<TMvkHLine>(Points, Type, State, Gaps, Scale);
    DrawInto(Fast, *Plain, Mode);
    DrawInto(Slow, *General, Mode);
    ++Compared;
    if (Fast != Background) ++Drawn;
    if (Fast == Slow) return;
    int Differ = 0;
    QPoint First(-1, -1);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if (Fast.pixel(x, y) == Slow.pixel(x, y)) continue;
        if (Differ++ == 0) First = QPoint(x, y);
      }
    }
    ADD_FAILURE() << What << ": type " << int(Type) << " state " << int(State) << " mode "
                  << Mode << " gaps " << Gaps << " scale " << Scale << " zoom "
                  << double(C.View.Zoom) << " origin " << C.View.Origin.X << ","
                  << C.View.Origin.Y << " drag " << C.DragOffset.X << "," << C.DragOffset.Y
                  << ": " << Differ << " pixels differ, first at " << First.x() << ","
                  << First.y();
  }
};

TEST_F(CurvePaths, SameImageAsTheGeneralWayOverATableOfCases) {
  const TCurveView Views[] = {{8, {0, 0}},
                         {1920.0L / 420 * 3.3L, {12.5f, -7.25f}},
                         {1.0L / 3, {-1e5f, 2e5f}},
                         {2e6L, {3.0f, 4.0f}}};  // a view under a thousandth across
  const TFPoint Drags[] = {{0, 0}, {0.125f, -3}, {1e-3f, 2e-3f}};
  const uint8_t States[] = {stNormal, stPartlyInside, stSelected, stDragStart};
  int Turn = 0;
  for (const TCurveView& V : Views) {
    SetView(V.Zoom, V.Origin);
    C.DragOffset = {};
    const float l = L(), b = B(), r = R(), t = T();
    const float w = r - l, h = t - b;
    const float cx = l + w / 2, cy = b + h / 2;
    const auto At = [&](float FX, float FY) { return TFPoint{l + FX * w, b + FY * h}; };
    // A spiral of 1,200 points inside the view: runs of more than one batch.
    std::vector<TFPoint> Spiral;
    for (int i = 0; i < 1200; ++i) {
      const double A = i * 0.05, Rad = 0.05 + 0.4 * i / 1200.0;
      Spiral.push_back(TFPoint{static_cast<float>(cx + Rad * w * std::cos(A)),
                               static_cast<float>(cy + Rad * h * std::sin(A))});
    }
    // The same, reaching out of the view and back again and again.
    std::vector<TFPoint> Zigzag;
    for (int i = 0; i < 700; ++i) {
      Zigzag.push_back(At(static_cast<float>((i * 37) % 140) / 100.0f - 0.2f,
                           static_cast<float>((i * 53) % 130) / 100.0f - 0.15f));
    }
    // Points on half pixels and a single step either side of them, where a
    // rounding in double could tip.
    std::vector<TFPoint> Halves;
    for (int i = 0; i < 60; ++i) {
      Halves.push_back(HalfPixel(20 + (i * 37) % 360, (i % 5) - 2, 10 + (i * 23) % 280, (i % 3) - 1));
    }
    const std::vector<std::vector<TFPoint>> Cases = {
        {At(0.2f, 0.2f), At(0.7f, 0.3f), At(0.6f, 0.8f), At(0.25f, 0.7f)},
        // On the edges and corners.
        {TFPoint{l, cy}, At(0.5f, 0.5f), TFPoint{r, cy}, TFPoint{cx, t}, TFPoint{cx, b}},
        {TFPoint{l, b}, TFPoint{r, t}, TFPoint{l, t}, TFPoint{r, b}},
        // A hair inside and a hair beyond each edge.
        {TFPoint{HairBeside(l, 1), cy}, TFPoint{cx, HairBeside(b, 1)}, TFPoint{HairBeside(r, -1), cy},
         TFPoint{cx, HairBeside(t, -1)}, TFPoint{HairBeside(l, 1), cy}},
        {TFPoint{HairBeside(l, -1), cy}, At(0.5f, 0.5f), TFPoint{cx, HairBeside(b, -1)}, At(0.4f, 0.6f),
         TFPoint{HairBeside(r, 1), cy}, At(0.3f, 0.3f), TFPoint{cx, HairBeside(t, 1)}},
        // In and clearly out over each edge and corner, and back.
        {At(0.5f, 0.5f), At(-0.3f, 0.5f), At(0.5f, 0.5f), At(0.5f, -0.3f), At(0.5f, 0.5f),
         At(1.3f, 0.5f), At(0.5f, 0.5f), At(0.5f, 1.3f), At(0.5f, 0.5f), At(-0.2f, -0.2f),
         At(0.5f, 0.5f), At(1.2f, 1.4f)},
        // Across the whole view, and past a corner.
        {At(-0.5f, 0.4f), At(1.5f, 0.6f), At(0.3f, -0.5f), At(0.7f, 1.5f), At(-0.1f, 0.9f),
         At(0.1f, 1.1f)},
        // Along the edges: on them, just beyond and just inside.
        {At(-0.2f, 0), At(1.2f, 0), TFPoint{r, b - h * 0.2f}, TFPoint{r, t + h * 0.2f}},
        {TFPoint{l - 1e-6f, b - h * 0.2f}, TFPoint{l - 1e-6f, t + h * 0.2f},
         TFPoint{l + 1e-4f, t + h * 0.2f}, TFPoint{l + 1e-4f, b - h * 0.2f},
         TFPoint{l - 1e-3f, b - h * 0.2f}, TFPoint{l - 1e-3f, t}},
        {TFPoint{l - w * 0.2f, t + 1e-5f}, TFPoint{r + w * 0.2f, t + 1e-5f},
         TFPoint{r + w * 0.2f, t - 1e-5f}, TFPoint{l - w * 0.2f, t - 1e-5f}},
        // Nearly upright (under 1e-5 across) and nearly level, about the edges.
        {TFPoint{cx, t + h * 0.3f}, TFPoint{cx + 4e-6f, b - h * 0.3f},
         TFPoint{cx + 9e-6f, t + 2e-4f}, TFPoint{cx + 1.2e-5f, t + h}},
        {TFPoint{l - w * 0.3f, cy}, TFPoint{r + w * 0.3f, cy + 3e-6f},
         TFPoint{r + 2e-4f, cy + 8e-6f}, TFPoint{r + w, cy + 1e-5f}},
        // Beyond the clipping circle and beyond any pixel.
        {At(0.5f, 0.5f), TFPoint{cx + 3e7f, cy + 1e7f}, TFPoint{cx - 4e7f, cy - 2e6f}},
        {At(0.5f, 0.5f), TFPoint{1e30f, 1e30f}, TFPoint{-1e30f, cy}, At(0.2f, 0.8f)},
        {TFPoint{-3e38f, -3e38f}, TFPoint{3e38f, 3e38f}},
        // One segment; none.
        {At(0.1f, 0.1f), At(0.9f, 0.8f)},
        {At(0.1f, 0.1f)},
        Spiral,
        Zigzag,
        Halves,
    };
    for (std::size_t k = 0; k < Cases.size(); ++k) {
      for (uint8_t Type = 1; Type <= 9; ++Type) {
        ++Turn;
        C.DragOffset = Drags[Turn % 3];
        const uint8_t State = States[Turn % 4];
        const int Mode = Turn % 5 < 2 ? dmXorPreview : dmNormal;
        const bool Gaps = Turn % 7 == 0;
        const float Scale = Turn % 11 == 0 ? 2.5f : 1.0f;
        Compare(Cases[k], Type, State, Mode, Gaps, Scale, "case " + std::to_string(k));
      }
    }
  }
  C.DragOffset = {};
  // Most comparisons drew something.
  EXPECT_GT(Drawn, Compared * 3 / 5);
}

TEST_F(CurvePaths, SameImageAsTheGeneralWayForRandomChains) {
  std::mt19937 Random(20261213);
  const auto Unit = [&] { return static_cast<float>(Random() % 1000001) / 1000000.0f; };
  const TCurveView Views[] = {{8, {0, 0}}, {1920.0L / 420 * 33, {100.125f, 60.5f}}, {0.37L, {-500, 300}}};
  for (int Round = 0; Round < 600; ++Round) {
    const TCurveView& V = Views[Round % 3];
    SetView(V.Zoom, V.Origin);
    C.DragOffset = Round % 4 == 0 ? TFPoint{Unit() - 0.5f, Unit() * 2} : TFPoint{};
    const float l = L(), b = B(), r = R(), t = T();
    const float w = r - l, h = t - b;
    // A point of one kind: anywhere about the view, on an edge, a hair
    // beside one, or far off.
    const auto Point = [&]() -> TFPoint {
      const float X = l + (Unit() * 1.6f - 0.3f) * w, Y = b + (Unit() * 1.6f - 0.3f) * h;
      const float Edges[4] = {l, r, b, t};
      const int E = static_cast<int>(Random() % 4);
      float Edge = Edges[E];
      switch (Random() % 8) {
        case 0: break;
        case 1: Edge = HairBeside(Edge, Random() % 2 ? 1 : -1); break;
        case 2: Edge += (Unit() - 0.5f) * 2e-4f; break;
        case 3: return TFPoint{X * 1e4f, Y * 1e4f};
        case 4:
          return HalfPixel(static_cast<int>(Random() % W), static_cast<int>(Random() % 5) - 2,
                           static_cast<int>(Random() % H), static_cast<int>(Random() % 5) - 2);
        default: return TFPoint{X, Y};
      }
      return E < 2 ? TFPoint{Edge, Y} : TFPoint{X, Edge};
    };
    std::vector<TFPoint> Points(2 + Random() % 12);
    for (TFPoint& P : Points) P = Point();
    const auto Type = static_cast<uint8_t>(1 + Random() % 9);
    const uint8_t States[] = {stNormal, stPartlyInside, stSelected};
    Compare(Points, Type, States[Random() % 3], Random() % 3 == 0 ? dmXorPreview : dmNormal,
            Random() % 4 == 0, 1.0f, "round " + std::to_string(Round));
  }
  C.DragOffset = {};
  EXPECT_GT(Drawn, Compared / 2);
}

// DrawSparseDots by its definition: the pixels of each segment's midpoint
// walk (after ClipToScreen), A first, each a dot when it lies more than two
// pixels from the last dot along either axis, the first measured from
// (0, 0); a run of one point is that point alone.
void SparseDotsByDefinition(TMvkCanvasBase& C, std::span<const QPoint> Points) {
  QPoint Last(0, 0);
  const auto Dot = [&](int X, int Y) {
    if (std::abs(X - Last.x()) <= 2 && std::abs(Y - Last.y()) <= 2) return;
    C.Canvas.PlotPixel(X, Y);
    Last = QPoint(X, Y);
  };
  if (Points.size() == 1) Dot(Points[0].x(), Points[0].y());
  for (std::size_t i = 1; i < Points.size(); ++i) {
    QPoint A = Points[i - 1], B = Points[i];
    if (!C.ClipToScreen(A, B)) continue;
    for (const QPoint P : ReferenceWalk(A, B)) Dot(P.x(), P.y());
  }
}

TEST_F(CurvePaths, SparseDotsAsTheirDefinitionSetsThem) {
  std::mt19937 Random(7);
  const auto Coord = [&](int Size) -> int {
    switch (Random() % 6) {
      case 0: return static_cast<int>(Random() % 7) - 3;  // about the first dot's origin
      case 1: return static_cast<int>(Random() % 200000) - 100000;  // beyond the clipping circle
      default: return static_cast<int>(Random() % (Size + 40)) - 20;
    }
  };
  for (int Round = 0; Round < 400; ++Round) {
    std::vector<QPoint> Points(1 + Random() % 8);
    for (QPoint& P : Points) P = QPoint(Coord(W), Coord(H));
    // Runs back over themselves, along the axes and on the diagonals.
    if (Round % 4 == 1 && Points.size() >= 3) Points[2] = Points[0];
    if (Round % 4 == 2) {
      for (std::size_t i = 1; i < Points.size(); ++i) {
        const int D = static_cast<int>(Random() % 90);
        const int Dir = static_cast<int>(Random() % 8);
        const int UX = Dir < 3 ? 1 : Dir < 6 ? -1 : 0, UY = Dir % 3 == 0 ? 1 : Dir % 3 == 1 ? -1 : 0;
        Points[i] = Points[i - 1] + QPoint(UX * D, UY * D);
      }
    }
    C.Canvas.Pen.Color = clAqua;
    C.Canvas.Pen.Mode = Round % 3 == 0 ? pmNotXor : pmCopy;
    std::memcpy(C.Screen.bits(), Background.constBits(), std::size_t(Background.sizeInBytes()));
    C.DrawSparseDots(Points);
    std::memcpy(Fast.bits(), C.Screen.constBits(), std::size_t(Fast.sizeInBytes()));
    std::memcpy(C.Screen.bits(), Background.constBits(), std::size_t(Background.sizeInBytes()));
    SparseDotsByDefinition(C, Points);
    ++Compared;
    if (Fast != Background) ++Drawn;
    ASSERT_TRUE(Fast == C.Screen) << "round " << Round;
  }
  EXPECT_GT(Drawn, Compared / 2);
}

}  // namespace

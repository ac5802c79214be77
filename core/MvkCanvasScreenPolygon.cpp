// Closed outlines in pixels for a fill: cut to the control's surroundings in
// extended precision when they reach far beyond it, so that a fill costs
// what is in view and no coordinate nears the int range.

#include <algorithm>
#include <cmath>

#include "core/MvkCanvasRender.h"
#include "core/MvkNumbers.h"

namespace {

using TXPixel = pixelclip::TXPoint;

// An outline wholly within this distance of the control is mapped point by
// point, as the mapping rounds them; a farther one is cut: the fill's
// region would otherwise cost every row the outline spans.
constexpr Extended NearReach = 2048;
// The cut runs this far outside the control, so that the edges it makes
// never show, and an edge from a point in view to a cut end, rounded there,
// keeps within a fraction of a pixel of its course across the view.
constexpr Extended CutMargin = 512;

// One step of the cut by a half-plane (Sutherland-Hodgman): the points on
// the inner side, and where an edge crosses the border, the crossing. The
// winding number of every point strictly on the inner side is kept, so both
// fill rules fill there as before.
template <class Inside, class Cross>
void CutBy(const std::vector<TXPixel>& In, std::vector<TXPixel>& Out, Inside&& IsIn, Cross&& At) {
  Out.clear();
  const std::size_t N = In.size();
  for (std::size_t i = 0; i < N; ++i) {
    const TXPixel& P = In[i];
    const TXPixel& Q = In[(i + 1) % N];
    const bool PIn = IsIn(P), QIn = IsIn(Q);
    if (PIn) Out.push_back(P);
    if (PIn != QIn) Out.push_back(At(P, Q));
  }
}

}  // namespace

bool TMvkCanvasRender::NearScreen(Extended X, Extended Y) const {
  return X >= -NearReach && X <= Width() + NearReach && Y >= -NearReach &&
         Y <= Height() + NearReach;
}

void TMvkCanvasRender::CutToScreen(std::vector<pixelclip::TXPoint>& Exact,
                                   std::vector<QPoint>& Pixels) const {
  Pixels.clear();
  const Extended L = -CutMargin, T = -CutMargin;
  const Extended R = Width() + CutMargin, B = Height() + CutMargin;
  std::vector<TXPixel> Cut;
  const auto AtX = [](Extended X) {
    return [X](const TXPixel& P, const TXPixel& Q) {
      return TXPixel{X, P.Y + (Q.Y - P.Y) * ((X - P.X) / (Q.X - P.X))};
    };
  };
  const auto AtY = [](Extended Y) {
    return [Y](const TXPixel& P, const TXPixel& Q) {
      return TXPixel{P.X + (Q.X - P.X) * ((Y - P.Y) / (Q.Y - P.Y)), Y};
    };
  };
  CutBy(Exact, Cut, [&](const TXPixel& P) { return P.X >= L; }, AtX(L));
  CutBy(Cut, Exact, [&](const TXPixel& P) { return P.X <= R; }, AtX(R));
  CutBy(Exact, Cut, [&](const TXPixel& P) { return P.Y >= T; }, AtY(T));
  CutBy(Cut, Exact, [&](const TXPixel& P) { return P.Y <= B; }, AtY(B));
  for (const TXPixel& P : Exact) {
    const QPoint Pixel(RoundHalfAway(std::clamp(P.X, L, R)), RoundHalfAway(std::clamp(P.Y, T, B)));
    if (Pixels.empty() || Pixels.back() != Pixel) Pixels.push_back(Pixel);
  }
}

void TMvkCanvasRender::ScreenPolygon(std::span<const TFPoint> World,
                                     std::vector<QPoint>& Pixels) const {
  Pixels.clear();
  std::vector<TXPixel> Exact;
  Exact.reserve(World.size());
  bool Near = true;
  for (const TFPoint P : World) {
    TXPixel X;
    WorldToScreenExact(P, X.X, X.Y);
    // A point beyond any coordinate (a damaged boundary) is left out.
    if (!std::isfinite(X.X) || !std::isfinite(X.Y)) continue;
    Near = Near && NearScreen(X.X, X.Y);
    Exact.push_back(X);
  }
  if (Near) {
    for (const TFPoint P : World) {
      QPoint Pixel;
      if (WorldToScreenChecked(P, Pixel)) Pixels.push_back(Pixel);
    }
    return;
  }
  CutToScreen(Exact, Pixels);
}

void TMvkCanvasRender::CutToScreen(std::vector<QPoint>& Pixels) const {
  if (std::all_of(Pixels.begin(), Pixels.end(),
                  [&](QPoint P) { return NearScreen(P.x(), P.y()); })) {
    return;
  }
  std::vector<TXPixel> Exact;
  Exact.reserve(Pixels.size());
  for (const QPoint P : Pixels) Exact.push_back(TXPixel{Extended(P.x()), Extended(P.y())});
  CutToScreen(Exact, Pixels);
}

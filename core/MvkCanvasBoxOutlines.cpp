// Outlines of several boxes drawn as one set of pixels: the print frames
// (the paper and its printable area) are drawn and taken off in not-XOR,
// and where their sides lie on each other they must not cancel.

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkCanvasBase.h"

namespace {

// A corner's pixel as the line drawers put it, or, far off the screen, a
// place just beyond the screen's edge on the same side, so that the sides
// along it are cut to the screen and a side beyond it is left out.
QPoint BoxCorner(const TMvkCanvasBase& C, TFPoint P) {
  QPoint Pixel;
  if (C.WorldToScreenChecked(P, Pixel)) return Pixel;
  Extended X = 0, Y = 0;
  C.WorldToScreenExact(P, X, Y);
  const auto Limit = [](Extended V, int Size) {
    if (!std::isfinite(static_cast<double>(V))) return V < 0 ? -1 : Size;
    return static_cast<int>(std::clamp<Extended>(std::round(V), -1, Size));
  };
  return QPoint(Limit(X, C.Width()), Limit(Y, C.Height()));
}

}  // namespace

void TMvkCanvasBase::DrawBoxOutlines(std::span<const TFRect> Boxes, int ColorNo, TPenMode PenMode) {
  const int W = Width(), H = Height();
  std::vector<QPoint> Pixels;
  for (const TFRect& Box : Boxes) {
    const QPoint A = BoxCorner(*this, TFPoint{Box.x1, Box.y1});
    const QPoint B = BoxCorner(*this, TFPoint{Box.x2, Box.y2});
    // Within one pixel beyond the screen on every side, so that the loops
    // below stay as short as the screen whatever the box.
    const int Left = std::clamp(std::min(A.x(), B.x()), -1, W), Right = std::clamp(std::max(A.x(), B.x()), -1, W);
    const int Top = std::clamp(std::min(A.y(), B.y()), -1, H), Bottom = std::clamp(std::max(A.y(), B.y()), -1, H);
    for (const int Y : {Top, Bottom}) {
      if (Y < 0 || Y >= H) continue;
      for (int X = std::max(Left, 0); X <= std::min(Right, W - 1); ++X) Pixels.emplace_back(X, Y);
    }
    for (const int X : {Left, Right}) {
      if (X < 0 || X >= W) continue;
      for (int Y = std::max(Top, 0); Y <= std::min(Bottom, H - 1); ++Y) Pixels.emplace_back(X, Y);
    }
  }
  const auto Before = [](QPoint P, QPoint Q) { return P.y() != Q.y() ? P.y() < Q.y() : P.x() < Q.x(); };
  std::sort(Pixels.begin(), Pixels.end(), Before);
  Pixels.erase(std::unique(Pixels.begin(), Pixels.end()), Pixels.end());
  Canvas.Pen.Color = PrintColorMode != 0 ? clRed : Colors[static_cast<std::size_t>(std::clamp(ColorNo, 0, 10))];
  Canvas.Pen.Mode = PenMode;
  Canvas.Pen.Width = 1;
  Canvas.PlotPixels(Pixels);
}

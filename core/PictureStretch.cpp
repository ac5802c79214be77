#include "core/PictureStretch.h"

#include <algorithm>
#include <cmath>

#include "core/MvkNumbers.h"

namespace {

// Beyond this many device pixels a picture pixel is filled as a rectangle
// of its own: the painter's scaling keeps its steps in 16.16 fixed point.
constexpr Extended kLargestScaledPixel = 1 << 15;

// The picture columns (or rows) whose pixels reach into [From, To) when
// Count of them are stretched over [Start, End).
std::pair<int, int> SourceSpan(Extended Start, Extended End, Extended From, Extended To, int Count) {
  const Extended Size = (End - Start) / Count;
  const int First = static_cast<int>(std::clamp<Extended>(std::floor((From - Start) / Size), 0, Count));
  const int Last = static_cast<int>(std::clamp<Extended>(std::ceil((To - Start) / Size), 0, Count));
  return {First, Last};
}

Extended Edge(Extended Start, Extended End, int Index, int Count) { return Start + (End - Start) * Index / Count; }

}  // namespace

void StretchPictureOver(mvk::TCanvas& Canvas, const TStretchRect& T, const QRect& Visible, const QImage& Picture) {
  const int W = Picture.width(), H = Picture.height();
  if (Picture.isNull() || W <= 0 || H <= 0 || !(T.Right > T.Left) || !(T.Bottom > T.Top) || Visible.isEmpty()) return;
  const Extended VisLeft = std::max<Extended>(Visible.left(), T.Left);
  const Extended VisRight = std::min<Extended>(Visible.left() + Visible.width(), T.Right);
  const Extended VisTop = std::max<Extended>(Visible.top(), T.Top);
  const Extended VisBottom = std::min<Extended>(Visible.top() + Visible.height(), T.Bottom);
  if (!(VisRight > VisLeft) || !(VisBottom > VisTop)) return;
  const auto [X0, X1] = SourceSpan(T.Left, T.Right, VisLeft, VisRight, W);
  const auto [Y0, Y1] = SourceSpan(T.Top, T.Bottom, VisTop, VisBottom, H);
  if (X1 <= X0 || Y1 <= Y0) return;
  const auto At = [](Extended V) { return RoundHalfAway(V); };
  const bool Huge = (T.Right - T.Left) / W > kLargestScaledPixel || (T.Bottom - T.Top) / H > kLargestScaledPixel;
  if (!Huge) {
    const QImage Part = X0 == 0 && Y0 == 0 && X1 == W && Y1 == H ? Picture : Picture.copy(X0, Y0, X1 - X0, Y1 - Y0);
    Canvas.StretchDraw(At(Edge(T.Left, T.Right, X0, W)), At(Edge(T.Top, T.Bottom, Y0, H)),
                       At(Edge(T.Left, T.Right, X1, W)), At(Edge(T.Top, T.Bottom, Y1, H)), Part);
    return;
  }
  // So large a magnification shows a few picture pixels at most: each is a
  // rectangle of its colour, cut to what is visible.
  const mvk::TBrush Kept = Canvas.Brush;
  Canvas.Brush.Style = bsSolid;
  for (int y = Y0; y < Y1; ++y) {
    const int Top = At(std::max(VisTop, Edge(T.Top, T.Bottom, y, H)));
    const int Bottom = At(std::min(VisBottom, Edge(T.Top, T.Bottom, y + 1, H)));
    for (int x = X0; x < X1; ++x) {
      const QRgb C = Picture.pixel(x, y);
      Canvas.Brush.Color = RGBColor(static_cast<uint8_t>(qRed(C)), static_cast<uint8_t>(qGreen(C)), static_cast<uint8_t>(qBlue(C)));
      Canvas.FillRect(At(std::max(VisLeft, Edge(T.Left, T.Right, x, W))), Top,
                      At(std::min(VisRight, Edge(T.Left, T.Right, x + 1, W))), Bottom);
    }
  }
  Canvas.Brush = Kept;
}

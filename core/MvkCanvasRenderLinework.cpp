// Lines and arcs that the plain renderers cannot take: ends beyond any pixel
// coordinate, and circles so large in pixels that a fixed number of chords
// would stray from the curve or lose it altogether. Both are cut to the view
// in extended precision before they become pixels; the entity itself is
// never touched.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/MvkCanvasRender.h"
#include "core/MvkNumbers.h"
#include "core/MvkPixelClip.h"
#include "platform/CanvasRounding.h"
#include "platform/CanvasRoundingPair.h"

namespace {

using pixelclip::ClipToBox;
using pixelclip::Finite;
using pixelclip::Rounded;
using pixelclip::TXBox;
using pixelclip::TXPoint;

// The chords of the standard arc renderer (199 per turn) stray from the
// curve by R (1 - cos(pi / 199)); beyond this radius in pixels that passes
// half a pixel and the arc is drawn by refinement instead.
constexpr Extended LargeArcPixels = 4000;
constexpr Extended MaxChordError = 0.5L;
constexpr int MaxRefineDepth = 48;

// Whether world point P (plus Drag) surely maps to pixel coordinates that
// WorldToScreenChecked accepts: well inside the int range, worked out in
// double, which lies far closer to the extended result than the margin.
bool SurelyMaps(TFPoint P, TFPoint Drag, TFPoint Origin, Extended ZoomExt, int Height) {
  const auto Zoom = static_cast<double>(ZoomExt);
  const double X = (double(P.X) + Drag.X - Origin.X) * Zoom;
  const double Y = (double(P.Y) + Drag.Y - Origin.Y) * Zoom;
  return std::fabs(X) < 1e9 && std::fabs(Y) < 1e9 && Height >= 0 && Height <= 1000000000;
}

}  // namespace

// ---- lines ----

namespace {

// StrictlyInsideRect, inline: every line of a paint asks it.
bool Inside(TFPoint P, TFPoint C1, TFPoint C2) {
  return std::min(C1.X, C2.X) < P.X && P.X < std::max(C1.X, C2.X) && std::min(C1.Y, C2.Y) < P.Y &&
         P.Y < std::max(C1.Y, C2.Y);
}

// The first test of the line class's touch test: both ends beyond the same
// side of the rectangle.
bool BeyondOneSide(TFPoint P, TFPoint Q, TFPoint LowerLeft, TFPoint UpperRight) {
  return (P.X < LowerLeft.X && Q.X < LowerLeft.X) || (P.Y < LowerLeft.Y && Q.Y < LowerLeft.Y) ||
         (P.X > UpperRight.X && Q.X > UpperRight.X) || (P.Y > UpperRight.Y && Q.Y > UpperRight.Y);
}

// ClipToScreen leaves a pixel alone within this distance of the centre
// along both axes.
constexpr double ClipFreeReach = 23000;

}  // namespace

// Each step below is the one DrawLineSafely, DrawLine and DrawTypedSegment
// take for such a line, read off once: SurelyMaps holds for both ends, so
// DrawLineSafely hands the line to DrawLine; DrawLine culls by an end
// strictly inside the view, else by the line's InRect, whose first test
// (both ends beyond one side) is the only one taken here; the ends map by
// PixelCoordIfClear; ClipToScreen leaves pixels this near the centre alone;
// DrawTypedSegment draws a platform line type by MoveTo and LineThrough,
// and the whole screen counts as changed, so it has nothing to note.
bool TMvkCanvasRender::DrawPlainLine(const TMvkLine& Line) {
  if (Line.State == stDragStart || Line.State == stDragEnd || Line.State == stPartlyInside) {
    return false;
  }
  const uint8_t Type = Line.LineType;
  if (Type != 1 && Type != 2 && Type != 3 && Type != 6 && Type != 8) return false;
  if (!WholeScreenChanged()) return false;
  // GetPos and GetEndPos of the line class.
  const float F = Line.ScaleFactor;
  const TFPoint P{Line.Pos.X * F, Line.Pos.Y * F};
  const TFPoint Q{Line.EndPos.X * F, Line.EndPos.Y * F};
  const TFPoint PD{P.X + DragOffset.X, P.Y + DragOffset.Y};
  const TFPoint QD{Q.X + DragOffset.X, Q.Y + DragOffset.Y};
  const bool SurelyIn =
      Inside(PD, View.Origin, ViewTopRight) || Inside(QD, View.Origin, ViewTopRight);
  if (!SurelyIn) {
    if (!BeyondOneSide(PD, QD, View.Origin, ViewTopRight)) return false;
    // Culled by DrawLine, once DrawLineSafely hands it on.
    return SurelyMaps(P, DragOffset, View.Origin, View.Zoom, Height()) &&
           SurelyMaps(Q, DragOffset, View.Origin, View.Zoom, Height());
  }
  const int H = Height();
  if (H < 0 || H > 1000000000) return false;
  const auto Zoom = static_cast<double>(View.Zoom);
  int AX, AY, BX, BY;
  if (!mvk::PixelPairIfClear(P.X, Q.X, DragOffset.X, View.Origin.X, Zoom, AX, BX) ||
      !mvk::PixelPairIfClear(P.Y, Q.Y, DragOffset.Y, View.Origin.Y, Zoom, AY, BY)) {
    return false;
  }
  const QPoint A(AX, H - AY), B(BX, H - BY);
  const auto CentreX = static_cast<double>(static_cast<float>(Width() / 2.0));
  const auto CentreY = static_cast<double>(static_cast<float>(DrawHeight / 2.0));
  const auto Near = [&](QPoint Pixel) {
    return std::fabs(double(float(Pixel.x())) - CentreX) <= ClipFreeReach &&
           std::fabs(double(float(Pixel.y())) - CentreY) <= ClipFreeReach;
  };
  if (!Near(A) || !Near(B) || !Canvas.LineThroughInside(A, B)) return false;
  DashCount = 0;
  return true;
}

void TMvkCanvasRender::DrawLineSafely(TMvkLine& Line) {
  const TFPoint StartDrag = Line.State != stDragEnd ? DragOffset : TFPoint{};
  const TFPoint EndDrag = Line.State != stDragStart ? DragOffset : TFPoint{};
  if (SurelyMaps(Line.GetPos(), StartDrag, View.Origin, View.Zoom, Height()) &&
      SurelyMaps(Line.GetEndPos(), EndDrag, View.Origin, View.Zoom, Height())) {
    DrawLine(Line);
    return;
  }
  QPoint A, B;
  if (WorldToScreenChecked(Line.GetPos(), A, Line.State != stDragEnd) &&
      WorldToScreenChecked(Line.GetEndPos(), B, Line.State != stDragStart)) {
    DrawLine(Line);
    return;
  }
  // The cut to the view below is the cull: the entity's own hit test
  // computes in singles, which such coordinates overflow.
  // World points with the drag offset applied as DrawLine applies it.
  const auto Moved = [&](TFPoint P, bool WithDrag) {
    return TXPoint{Extended(P.X) + (WithDrag ? DragOffset.X : 0.0f),
                   Extended(P.Y) + (WithDrag ? DragOffset.Y : 0.0f)};
  };
  TXPoint P = Moved(Line.GetPos(), Line.State != stDragEnd);
  TXPoint Q = Moved(Line.GetEndPos(), Line.State != stDragStart);
  if (!Finite(P) || !Finite(Q)) return;
  // The view in world coordinates, a few pixels wider so that the cut ends
  // fall off the screen.
  const Extended Margin = View.Zoom > 0 ? 4 / View.Zoom : 0;
  const TXBox Box{Extended(View.Origin.X) - Margin, Extended(View.Origin.Y) - Margin,
                  Extended(ViewTopRight.X) + Margin, Extended(ViewTopRight.Y) + Margin};
  if (!ClipToBox(P, Q, Box)) return;
  // The visible piece as a line of its own, drawn where the drag put it.
  const TFPoint From{static_cast<float>(P.X - DragOffset.X),
                     static_cast<float>(P.Y - DragOffset.Y)};
  const TFPoint To{static_cast<float>(Q.X - DragOffset.X), static_cast<float>(Q.Y - DragOffset.Y)};
  const bool Dragged = Line.State == stDragStart || Line.State == stDragEnd;
  TMvkLine Piece(From, 0, To, Line.LineType, Line.Color,
                 Dragged ? uint8_t(stPartlyInside) : uint8_t(Line.State), Line.Layer, Line.LayerGroup);
  DrawLine(Piece);
}

// ---- arcs ----

namespace {

// The arc's outline in pixels, computed in extended precision.
class TArcPixels {
 public:
  TArcPixels(const TMvkArc& Arc, TFPoint Drag, TFPoint Origin, Extended Zoom, int Height)
      : Height(Height) {
    const TFPoint C = Arc.GetPos();
    CX = (Extended(C.X) + Drag.X - Origin.X) * Zoom;
    CY = (Extended(C.Y) + Drag.Y - Origin.Y) * Zoom;
    A = Extended(Arc.GetRadius()) * Zoom;
    B = A * Arc.Flatness;
    CT = std::cos(Extended(Arc.Tilt));
    ST = std::sin(Extended(Arc.Tilt));
  }
  TXPoint At(Extended T) const {
    const Extended C = std::cos(T), S = std::sin(T);
    return TXPoint{CX + A * C * CT - B * S * ST, Height - (CY + B * S * CT + A * C * ST)};
  }
  // Largest distance of the outline from its centre, in pixels: it bounds
  // how far a chord of parameter span D strays from the curve (Max D^2 / 8).
  Extended Reach() const { return std::max(std::fabs(A), std::fabs(B)); }
  // Whether the ring between the smaller and the larger semi-axis about the
  // centre meets the box: a box outside it cannot hold any of the outline.
  bool RingMeetsBox(Extended L, Extended T, Extended R, Extended B2) const {
    const Extended X = CX, Y = Height - CY;
    const Extended NX = std::clamp(X, L, R) - X, NY = std::clamp(Y, T, B2) - Y;
    const Extended FX = std::max(std::fabs(L - X), std::fabs(R - X));
    const Extended FY = std::max(std::fabs(T - Y), std::fabs(B2 - Y));
    const Extended Near = std::hypot(NX, NY), Far = std::hypot(FX, FY);
    const Extended Inner = std::min(std::fabs(A), std::fabs(B));
    return Near <= Reach() + 1 && Far >= Inner - 1;
  }

 private:
  int Height;
  Extended CX = 0, CY = 0, A = 0, B = 0, CT = 1, ST = 0;
};

// Collects refined chords into runs of pixel points and hands each run on
// when it breaks.
class TRunCollector {
 public:
  TRunCollector(const TXBox& View, std::function<void(std::vector<QPoint>&)> Draw)
      : View(View), Draw(std::move(Draw)) {}
  ~TRunCollector() { Flush(); }

  void Chord(TXPoint P, TXPoint Q) {
    if (!ClipToBox(P, Q, View)) {
      Flush();
      return;
    }
    const QPoint A = Rounded(P), B = Rounded(Q);
    if (Run.empty() || Run.back() != A) {
      Flush();
      Run.push_back(A);
    }
    if (B != Run.back()) Run.push_back(B);
  }
  void Flush() {
    if (Run.size() >= 2) Draw(Run);
    Run.clear();
  }

 private:
  TXBox View;
  std::function<void(std::vector<QPoint>&)> Draw;
  std::vector<QPoint> Run;
};

void Refine(const TArcPixels& Arc, Extended T0, TXPoint P0, Extended T1, TXPoint P1,
            const TXBox& View, TRunCollector& Out, int Depth) {
  const Extended D = T1 - T0;
  const Extended Stray = Arc.Reach() * D * D / 8;
  const TXBox Box{std::min(P0.X, P1.X) - Stray, std::min(P0.Y, P1.Y) - Stray,
                  std::max(P0.X, P1.X) + Stray, std::max(P0.Y, P1.Y) + Stray};
  if (Box.Right < View.Left || Box.Left > View.Right || Box.Bottom < View.Top ||
      Box.Top > View.Bottom) {
    Out.Flush();
    return;
  }
  if (Stray <= MaxChordError || Depth >= MaxRefineDepth) {
    Out.Chord(P0, P1);
    return;
  }
  const Extended TM = (T0 + T1) / 2;
  const TXPoint PM = Arc.At(TM);
  Refine(Arc, T0, P0, TM, PM, View, Out, Depth + 1);
  Refine(Arc, TM, PM, T1, P1, View, Out, Depth + 1);
}

}  // namespace

void TMvkCanvasRender::DrawArcSafely(TMvkArc& Arc) {
  // The reach as TArcPixels gives it, without the tilt's sine and cosine
  // that only the large outlines need.
  const Extended A = Extended(Arc.GetRadius()) * View.Zoom;
  const Extended Reach = std::max(std::fabs(A), std::fabs(A * Arc.Flatness));
  if (!std::isfinite(Reach)) return;
  if (Reach <= LargeArcPixels) {
    DrawArc(Arc);
    return;
  }
  const TArcPixels Pixels(Arc, DragOffset, View.Origin, View.Zoom, Height());
  // Culled by the ring the outline lies in, exactly: the entity's own hit
  // test walks chords, which miss a view this small against the circle.
  if (!Pixels.RingMeetsBox(0, 0, Width(), Height())) return;
  const Extended Start = Arc.StartAngle;
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  End = std::min(End, Start + TwoPi);
  // Angles more than a turn apart (only a damaged file has them) would give
  // chords the refinement halves to its full depth everywhere: a hang.
  if (!(std::fabs(End - Start) <= TwoPi)) return;
  if (!Finite(Pixels.At(Start))) return;
  const bool Sparse = Arc.LineType == 9 || Arc.State == stPartlyInside;
  const uint8_t Type = Arc.LineType;
  // A little beyond the control, so that cut ends fall off the screen.
  const TXBox ViewBox{-4, -4, Extended(Width()) + 4, Extended(Height()) + 4};
  DashCount = 0;
  TRunCollector Out(ViewBox, [&](std::vector<QPoint>& Run) {
    if (Sparse) {
      DrawSparseDots(Run);
    } else {
      DrawPatternPolyline(Run, Type);
    }
  });
  const Extended Step = (End - Start) / ArcChordsPerTurn;
  Extended PreviousT = Start;
  TXPoint Previous = Pixels.At(Start);
  for (int i = 1; i <= ArcChordsPerTurn; ++i) {
    const Extended T = i == ArcChordsPerTurn ? End : Start + i * Step;
    const TXPoint P = Pixels.At(T);
    Refine(Pixels, PreviousT, Previous, T, P, ViewBox, Out, 0);
    PreviousT = T;
    Previous = P;
  }
  Out.Flush();
}

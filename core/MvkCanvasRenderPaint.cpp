// Filled regions: the outline of a paint in pixels and its fill.

#include <algorithm>
#include <cmath>

#include "core/MvkCanvasRender.h"
#include "platform/Region.h"

namespace {

// Points gathered at most for one paint before it is simplified; a boundary
// beyond this (thousands of full circles) is left undrawn.
constexpr int GatherLimit = 2000000;

// The parameters at which a paint walks a boundary arc: from the start to
// the end angle (the end taken a turn on when it is not greater), in steps
// of a 199th of a turn and the exact end last; backwards when reversed.
template <class F>
bool WalkArcOutline(const TMvkArc& Arc, F&& Visit) {
  const Extended Start = Arc.StartAngle;
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  const Extended Step = TwoPi / ArcChordsPerTurn;
  const int Steps = std::max(1, static_cast<int>(std::ceil((End - Start) / Step - 1e-9L)));
  for (int i = 0; i <= Steps; ++i) {
    const int k = Arc.Reversed != 0 ? Steps - i : i;
    const Extended T = k == Steps ? End : Start + k * Step;
    if (!Visit(Arc.PointAt(T))) return false;
  }
  return true;
}

// Drops repeated pixels and, while the outline is still longer than Max,
// keeps every n-th point: the shape stays within a few pixels of the full one.
void Simplify(std::vector<QPoint>& Points, int Max) {
  Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
  const int N = static_cast<int>(Points.size());
  if (N < Max) return;
  const int Stride = N / (Max - 1) + 1;
  std::vector<QPoint> Kept;
  Kept.reserve(N / Stride + 2);
  for (int i = 0; i < N; i += Stride) Kept.push_back(Points[i]);
  if (Kept.back() != Points.back()) Kept.push_back(Points.back());
  Points.swap(Kept);
}

}  // namespace

namespace {

// Visits the paint's outline points in order; stops, false, when Visit
// does.
template <class F>
bool WalkPaintOutline(const TMvkPaint& Paint, F&& Visit) {
  for (const auto& Part : Paint.Boundary) {
    if (const auto* Line = dynamic_cast<const TMvkLine*>(Part.get())) {
      if (!Visit(Line->GetPos())) return false;
    } else if (const auto* Curve = dynamic_cast<const TMvkCurve*>(Part.get())) {
      for (const auto& Segment : Curve->Segments) {
        if (!Visit(Segment->GetEndPos())) return false;
      }
    } else if (const auto* Arc = dynamic_cast<const TMvkArc*>(Part.get())) {
      if (!WalkArcOutline(*Arc, Visit)) return false;
    }
  }
  return true;
}

}  // namespace

int TMvkCanvasRender::CollectPaintPoints(const TMvkPaint& Paint, std::vector<QPoint>& Points,
                                         int Max) const {
  Points.clear();
  // A point beyond any pixel coordinate (a damaged boundary) is left out.
  WalkPaintOutline(Paint, [&](TFPoint P) {
    if (static_cast<int>(Points.size()) >= Max) return false;
    QPoint Pixel;
    if (WorldToScreenChecked(P, Pixel)) Points.push_back(Pixel);
    return true;
  });
  return static_cast<int>(Points.size());
}

int TMvkCanvasRender::PaintScreenPoints(const TMvkPaint& Paint, std::vector<QPoint>& Points,
                                        int Max) const {
  return CollectPaintPoints(Paint, Points, std::max(Max, 0));
}

void TMvkCanvasRender::DrawPaint(TMvkPaint& Paint, int Mode) {
  if (Paint.State == stDeleted) return;
  std::vector<TFPoint> World;
  WalkPaintOutline(Paint, [&](TFPoint P) {
    if (static_cast<int>(World.size()) >= GatherLimit) return false;
    World.push_back(P);
    return true;
  });
  if (World.size() >= GatherLimit) return;
  std::vector<QPoint> Points;
  ScreenPolygon(World, Points);
  const int N = static_cast<int>(Points.size());
  if (N < 3) return;
  // A long outline is filled simplified rather than refused: the paint is
  // shown and stays as it is.
  if (N >= MaxOutlinePoints) Simplify(Points, MaxOutlinePoints);
  const auto [MinX, MaxX] = std::minmax_element(Points.begin(), Points.end(),
                                                [](QPoint A, QPoint B) { return A.x() < B.x(); });
  const auto [MinY, MaxY] = std::minmax_element(Points.begin(), Points.end(),
                                                [](QPoint A, QPoint B) { return A.y() < B.y(); });
  if (MaxX->x() < 0 || MinX->x() > Width() || MaxY->y() < 0 || MinY->y() > Height()) return;
  if (!mvk::TRegion(Points, fmWinding).RectInRegion(0, 0, Width(), Height())) return;

  const bool Xor = Mode == dmXorPreview;
  const bool BackgroundFill = Paint.BrushStyle == bsClear;
  TColor Fill = BackgroundFill ? Colors[0] : Paint.FillColor;
  if (Mode == dmErase) {
    Fill = Colors[0];
  } else if (Paint.State == stSelected || Paint.State == stDragStart || Paint.State == stDragEnd ||
             Paint.State == stPartlyInside) {
    // Selected paints show red; an XOR preview keeps its caller's colour.
    Fill = Xor ? Canvas.Pen.Color : clRed;
  } else if (Paint.State == stGrey) {
    Fill = Colors[8];
  }
  const mvk::TPen KeptPen = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  Canvas.Pen.Mode = Xor ? pmNotXor : pmCopy;
  Canvas.Pen.Style = psClear;
  Canvas.Brush.Style = BackgroundFill || Paint.BrushStyle > bsDiagCross
                           ? bsSolid
                           : static_cast<TBrushStyle>(Paint.BrushStyle);
  Canvas.Brush.Color = Fill;
  Canvas.Polygon(Points);
  Canvas.Pen = KeptPen;
  Canvas.Brush = KeptBrush;
}

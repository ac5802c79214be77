#pragma once
// A region of pixels, as the classic platform's polygon and rectangle
// regions: hit tests for selection polygons and the clipping of a canvas.
//
// Which pixels belong: pixel (x, y) is in a polygon region when the point
// (x, y) lies inside the polygon by the fill mode; a point exactly on an edge
// counts only on a left or top edge (the interior lies to its right or
// below). A rectangle (L, T, R, B) thus holds columns L..R-1 and rows
// T..B-1, and the polygon (0,0) (10,0) (10,10) (0,10) the same 10 x 10 pixels.
// Polygons are clipped to the square of +-32,767 pixels first (pixels
// outside it are never in a polygon region), so that a far vertex costs
// nothing; where an edge is clipped it moves by under half a pixel there and
// by a vanishing fraction of a pixel near the screen.

#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <span>

#include "platform/CanvasTypes.h"

namespace mvk {

class TRegion {
 public:
  TRegion() = default;
  // A rectangle, right and bottom excluded; empty when R <= L or B <= T.
  TRegion(int L, int T, int R, int B);
  // A polygon closed from its last point back to its first; fewer than three
  // points give an empty region.
  TRegion(std::span<const QPoint> points, TFillMode mode);

  bool PtInRegion(int X, int Y) const { return pixels_.contains(QPoint(X, Y)); }
  // Whether any pixel of the rectangle (right and bottom excluded) is in it.
  bool RectInRegion(int L, int T, int R, int B) const;
  bool IsEmpty() const { return pixels_.isEmpty(); }
  // The smallest rectangle holding every pixel (QRect: right() is the last column).
  QRect Bounds() const { return pixels_.boundingRect(); }

  void Union(const TRegion& other) { pixels_ = pixels_.united(other.pixels_); }
  void Intersect(const TRegion& other) { pixels_ = pixels_.intersected(other.pixels_); }
  void Subtract(const TRegion& other) { pixels_ = pixels_.subtracted(other.pixels_); }
  void Offset(int DX, int DY) { pixels_.translate(DX, DY); }

  const QRegion& Pixels() const { return pixels_; }
  friend bool operator==(const TRegion& a, const TRegion& b) { return a.pixels_ == b.pixels_; }

 private:
  QRegion pixels_;
};

// The polygon clipped to CLIP (a convex box), keeping which points of the box
// are inside under either fill mode; used before scan conversion so that far
// vertices cost nothing.
QPolygon ClipPolygonToRect(std::span<const QPoint> points, const QRect& clip);

}  // namespace mvk

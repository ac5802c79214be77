#pragma once
// Geometry shared by the canvas's drawing calls. Qt samples a pixel at its
// centre, the classic platform at its corner point; figures that Qt strokes
// or fills are therefore laid through the pixels' centres.

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <span>

namespace mvk {

inline QPointF PixelCentre(QPoint p) { return QPointF(p.x() + 0.5, p.y() + 0.5); }

// The bounding box of POINTS grown by MARGIN on every side.
inline QRect PointsBounds(std::span<const QPoint> points, int margin) {
  if (points.empty()) return QRect();
  int l = points[0].x(), r = l, t = points[0].y(), b = t;
  for (const QPoint& p : points) {
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  return QRect(QPoint(l, t), QPoint(r, b)).adjusted(-margin, -margin, margin, margin);
}

// A wide pen's centre line through the pixels' centres, so that the stroke
// spreads evenly to both sides of the one-pixel line.
inline QPainterPath CentreLinePath(std::span<const QPoint> points, bool closed) {
  QPainterPath path(PixelCentre(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(PixelCentre(points[i]));
  if (closed) path.closeSubpath();
  return path;
}

}  // namespace mvk

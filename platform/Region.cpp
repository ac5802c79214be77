#include "platform/Region.h"

#include <QPolygon>
#include <cmath>

namespace mvk {

namespace {

// Qt's scan conversion of polygons gives wrong or empty regions when a
// polygon spans much more than 100,000 pixels; within +-32,767 it is exact.
constexpr int kLimit = 32767;

// One pass of Sutherland-Hodgman against the half-plane where INSIDE holds.
// The part outside is replaced by a run along the clipping line, which
// changes no winding number of a point inside the half-plane.
template <class Inside, class Cross>
QPolygon ClipAgainst(const QPolygon& in, Inside inside, Cross cross) {
  QPolygon out;
  if (in.isEmpty()) return out;
  out.reserve(in.size() + 4);
  QPoint prev = in.back();
  bool prevIn = inside(prev);
  for (const QPoint& cur : in) {
    const bool curIn = inside(cur);
    if (curIn != prevIn) out << cross(prev, cur);
    if (curIn) out << cur;
    prev = cur;
    prevIn = curIn;
  }
  return out;
}

// The point of segment A-B on the vertical line x = X (or the horizontal
// line y = Y when VERTICAL is false), rounded to whole pixels.
QPoint CrossAt(QPoint a, QPoint b, int at, bool vertical) {
  const double a0 = vertical ? a.x() : a.y(), a1 = vertical ? a.y() : a.x();
  const double b0 = vertical ? b.x() : b.y(), b1 = vertical ? b.y() : b.x();
  const double t = (at - a0) / (b0 - a0);
  const int other = static_cast<int>(std::lround(a1 + t * (b1 - a1)));
  return vertical ? QPoint(at, other) : QPoint(other, at);
}

}  // namespace

QPolygon ClipPolygonToRect(std::span<const QPoint> points, const QRect& clip) {
  QPolygon poly(static_cast<qsizetype>(points.size()));
  std::copy(points.begin(), points.end(), poly.begin());
  const int l = clip.left(), r = clip.right(), t = clip.top(), b = clip.bottom();
  poly = ClipAgainst(
      poly, [l](QPoint p) { return p.x() >= l; },
      [l](QPoint a, QPoint c) { return CrossAt(a, c, l, true); });
  poly = ClipAgainst(
      poly, [r](QPoint p) { return p.x() <= r; },
      [r](QPoint a, QPoint c) { return CrossAt(a, c, r, true); });
  poly = ClipAgainst(
      poly, [t](QPoint p) { return p.y() >= t; },
      [t](QPoint a, QPoint c) { return CrossAt(a, c, t, false); });
  poly = ClipAgainst(
      poly, [b](QPoint p) { return p.y() <= b; },
      [b](QPoint a, QPoint c) { return CrossAt(a, c, b, false); });
  return poly;
}

TRegion::TRegion(int L, int T, int R, int B) {
  if (R > L && B > T) pixels_ = QRegion(L, T, R - L, B - T);
}

TRegion::TRegion(std::span<const QPoint> points, TFillMode mode) {
  if (points.size() < 3) return;
  const QPolygon poly =
      ClipPolygonToRect(points, QRect(QPoint(-kLimit, -kLimit), QPoint(kLimit, kLimit)));
  if (poly.size() < 3) return;
  pixels_ = QRegion(poly, mode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

bool TRegion::RectInRegion(int L, int T, int R, int B) const {
  return R > L && B > T && pixels_.intersects(QRect(L, T, R - L, B - T));
}

}  // namespace mvk

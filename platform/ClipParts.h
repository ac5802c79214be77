#pragma once
// The rectangles of a finer clipping that a band of rows meets, found once
// for the many figures set on those rows (a band of a kept batch), and the
// question whether a segment can set a pixel of a rectangle, so that a
// stroke under a clipping of many rectangles walks only those it crosses.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/PixelSurface.h"

namespace mvk {

namespace detail {
// The side of the point (X, Y) from the line through A along (DX, DY):
// -1, 0 or 1.
template <class TWide>
int SideOf(QPoint a, TWide dx, TWide dy, int64_t x, int64_t y) {
  const TWide s = dx * TWide(y - a.y()) - dy * TWide(x - a.x());
  return (s > 0) - (s < 0);
}
// Whether the line through A and B passes the box L..R, T..B (closed) and
// does not leave all four corners on one side.
template <class TWide>
bool LineCrosses(QPoint a, QPoint b, int64_t l, int64_t t, int64_t r, int64_t btm) {
  const TWide dx = TWide(int64_t{b.x()} - a.x()), dy = TWide(int64_t{b.y()} - a.y());
  const int sum = SideOf(a, dx, dy, l, t) + SideOf(a, dx, dy, r, t) + SideOf(a, dx, dy, l, btm) +
                  SideOf(a, dx, dy, r, btm);
  return sum != 4 && sum != -4;
}
}  // namespace detail

// Whether the segment from A to B can set a pixel of columns L..R, rows
// T..B. A walk's pixel lies within half a pixel of the segment across its
// major axis, so the segment then meets the rectangle grown by a pixel: the
// test never misses a rectangle the walk sets, and tells most others.
inline bool SegmentNears(QPoint a, QPoint b, int L, int T, int R, int B) {
  const int64_t l = int64_t{L} - 1, t = int64_t{T} - 1, r = int64_t{R} + 1, btm = int64_t{B} + 1;
  if (std::max(a.x(), b.x()) < l || std::min(a.x(), b.x()) > r || std::max(a.y(), b.y()) < t ||
      std::min(a.y(), b.y()) > btm) {
    return false;
  }
  // Within 2^29 every product below fits 63 bits.
  constexpr int64_t Near = int64_t{1} << 29;
  const auto small = [](int64_t v) { return v > -Near && v < Near; };
  if (small(a.x()) && small(a.y()) && small(b.x()) && small(b.y()) && small(l) && small(t) &&
      small(r) && small(btm)) {
    return detail::LineCrosses<int64_t>(a, b, l, t, r, btm);
  }
  return detail::LineCrosses<__int128>(a, b, l, t, r, btm);
}

class TClipParts {
 public:
  // The parts of SURFACE's bounds its finer clipping holds (the bounds
  // whole when it has none).
  explicit TClipParts(const TPixelSurface& surface) : surface_(surface) {
    surface_.Region = nullptr;
    const QRect& within = surface.Bounds;
    if (within.isEmpty()) return;
    if (surface.Region == nullptr) {
      Add(within.left(), within.top(), within.right(), within.bottom());
      IndexRows();
      return;
    }
    const QRect* end = surface.Region->end();
    const QRect* it = std::lower_bound(surface.Region->begin(), end, within.top(),
                                       [](const QRect& r, int top) { return r.bottom() < top; });
    for (; it != end && it->top() <= within.bottom(); ++it) {
      Add(std::max(it->left(), within.left()), std::max(it->top(), within.top()),
          std::min(it->right(), within.right()), std::min(it->bottom(), within.bottom()));
    }
    IndexRows();
  }

  bool IsEmpty() const { return parts_.empty(); }
  bool Holds(int x, int y) const {
    if (x < all_.L || x > all_.R || y < all_.T || y > all_.B) return false;
    const TSpan span = PartsOnRows(y, y);
    return std::any_of(parts_.begin() + std::ptrdiff_t(span.First),
                       parts_.begin() + std::ptrdiff_t(span.End),
                       [x](const TBox& p) { return x >= p.L && x <= p.R; });
  }

  // DRAW with the surface cut to each part that meets columns LEFT..RIGHT,
  // rows TOP..BOTTOM.
  template <class TDraw>
  void ForEach(int left, int top, int right, int bottom, TDraw&& draw) const {
    if (right < all_.L || left > all_.R || bottom < all_.T || top > all_.B) return;
    TPixelSurface part = surface_;
    const TSpan span = PartsOnRows(top, bottom);
    for (std::size_t k = span.First; k < span.End; ++k) {
      const TBox& p = parts_[k];
      const int l = std::max(p.L, left), t = std::max(p.T, top);
      const int r = std::min(p.R, right), b = std::min(p.B, bottom);
      if (l > r || t > b) continue;
      part.Bounds = QRect(QPoint(l, t), QPoint(r, b));
      draw(part);
    }
  }
  // DRAW with the surface cut to each part the segment from A to B may set.
  template <class TDraw>
  void ForEachOnSegment(QPoint a, QPoint b, TDraw&& draw) const {
    const int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    const int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
    if (x1 < all_.L - 1 || x0 > all_.R + 1 || y1 < all_.T - 1 || y0 > all_.B + 1) return;
    TPixelSurface part = surface_;
    const TSpan span = PartsOnRows(y0 - 1, y1 + 1);
    for (std::size_t k = span.First; k < span.End; ++k) {
      const TBox& p = parts_[k];
      if (x1 < p.L - 1 || x0 > p.R + 1) continue;
      // A segment whose box lies in the part needs no further question.
      const bool within = x0 >= p.L && x1 <= p.R && y0 >= p.T && y1 <= p.B;
      if (!within && !SegmentNears(a, b, p.L, p.T, p.R, p.B)) continue;
      part.Bounds = QRect(QPoint(p.L, p.T), QPoint(p.R, p.B));
      draw(part);
    }
  }

 private:
  struct TBox {
    int L = 0, T = 0, R = -1, B = -1;  // columns L..R, rows T..B
  };
  // Parts First..End-1, in the region's order.
  struct TSpan {
    std::size_t First = 0, End = 0;
  };
  TPixelSurface surface_;
  std::vector<TBox> parts_;
  TBox all_{1, 1, 0, 0};  // the parts' bounds; none: empty
  // For each row of all_, the first part reaching down to it and the end of
  // those beginning on or above it: a region's rectangles come band by band,
  // so the parts on rows Y0..Y1 lie between the first of Y0 and the end of
  // Y1, a few of the band's dozens.
  std::vector<uint32_t> rowFirst_, rowEnd_;

  TSpan PartsOnRows(int y0, int y1) const {
    if (parts_.empty() || y1 < all_.T || y0 > all_.B) return {};
    y0 = std::max(y0, all_.T);
    y1 = std::min(y1, all_.B);
    return {rowFirst_[std::size_t(y0 - all_.T)], rowEnd_[std::size_t(y1 - all_.T)]};
  }
  void IndexRows() {
    if (parts_.empty()) return;
    const std::size_t rows = std::size_t(all_.B - all_.T + 1);
    rowFirst_.resize(rows);
    rowEnd_.resize(rows);
    std::size_t first = 0, end = 0;
    for (std::size_t row = 0; row < rows; ++row) {
      const int y = all_.T + int(row);
      while (first < parts_.size() && parts_[first].B < y) ++first;
      while (end < parts_.size() && parts_[end].T <= y) ++end;
      rowFirst_[row] = uint32_t(first);
      rowEnd_[row] = uint32_t(end);
    }
  }

  void Add(int l, int t, int r, int b) {
    if (l > r || t > b) return;
    parts_.push_back({l, t, r, b});
    all_ = parts_.size() == 1 ? parts_.back()
                              : TBox{std::min(all_.L, l), std::min(all_.T, t), std::max(all_.R, r),
                                     std::max(all_.B, b)};
  }
};

}  // namespace mvk

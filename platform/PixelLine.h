#pragma once
// The one-pixel line of the canvas: integer midpoint stepping along the
// major axis, the end pixel left out (a figure's next segment starts there),
// and the pen's dash pattern counted in pixels along the whole figure.

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/CanvasTypes.h"

namespace mvk {

// The on and off runs of a cosmetic pen style, in pixels.
class TLineStyle {
 public:
  explicit TLineStyle(TPenStyle style);
  bool Solid() const { return count_ == 0; }
  // Whether the pixel at POSITION along the figure is drawn.
  bool On(int64_t position) const;

 private:
  std::array<int, 6> runs_{};
  int count_ = 0;
  int period_ = 0;
};

namespace detail {
// Ceiling of N / D for D > 0, N possibly negative.
inline int64_t CeilDiv(__int128 n, int64_t d) {
  __int128 q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return static_cast<int64_t>(q);
}
}  // namespace detail

// Calls plot(x, y) for every drawn pixel of the segment from A to B, B left
// out, that lies in BOUNDS. PHASE is the style position of A; the result is
// the position of B, so that a figure's pattern runs on across its vertices.
// Pixels outside BOUNDS cost nothing: the walk starts at the first step that
// can reach them, so far-off end points are safe.
template <class Plot>
int64_t WalkLine(QPoint a, QPoint b, const QRect& bounds, const TLineStyle& style, int64_t phase,
                 Plot&& plot) {
  const int64_t dx = int64_t(b.x()) - a.x();
  const int64_t dy = int64_t(b.y()) - a.y();
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t dMajor = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t dMinor = xMajor ? std::llabs(dy) : std::llabs(dx);
  if (dMajor == 0 || bounds.isEmpty()) return phase + dMajor;
  const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = xMajor ? a.x() : a.y();
  const int64_t minor0 = xMajor ? a.y() : a.x();
  const int64_t lo = xMajor ? bounds.left() : bounds.top();
  const int64_t hi = xMajor ? bounds.right() : bounds.bottom();
  // Steps whose major coordinate lies within the bounds.
  int64_t kFirst = sMajor > 0 ? lo - major0 : major0 - hi;
  int64_t kLast = sMajor > 0 ? hi - major0 : major0 - lo;
  if (kFirst < 0) kFirst = 0;
  if (kLast > dMajor - 1) kLast = dMajor - 1;
  if (kFirst > kLast) return phase + dMajor;
  // The error term after kFirst steps in closed form: e(k) = e0 - k*dMinor +
  // m(k)*dMajor kept in [0, dMajor), m(k) the minor steps taken so far.
  const int64_t e0 = dMajor / 2;
  const int64_t m = detail::CeilDiv(__int128(kFirst) * dMinor - e0, dMajor);
  int64_t err = static_cast<int64_t>(e0 - __int128(kFirst) * dMinor + __int128(m) * dMajor);
  int64_t minor = minor0 + sMinor * m;
  for (int64_t k = kFirst; k <= kLast; ++k) {
    const int64_t major = major0 + sMajor * k;
    const int64_t x = xMajor ? major : minor;
    const int64_t y = xMajor ? minor : major;
    if (x >= bounds.left() && x <= bounds.right() && y >= bounds.top() && y <= bounds.bottom() &&
        style.On(phase + k)) {
      plot(static_cast<int>(x), static_cast<int>(y));
    }
    err -= dMinor;
    if (err < 0) {
      err += dMajor;
      minor += sMinor;
    }
  }
  return phase + dMajor;
}

}  // namespace mvk

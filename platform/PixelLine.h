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

struct TPixelSurface;

// The on and off runs of a cosmetic pen style, in pixels.
class TLineStyle {
 public:
  explicit TLineStyle(TPenStyle style);
  // The style of every pen, made once: what the per-call drawing uses.
  static const TLineStyle& Of(TPenStyle style);
  bool Solid() const { return period_ == 0; }
  // Pixels in one repetition of the pattern (0 for a solid pen).
  int Period() const { return period_; }
  // Where POSITION falls in the pattern, in [0, Period()); patterned pens only.
  int PhaseOf(int64_t position) const {
    int64_t p = position % period_;
    return static_cast<int>(p < 0 ? p + period_ : p);
  }
  // Whether the pixel at PHASE (in [0, Period())) of the pattern is drawn.
  bool OnAt(int phase) const { return ((onMask_ >> phase) & 1u) != 0; }
  // Whether the pixel at POSITION along the figure is drawn.
  bool On(int64_t position) const { return Solid() || OnAt(PhaseOf(position)); }

 private:
  // Bit i set: pixel i of a repetition is drawn (periods are at most 24).
  uint32_t onMask_ = 0;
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
  int64_t err = e0;
  int64_t minor = minor0;
  if (kFirst > 0) {
    const int64_t m = detail::CeilDiv(__int128(kFirst) * dMinor - e0, dMajor);
    err = static_cast<int64_t>(e0 - __int128(kFirst) * dMinor + __int128(m) * dMajor);
    minor += sMinor * m;
  }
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

// Sets the pixels WalkLine gives for the segment from A to B (B left out)
// on SURFACE, in its pen mode and clipping, with PIXEL: the same result as
// WalkLine plotting through PlotInBounds, without its per-pixel tests where
// the segment lies wholly inside the surface. Returns the style position of B.
int64_t StrokeSegment(const TPixelSurface& surface, QPoint a, QPoint b, const TLineStyle& style,
                      int64_t phase, uint32_t pixel);

}  // namespace mvk

#pragma once
// The one-pixel line of the canvas: integer midpoint stepping along the
// major axis, the end pixel left out (a figure's next segment starts there),
// and the pen's dash pattern counted in pixels along the whole figure.

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "platform/CanvasTypes.h"

namespace mvk {

struct TPixelSurface;

// The on and off runs of a cosmetic pen style, in pixels.
class TLineStyle {
 public:
  // The dash lengths of the classic cosmetic pens: dash 18/6, dot 3/3,
  // dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3; every other pen is solid.
  explicit constexpr TLineStyle(TPenStyle style) {
    switch (style) {
      case psDash:
        Runs({18, 6});
        break;
      case psDot:
        Runs({3, 3});
        break;
      case psDashDot:
        Runs({9, 6, 3, 6});
        break;
      case psDashDotDot:
        Runs({9, 3, 3, 3, 3, 3});
        break;
      default:
        break;
    }
  }
  // The style of every pen, made at compile time: what the per-call
  // drawing uses, without a guard to test on every line.
  static constexpr const TLineStyle& Of(TPenStyle style);
  // Dots two pixels apart starting with the third pixel (phases 2, 5, 8, ...
  // of a walk from phase 0): the canvas's dotted runs.
  static constexpr const TLineStyle& EveryThird();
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
  constexpr TLineStyle(uint32_t onMask, int period) : onMask_(onMask), period_(period) {}
  // Appends the runs, drawn and left out in turn.
  constexpr void Runs(std::initializer_list<int> runs) {
    bool on = true;
    for (const int run : runs) {
      for (int j = 0; j < run; ++j, ++period_) {
        if (on) onMask_ |= 1u << period_;
      }
      on = !on;
    }
  }
  // Bit i set: pixel i of a repetition is drawn (periods are at most 24).
  uint32_t onMask_ = 0;
  int period_ = 0;
  friend struct TLineStyles;
};

// The styles TLineStyle::Of and EveryThird hand out, indexed by TPenStyle.
struct TLineStyles {
  static constexpr TLineStyle Pens[] = {TLineStyle(psSolid),      TLineStyle(psDash),
                                        TLineStyle(psDot),        TLineStyle(psDashDot),
                                        TLineStyle(psDashDotDot), TLineStyle(psClear),
                                        TLineStyle(psInsideFrame)};
  static constexpr TLineStyle Thirds{0b100u, 3};
};

constexpr const TLineStyle& TLineStyle::Of(TPenStyle style) {
  const auto i = static_cast<std::size_t>(style);
  return i < std::size(TLineStyles::Pens) ? TLineStyles::Pens[i] : TLineStyles::Pens[0];
}

constexpr const TLineStyle& TLineStyle::EveryThird() { return TLineStyles::Thirds; }

namespace detail {
// Ceiling of N / D for D > 0, N possibly negative.
inline int64_t CeilDiv(__int128 n, int64_t d) {
  __int128 q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return static_cast<int64_t>(q);
}

// Whether V lies within 31 bits: products of two such stay far inside 64
// bits, where a division costs a fraction of one of 128 bits.
inline bool Within31Bits(int64_t v) {
  return v > -(int64_t{1} << 31) && v < (int64_t{1} << 31);
}

// The walk's minor steps M taken in its first K steps (K in [0, DMAJOR]) and
// its error term ERR after them: err(k) = e0 - k*dMinor + m(k)*dMajor kept
// in [0, dMajor), e0 = dMajor / 2.
inline void WalkStateAt(int64_t k, int64_t dMajor, int64_t dMinor, int64_t& m, int64_t& err) {
  const int64_t e0 = dMajor / 2;
  if (k == 0 || dMinor == 0) {  // no step across yet, nor ever
    m = 0;
    err = e0;
  } else if (Within31Bits(dMajor)) {
    const int64_t n = k * dMinor - e0;
    m = n / dMajor + (n % dMajor != 0 && n > 0);
    err = e0 - k * dMinor + m * dMajor;
  } else {
    m = CeilDiv(__int128(k) * dMinor - e0, dMajor);
    err = static_cast<int64_t>(e0 - __int128(k) * dMinor + __int128(m) * dMajor);
  }
}

// A segment from A to B as the walk steps it: along the major axis one
// pixel a step, and the range of steps whose major coordinate lies within
// the bounds (First > Last when none does, or nothing is drawn).
struct TLineSteps {
  TLineSteps(QPoint a, QPoint b, const QRect& bounds) {
    const int64_t dx = int64_t(b.x()) - a.x();
    const int64_t dy = int64_t(b.y()) - a.y();
    XMajor = std::llabs(dx) >= std::llabs(dy);
    DMajor = XMajor ? std::llabs(dx) : std::llabs(dy);
    DMinor = XMajor ? std::llabs(dy) : std::llabs(dx);
    if (DMajor == 0 || bounds.isEmpty()) return;
    SMajor = (XMajor ? dx : dy) < 0 ? -1 : 1;
    SMinor = (XMajor ? dy : dx) < 0 ? -1 : 1;
    Major0 = XMajor ? a.x() : a.y();
    Minor0 = XMajor ? a.y() : a.x();
    const int64_t lo = XMajor ? bounds.left() : bounds.top();
    const int64_t hi = XMajor ? bounds.right() : bounds.bottom();
    First = std::max<int64_t>(SMajor > 0 ? lo - Major0 : Major0 - hi, 0);
    Last = std::min<int64_t>(SMajor > 0 ? hi - Major0 : Major0 - lo, DMajor - 1);
  }
  bool XMajor = true;
  int64_t DMajor = 0, DMinor = 0;
  int SMajor = 1, SMinor = 1;
  int64_t Major0 = 0, Minor0 = 0;
  int64_t First = 0, Last = -1;
};
}  // namespace detail

// Calls plot(x, y) for every drawn pixel of the segment from A to B, B left
// out, that lies in BOUNDS. PHASE is the style position of A; the result is
// the position of B, so that a figure's pattern runs on across its vertices.
// Pixels outside BOUNDS cost nothing: the walk starts at the first step that
// can reach them, so far-off end points are safe.
template <class Plot>
int64_t WalkLine(QPoint a, QPoint b, const QRect& bounds, const TLineStyle& style, int64_t phase,
                 Plot&& plot) {
  const detail::TLineSteps s(a, b, bounds);
  const bool xMajor = s.XMajor;
  const int64_t dMajor = s.DMajor, dMinor = s.DMinor;
  const int sMajor = s.SMajor, sMinor = s.SMinor;
  const int64_t major0 = s.Major0, minor0 = s.Minor0;
  const int64_t kFirst = s.First, kLast = s.Last;
  if (kFirst > kLast) return phase + dMajor;
  // The error term after kFirst steps in closed form: e(k) = e0 - k*dMinor +
  // m(k)*dMajor kept in [0, dMajor), m(k) the minor steps taken so far.
  int64_t m, err;
  detail::WalkStateAt(kFirst, dMajor, dMinor, m, err);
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

// StrokeSegment for a segment whose ends both lie inside a buffer without
// finer clipping: BITS is the buffer's first pixel, STRIDE its pixels per
// row, A and B buffer coordinates. The caller has checked the ends.
int64_t StrokeInside(uint32_t* bits, std::ptrdiff_t stride, TPenMode mode, QPoint a, QPoint b,
                     const TLineStyle& style, int64_t phase, uint32_t pixel);

// StrokeInside in copy mode cut to the rows TOP..BOTTOM of the buffer: the
// part of a segment lying inside a buffer that falls into one band of its
// rows, the same pixels as StrokeSegment on a surface of those rows. The
// caller has checked that both ends lie inside the buffer.
void StrokeRows(uint32_t* bits, std::ptrdiff_t stride, QPoint a, QPoint b, int top, int bottom,
                const TLineStyle& style, int64_t phase, uint32_t pixel);

// Sets the pixels WalkLine gives for the segment from A to B (B left out)
// on SURFACE, in its pen mode and clipping, with PIXEL: the same result as
// WalkLine plotting through PlotInBounds, without its per-pixel tests where
// the segment lies wholly inside the surface. Returns the style position of B.
int64_t StrokeSegment(const TPixelSurface& surface, QPoint a, QPoint b, const TLineStyle& style,
                      int64_t phase, uint32_t pixel);

}  // namespace mvk

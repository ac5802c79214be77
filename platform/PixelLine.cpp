#include "platform/PixelLine.h"

#include <algorithm>
#include <cstddef>

#include "platform/ClipParts.h"
#include "platform/PixelSurface.h"

namespace mvk {

namespace {

// A stretch of the midpoint walk of WalkLine whose every pixel lies inside
// the buffer: the address of its first pixel, the steps of the address
// along and across the major axis, how many pixels, the walk's deltas, its
// error term at the first pixel and the style position there.
struct TRun {
  uint32_t* P = nullptr;
  std::ptrdiff_t StepMajor = 0;
  std::ptrdiff_t StepMinor = 0;
  int64_t Count = 0;
  int64_t DMajor = 0;
  int64_t DMinor = 0;
  int64_t Err = 0;
  int64_t Phase = 0;
};

// One step of the walk: ERR less DOWN, and ALONG, while that stays at or
// above zero; else ERR plus ACROSS, and DIAGONAL. Both are worked out from
// ERR and one chosen by a conditional move: the chain from pixel to pixel
// is two operations long, where subtracting and correcting by a mask makes
// it four, and a branch would be mispredicted at random on a slanted line
// (the compiler makes one of a plain choice here).
inline std::ptrdiff_t NextStep(int64_t& err, int64_t down, int64_t across, std::ptrdiff_t along,
                               std::ptrdiff_t diagonal) {
#if defined(__x86_64__)
  const int64_t wrap = err + across;
  std::ptrdiff_t step = along;
  asm("sub %[down], %[err]\n\t"
      "cmovs %[wrap], %[err]\n\t"
      "cmovs %[diagonal], %[step]"
      : [err] "+r"(err), [step] "+r"(step)
      : [down] "r"(down), [wrap] "r"(wrap), [diagonal] "r"(diagonal)
      : "cc");
  return step;
#else
  err -= down;
  const int64_t out = err >> 63;  // all ones when the error term ran out
  err += (across + down) & out;
  return along + ((diagonal - along) & out);
#endif
}

// The walk over a run: the address steps along the major axis and, when
// the error term runs out, across it. WRITE changes one pixel. The step
// across is taken without a branch: on a slanted line the error term runs
// out at no pattern a branch predictor could follow.
template <bool Solid, class Write>
void Walk(const TRun& r, const TLineStyle& style, Write write) {
  uint32_t* p = r.P;
  int64_t err = r.Err;
  int pos = Solid ? 0 : style.PhaseOf(r.Phase);
  const int period = style.Period();
  const int64_t down = r.DMinor, across = r.DMajor - r.DMinor;
  const std::ptrdiff_t along = r.StepMajor, diagonal = r.StepMajor + r.StepMinor;
  int64_t k = 0;
  // A steep run meets a new cache line at every pixel, as a vertical one
  // does: the line a few rows ahead (give or take as many pixels across) is
  // asked for early.
  constexpr int64_t Ahead = 8;
  if (Solid && (along > 16 || along < -16)) {
    for (; k + Ahead < r.Count; ++k) {
      __builtin_prefetch(p + Ahead * along, 1);
      write(*p);
      p += NextStep(err, down, across, along, diagonal);
    }
  }
  for (; k < r.Count; ++k) {
    if (Solid || style.OnAt(pos)) write(*p);
    p += NextStep(err, down, across, along, diagonal);
    if (!Solid && ++pos == period) pos = 0;
  }
}

// A straight solid run along one axis: every pixel STEP apart. A vertical
// run meets a new cache line at every pixel; the lines a few rows ahead are
// asked for early so that their fetches overlap.
template <class Write>
void WalkStraight(uint32_t* p, std::ptrdiff_t step, int64_t count, Write write) {
  constexpr int64_t Ahead = 8;
  int64_t k = 0;
  if (step > 16 || step < -16) {
    for (; k + Ahead < count; ++k) {
      __builtin_prefetch(p + Ahead * step, 1);
      write(*p);
      p += step;
    }
  }
  for (; k < count; ++k) {
    write(*p);
    p += step;
  }
}

// The walk over a run in TLineStyle::EveryThird: one pixel in three is
// drawn, and the steps between them are taken without asking the pattern.
template <class Write>
void WalkThirds(const TRun& r, Write write) {
  uint32_t* p = r.P;
  int64_t err = r.Err;
  const int64_t down = r.DMinor, across = r.DMajor - r.DMinor;
  const std::ptrdiff_t along = r.StepMajor, diagonal = r.StepMajor + r.StepMinor;
  const auto step = [&] { p += NextStep(err, down, across, along, diagonal); };
  // The first dot: phase 2 of the pattern.
  int64_t k = 2 - TLineStyle::EveryThird().PhaseOf(r.Phase);
  for (int64_t i = 0; i < k; ++i) step();
  for (; k < r.Count; k += 3) {
    write(*p);
    step();
    step();
    step();
  }
}

template <class Write>
void WalkStyled(const TRun& r, const TLineStyle& style, Write write) {
  if (&style == &TLineStyle::EveryThird()) {
    WalkThirds(r, write);
  } else if (!style.Solid()) {
    Walk<false>(r, style, write);
  } else if (r.DMinor == 0) {
    WalkStraight(r.P, r.StepMajor, r.Count, write);
  } else {
    Walk<true>(r, style, write);
  }
}

void Stroke(const TRun& r, const TLineStyle& style, TPenMode mode, uint32_t pixel) {
  if (r.Count <= 0) return;
  if (mode == pmCopy) {
    if (r.DMinor == 0 && (r.StepMajor == 1 || r.StepMajor == -1) && style.Solid()) {
      std::fill_n(r.StepMajor < 0 ? r.P - (r.Count - 1) : r.P, r.Count, pixel);
    } else {
      WalkStyled(r, style, [pixel](uint32_t& d) { d = pixel; });
    }
  } else if (mode == pmNotXor) {
    WalkStyled(r, style, [pixel](uint32_t& d) { d = ApplyRasterOp(pmNotXor, pixel, d); });
  } else {
    WalkStyled(r, style, [mode, pixel](uint32_t& d) { d = ApplyRasterOp(mode, pixel, d); });
  }
}

// The steps k of the walk from A whose minor coordinate, MINOR0 + SMINOR
// m(k) with m(k) = ceil((k DMINOR - E0) / DMAJOR) minor steps taken, lies
// in [LO, HI]: m never falls, so they form one range, narrowed into
// [FIRST, LAST].
void NarrowToMinor(int64_t minor0, int sMinor, int64_t lo, int64_t hi, int64_t dMajor,
                   int64_t dMinor, int64_t& first, int64_t& last) {
  const int64_t mLo = sMinor > 0 ? lo - minor0 : minor0 - hi;
  const int64_t mHi = sMinor > 0 ? hi - minor0 : minor0 - lo;
  if (mHi < 0 || (dMinor == 0 && mLo > 0)) {
    last = first - 1;
    return;
  }
  // m(k) lies in [0, dMinor] for every k of the walk: a range holding that
  // narrows nothing (a segment cut across its major axis only).
  if (dMinor == 0 || (mLo <= 0 && mHi >= dMinor)) return;
  const int64_t e0 = dMajor / 2;
  if (detail::Within31Bits(dMajor) && detail::Within31Bits(mLo) && detail::Within31Bits(mHi)) {
    if (mLo > 0) {
      const int64_t k = ((mLo - 1) * dMajor + e0) / dMinor + 1;
      if (k > first) first = k > last ? last + 1 : k;
    }
    const int64_t k = (mHi * dMajor + e0) / dMinor;
    if (k < last) last = k;
    return;
  }
  // m(k) >= mLo from k = floor(((mLo - 1) dMajor + e0) / dMinor) + 1 on.
  if (mLo > 0) {
    const __int128 n = __int128(mLo - 1) * dMajor + e0;
    const __int128 k = n / dMinor + 1;
    if (k > first) first = k > last ? last + 1 : static_cast<int64_t>(k);
  }
  // m(k) <= mHi up to k = floor((mHi dMajor + e0) / dMinor).
  const __int128 k = (__int128(mHi) * dMajor + e0) / dMinor;
  if (k < last) last = static_cast<int64_t>(k);
}

}  // namespace

namespace {

// Runs of at most this many pixels are walked without the general set-up.
constexpr int64_t kShortRun = 24;

// The whole walk from A (B left out) as a run on a buffer holding all of
// it: small coordinates, plain integers. No pixels for a point.
TRun RunInside(uint32_t* bits, std::ptrdiff_t stride, QPoint a, QPoint b, int64_t phase,
               bool& xMajor) {
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  xMajor = std::abs(dx) >= std::abs(dy);
  TRun r;
  r.DMajor = xMajor ? std::abs(dx) : std::abs(dy);
  r.DMinor = xMajor ? std::abs(dy) : std::abs(dx);
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = dy < 0 ? -stride : stride;
  r.StepMajor = xMajor ? stepX : stepY;
  r.StepMinor = xMajor ? stepY : stepX;
  r.P = bits + a.y() * stride + a.x();
  r.Count = r.DMajor;
  r.Err = r.DMajor / 2;
  r.Phase = phase;
  return r;
}

}  // namespace

int64_t StrokeInside(uint32_t* bits, std::ptrdiff_t stride, TPenMode mode, QPoint a, QPoint b,
                     const TLineStyle& style, int64_t phase, uint32_t pixel) {
  // Both ends inside: so is every pixel between them.
  bool xMajor;
  const TRun r = RunInside(bits, stride, a, b, phase, xMajor);
  // Most segments of arcs and small outlines are a few pixels long: walked
  // here, without the set-up of a general run.
  if (r.DMajor <= kShortRun && mode == pmCopy && style.Solid()) {
    uint32_t* p = r.P;
    int64_t err = r.Err;
    const int64_t down = r.DMinor, across = r.DMajor - r.DMinor;
    for (int64_t k = 0; k < r.Count; ++k) {
      *p = pixel;
      p += NextStep(err, down, across, r.StepMajor, r.StepMajor + r.StepMinor);
    }
    return phase + r.DMajor;
  }
  Stroke(r, style, mode, pixel);
  return phase + r.DMajor;
}

void StrokeRows(uint32_t* bits, std::ptrdiff_t stride, QPoint a, QPoint b, int top, int bottom,
                const TLineStyle& style, int64_t phase, uint32_t pixel) {
  // Every column of the segment inside the buffer: only the rows cut it,
  // along the major axis of a steep segment, across it for a flat one.
  bool xMajor;
  TRun r = RunInside(bits, stride, a, b, phase, xMajor);
  if (r.DMajor == 0) return;
  const int sy = b.y() < a.y() ? -1 : 1;
  int64_t first = 0, last = r.DMajor - 1;
  if (xMajor) {
    NarrowToMinor(a.y(), sy, top, bottom, r.DMajor, r.DMinor, first, last);
  } else {
    first = std::max(sy > 0 ? top - a.y() : a.y() - bottom, 0);
    last = std::min<int64_t>(sy > 0 ? bottom - a.y() : a.y() - top, last);
  }
  if (first > last) return;
  int64_t m;
  detail::WalkStateAt(first, r.DMajor, r.DMinor, m, r.Err);
  r.P += first * r.StepMajor + m * r.StepMinor;
  r.Count = last - first + 1;
  r.Phase = phase + first;
  Stroke(r, style, pmCopy, pixel);
}

int64_t StrokeSegment(const TPixelSurface& surface, QPoint a, QPoint b, const TLineStyle& style,
                      int64_t phase, uint32_t pixel) {
  if (surface.InBounds(a.x(), a.y()) && surface.InBounds(b.x(), b.y()) &&
      surface.Region == nullptr) {
    return StrokeInside(surface.Bits, surface.Stride, surface.Mode, a - surface.Origin,
                        b - surface.Origin, style, phase, pixel);
  }
  const QRect& bounds = surface.Bounds;
  if (surface.Region != nullptr) {
    // The rectangles of a finer clipping the segment may set, each on its
    // own: the same pixels, each set once.
    const QRect box(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                    QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    ForEachClipPart(surface, box, [&](const TPixelSurface& part) {
      const QRect& p = part.Bounds;
      if (SegmentNears(a, b, p.left(), p.top(), p.right(), p.bottom())) {
        StrokeSegment(part, a, b, style, phase, pixel);
      }
    });
    return phase + detail::TLineSteps(a, b, bounds).DMajor;
  }
  // An end outside: only the steps whose pixel lies inside the bounds are
  // walked, worked out along both axes, so that the walk itself tests
  // nothing. The same pixels as WalkLine's.
  const detail::TLineSteps s(a, b, bounds);
  const bool xMajor = s.XMajor;
  const int64_t dMajor = s.DMajor, dMinor = s.DMinor;
  const int sMajor = s.SMajor, sMinor = s.SMinor;
  const int64_t major0 = s.Major0, minor0 = s.Minor0;
  int64_t first = s.First, last = s.Last;
  if (first > last) return phase + dMajor;
  NarrowToMinor(minor0, sMinor, xMajor ? bounds.top() : bounds.left(),
                xMajor ? bounds.bottom() : bounds.right(), dMajor, dMinor, first, last);
  if (first > last) return phase + dMajor;
  // The walk's state after FIRST steps, as WalkLine works it out.
  int64_t m, err;
  detail::WalkStateAt(first, dMajor, dMinor, m, err);
  const int64_t major = major0 + sMajor * first;
  const int64_t minor = minor0 + sMinor * m;
  const int64_t x = xMajor ? major : minor;
  const int64_t y = xMajor ? minor : major;
  const std::ptrdiff_t stride = surface.Stride;
  TRun r;
  r.P = surface.Bits + (y - surface.Origin.y()) * stride + (x - surface.Origin.x());
  r.StepMajor = xMajor ? sMajor : sMajor * stride;
  r.StepMinor = xMajor ? sMinor * stride : sMinor;
  r.Count = last - first + 1;
  r.DMajor = dMajor;
  r.DMinor = dMinor;
  r.Err = err;
  r.Phase = phase + first;
  Stroke(r, style, surface.Mode, pixel);
  return phase + dMajor;
}

}  // namespace mvk

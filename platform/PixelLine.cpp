#include "platform/PixelLine.h"

#include <algorithm>
#include <cstddef>

#include "platform/PixelSurface.h"

namespace mvk {

// The dash lengths of the classic cosmetic pens: dash 18/6, dot 3/3,
// dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3.
TLineStyle::TLineStyle(TPenStyle style) {
  std::array<int, 6> runs{};
  int count = 0;
  switch (style) {
    case psDash:
      runs = {18, 6};
      count = 2;
      break;
    case psDot:
      runs = {3, 3};
      count = 2;
      break;
    case psDashDot:
      runs = {9, 6, 3, 6};
      count = 4;
      break;
    case psDashDotDot:
      runs = {9, 3, 3, 3, 3, 3};
      count = 6;
      break;
    default:
      break;
  }
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < runs[i]; ++j, ++period_) {
      if (i % 2 == 0) onMask_ |= 1u << period_;
    }
  }
}

const TLineStyle& TLineStyle::Of(TPenStyle style) {
  static const TLineStyle styles[] = {TLineStyle(psSolid),      TLineStyle(psDash),
                                      TLineStyle(psDot),        TLineStyle(psDashDot),
                                      TLineStyle(psDashDotDot), TLineStyle(psClear),
                                      TLineStyle(psInsideFrame)};
  const auto i = static_cast<std::size_t>(style);
  return i < std::size(styles) ? styles[i] : styles[0];
}

namespace {

// The midpoint walk of WalkLine over a segment known to lie inside the
// surface: the pixel address steps along the major axis and, when the error
// term runs out, across it. WRITE changes one pixel.
template <bool Solid, class Write>
void RunInside(uint32_t* p, std::ptrdiff_t stepMajor, std::ptrdiff_t stepMinor, int64_t dMajor,
               int64_t dMinor, const TLineStyle& style, int64_t phase, Write write) {
  int64_t err = dMajor / 2;
  int pos = Solid ? 0 : style.PhaseOf(phase);
  const int period = style.Period();
  for (int64_t k = 0; k < dMajor; ++k) {
    if (Solid || style.OnAt(pos)) write(*p);
    p += stepMajor;
    err -= dMinor;
    if (err < 0) {
      err += dMajor;
      p += stepMinor;
    }
    if (!Solid && ++pos == period) pos = 0;
  }
}

template <class Write>
void RunInsideStyled(uint32_t* p, std::ptrdiff_t stepMajor, std::ptrdiff_t stepMinor,
                     int64_t dMajor, int64_t dMinor, const TLineStyle& style, int64_t phase,
                     Write write) {
  if (style.Solid()) {
    RunInside<true>(p, stepMajor, stepMinor, dMajor, dMinor, style, phase, write);
  } else {
    RunInside<false>(p, stepMajor, stepMinor, dMajor, dMinor, style, phase, write);
  }
}

}  // namespace

int64_t StrokeSegment(const TPixelSurface& surface, QPoint a, QPoint b, const TLineStyle& style,
                      int64_t phase, uint32_t pixel) {
  const QRect& bounds = surface.Bounds;
  if (surface.Region != nullptr || !bounds.contains(a) || !bounds.contains(b)) {
    return WalkLine(a, b, bounds, style, phase,
                    [&](int x, int y) { surface.PlotInBounds(x, y, pixel); });
  }
  // Both ends inside: so is every pixel between them, and the coordinates are
  // small enough for plain integers.
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t dMajor = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t dMinor = xMajor ? std::abs(dy) : std::abs(dx);
  if (dMajor == 0) return phase;
  const std::ptrdiff_t stride = surface.Stride;
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = dy < 0 ? -stride : stride;
  const std::ptrdiff_t stepMajor = xMajor ? stepX : stepY;
  const std::ptrdiff_t stepMinor = xMajor ? stepY : stepX;
  uint32_t* p = &surface.At(a.x(), a.y());
  const TPenMode mode = surface.Mode;
  if (mode == pmCopy) {
    if (dMinor == 0 && xMajor && style.Solid()) {
      std::fill_n(dx < 0 ? p - (dMajor - 1) : p, dMajor, pixel);
    } else {
      RunInsideStyled(p, stepMajor, stepMinor, dMajor, dMinor, style, phase,
                      [pixel](uint32_t& d) { d = pixel; });
    }
  } else {
    RunInsideStyled(p, stepMajor, stepMinor, dMajor, dMinor, style, phase,
                    [mode, pixel](uint32_t& d) { d = ApplyRasterOp(mode, pixel, d); });
  }
  return phase + dMajor;
}

}  // namespace mvk

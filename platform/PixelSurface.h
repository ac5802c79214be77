#pragma once
// A 32-bit pixel buffer that the canvas writes single pixels into: the
// target image itself, or the mask a figure is first drawn into when its
// pen mode must be combined with the image afterwards.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>

#include "platform/RasterOp.h"

namespace mvk {

struct TPixelSurface {
  uint32_t* Bits = nullptr;
  qsizetype Stride = 0;             // pixels per row
  QPoint Origin;                    // target coordinates of Bits[0]
  QRect Bounds;                     // writable pixels, target coordinates
  const QRegion* Region = nullptr;  // finer clipping, or null
  TPenMode Mode = pmCopy;

  // Bounds.contains, inline: the pixel loops ask it for every pixel.
  bool InBounds(int x, int y) const {
    return x >= Bounds.left() && x <= Bounds.right() && y >= Bounds.top() && y <= Bounds.bottom();
  }
  bool Visible(int x, int y) const {
    return InBounds(x, y) && (Region == nullptr || Region->contains(QPoint(x, y)));
  }
  uint32_t& At(int x, int y) const { return Bits[(y - Origin.y()) * Stride + (x - Origin.x())]; }
  // For pixels already known to be inside Bounds. Copy mode writes the
  // opaque pixel, which also marks it as covered in a mask.
  void PlotInBounds(int x, int y, uint32_t pixel) const {
    if (Region != nullptr && !Region->contains(QPoint(x, y))) return;
    uint32_t& d = At(x, y);
    d = Mode == pmCopy ? pixel : ApplyRasterOp(Mode, pixel, d);
  }
  void Plot(int x, int y, uint32_t pixel) const {
    if (InBounds(x, y)) PlotInBounds(x, y, pixel);
  }
};

}  // namespace mvk

#pragma once
// A 32-bit pixel buffer that the canvas writes single pixels into: the
// target image itself, or the mask a figure is first drawn into when its
// pen mode must be combined with the image afterwards.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdint>

#include "platform/RasterOp.h"

namespace mvk {

// Whether the pixel is in the region: a region's rectangles run down the
// screen in bands, their bottoms never rising, so the search starts at the
// band that may hold the row (QRegion::contains reads every rectangle).
inline bool RegionHolds(const QRegion& Region, int x, int y) {
  const QRect* It = std::lower_bound(Region.begin(), Region.end(), y,
                                     [](const QRect& R, int Row) { return R.bottom() < Row; });
  for (; It != Region.end() && It->top() <= y; ++It) {
    if (x >= It->left() && x <= It->right()) return true;
  }
  return false;
}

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
    return InBounds(x, y) && (Region == nullptr || RegionHolds(*Region, x, y));
  }
  uint32_t& At(int x, int y) const { return Bits[(y - Origin.y()) * Stride + (x - Origin.x())]; }
  // For pixels already known to be inside Bounds. Copy mode writes the
  // opaque pixel, which also marks it as covered in a mask.
  void PlotInBounds(int x, int y, uint32_t pixel) const {
    if (Region != nullptr && !RegionHolds(*Region, x, y)) return;
    uint32_t& d = At(x, y);
    d = Mode == pmCopy ? pixel : ApplyRasterOp(Mode, pixel, d);
  }
  void Plot(int x, int y, uint32_t pixel) const {
    if (InBounds(x, y)) PlotInBounds(x, y, pixel);
  }
};

// Calls Draw with the surface cut to each rectangle of its finer clipping
// that meets NEAR (they do not overlap, so each pixel is set once), and no
// region to ask about every pixel. A region's rectangles run down the
// screen in bands (see RegionHolds): the search starts at the first band
// that reaches NEAR.
template <class TDraw>
void ForEachClipPart(const TPixelSurface& Surface, const QRect& Near, TDraw&& Draw) {
  const QRect Within = Near & Surface.Bounds;
  if (Within.isEmpty()) return;
  TPixelSurface Part = Surface;
  Part.Region = nullptr;
  if (Surface.Region == nullptr) {
    Part.Bounds = Within;
    Draw(Part);
    return;
  }
  // Qt's region and rectangle calls are not inlined: a record of a repair
  // meets a few of its rectangles, and a band sets thousands of records.
  const QRect* End = Surface.Region->end();
  const QRect* It = std::lower_bound(Surface.Region->begin(), End, Within.top(),
                                     [](const QRect& R, int Top) { return R.bottom() < Top; });
  for (; It != End && It->top() <= Within.bottom(); ++It) {
    const QPoint Low(std::max(It->left(), Within.left()), std::max(It->top(), Within.top()));
    const QPoint High(std::min(It->right(), Within.right()), std::min(It->bottom(), Within.bottom()));
    if (Low.x() > High.x() || Low.y() > High.y()) continue;
    Part.Bounds = QRect(Low, High);
    Draw(Part);
  }
}

}  // namespace mvk

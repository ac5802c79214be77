#pragma once
// The sixteen binary raster operations of the pen, applied in software to
// 32-bit pixels (0xAARRGGBB) and mapped onto QPainter's composition modes for
// devices that do them themselves.

#include <QPainter>
#include <cstdint>

#include "platform/CanvasTypes.h"

namespace mvk {

// TColor (0x00BBGGRR) to an opaque 32-bit pixel and back.
constexpr uint32_t ColorToPixel(TColor c) {
  return 0xFF000000u | (static_cast<uint32_t>(ColorRed(c)) << 16) |
         (static_cast<uint32_t>(ColorGreen(c)) << 8) | ColorBlue(c);
}
constexpr TColor PixelToColor(uint32_t p) {
  return RGBColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                  static_cast<uint8_t>(p));
}

// The new pixel from pen pixel P and screen pixel S. Only the colour bytes
// take part: the alpha byte of S is kept, so that an image of format RGB32
// stays valid and XOR drawn twice restores it byte for byte.
constexpr uint32_t ApplyRasterOp(TPenMode mode, uint32_t p, uint32_t s) {
  uint32_t r = s;
  switch (mode) {
    case pmBlack:
      r = 0;
      break;
    case pmWhite:
      r = ~0u;
      break;
    case pmNop:
      r = s;
      break;
    case pmNot:
      r = ~s;
      break;
    case pmCopy:
      r = p;
      break;
    case pmNotCopy:
      r = ~p;
      break;
    case pmMergePenNot:
      r = p | ~s;
      break;
    case pmMaskPenNot:
      r = p & ~s;
      break;
    case pmMergeNotPen:
      r = ~p | s;
      break;
    case pmMaskNotPen:
      r = ~p & s;
      break;
    case pmMerge:
      r = p | s;
      break;
    case pmNotMerge:
      r = ~(p | s);
      break;
    case pmMask:
      r = p & s;
      break;
    case pmNotMask:
      r = ~(p & s);
      break;
    case pmXor:
      r = p ^ s;
      break;
    case pmNotXor:
      r = ~(p ^ s);
      break;
  }
  return (r & 0x00FFFFFFu) | (s & 0xFF000000u);
}

// The composition mode that makes QPainter do MODE (SourceOver for pmCopy;
// pmNop has none and is left out by the caller).
QPainter::CompositionMode RasterOpCompositionMode(TPenMode mode);

// For a device without raster operations: the colour that copy mode must
// draw to give MODE's result where it does not depend on the screen (black,
// white, the inverted pen); COLOR itself for every other mode.
TColor CopyFallbackColor(TPenMode mode, TColor color);

}  // namespace mvk

#pragma once
// The pen and the brush of a canvas: plain values that the canvas reads at
// every drawing call, so callers set and restore them freely.

#include "platform/CanvasTypes.h"

namespace mvk {

struct TPen {
  TColor Color = clBlack;
  // Device pixels; 0 and 1 are the one-pixel cosmetic pen. Wider pens are
  // solid with round ends and joins whatever the style, as the classic
  // platform draws them (dash styles exist only for the one-pixel pen).
  int Width = 1;
  TPenStyle Style = psSolid;
  // Applies to lines, outlines, fills of the shapes and text.
  TPenMode Mode = pmCopy;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = clWhite;
  // Hatches draw only their lines; the pixels between them stay as they are.
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

}  // namespace mvk

/*
 * Both functions switch on the pen mode: one picks QPainter's matching composition mode, the other
 * folds a mode whose result ignores the screen into a plain copy colour.
 */
#include "platform/RasterOp.h"

namespace mvk {

QPainter::CompositionMode RasterOpCompositionMode(TPenMode mode) {
  switch (mode) {
    case pmBlack:
      return QPainter::RasterOp_ClearDestination;
    case pmWhite:
      return QPainter::RasterOp_SetDestination;
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    // Both leave the switch for SourceOver, which paints, so pmNop must never reach a painter
    // through this result.
    case pmNop:
    case pmCopy:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

TColor CopyFallbackColor(TPenMode mode, TColor color) {
  switch (mode) {
    case pmBlack:
      return clBlack;
    case pmWhite:
      return clWhite;
    case pmNotCopy:
      // The mask clears the top byte that the inversion sets: 0x000000FF inverts to 0xFFFFFF00 and
      // is returned as 0x00FFFF00.
      return ~color & 0x00FFFFFFu;
    default:
      return color;
  }
}

}  // namespace mvk

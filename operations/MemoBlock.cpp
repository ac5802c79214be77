#include "operations/MemoBlock.h"

#include "mainwindow/CommandState.h"

namespace {

constexpr uint8_t kBandAfterPaint = 2;
constexpr uint8_t kBandBeforeZoom = 14;

}  // namespace

TMemoBlock& MemoBlock() {
  static TMemoBlock Block;
  return Block;
}

void MemoBlockBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, uint8_t Marker) {
  TTextBlock& Block = MemoBlock().Block;
  if (Marker == kBandBeforeZoom) {
    Block.EraseFrame(Canvas);
    Canvas.ScreenChanged();
    S.RubberMode = 1;
    return;
  }
  // A paint has wiped the screen: drawing the old frame again would put
  // it back instead of taking it off.
  if (Marker == kBandAfterPaint) Block.FrameShown = false;
  // A gesture cursor is showing: the frame waits until it is gone.
  if (Canvas.ControlCursor >= 10) return;
  S.CurrentPoint = P;
  Block.BasePoint(Canvas, P, S.MemoAnchor, false);
  // The frame is drawn into the screen image; the window shows it only
  // when told.
  Canvas.ScreenChanged();
  S.RubberMode = 0;
}

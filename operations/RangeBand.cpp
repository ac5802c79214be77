#include "operations/RangeBand.h"

#include "operations/WindowSelect.h"

void RangeWindowBand(TMvkCanvasModel& Canvas, const TCommandState& State, TFPoint P) {
  const std::array<TFPoint, 5> Window = WindowPolygon(State.RangeStart, P, Canvas.CrossAngle);
  // Solid, so that the second drawing meets every pixel of the first.
  const uint8_t KeptLineType = Canvas.CurLineType;
  Canvas.CurLineType = 1;
  Canvas.Canvas.Pen.Color = TMvkCanvasModel::ToolTeal;
  for (int i = 0; i < 4; ++i) Canvas.DrawSegment(Window[i], Window[i + 1], 1);
  Canvas.CurLineType = KeptLineType;
  Canvas.ScreenChanged();
}

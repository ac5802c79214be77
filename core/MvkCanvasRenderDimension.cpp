// Dimensions: extension lines, dimension line or arc, value label and end
// marks, in the dimension colour or in the colour of the dimension's state.

#include "core/MvkCanvasRender.h"

// Overwrites the part's own state before DrawData sees it, so a deleted part would be drawn in the
// dimension's state; callers must test the part for stDeleted first.
void TMvkCanvasRender::DrawDimensionPart(TMvkData* Part, uint8_t State, int Mode) {
  if (Part == nullptr) return;
  // The part shows the dimension's state for this one call only.
  const uint8_t Kept = Part->State;
  Part->State = State;
  DrawData(*Part, Mode);
  Part->State = Kept;
}

void TMvkCanvasRender::DrawDimension(TMvkSize& Dim, int Mode) {
  if (Dim.State == stDeleted) return;
  // Plain dimensions take Colors[10] and draw label and marks directly; the others send these
  // through DrawData, which colours them by state and mode.
  const bool Plain =
      PrintColorMode == 0 && Dim.State != stGrey && Dim.State != stSelected && Mode != dmErase;
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  if (Plain) Canvas.Pen.Color = Colors[10];
  if (Mode == dmErase) Canvas.Pen.Color = Colors[0];
  Canvas.Pen.Width = PenWidths[6];
  Canvas.Pen.Style = psSolid;
  // Read only after the choices above: Colors[10] when plain, Colors[0] when erasing, otherwise
  // the pen colour the caller left. It is set again before each line part and plain mark, since
  // drawing one may change the pen.
  const TColor LineColor = Canvas.Pen.Color;
  const auto DrawLinePart = [&](TMvkData* Part) {
    if (Part == nullptr || Part->State == stDeleted) return;
    Canvas.Pen.Color = LineColor;
    Canvas.Pen.Style = psSolid;
    if (auto* Line = dynamic_cast<TMvkLine*>(Part)) {
      DrawLineSafely(*Line);
    } else if (auto* Arc = dynamic_cast<TMvkArc*>(Part)) {
      DrawArcSafely(*Arc);
    }
  };
  DrawLinePart(Dim.ExtLine1.get());
  DrawLinePart(Dim.ExtLine2.get());
  DrawLinePart(Dim.DimLine1.get());
  DrawLinePart(Dim.DimLine2.get());
  if (Dim.Label && Dim.Label->State != stDeleted) {
    if (Plain) {
      Canvas.Pen.Color = Colors[10];
      Canvas.Font.Color = Colors[10];
      Canvas.Brush.Style = bsClear;
      DrawTextItem(*Dim.Label);
    } else {
      DrawDimensionPart(Dim.Label.get(), Dim.State, Mode);
    }
  }
  for (TMvkDot* Mark : {Dim.Mark1.get(), Dim.Mark2.get()}) {
    if (Mark == nullptr || Mark->State == stDeleted) continue;
    if (!Plain) {
      DrawDimensionPart(Mark, Dim.State, Mode);
      continue;
    }
    Canvas.Pen.Color = LineColor;
    auto* Arrow = dynamic_cast<TMvkArrow*>(Mark);
    // An arrow whose LineType is not 10 is drawn as a dot, like any other mark.
    if (Arrow != nullptr && Mark->LineType == 10) {
      DrawArrow(*Arrow, Mode);
    } else {
      QPoint Pixel;
      if (Mark->InRect(View.Origin, ViewTopRight, 3, DragOffset) &&
          WorldToScreenChecked(Mark->GetPos(), Pixel)) {
        DrawDotMark(Pixel, DotRadius, LineColor);
      }
    }
  }
  // While a definition point is dragged, its dot is drawn last, over the lines and marks; erasing
  // repeats it in the background colour.
  if (Dim.State == stDragStart || Dim.State == stDragEnd) {
    const TFPoint P = Dim.State == stDragStart ? Dim.GetPos() : Dim.GetEndPos();
    QPoint Pixel;
    if (WorldToScreenChecked(P, Pixel)) {
      DrawDotMark(Pixel, DotRadius, Mode == dmErase ? Colors[0] : clRed);
    }
  }
}

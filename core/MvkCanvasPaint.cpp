// The canvas's paint: the caption bar, the drawable area, the pen widths of
// the zoom, then the owner draws the drawing through OnMvkPaint.

#include <QRect>

#include "core/MvkCanvasBase.h"

void TMvkCanvasBase::DrawCaptionBar() {
  mvk::TCanvas& C = Canvas;
  const mvk::TPen OldPen = C.Pen;
  const mvk::TBrush OldBrush = C.Brush;
  const mvk::TFont OldFont = C.Font;
  const auto OldH = C.TextAlignH;
  const auto OldV = C.TextAlignV;
  C.Pen = mvk::TPen{FrameColor, 1, psSolid, pmCopy};
  C.Brush = mvk::TBrush{CaptionBkColor, bsSolid};
  C.Rectangle(0, 0, Width(), CaptionBarHeight + 1);
  C.Font.Height = -12;
  C.Font.Color = CaptionColor;
  C.Brush.Style = bsClear;
  C.TextAlignH = TTextHAlign::Left;
  C.TextAlignV = TTextVAlign::Top;
  C.TextRect(4, 3, Width(), 16, 4, 3, Caption);
  C.Pen = OldPen;
  C.Brush = OldBrush;
  C.Font = OldFont;
  C.TextAlignH = OldH;
  C.TextAlignV = OldV;
}

void TMvkCanvasBase::Paint() {
  RecomputeDotRadius();
  Canvas.Pen.Style = psSolid;
  Canvas.Brush.Style = bsSolid;
  if (!Caption.isEmpty()) {
    DrawHeight = Height() - CaptionBarHeight;
    DrawCaptionBar();
  } else {
    DrawHeight = Height();
  }
  Canvas.Brush.Color = Color;
  Canvas.Brush.Style = Transparent ? bsClear : bsSolid;
  Canvas.Pen.Color = FrameRect ? FrameColor : Color;
  Canvas.Pen.Mode = pmCopy;
  Canvas.Rectangle(0, Height() - DrawHeight, Width(), Height());
  UpdateViewCorners();
  RecomputePenWidths();
  const bool ReZoom = View.Zoom != PaintedZoom;
  if (OnMvkPaint) OnMvkPaint(ReZoom);
  PaintedZoom = View.Zoom;
  if (CursorMode == CrosshairCursorMode) {
    DrawCrosshair(CrossPixel);
    CrossHidden = 0;
  }
  ScreenChanged();
}

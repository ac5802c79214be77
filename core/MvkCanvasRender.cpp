// Dispatch of the renderers, entity colours, points and the text kinds.

#include "core/MvkCanvasRender.h"

#include <algorithm>
#include <typeinfo>

#include "core/ExactClass.h"
#include "core/MvkTextLayout.h"

TMvkCanvasRender::TMvkCanvasRender() : TextClock([] { return QDateTime::currentDateTime(); }) {
  UpdateCharSets();
}

TMvkCanvasRender::~TMvkCanvasRender() = default;

TColor TMvkCanvasRender::ScreenColor(int ColorNo) const {
  return ColorNo >= 0 && ColorNo < static_cast<int>(Colors.size()) ? Colors[ColorNo] : Colors[7];
}

namespace {

bool IsRedState(uint8_t State) {
  return State == stSelected || State == stDragStart || State == stDragEnd ||
         State == stPartlyInside;
}

}  // namespace

void TMvkCanvasRender::SetEntityPen(const TMvkData& Data, int Mode) {
  const bool Xor = Mode == dmXorPreview;
  Canvas.Pen.Width = 1;
  if (Mode == dmErase) {
    // Erasing wins over every other rule, so that it takes back exactly what
    // any state or print setting drew.
    Canvas.Pen.Color = Colors[0];
  } else if (PrintColorMode != 0) {
    Canvas.Pen.Color = Data.LineType == 9 ? clSilver : PrintColorOf(Data.Color, Data.LayerGroup);
    Canvas.Pen.Width = Data.Color >= 1 && Data.Color <= 7 ? PenWidths[Data.Color - 1] : 1;
  } else if (IsRedState(Data.State)) {
    // An XOR preview keeps the colour its caller chose.
    if (!Xor) Canvas.Pen.Color = clRed;
  } else if (Data.State == stGrey) {
    Canvas.Pen.Color = Colors[8];
  } else {
    Canvas.Pen.Color = ScreenColor(Data.Color);
  }
}

void TMvkCanvasRender::SetTextColor(const TMvkText& Text, int Mode) {
  const bool Xor = Canvas.Pen.Mode == pmXor || Canvas.Pen.Mode == pmNotXor;
  TColor C;
  if (Mode == dmErase) {
    C = Colors[0];
  } else if (Text.State == stSelected) {
    C = Xor ? clTeal : clRed;
  } else if (PrintColorMode != 0) {
    C = Text.Color == 0 ? clSilver : PrintColorOf(Text.Color, Text.LayerGroup);
  } else if (Text.State == stGrey && !Xor) {
    C = Colors[8];
  } else if (Text.LineType == 9) {
    C = clTeal;
  } else {
    C = Text.Color == 0 ? Colors[7] : ScreenColor(Text.Color);
  }
  Canvas.Font.Color = C;
  Canvas.Pen.Color = C;
  Canvas.Pen.Width = 1;
}

namespace {

// An XOR preview hands the caller's pen colour back when it is done: drawn
// again from the same colour, a preview (of one entity or of several in a
// row) meets every pixel in the same colour and so takes itself back.
class TKeepXorColour {
 public:
  TKeepXorColour(mvk::TCanvas& C, bool Active)
      : Canvas(C), Active(Active), Pen(C.Pen.Color), Font(C.Font.Color) {}
  ~TKeepXorColour() {
    if (!Active) return;
    Canvas.Pen.Color = Pen;
    Canvas.Font.Color = Font;
  }
  TKeepXorColour(const TKeepXorColour&) = delete;
  TKeepXorColour& operator=(const TKeepXorColour&) = delete;

 private:
  mvk::TCanvas& Canvas;
  bool Active;
  TColor Pen, Font;
};

}  // namespace

namespace {

// A polyline's segments lie apart from it and from each other in memory:
// asked for all at once, they arrive together instead of one after the
// other. Only a hint to the processor.
void FetchSegments(const TMvkCurve& Curve) {
  for (const auto& Segment : Curve.Segments) __builtin_prefetch(Segment.get());
}

}  // namespace

void TMvkCanvasRender::Paint() {
  struct TDeferred {
    mvk::TCanvas& Canvas;
    explicit TDeferred(mvk::TCanvas& C) : Canvas(C) { Canvas.DeferLines(true); }
    ~TDeferred() { Canvas.DeferLines(false); }
  } Deferred(Canvas);
  TMvkCanvasBase::Paint();
}

void TMvkCanvasRender::DrawData(TMvkData& Data, int Mode) {
  if (Data.State == stDeleted) return;
  const TKeepXorColour Keep(Canvas, Mode == dmXorPreview);
  if (Mode == dmErase) Canvas.Pen.Color = Colors[0];
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  Canvas.Brush.Style = bsClear;
  // The classes a drawing holds most of; each is drawn as the chain below
  // would draw it.
  if (auto* Line = mvk::ExactlyOf<TMvkLine>(Data)) {
    SetEntityPen(Data, Mode);
    Canvas.Pen.Style = Line->GetPenStyle();
    if (!DrawPlainLine(*Line)) DrawLineSafely(*Line);
    return;
  }
  if (auto* Arc = mvk::ExactlyOf<TMvkArc>(Data)) {
    SetEntityPen(Data, Mode);
    Canvas.Pen.Style = Arc->GetPenStyle();
    DrawArcSafely(*Arc);
    return;
  }
  if (auto* Curve = mvk::ExactlyOf<TMvkCurve>(Data)) {
    FetchSegments(*Curve);
    SetEntityPen(Data, Mode);
    Canvas.Pen.Style = Curve->GetPenStyle();
    DrawCurve(*Curve);
    return;
  }
  if (auto* Text = dynamic_cast<TMvkText*>(&Data)) {
    SetTextColor(*Text, Mode);
    DrawTextItem(*Text);
    return;
  }
  SetEntityPen(Data, Mode);
  if (auto* Line = dynamic_cast<TMvkLine*>(&Data)) {
    Canvas.Pen.Style = Line->GetPenStyle();
    DrawLineSafely(*Line);
  } else if (auto* Curve = dynamic_cast<TMvkCurve*>(&Data)) {
    Canvas.Pen.Style = Curve->GetPenStyle();
    DrawCurve(*Curve);
  } else if (auto* Arc = dynamic_cast<TMvkArc*>(&Data)) {
    Canvas.Pen.Style = Arc->GetPenStyle();
    DrawArcSafely(*Arc);
  } else if (auto* Dot = dynamic_cast<TMvkDot*>(&Data)) {
    DrawDot(*Dot, Mode);
  } else if (auto* Paint = dynamic_cast<TMvkPaint*>(&Data)) {
    DrawPaint(*Paint, Mode);
  } else if (auto* Image = dynamic_cast<TMvkImage*>(&Data)) {
    // Pictures show their pixels only in the paint's own pass; everywhere
    // else (selection flashes, previews) they are their frame. Previews and
    // erasing keep their mode so that they take back what they drew.
    DrawImage(*Image, Mode == dmXorPreview || Mode == dmErase ? Mode : dmPlaceholder);
  } else if (auto* Dim = dynamic_cast<TMvkSize*>(&Data)) {
    DrawDimension(*Dim, Mode);
  } else if (auto* Obj = dynamic_cast<TMvkObj*>(&Data)) {
    DrawOleObject(*Obj, Mode == dmXorPreview || Mode == dmErase ? Mode : dmPlaceholder, false);
  } else if (auto* Point = dynamic_cast<TMvkServey*>(&Data)) {
    DrawSurveyPoint(*Point, Mode);
  }
}

// ---- points ----

void TMvkCanvasRender::DrawAuxMark(QPoint Pixel, int Mode) {
  const mvk::TPen Kept = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  Canvas.Pen.Color = Mode == dmErase ? Colors[0] : Colors[7];
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Width = 1;
  Canvas.Brush.Style = bsClear;
  const int R = ScaledPixels(2);
  Canvas.Ellipse(Pixel.x() - R, Pixel.y() - R, Pixel.x() + R + 1, Pixel.y() + R + 1);
  Canvas.Pen = Kept;
  Canvas.Brush = KeptBrush;
}

void TMvkCanvasRender::DrawDotMark(QPoint Pixel, int Radius, TColor Fill) {
  const mvk::TPen Kept = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  Canvas.Pen.Style = psClear;
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Fill;
  // Without an outline the fill leaves out the box's last column and row:
  // one more each way keeps the dot centred on its pixel.
  Canvas.Ellipse(Pixel.x() - Radius, Pixel.y() - Radius, Pixel.x() + Radius + 2,
                 Pixel.y() + Radius + 2);
  Canvas.Pen = Kept;
  Canvas.Brush = KeptBrush;
}

void TMvkCanvasRender::DrawDot(TMvkDot& Data, int Mode) {
  if (Data.State == stDeleted) return;
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  if (!Data.InRect(View.Origin, ViewTopRight, 3, DragOffset)) return;
  if (Data.LineType == 10) {
    if (auto* Arrow = dynamic_cast<TMvkArrow*>(&Data)) {
      DrawArrow(*Arrow, Mode);
      return;
    }
  }
  QPoint Pixel;
  if (!WorldToScreenChecked(Data.GetPos(), Pixel)) return;
  if (Data.Color == 9) {
    DrawAuxMark(Pixel, Mode);
    return;
  }
  TColor Fill;
  if (Mode == dmErase) {
    Fill = Colors[0];
  } else if (PrintColorMode != 0) {
    Fill = Canvas.Pen.Color;
  } else if (Data.State == stSelected) {
    Fill = Mode == dmXorPreview ? clTeal : clRed;
  } else if (Data.State == stGrey) {
    Fill = Colors[8];
  } else {
    Fill = ScreenColor(Data.Color);
  }
  DrawDotMark(Pixel, DotRadius, Fill);
}

// ---- text kinds ----

bool TMvkCanvasRender::UpdateCharSet(int Kind) {
  if (Kind < 0 || Kind >= static_cast<int>(CharSets.size())) return false;
  return UpdateCharSetPixels(CharSets[Kind], GetRelativeScale(), ScreenDispK(), ScaledPixels(SmallestTextPixels));
}

void TMvkCanvasRender::UpdateCharSets() {
  for (int Kind = 1; Kind <= 11; ++Kind) UpdateCharSet(Kind);
}

void TMvkCanvasRender::CountCharSetUse() {
  for (int Kind = 1; Kind <= 10; ++Kind) CharSets[Kind].UseCount = 0;
  const TMvkList* Texts = DocLists[lkTexts];
  if (Texts == nullptr) return;
  for (int i = 0; i < Texts->Count(); ++i) {
    const auto* Text = dynamic_cast<const TMvkText*>(Texts->Item(i));
    if (Text == nullptr) continue;
    const int Kind = Text->GetTextKind();
    if (Kind >= 1 && Kind <= 10) ++CharSets[Kind].UseCount;
  }
}

// The text renderer: the box, the characters spread along the baseline, the
// underline.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/MvkCanvasRender.h"
#include "core/MvkGeometry.h"
#include "core/MvkTextLayout.h"

namespace {

int16_t ClampTenths(int32_t V) {
  return static_cast<int16_t>(std::clamp<int32_t>(V, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

TTextHAlign CanvasHAlign(THTextAlign A) {
  switch (A) {
    case taRight: return TTextHAlign::Right;
    case taHCenter: return TTextHAlign::Center;
    default: return TTextHAlign::Left;
  }
}

// The direction across the baseline (angle + pi/2) as a vector of Length mm.
TFPoint Across(Extended Angle, Extended Length) {
  const TBaselineDirections& D = BaselineDirections(Angle);
  return TFPoint{static_cast<float>(D.CosAcross * Length),
                 static_cast<float>(D.SinAcross * Length)};
}

// Whether the text may hold a date or time field (only those ask for the
// time).
bool MayHoldField(const std::string& S) {
  for (const char c : S) {
    if (c == '$' || c == '%' || c == '&') return true;
  }
  return false;
}


// The angle the font turns by: the text's own, or for an angle of many
// turns (whose escapement in tenths of a degree would pass the int range)
// the same direction within one turn.
float FontAngle(float Angle) {
  constexpr float ManyTurns = 1e5f;
  if (std::fabs(Angle) < ManyTurns) return Angle;
  return static_cast<float>(std::remainder(Extended(Angle), TwoPi));
}

}  // namespace

TMvkCanvasRender::TTextReach TMvkCanvasRender::PixelReachOf(TFPoint P1, TFPoint P2,
                                                            const TCharSet& Kind) const {
  Extended X1, Y1, X2, Y2;
  WorldToScreenExact(P1, X1, Y1);
  WorldToScreenExact(P2, X2, Y2);
  if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) {
    return TTextReach::OffScreen;
  }
  // Every character cell, turned any way, its alignment and what a glyph
  // reaches beyond its cell stay within this of the baseline.
  const Extended Cell = 2 * (std::fabs(Extended(Kind.PixelHeight)) +
                             4 * std::fabs(Extended(Kind.PixelHalfWidth)) +
                             std::fabs(Extended(Kind.PixelSpacing))) +
                        8;
  const Extended Left = std::min(X1, X2) - Cell, Right = std::max(X1, X2) + Cell;
  const Extended Top = std::min(Y1, Y2) - Cell, Bottom = std::max(Y1, Y2) + Cell;
  if (Right < 0 || Bottom < 0 || Left > Width() || Top > Height()) return TTextReach::OffScreen;
  // A quarter of the safe reach: the layout adds a cell's offset to the
  // first point, the canvas the text's width to that.
  const Extended Reach = SafePixelReach / 4;
  return Left < -Reach || Top < -Reach || Right > Reach || Bottom > Reach ? TTextReach::TooFar
                                                                         : TTextReach::Near;
}

int TMvkCanvasRender::PrepareTextKind(const TMvkText& Text) {
  const int Kind = Text.GetTextKind();
  if (Kind == 0) {
    TCharSet& Own = CharSets[OwnStyleKind];
    Own.Height = ClampTenths(Text.CharHeight);
    Own.Width = ClampTenths(Text.CharWidth);
    Own.Spacing = ClampTenths(Text.CharSpacing);
    // Mostly the same face text after text: compared, not copied again.
    if (Own.FontName != Text.FontName) Own.FontName = Text.FontName;
    Own.Color = Text.Color;
    // Texts of their own style mostly share a size: its pixels are worked
    // out (in extended precision) once for each size and zoom.
    const TOwnStylePixels In{Own.Height, Own.Width, Own.Spacing, GetRelativeScale(), ScreenDispK()};
    if (!(OwnPixels.Height == In.Height && OwnPixels.Width == In.Width &&
          OwnPixels.Spacing == In.Spacing && OwnPixels.Scale == In.Scale &&
          OwnPixels.DispK == In.DispK && OwnPixels.Set)) {
      OwnPixels = In;
      OwnPixels.Set = true;
      UpdateCharSet(OwnStyleKind);
      OwnPixels.PixelHeight = Own.PixelHeight;
      OwnPixels.PixelHalfWidth = Own.PixelHalfWidth;
      OwnPixels.PixelSpacing = Own.PixelSpacing;
      OwnPixels.Drawable = Own.Drawable;
    } else {
      Own.PixelHeight = OwnPixels.PixelHeight;
      Own.PixelHalfWidth = OwnPixels.PixelHalfWidth;
      Own.PixelSpacing = OwnPixels.PixelSpacing;
      Own.Drawable = OwnPixels.Drawable;
    }
    return OwnStyleKind;
  }
  // A kind no table holds (a damaged file) is shown in the first kind.
  return Kind <= 11 ? Kind : 1;
}

void TMvkCanvasRender::DrawTextBox(const TMvkText& Text, const TCharSet& Kind, bool Outline) {
  const TFPoint P1 = Text.GetPos();
  TFPoint P2;
  Text.GetEndPos(P2);
  const TFPoint U = Across(Text.Angle, Kind.Height / 10.0L);
  const std::array<TFPoint, 4> World{P2, P1, FPointPlus(P1, U), FPointPlus(P2, U)};
  // Cut to the screen's surroundings when it reaches far beyond them.
  thread_local std::vector<QPoint> Pixels;
  ScreenPolygon(World, Pixels);
  if (Pixels.size() < 2) return;
  const mvk::TPen KeptPen = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  if (Outline) {
    Canvas.Pen.Style = psSolid;
    Pixels.push_back(Pixels.front());
    Canvas.Polyline(Pixels);
  } else {
    Canvas.Pen.Style = (Text.FontStyle & tfFramed) ? psSolid : psClear;
    if (Text.FillBack == 1) {
      Canvas.Brush.Style = bsSolid;
      Canvas.Brush.Color = Colors[0];
    } else {
      Canvas.Brush.Style = bsClear;
    }
    Canvas.Polygon(Pixels);
  }
  Canvas.Pen = KeptPen;
  Canvas.Brush = KeptBrush;
}

const mvk::TTextRun* TMvkCanvasRender::TextRunOf(const TMvkText& Text, const TKindFont& Face,
                                                 const TTextLine& Line, const mvk::TFont& Font,
                                                 std::vector<TTextGlyph>& Glyphs) {
  Glyphs.clear();
  if (!Canvas.KeepingTextRuns()) return nullptr;
  // The places of the characters about the first point follow from the
  // font (its size and angle), the spread to the second point, and the
  // alignment their cells hang by.
  const mvk::TTextRunKey Key{Face.Serial, Line.P2.x() - Line.P1.x(), Line.P2.y() - Line.P1.y(),
                             static_cast<uint32_t>(Canvas.TextAlignH) * 16 +
                                 static_cast<uint32_t>(Canvas.TextAlignV),
                             Text.Text};
  const mvk::TTextRun* Run = Canvas.FindTextRun(Key);
  if (Run == nullptr) {
    LayoutText(Text.Text, Line, QDateTime(), Glyphs);
    Run = MakeTextRun(Canvas, Key, Glyphs, Font, Line.P1);
  }
  return Run;
}

bool TMvkCanvasRender::DrawTextRun(const TMvkText& Text, const TKindFont& Face,
                                   const TTextLine& Line, const mvk::TFont& Font,
                                   std::vector<TTextGlyph>& Glyphs) {
  const mvk::TTextRun* Run = TextRunOf(Text, Face, Line, Font, Glyphs);
  if (Run == nullptr) return false;
  Canvas.KeepTextRun(*Run, Line.P1.x(), Line.P1.y(), Font.Color);
  return true;
}

const TMvkCanvasRender::TKindFont& TMvkCanvasRender::KindFont(const TCharSet& Kind, float Angle,
                                                              uint8_t Flags, bool Vertical) {
  // Only these style bits reach the font.
  Flags = static_cast<uint8_t>(Flags & (tfBold | tfItalic));
  for (const TKindFont& K : KindFonts) {
    if (K.PixelHeight == Kind.PixelHeight && K.PixelHalfWidth == Kind.PixelHalfWidth &&
        K.Angle == Angle && K.Flags == Flags && K.Vertical == Vertical &&
        K.FontName == Kind.FontName) {
      return K;
    }
  }
  constexpr std::size_t Kept = 32;
  static std::atomic<uint64_t> Serials{0};
  TKindFont Made{Kind.FontName, Kind.PixelHeight, Kind.PixelHalfWidth, Angle, Flags, Vertical,
                 TextKindFont(Kind, Angle, Flags, Vertical), ++Serials};
  if (KindFonts.size() < Kept) {
    KindFonts.push_back(std::move(Made));
    return KindFonts.back();
  }
  TKindFont& Slot = KindFonts[NextKindFont];
  NextKindFont = (NextKindFont + 1) % Kept;
  Slot = std::move(Made);
  return Slot;
}

void TMvkCanvasRender::DrawTextItem(TMvkText& Text) { TextItem(Text, false); }

void TMvkCanvasRender::PrepareTextItem(TMvkText& Text) {
  // In the pen mode and brush a bucket pass draws a text in (DrawData), so
  // that the runs and records made are those the pass keeps; all it sets is
  // put back after, as if nothing was drawn.
  const TPenMode KeptMode = Canvas.Pen.Mode;
  const TBrushStyle KeptBrush = Canvas.Brush.Style;
  const TTextHAlign KeptH = Canvas.TextAlignH;
  const TTextVAlign KeptV = Canvas.TextAlignV;
  Canvas.Pen.Mode = pmCopy;
  Canvas.Brush.Style = bsClear;
  TextItem(Text, true);
  Canvas.Pen.Mode = KeptMode;
  Canvas.Brush.Style = KeptBrush;
  Canvas.TextAlignH = KeptH;
  Canvas.TextAlignV = KeptV;
}

void TMvkCanvasRender::TextItem(TMvkText& Text, bool Prepare) {
  Canvas.TextAlignH = CanvasHAlign(HTextAlign);
  Canvas.TextAlignV = VTextAlign == taTop ? TTextVAlign::Top : TTextVAlign::Bottom;
  const int KindNo = PrepareTextKind(Text);
  const TCharSet& Kind = CharSets[KindNo];
  // The baseline is tested against the view widened by the character
  // height, so that a text standing into the view from below its edge shows.
  const float Rise = std::max(0.0f, Kind.Height / 10.0f);
  const TFPoint Low{View.Origin.X - Rise, View.Origin.Y - Rise};
  const TFPoint High{ViewTopRight.X + Rise, ViewTopRight.Y + Rise};
  if (!Text.InRect(Low, High, 3, DragOffset)) return;
  TFPoint End;
  Text.GetEndPos(End);
  switch (PixelReachOf(Text.GetPos(), End, Kind)) {
    case TTextReach::OffScreen: return;
    case TTextReach::TooFar:
      // Its characters would stand beyond what pixel arithmetic holds: the
      // text is its box, cut to the screen.
      if (!Prepare) DrawTextBox(Text, Kind, true);
      return;
    case TTextReach::Near: break;
  }
  QPoint A, B;
  if (!WorldToScreenChecked(Text.GetPos(), A) || !WorldToScreenChecked(End, B)) return;
  if (!Kind.Drawable || DetailText == 0) {
    if (!Prepare) DrawTextBox(Text, Kind, true);
    return;
  }
  if (!Prepare && (Text.FillBack == 1 || (Text.FontStyle & tfFramed) != 0)) {
    DrawTextBox(Text, Kind, false);
  }
  if (Text.Text.empty()) return;
  // Kept from text to text and its face name assigned only when it is
  // another string: a copy of the name takes and drops a locked count,
  // which waits for the pixels the text before wrote.
  thread_local mvk::TFont Font;
  const TKindFont& Face = KindFont(Kind, FontAngle(Text.Angle), Text.FontStyle, Text.IsVertical());
  Font.Assign(Face.Font);
  Font.Color = Canvas.Font.Color;
  const TTextLine Line{A, B, Text.Angle, Kind.PixelHeight, Kind.PixelHalfWidth};
  // Kept from text to text: a paint lays out thousands.
  thread_local std::vector<TTextGlyph> Glyphs;
  // Only texts that may hold a date or time field ask for the time; the
  // others lay out alike at every paint.
  const bool HasField = MayHoldField(Text.Text);
  if (Prepare) {
    if (!HasField) TextRunOf(Text, Face, Line, Font, Glyphs);
    return;
  }
  if (HasField || !DrawTextRun(Text, Face, Line, Font, Glyphs)) {
    const QDateTime Now = !HasField   ? QDateTime()
                          : TextClock ? TextClock()
                                      : QDateTime::currentDateTime();
    if (HasField || Glyphs.empty()) LayoutText(Text.Text, Line, Now, Glyphs);
    DrawTextGlyphs(Canvas, Glyphs, Font);
  }
  if ((Text.FontStyle & tfUnderline) != 0) {
    const TPenStyle Kept = Canvas.Pen.Style;
    Canvas.Pen.Style = psSolid;
    Canvas.MoveTo(A.x(), A.y());
    Canvas.LineTo(B.x(), B.y());
    Canvas.Pen.Style = Kept;
  }
}

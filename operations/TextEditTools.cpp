/*
 * Reads the look of a text in the drawing, changes it and measures the text anew. TextSizeOf
 * decides whether sizes come from the text or from its kind's entry in Canvas.CharSets, and the
 * base point, the dialog's start and the justify frame build on it. ApplyFontChoice does not
 * measure, so a caller that wants the base point kept reads TextBasePointOf first, applies the
 * choice and then calls RefitTextAt with that point.
 */
#include "operations/TextEditTools.h"

#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"

namespace {

constexpr int kMeasureOnly = 1;  // the text tool's frame mode that draws nothing

// The upper bound also guards the indexing: with 13 entries, kind 13 has none and falls back to
// the text's own sizes.
bool HasOwnLook(const TMvkCanvasModel& Canvas, int Kind) {
  return Kind <= 0 || Kind >= static_cast<int>(Canvas.CharSets.size());
}

// The text tool measures a kind-0 text by kind entry 0, so the text's own
// sizes and face go there first.
void LendOwnLook(TMvkCanvasModel& Canvas, const TMvkText& Text) {
  // Entry 0 is shared by the whole canvas and keeps what was last lent, so it is filled anew
  // before a kind-0 text is measured.
  TCharSet& Own = Canvas.CharSets[0];
  Own.Height = static_cast<int16_t>(Text.CharHeight);
  Own.Width = static_cast<int16_t>(Text.CharWidth);
  Own.Spacing = static_cast<int16_t>(Text.CharSpacing);
  Own.FontName = Text.FontName;
}

}  // namespace

TTextSize TextSizeOf(const TMvkCanvasModel& Canvas, const TMvkText& Text) {
  const int Kind = Text.GetTextKind();
  if (HasOwnLook(Canvas, Kind)) return {Text.CharHeight, Text.CharWidth, Text.CharSpacing};
  const TCharSet& Set = Canvas.CharSets[static_cast<std::size_t>(Kind)];
  return {Set.Height, Set.Width, Set.Spacing};
}

TFPoint TextBasePointOf(TMvkCanvasModel& Canvas, const TMvkText& Text) {
  TFPoint P{};
  Canvas.DrawTextFrame(Text, TextSizeOf(Canvas, Text).Height, P);
  return P;
}

void RefitTextAt(TMvkCanvasModel& Canvas, TMvkText& Text, TFPoint P) {
  const int Kind = Text.GetTextKind();
  if (Kind >= static_cast<int>(Canvas.CharSets.size())) return;  // the tool cannot measure it: the baseline stays
  if (Kind == 0) LendOwnLook(Canvas, Text);
  // An anchor above 9 names no point of the box and counts as 1, the start of the baseline.
  const int Anchor = Text.Anchor <= 9 ? Text.Anchor : 1;
  std::array<TFPoint, 2> Box{};
  Canvas.TextTool(P, Text.Text, Kind, Text.IsVertical() ? TMvkText::VerticalFlag : 0, Anchor, {0, 0}, -1.0f,
                  Text.Angle, kMeasureOnly, 0, false, Box);
  Text.SetBaseline(Box);
}

void ApplyFontChoice(TMvkText& Text, const TTextFontChoice& Choice, const TMvkCanvasModel& Canvas, bool FontOnly) {
  if (FontOnly) {
    // Sizes and writing are read before SetTextKind(0): after it TextSizeOf would return the
    // text's own fields instead of the kind's.
    const TTextSize Size = TextSizeOf(Canvas, Text);
    const bool Vertical = Text.IsVertical();
    // A text of a kind keeps the kind's colour as its own.
    if (!HasOwnLook(Canvas, Text.GetTextKind())) {
      Text.Color = Canvas.CharSets[static_cast<std::size_t>(Text.GetTextKind())].Color;
    }
    Text.SetTextKind(0);
    Text.SetVertical(Vertical);
    Text.SetAttr(2, Size.Height);
    Text.SetAttr(3, Size.Width);
    Text.SetAttr(4, Size.Spacing);
    Text.SetFontName(Choice.Look.FontName);
    Text.SetFontStyle(Choice.Style);
    return;
  }
  Text.SetTextKind(static_cast<uint8_t>(Choice.Kind));
  Text.SetVertical(Choice.Vertical);
  Text.SetFontStyle(Choice.Style);
  Text.FillBack = Choice.FillBack;
  Text.Color = Choice.Color;
  if (Choice.Kind != 0) return;
  Text.SetAttr(2, Choice.Look.Height);
  Text.SetAttr(3, Choice.Look.Width);
  Text.SetAttr(4, Choice.Look.Spacing);
  Text.SetFontName(Choice.Look.FontName);
}

TTextFontChoice FontChoiceOf(const TMvkCanvasModel& Canvas, const TMvkText& Text) {
  TTextFontChoice C;
  // A kind without an entry is reported as 0, which also keeps the CharSets index below in range.
  C.Kind = HasOwnLook(Canvas, Text.GetTextKind()) ? 0 : Text.GetTextKind();
  C.Vertical = Text.IsVertical();
  C.Style = Text.FontStyle;
  C.FillBack = Text.FillBack;
  C.Color = Text.Color;
  const TTextSize Size = TextSizeOf(Canvas, Text);
  C.Look.Height = static_cast<int16_t>(Size.Height);
  C.Look.Width = static_cast<int16_t>(Size.Width);
  C.Look.Spacing = static_cast<int16_t>(Size.Spacing);
  C.Look.FontName = C.Kind == 0 ? Text.FontName : Canvas.CharSets[static_cast<std::size_t>(C.Kind)].FontName;
  C.Look.Color = Text.Color;
  return C;
}

// Sizes are in 0.1 mm and the frame in mm, so a height of 35 becomes 3.5. An angle of 300 degrees
// gives a Normal of 30, not 390.
TJustifyFrame JustifyFrameOf(const TMvkCanvasModel& Canvas, const TMvkText& Text) {
  const TTextSize Size = TextSizeOf(Canvas, Text);
  TJustifyFrame J;
  J.Height = static_cast<float>(Size.Height) / 10.0f;
  J.Length = TextLength(Text.Text, Size.Width, 0);
  J.Angle = Text.Angle;
  // The "up" of the text stays within one turn.
  J.Normal = Text.Angle >= 3 * HalfPi ? Text.Angle - 3 * HalfPi : Text.Angle + HalfPi;
  return J;
}

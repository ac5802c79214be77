#pragma once
// What the text edit command does to texts already in the drawing: their
// sizes, their base point, a new look fitted at the base point they keep,
// and the frame of an even spacing.

#include <string>

#include "core/MvkCanvasModel.h"
#include "core/MvkCharSet.h"
#include "core/MvkTypes.h"
#include "operations/TextBlocks.h"

class TMvkText;

// A text's look as the one-point font dialog gives it back: the kind
// (0: the sizes and face of Look), the writing, the style flags, the
// background fill and the colour.
struct TTextFontChoice {
  int Kind = 1;
  bool Vertical = false;
  uint8_t Style = 0;
  uint8_t FillBack = 0;
  uint8_t Color = 0;
  TCharSet Look;
};

// Sizes of Text in 0.1 mm: its own for kind 0 (and any kind the canvas has
// no entry for), else its kind's.
struct TTextSize {
  int Height = 0;
  int Width = 0;
  int Spacing = 0;
};
TTextSize TextSizeOf(const TMvkCanvasModel& Canvas, const TMvkText& Text);

// The point of Text's box that its base point names.
TFPoint TextBasePointOf(TMvkCanvasModel& Canvas, const TMvkText& Text);

// Text's baseline measured again at its string's own length with its base
// point at P, at its own angle (a new kind or look gives a new length, and
// the base point the user placed it by stays).
void RefitTextAt(TMvkCanvasModel& Canvas, TMvkText& Text, TFPoint P);

// The look of the dialog given to Text. With FontOnly only the face and
// style change: the text becomes an own-style text keeping its sizes.
void ApplyFontChoice(TMvkText& Text, const TTextFontChoice& Choice, const TMvkCanvasModel& Canvas, bool FontOnly);

// The dialog's choice for a text as it looks now (the dialog's start).
TTextFontChoice FontChoiceOf(const TMvkCanvasModel& Canvas, const TMvkText& Text);

// The even-spacing frame of Text: its height, its natural length (no extra
// spacing), its angle and the direction of its "up".
TJustifyFrame JustifyFrameOf(const TMvkCanvasModel& Canvas, const TMvkText& Text);

#pragma once
// Text kinds in pixels and the character-by-character layout of one text
// line. A drawing text is spread so that its first character starts at its
// first point and its last ends at its second point, whatever font stands in
// for the face it names; each character is therefore placed on its own
// rather than left to the font's advances. The layout is plain computation
// (no canvas), so it is tested on its own; DrawTextGlyphs puts the result on
// a canvas.

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "core/MvkCharSet.h"
#include "core/MvkTypes.h"
#include "platform/CanvasFont.h"

namespace mvk {
class TCanvas;
class TTextRun;
struct TTextRunKey;
}

// Derives the pixel fields of a text kind from its sizes for a relative
// scale (1.0 at actual size) and the pixels per mm at actual size; returns
// Drawable: characters taller than SmallestPixels are drawn, smaller ones
// only as the text's box.
bool UpdateCharSetPixels(TCharSet& Set, Extended RelativeScale, Extended DispK, int SmallestPixels = 4);

// The text's style flags (TMvkText::FontStyle).
enum : uint8_t {
  tfBold = 1,
  tfItalic = 2,
  tfUnderline = 4,  // a line along the baseline
  tfFramed = 8,     // the box is outlined
};

// One character (or the two cells of a date field) to draw.
struct TTextGlyph {
  QString Text;
  Extended Cell = 0;  // position along the baseline in byte cells
  QPoint Pixel;       // reference point of its cell on the screen
  bool HalfSize = false;
  friend bool operator==(const TTextGlyph&, const TTextGlyph&) = default;
};

// Where and how large one text line is on the screen.
struct TTextLine {
  QPoint P1;           // first point: the first character's cell starts here
  QPoint P2;           // second point: the last character's cell ends here
  Extended Angle = 0;  // baseline direction, radians counter-clockwise
  int PixelHeight = 0;
  int PixelHalfWidth = 0;  // one byte cell
};

// The directions along (Angle) and across (Angle + pi/2) a baseline, in
// long double as the layout places glyphs by them. A drawing's texts share a
// few angles, so the last few are kept; the reference stays good until the
// next call with another angle.
struct TBaselineDirections {
  Extended Angle = 0;
  Extended CosAlong = 1, SinAlong = 0, CosAcross = 0, SinAcross = 1;
  bool Set = false;
};
const TBaselineDirections& BaselineDirections(Extended Angle);

// The glyphs of Text (CP932 bytes) along Line. Trailing "・" are left out,
// the caret codes (^u ^d ^o ^c ^b ^B) shrink, raise and overstrike the next
// character, and "$x", "%x", "&x" date and time fields take their value
// from Now.
std::vector<TTextGlyph> LayoutText(const std::string& Text, const TTextLine& Line,
                                   const QDateTime& Now);
// The same into GLYPHS (emptied first), whose room serves the next text.
void LayoutText(const std::string& Text, const TTextLine& Line, const QDateTime& Now,
                std::vector<TTextGlyph>& Glyphs);

// The value of one date or time field (Letter after Prefix '$', '%' or '&'):
// the two characters drawn in its two cells, or "前"/"後" for N; empty when
// Letter names no field.
QString DateFieldText(char Prefix, char Letter, const QDateTime& Now);

// The font of a text kind at full size: cell height PixelHeight, byte-cell
// width PixelHalfWidth, turned by the angle; the face gets "@" for vertical
// writing.
mvk::TFont TextKindFont(const TCharSet& Kind, Extended Angle, uint8_t Flags, bool Vertical);
// The same font at half size (height and width halved, rounded toward zero).
mvk::TFont HalfSizeFont(const mvk::TFont& Full);

// Draws the glyphs with the canvas's pen mode and text alignment; Full is the
// font of the full-size glyphs and its colour is used for all of them. The
// canvas's own font is left as it is.
void DrawTextGlyphs(mvk::TCanvas& Canvas, const std::vector<TTextGlyph>& Glyphs,
                    const mvk::TFont& Full);
// The canvas's run (see platform/CanvasTextRun.h) of the glyphs, laid out
// about ORIGIN (the text's first point), held for KEY; null where the
// canvas cannot set them as a run.
const mvk::TTextRun* MakeTextRun(mvk::TCanvas& Canvas, const mvk::TTextRunKey& Key,
                                 const std::vector<TTextGlyph>& Glyphs, const mvk::TFont& Full,
                                 QPoint Origin);

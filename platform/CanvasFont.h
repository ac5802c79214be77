#pragma once
// The font of a canvas as the classic logical font describes it, and its
// resolution into a Qt font with the metrics the canvas lays text out by.

#include <QFont>
#include <QString>
#include <QStringList>
#include <unordered_map>

#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasTypes.h"

namespace mvk {

struct TFont {
  // Face name. A leading "@" asks for vertical writing: full-width
  // characters are turned a quarter turn counter-clockwise in their cells, so
  // that a text drawn with escapement 2700 reads top to bottom. Windows
  // Japanese faces ("ＭＳ ゴシック", "ＭＳ 明朝", ...) fall back to the IPA fonts.
  QString Name = QStringLiteral("IPAGothic");
  // Pixels. Negative: the character height (em size); positive: the cell
  // height (ascent + descent); 0: 12 pixels character height.
  int Height = -12;
  // Average character width in pixels (the width of "x", a half-width
  // cell of a Japanese font); 0 keeps the face's own proportions.
  int Width = 0;
  // Direction of the baseline in tenths of a degree, counter-clockwise.
  int Escapement = 0;
  int Weight = 400;  // 400 normal, 700 bold
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = clBlack;

  // Becomes FROM, the name assigned only where it is another string: a
  // copy of a string takes and drops a locked count, which waits for every
  // store before it (the pixels of the text drawn last).
  void Assign(const TFont& from);

  // The style bits of TFontStyle (fsBold, fsItalic, ...).
  uint8_t Style() const;
  void SetStyle(uint8_t styleBits);

  friend bool operator==(const TFont&, const TFont&) = default;
};

// Whether two fonts resolve alike: they differ at most in escapement and
// colour, which only place and paint the text.
bool SameResolution(const TFont& a, const TFont& b);

// The font families tried for a face name, in order: the face itself (a
// leading "@" dropped), the installed family of the same design for a
// Windows face ("ＭＳ ゴシック" IPAGothic, "ＭＳ Ｐ明朝" IPAPMincho, "Arial"
// DejaVu Sans ...), and IPAGothic last for Japanese characters.
QStringList FaceSubstitutes(const QString& face);

// A TFont made ready for drawing: the Qt font at its pixel size, the
// horizontal scale that gives the asked width, and whole-pixel metrics.
struct TResolvedFont {
  QFont Font;
  double ScaleX = 1.0;
  int Ascent = 0;
  int Descent = 0;
  bool Vertical = false;

  static TResolvedFont Resolve(const TFont& font);
  int CellHeight() const { return Ascent + Descent; }
  // Advance of TEXT in pixels, the width scale applied.
  double Advance(const QString& text) const { return FontAdvance(text) * ScaleX; }
  // Advance of TEXT in the Qt font's own proportions (no width scale). A
  // single character is measured once and then remembered: texts are drawn
  // character by character, and each measurement shapes the text anew.
  double FontAdvance(const QString& text) const;
  // The texts recorded for drawing in this font (see CanvasGlyphStamp.h).
  TGlyphStamps& Stamps() const { return stamps_; }

 private:
  mutable std::unordered_map<char32_t, double> charAdvances_;
  mutable TGlyphStamps stamps_;
};

}  // namespace mvk

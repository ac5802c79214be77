#include "platform/CanvasFont.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace mvk {

namespace {

constexpr int kDefaultPixelSize = 12;
constexpr int kMaxPixelSize = 16384;

// Drawings name the Windows Japanese faces; where they are not installed the
// IPA faces of the same design take their place, and IPAGothic always comes
// last so that Japanese characters never fall to a font without them.
QStringList FaceFamilies(const QString& face) {
  QStringList families{face};
  const QString folded = QString(face).remove(QChar(' ')).remove(QChar(0x3000)).toCaseFolded();
  const bool proportional = folded.contains(QChar(0xFF30)) || folded.contains(QChar(0xFF50)) ||
                            folded.startsWith(QStringLiteral("msp"));
  if (folded.contains(QStringLiteral("明朝")) || folded.contains(QStringLiteral("mincho"))) {
    families << (proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho"));
  } else if (proportional && (folded.contains(QStringLiteral("ゴシック")) ||
                              folded.contains(QStringLiteral("gothic")))) {
    families << QStringLiteral("IPAPGothic");
  }
  families << QStringLiteral("IPAGothic");
  families.removeDuplicates();
  return families;
}

QFont BaseFont(const TFont& font, const QString& face, int pixelSize) {
  QFont f;
  f.setFamilies(FaceFamilies(face));
  f.setPixelSize(std::clamp(pixelSize, 1, kMaxPixelSize));
  f.setWeight(
      static_cast<QFont::Weight>(std::clamp(font.Weight <= 0 ? 400 : font.Weight, 1, 1000)));
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  // Whole pixels only and no kerning: the same text gives the same pixels on
  // every draw, which XOR erasing and the tests rely on.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setKerning(false);
  return f;
}

}  // namespace

uint8_t TFont::Style() const {
  return static_cast<uint8_t>((Weight >= 700 ? fsBold : 0) | (Italic ? fsItalic : 0) |
                              (Underline ? fsUnderline : 0) | (StrikeOut ? fsStrikeOut : 0));
}

void TFont::SetStyle(uint8_t styleBits) {
  Weight = (styleBits & fsBold) ? 700 : 400;
  Italic = (styleBits & fsItalic) != 0;
  Underline = (styleBits & fsUnderline) != 0;
  StrikeOut = (styleBits & fsStrikeOut) != 0;
}

TResolvedFont TResolvedFont::Resolve(const TFont& font) {
  TResolvedFont r;
  QString face = font.Name;
  if (face.startsWith(QChar('@'))) {
    r.Vertical = true;
    face.remove(0, 1);
  }
  if (font.Height > 0) {
    // A cell height: the em is scaled so that ascent + descent come to it,
    // and the cell is split in the face's proportion.
    const QFontMetricsF probe(BaseFont(font, face, font.Height));
    const double cell = probe.ascent() + probe.descent();
    const double ratio = cell > 0 ? font.Height / cell : 1.0;
    r.Font = BaseFont(font, face, static_cast<int>(std::lround(font.Height * ratio)));
    const double ascent = cell > 0 ? font.Height * probe.ascent() / cell : font.Height;
    r.Ascent = static_cast<int>(std::lround(ascent));
    r.Descent = font.Height - r.Ascent;
  } else {
    r.Font = BaseFont(font, face, font.Height < 0 ? -font.Height : kDefaultPixelSize);
    const QFontMetricsF fm(r.Font);
    r.Ascent = static_cast<int>(std::lround(fm.ascent()));
    r.Descent = static_cast<int>(std::lround(fm.descent()));
  }
  const QFontMetricsF fm(r.Font);
  if (font.Width > 0) {
    const double x = fm.horizontalAdvance(QChar('x'));
    if (x > 0) r.ScaleX = font.Width / x;
  }
  return r;
}

double TResolvedFont::Advance(const QString& text) const {
  return QFontMetricsF(Font).horizontalAdvance(text) * ScaleX;
}

}  // namespace mvk

#include "platform/CanvasFont.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cassert>
#include <cmath>

namespace mvk {

namespace {

constexpr int kDefaultPixelSize = 12;
constexpr int kMaxPixelSize = 16384;

// Drawings name the Windows faces they were made with; where those are not
// installed, the faces of the same design take their place. One table, read
// in order, holds every substitution: the first rule whose key appears in
// the folded face name (blanks removed, case folded; full-width and
// half-width katakana spellings both listed) decides the design, and the
// proportional keys choose between the fixed-pitch and the proportional
// family. IPAGothic always comes last, so that Japanese characters never fall
// to a font without them.
struct TFaceRule {
  const char* Key;  // UTF-8, already folded
  const char* Fixed;
  const char* Proportional;
};

constexpr TFaceRule kFaceRules[] = {
    // Mincho (serif) designs.
    {"明朝", "IPAMincho", "IPAPMincho"},
    {"mincho", "IPAMincho", "IPAPMincho"},
    {"教科書", "IPAMincho", "IPAPMincho"},
    {"行書", "IPAMincho", "IPAPMincho"},
    {"sansserif", "DejaVu Sans", "DejaVu Sans"},  // "MS Sans Serif" before "serif"
    {"century", "DejaVu Serif", "DejaVu Serif"},
    {"times", "DejaVu Serif", "DejaVu Serif"},
    {"serif", "DejaVu Serif", "DejaVu Serif"},
    // Gothic (sans-serif) designs; the proportional-only ones first.
    {"メイリオ", "IPAPGothic", "IPAPGothic"},
    {"meiryo", "IPAPGothic", "IPAPGothic"},
    {"游ゴシック", "IPAPGothic", "IPAPGothic"},
    {"yugothic", "IPAPGothic", "IPAPGothic"},
    {"ゴシック", "IPAGothic", "IPAPGothic"},
    {"ｺﾞｼｯｸ", "IPAGothic", "IPAPGothic"},
    {"gothic", "IPAGothic", "IPAPGothic"},
    {"osaka", "IPAGothic", "IPAPGothic"},
    {"courier", "DejaVu Sans Mono", "DejaVu Sans Mono"},
    {"arial", "DejaVu Sans", "DejaVu Sans"},
    {"helvetica", "DejaVu Sans", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans", "DejaVu Sans"},
    {"verdana", "DejaVu Sans", "DejaVu Sans"},
};

// Marks of a proportional face: "ＭＳ Ｐゴシック", "MS PMincho", "HGP...",
// "MS UI Gothic".
bool IsProportionalFace(const QString& folded) {
  return folded.contains(QChar(0xFF50)) || folded.startsWith(QStringLiteral("msp")) ||
         folded.startsWith(QStringLiteral("hgp")) || folded.contains(QStringLiteral("uigothic"));
}

QString FoldFace(const QString& face) {
  return QString(face).remove(QChar(' ')).remove(QChar(0x3000)).toCaseFolded();
}

}  // namespace

QStringList FaceSubstitutes(const QString& face) {
  QString name = face;
  if (name.startsWith(QChar('@'))) name.remove(0, 1);
  QStringList families{name};
  const QString folded = FoldFace(name);
  const bool proportional = IsProportionalFace(folded);
  for (const TFaceRule& rule : kFaceRules) {
    if (folded.contains(QString::fromUtf8(rule.Key))) {
      families << QString::fromUtf8(proportional ? rule.Proportional : rule.Fixed);
      break;
    }
  }
  families << QStringLiteral("IPAGothic");
  families.removeDuplicates();
  families.removeAll(QString());
  return families;
}

namespace {

QFont BaseFont(const TFont& font, const QString& face, int pixelSize) {
  QFont f;
  f.setFamilies(FaceSubstitutes(face));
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

void TFont::Assign(const TFont& from) {
  const bool same = Name.isSharedWith(from.Name) && Name.constData() == from.Name.constData() &&
                    Name.size() == from.Name.size();
  if (!same) Name = from.Name;
  Height = from.Height;
  Width = from.Width;
  Escapement = from.Escapement;
  Weight = from.Weight;
  Italic = from.Italic;
  Underline = from.Underline;
  StrikeOut = from.StrikeOut;
  Color = from.Color;
  // A field added to the font must be taken above too.
  assert(*this == from);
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

bool SameResolution(const TFont& a, const TFont& b) {
  return a.Height == b.Height && a.Width == b.Width && a.Weight == b.Weight &&
         a.Italic == b.Italic && a.Underline == b.Underline && a.StrikeOut == b.StrikeOut &&
         a.Name == b.Name;
}

double TResolvedFont::FontAdvance(const QString& text) const {
  const int64_t single = SingleCode(text);
  if (single < 0) return QFontMetricsF(Font).horizontalAdvance(text);
  const auto code = static_cast<char32_t>(single);
  const auto known = charAdvances_.find(code);
  if (known != charAdvances_.end()) return known->second;
  // A character that stands alone in its cell has its glyph's advance,
  // which is had without shaping the text: at every new size each
  // character is measured on the paint's thread. Marks, spaces and controls
  // are shaped, where the layout may give them another advance.
  const QChar first = text[0];
  const bool alone =
      text.size() == 1 && first.isPrint() && !first.isSpace() && !first.isMark();
  const double advance = alone ? QFontMetricsF(Font).horizontalAdvance(first)
                               : QFontMetricsF(Font).horizontalAdvance(text);
  charAdvances_.emplace(code, advance);
  return advance;
}

}  // namespace mvk

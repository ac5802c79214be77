#pragma once
// The pixels a short text sets when the canvas draws it in copy mode,
// recorded once per font, text, escapement and alignment and then set
// straight into the image wherever that text is drawn again.
//
// Qt shapes the text afresh at every drawText, which costs far more than
// setting its few dozen pixels. The record is exact where Qt's own result
// only moves with the reference point: a whole-pixel reference point, a
// turn by a whole number of right angles (which Qt makes exactly), glyphs
// small enough for Qt to draw from its glyph cache (a bitmap set at a whole
// pixel) and no antialiasing. Texts outside those bounds are drawn by Qt.

#include <QHashFunctions>  // std::hash for QString
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mvk {

struct TPixelSurface;

struct TGlyphStamp {
  // One run of set pixels along a row, relative to the reference point.
  struct TSpan {
    int16_t Y;
    int16_t X;
    int16_t Length;
  };
  // False when Qt's result is not a plain set of pixels in the pen colour
  // (the text is then drawn by Qt each time).
  bool Usable = false;
  std::vector<TSpan> Spans;

  // Sets the pixels with the reference point at (X, Y), clipped to the
  // surface's bounds.
  void Apply(const TPixelSurface& surface, int X, int Y, uint32_t pixel) const;
};

// The stamps of one resolved font, by text and by how it is placed (the
// turn and the alignment, numbered by the canvas): single characters by
// their code, longer texts by the text.
class TGlyphStamps {
 public:
  using TStampPtr = std::shared_ptr<const TGlyphStamp>;
  // The stamp recorded for TEXT placed as PLACING (0..255), or null.
  const TStampPtr* Find(const QString& text, uint8_t placing) const;
  void Add(const QString& text, uint8_t placing, TStampPtr stamp);
  std::size_t Size() const { return chars_.size() + texts_.size(); }

 private:
  std::unordered_map<uint64_t, TStampPtr> chars_;
  std::unordered_map<QString, TStampPtr> texts_;
};

}  // namespace mvk

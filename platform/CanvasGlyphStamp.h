#pragma once
// The pixels a short text sets when the canvas draws it in copy mode,
// recorded once per font, text, escapement and alignment and then set
// straight into the image wherever that text is drawn again.
//
// Qt shapes the text afresh at every drawText, and beyond the size its glyph
// cache holds it also loads the outline and fills it as a path every time,
// which costs far more than setting the pixels. The record is exact where
// Qt's own result only moves with the reference point, for a whole-pixel
// reference point and a turn by a whole number of right angles (which Qt
// makes exactly):
//  - Small glyphs come from Qt's glyph cache as a bitmap set at a whole
//    pixel, without antialiasing: one record serves every place.
//  - Larger ones are outlines, antialiased at their edges; the record keeps
//    each edge pixel's coverage and mixes the pen colour in as Qt does. The
//    record is made where the outline stands at positive coordinates, and
//    there Qt's fill only moves with a whole-pixel reference point; it
//    serves every place, clipped. (Qt itself rounds the points of an outline
//    left of or above the image's first pixel otherwise, a unit of coverage
//    here and there along the cut, so that its own drawing of a character
//    would change as the view moves it across the edge; the record's does
//    not.)
// Texts outside those bounds are drawn by Qt.

#include <QHashFunctions>  // std::hash for QString
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/CanvasRecordMemory.h"

namespace mvk {

struct TPixelSurface;

// Made by std::make_shared: a canvas that keeps a record to set it later,
// beside the paint, holds it by shared_from_this, so that dropping the
// font's records meanwhile frees nothing it still needs.
struct TGlyphStamp : std::enable_shared_from_this<TGlyphStamp> {
  // One run of set pixels along a row, relative to the reference point.
  struct TSpan {
    int16_t Y;
    int16_t X;
    int16_t Length;
  };
  // A pixel the text covers in part (1..254 of 255), relative to the
  // reference point. Packed: a large character has a thousand of them, and
  // its record is made anew at every zoom, in memory touched afresh.
  struct __attribute__((packed)) TEdge {
    int16_t Y;
    int16_t X;
    uint8_t Coverage;
  };
  // False when Qt's result is not a plain set of pixels in the pen colour
  // with edges mixed by coverage (the text is then drawn by Qt each time).
  bool Usable = false;
  // Qt filled the text's outlines.
  bool Filled = false;
  // Both in row order (Y ascending), in the records' own memory
  // (platform/CanvasRecordMemory.h).
  template <typename T>
  using TList = std::vector<T, TRecordAllocator<T>>;
  TList<TSpan> Spans;
  TList<TEdge> Edges;
  // The box of all the pixels, relative to the reference point (Box() makes
  // it, and the masks, once the spans and edges are in).
  int16_t Left = 0, Top = 0, Right = -1, Bottom = -1;
  // The spans again, for processors that set eight pixels under a mask in
  // one store: a mask for every eight columns from Left (bit 0 the first),
  // MaskChunks of them a row from Top to Bottom. Box() makes them for
  // records of spans alone at most MaxMaskChunks masks wide, on such a
  // processor; others have none.
  static constexpr int MaxMaskChunks = 8;
  std::vector<uint8_t> Masks;
  uint8_t MaskChunks = 0;
  // The text's advance in whole pixels as the canvas measures it (-1: not
  // kept), so that a series set from records measures nothing.
  int32_t Advance = -1;

  void Box();
  // Sets the box to BOX (whose sides fit 16 bits), leaving the masks.
  void SetBox(const QRect& box);
  // Whether the box with a pixel of room lies wholly outside BOUNDS with the
  // reference point at (X, Y): Qt would set none of the pixels there.
  bool OutsideAt(int X, int Y, const QRect& bounds) const;

  // Sets the pixels with the reference point at (X, Y), clipped to the
  // surface's bounds; PIXEL is opaque.
  void Apply(const TPixelSurface& surface, int X, int Y, uint32_t pixel) const;
  // Memory the record holds.
  std::size_t Bytes() const;

 private:
  void MakeMasks();
};

// The code of a text of one character (a surrogate pair included), or -1.
int64_t SingleCode(const QString& text);

// A record placed at (Dx, Dy) from a reference point.
struct TPlacedStamp {
  const TGlyphStamp* Stamp = nullptr;
  int16_t Dx = 0;
  int16_t Dy = 0;
};

// Sets STAMPS with the reference point at (X, Y) as their Apply does, for
// records that all have masks, each wholly inside the surface's bounds
// from left to right.
void ApplyMasked(std::span<const TPlacedStamp> stamps, const TPixelSurface& surface, int X, int Y,
                 uint32_t pixel);

// The pixel Qt's raster engine leaves when it fills a pixel of the screen
// (SCREEN) with the opaque PIXEL at COVERAGE (0..255) of 255.
uint32_t MixPixel(uint32_t pixel, uint32_t coverage, uint32_t screen);

// The stamps of one resolved font, by text and by how it is placed (the
// turn and the alignment, numbered by the canvas, and for filled outlines
// whether the record holds the pixels or only the box they are looked for
// in): single characters by their code, longer texts by the text.
class TGlyphStamps {
 public:
  using TStampPtr = std::shared_ptr<const TGlyphStamp>;
  // The placing's bit of a filled outline's record of its pixels (without
  // it, the first record of the text, which holds only their box).
  static constexpr uint32_t kPixels = 1u << 8;
  // The stamp recorded for TEXT placed as PLACING (the turn and the
  // alignment in the low byte, kPixels above), or null.
  const TStampPtr* Find(const QString& text, uint32_t placing) const;
  void Add(const QString& text, uint32_t placing, TStampPtr stamp);
  std::size_t Size() const { return chars_.size() + texts_.size(); }
  // Memory the records hold, their keys included.
  std::size_t Bytes() const { return bytes_; }
  // A record held since grew by BYTES (its pixels drawn after it was added).
  void Grew(std::size_t bytes) { bytes_ += bytes; }
  void Clear();
  // When the font's records were last asked for, by the clock of the
  // canvas that holds them.
  uint64_t LastUse() const { return lastUse_; }
  void SetLastUse(uint64_t tick) { lastUse_ = tick; }

 private:
  std::unordered_map<uint64_t, TStampPtr> chars_;
  std::unordered_map<QString, TStampPtr> texts_;
  // The characters found lately, by their key in chars_, in front of that
  // map: a paint asks for the same few hundred again and again, and the
  // map's nodes lie all over the memory. Its nodes stay where they are
  // until Clear, which empties this too.
  // A copy or a move starts it empty (and empties the source's): it points
  // into the nodes of one map.
  struct TFront {
    uint64_t Key = 0;
    const TStampPtr* Stamp = nullptr;
  };
  struct TFrontCache {
    std::array<TFront, 128> Slots{};
    TFrontCache() = default;
    TFrontCache(const TFrontCache&) {}
    TFrontCache(TFrontCache&& other) noexcept { other.Slots.fill(TFront{}); }
    TFrontCache& operator=(const TFrontCache&) {
      Slots.fill(TFront{});
      return *this;
    }
    TFrontCache& operator=(TFrontCache&& other) noexcept {
      Slots.fill(TFront{});
      other.Slots.fill(TFront{});
      return *this;
    }
  };
  mutable TFrontCache front_;
  std::size_t bytes_ = 0;
  uint64_t lastUse_ = 0;
};

// Keeps the records of a canvas's fonts within BUDGET bytes: while they
// hold more, the records of the font asked for least lately are dropped
// (they are made again when needed), down to three quarters of the budget.
// Returns the bytes left held.
std::size_t TrimGlyphStamps(std::span<TGlyphStamps* const> fonts, std::size_t budget);

// The bytes of records the fonts of one canvas keep together (24 MB): past
// them a canvas makes the records it needs without keeping them, and drops
// the fonts asked for least lately when its next paint starts.
std::size_t GlyphRecordBudget();
// Sets that budget for every canvas; returns the one before. For the tests,
// which spend it with a few records.
std::size_t SetGlyphRecordBudget(std::size_t bytes);

}  // namespace mvk

#pragma once
// A whole text as the records of its characters, each at its offset from
// the text's reference point, kept by the canvas from paint to paint.
//
// A drawing's texts are mostly strings of their own (room and point
// numbers, owners' names), so the records are per character; but laying a
// text out, looking up each character's record and keeping each for the
// band workers costs far more than setting its pixels. A text drawn again
// at the same size, angle and spread (a view scrolled, a redraw after an
// edit) is found by what decides those and kept as one record.
//
// A run is held for every place, as the records of its characters, whether
// they come from Qt's glyph cache as plain bitmaps or are outlines Qt fills.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/CanvasGlyphStamp.h"

namespace mvk {

struct TPixelSurface;
struct TResolvedFont;

// What a text's run is found by: everything the places of its characters
// about the reference point, their fonts and their records depend on.
struct TTextRunKey {
  uint64_t Font = 0;  // the text's font (its face, size, angle, style)
  int32_t Dx = 0;     // from the first point to the second, in pixels
  int32_t Dy = 0;
  uint32_t Align = 0;     // how the characters' cells hang on their places
  std::string_view Text;  // the characters as the drawing holds them
};

class TTextRun {
 public:
  using TGlyph = TPlacedStamp;
  // The box of all the pixels, relative to the reference point.
  struct TBox {
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
  };
  // The fonts the records belong to; the table of runs holds them (they own
  // the records), so that a font put out of the canvas's cache meanwhile
  // does not take them along.
  using TFonts = std::array<const TResolvedFont*, 2>;

  bool Matches(const TTextRunKey& key) const {
    return font_ == key.Font && dx_ == key.Dx && dy_ == key.Dy && align_ == key.Align &&
           std::string_view(TextAt(), textSize_) == key.Text;
  }
  std::span<const TGlyph> Glyphs() const {
    return {reinterpret_cast<const TGlyph*>(Block() + GlyphsAt(textSize_)), glyphCount_};
  }
  const TBox& Box() const { return box_; }
  const TFonts& Fonts() const { return fonts_; }
  // Sets the pixels with the reference point at (X, Y), clipped to the
  // surface's bounds.
  void Apply(const TPixelSurface& surface, int X, int Y, uint32_t pixel) const;
  std::size_t Bytes() const { return BlockBytes(textSize_, glyphCount_); }

 private:
  friend class TTextRuns;
  TTextRun(const TTextRunKey& key, uint32_t glyphCount, TBox box, TFonts fonts)
      : font_(key.Font),
        dx_(key.Dx),
        dy_(key.Dy),
        align_(key.Align),
        textSize_(static_cast<uint32_t>(key.Text.size())),
        glyphCount_(glyphCount),
        box_(box),
        fonts_(fonts) {}
  // One block holds the run, its key's text and its glyphs, in that order:
  // a paint finds the run and compares the key mostly in the block's first
  // line of the memory, and the band workers read on into the glyphs.
  // Made in BLOCK, of BlockBytes(key.Text.size(), glyphs.size()).
  static const TTextRun* Make(void* block, const TTextRunKey& key, std::span<const TGlyph> glyphs,
                              TBox box, TFonts fonts);
  const char* Block() const { return reinterpret_cast<const char*>(this); }
  const char* TextAt() const { return Block() + sizeof(TTextRun); }
  // Offsets in the block.
  static std::size_t GlyphsAt(std::size_t text) {
    return sizeof(TTextRun) + (text + alignof(TGlyph) - 1) / alignof(TGlyph) * alignof(TGlyph);
  }
  static std::size_t BlockBytes(std::size_t text, std::size_t glyphs) {
    return GlyphsAt(text) + glyphs * sizeof(TGlyph);
  }

  uint64_t font_;
  int32_t dx_, dy_;
  uint32_t align_;
  uint32_t textSize_;
  uint32_t glyphCount_;
  TBox box_;
  TFonts fonts_;
  // Every glyph's record has masks: the run is set by ApplyMasked.
  bool masked_ = false;
};

// The runs of one canvas by their keys. A run is let go only by Clear, which
// the canvas calls between paints: the band workers may still set a run kept
// during a paint.
//
// At a new zoom every text on the screen gets a run of a new font: the
// table tells a font it holds no run of without a look into its slots, and
// the runs are cut from large blocks, all let go at once.
class TTextRuns {
 public:
  using TOwners = std::array<std::shared_ptr<const TResolvedFont>, 2>;
  static uint64_t Hash(const TTextRunKey& key);
  const TTextRun* Find(const TTextRunKey& key) const;
  // Holds the run of GLYPHS (placed about the reference point, their pixels
  // in BOX), whose records FONTS own, for KEY in place of one of the same
  // key.
  const TTextRun* Add(const TTextRunKey& key, std::span<const TTextRun::TGlyph> glyphs,
                      TTextRun::TBox box, const TOwners& fonts);
  std::size_t Bytes() const { return bytes_; }
  std::size_t Size() const { return used_; }
  void Clear();

 private:
  // An open table of the runs by the hash of their keys, at most half full:
  // a paint looks up every text on the screen, and a slot holding the hash
  // spares a visit to the runs that only share a bucket.
  struct TSlot {
    uint64_t Hash = 0;
    const TTextRun* Run = nullptr;
  };
  struct TFreeBlock {
    void operator()(char* block) const;
  };
  std::vector<TSlot> slots_;
  // The blocks the runs (those replaced too) are cut from, the next to cut
  // from, and the room left in the one being cut. Clear keeps them and the
  // slots for the runs that follow: a canvas fills its runs again at once,
  // and memory fresh from the system costs more than the runs made in it.
  using TBlock = std::unique_ptr<char, TFreeBlock>;
  std::vector<TBlock> blocks_;
  std::size_t nextBlock_ = 0;
  std::vector<TBlock> large_;  // runs longer than a block, one each
  char* free_ = nullptr;
  std::size_t left_ = 0;
  // The fonts of the runs held: their serials (TTextRunKey::Font), and the
  // resolved fonts that own the records.
  std::vector<uint64_t> serials_;
  std::vector<std::shared_ptr<const TResolvedFont>> owners_;
  std::size_t used_ = 0;
  std::size_t bytes_ = 0;

  void Grow();
  // The slot holding the run of KEY (of HASH), or the empty one ending its
  // chain.
  std::size_t SlotOf(uint64_t hash, const TTextRunKey& key) const;
  bool HoldsFont(uint64_t serial) const;
  void HoldFonts(uint64_t serial, const TOwners& fonts);
  // Room for a run of BYTES, aligned to a line of the processor's cache.
  void* Room(std::size_t bytes);
};

}  // namespace mvk

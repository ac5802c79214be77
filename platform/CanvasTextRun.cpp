#include "platform/CanvasTextRun.h"

#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/PixelSurface.h"

namespace mvk {

namespace {

// What a run costs beside its block: its slots in the table.
constexpr std::size_t kRunEntryBytes = 32;

// A run starts a line of the processor's cache: the run's head and a short
// text are then read in one.
constexpr std::size_t kRunAlign = 64;
constexpr std::align_val_t kBlockAlign{kRunAlign};
// The runs are cut from blocks of this size (a longer run takes a block of
// its own).
constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

}  // namespace

const TTextRun* TTextRun::Make(void* block, const TTextRunKey& key, std::span<const TGlyph> glyphs,
                               TBox box, TFonts fonts) {
  static_assert(sizeof(TTextRun) % alignof(TGlyph) == 0 && kRunAlign % alignof(TTextRun) == 0);
  static_assert(std::is_trivially_destructible_v<TTextRun>);
  const std::size_t text = key.Text.size();
  auto* run = new (block) TTextRun(key, static_cast<uint32_t>(glyphs.size()), box, fonts);
  char* bytes = static_cast<char*>(block);
  if (text != 0) std::memcpy(bytes + sizeof(TTextRun), key.Text.data(), text);
  std::uninitialized_copy(glyphs.begin(), glyphs.end(),
                          reinterpret_cast<TGlyph*>(bytes + GlyphsAt(text)));
  run->masked_ = !glyphs.empty() && std::all_of(glyphs.begin(), glyphs.end(), [](const TGlyph& g) {
    return g.Stamp->MaskChunks != 0;
  });
  return run;
}

void TTextRun::Apply(const TPixelSurface& surface, int X, int Y, uint32_t pixel) const {
  const QRect& b = surface.Bounds;
  if (X + box_.Right < b.left() || X + box_.Left > b.right() || Y + box_.Bottom < b.top() ||
      Y + box_.Top > b.bottom()) {
    return;
  }
  if (masked_ && X + box_.Left >= b.left() && X + box_.Right <= b.right()) {
    ApplyMasked(Glyphs(), surface, X, Y, pixel);
    return;
  }
  for (const TGlyph& g : Glyphs()) g.Stamp->Apply(surface, X + g.Dx, Y + g.Dy, pixel);
}

namespace {

// The high and low halves of the 128-bit product, folded: a quick and
// thorough mix of two words.
inline uint64_t Fold(uint64_t a, uint64_t b) {
  const unsigned __int128 m = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(m >> 64) ^ static_cast<uint64_t>(m);
}

constexpr uint64_t kOdd1 = 0xa0761d6478bd642full;
constexpr uint64_t kOdd2 = 0xe7037ed1a0b428dbull;

}  // namespace

// Seeded for each run of the program, so that a drawing cannot be made to
// pile its texts into one chain of the table.
uint64_t TTextRuns::Hash(const TTextRunKey& key) {
  static const uint64_t seed = Fold(qGlobalQHashSeed() ^ kOdd1, kOdd2);
  uint64_t h = Fold(seed ^ key.Font, kOdd1 ^ key.Align);
  h = Fold(h ^ static_cast<uint32_t>(key.Dx), kOdd2 ^ static_cast<uint32_t>(key.Dy));
  const char* p = key.Text.data();
  std::size_t n = key.Text.size();
  for (; n >= 16; p += 16, n -= 16) {
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    h = Fold(h ^ a ^ kOdd1, b ^ kOdd2);
  }
  uint64_t a = 0, b = 0;
  std::memcpy(&a, p, std::min<std::size_t>(n, 8));
  if (n > 8) std::memcpy(&b, p + 8, n - 8);
  return Fold(h ^ a ^ kOdd1, b ^ kOdd2 ^ key.Text.size());
}

std::size_t TTextRuns::SlotOf(uint64_t hash, const TTextRunKey& key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].Run != nullptr && !(slots_[i].Hash == hash && slots_[i].Run->Matches(key))) {
    i = (i + 1) & mask;
  }
  return i;
}

const TTextRun* TTextRuns::Find(const TTextRunKey& key) const {
  if (slots_.empty() || !HoldsFont(key.Font)) return nullptr;
  return slots_[SlotOf(Hash(key), key)].Run;
}

bool TTextRuns::HoldsFont(uint64_t serial) const {
  // The texts of a paint mostly share a font or two, the last ones added.
  for (auto s = serials_.rbegin(); s != serials_.rend(); ++s) {
    if (*s == serial) return true;
  }
  return false;
}

void TTextRuns::HoldFonts(uint64_t serial, const TOwners& fonts) {
  if (!HoldsFont(serial)) serials_.push_back(serial);
  for (const auto& f : fonts) {
    if (f == nullptr) continue;
    const bool held = std::find(owners_.rbegin(), owners_.rend(), f) != owners_.rend();
    if (!held) owners_.push_back(f);
  }
}

void TTextRuns::TFreeBlock::operator()(char* block) const {
  ::operator delete(static_cast<void*>(block), kBlockAlign);
}

void* TTextRuns::Room(std::size_t bytes) {
  bytes = (bytes + kRunAlign - 1) / kRunAlign * kRunAlign;
  const auto make = [](std::size_t size) {
    return TBlock(static_cast<char*>(::operator new(size, kBlockAlign)));
  };
  if (bytes > kBlockBytes) {
    large_.push_back(make(bytes));
    return large_.back().get();
  }
  if (bytes > left_) {
    if (nextBlock_ == blocks_.size()) blocks_.push_back(make(kBlockBytes));
    free_ = blocks_[nextBlock_++].get();
    left_ = kBlockBytes;
  }
  void* room = free_;
  free_ += bytes;
  left_ -= bytes;
  return room;
}

const TTextRun* TTextRuns::Add(const TTextRunKey& key, std::span<const TTextRun::TGlyph> glyphs,
                               TTextRun::TBox box, const TOwners& fonts) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  HoldFonts(key.Font, fonts);
  const std::size_t bytes = TTextRun::BlockBytes(key.Text.size(), glyphs.size());
  const TTextRun* run = TTextRun::Make(Room(bytes), key, glyphs, box,
                                       TTextRun::TFonts{fonts[0].get(), fonts[1].get()});
  bytes_ += bytes + kRunEntryBytes;
  const uint64_t hash = Hash(key);
  const std::size_t i = SlotOf(hash, key);
  if (slots_[i].Run == nullptr) ++used_;
  slots_[i] = TSlot{hash, run};
  return run;
}

void TTextRuns::Grow() {
  std::vector<TSlot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.Run == nullptr) continue;
    std::size_t i = slot.Hash & mask;
    while (slots_[i].Run != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void TTextRuns::Clear() {
  std::fill(slots_.begin(), slots_.end(), TSlot{});
  nextBlock_ = 0;
  large_.clear();
  free_ = nullptr;
  left_ = 0;
  serials_.clear();
  owners_.clear();
  used_ = 0;
  bytes_ = 0;
}

}  // namespace mvk

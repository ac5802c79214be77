#include "platform/CanvasGlyphStamp.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/PixelSurface.h"

namespace mvk {

namespace {

// Each byte of X times A / 255, rounded as Qt's raster engine rounds it.
inline uint32_t ScaleBytes(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xFF00FFu) * a;
  t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
  x = ((x >> 8) & 0xFF00FFu) * a;
  x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
  return x | t;
}

// The pen's share at each coverage. A paint sets the edges of many texts in
// a few colours, so the shares of the last few pens are kept rather than
// worked out for each text.
const std::array<uint32_t, 256>& PenShares(uint32_t pixel) {
  struct TShares {
    uint32_t Pixel = 0;
    bool Set = false;
    std::array<uint32_t, 256> Share{};
  };
  constexpr std::size_t Slots = 8;
  thread_local std::array<TShares, Slots> kept;
  thread_local std::size_t next = 0;
  for (const TShares& s : kept) {
    if (s.Set && s.Pixel == pixel) return s.Share;
  }
  TShares& slot = kept[next];
  next = (next + 1) % Slots;
  slot.Pixel = pixel;
  slot.Set = true;
  for (uint32_t k = 0; k < 256; ++k) slot.Share[k] = ScaleBytes(pixel, k);
  return slot.Share;
}

#if defined(__SSE2__)
// Mixes the pen into the four pixels at D at the coverages C, as MixPixel
// does each (PEN holds the pen's share at each coverage): each channel
// scaled in sixteen bits, rounded as ScaleBytes rounds it.
inline void MixFour(uint32_t* const d[4], const uint8_t c[4],
                    const std::array<uint32_t, 256>& pen) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i screen = _mm_setr_epi32(static_cast<int>(*d[0]), static_cast<int>(*d[1]),
                                        static_cast<int>(*d[2]), static_cast<int>(*d[3]));
  const auto rest = [&](int i) { return static_cast<int16_t>(255 - c[i]); };
  const __m128i rest01 = _mm_setr_epi16(rest(0), rest(0), rest(0), rest(0), rest(1), rest(1),
                                        rest(1), rest(1));
  const __m128i rest23 = _mm_setr_epi16(rest(2), rest(2), rest(2), rest(2), rest(3), rest(3),
                                        rest(3), rest(3));
  const auto scale = [&](__m128i channels, __m128i by) {
    const __m128i t = _mm_mullo_epi16(channels, by);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
  };
  const __m128i scaled = _mm_packus_epi16(scale(_mm_unpacklo_epi8(screen, zero), rest01),
                                          scale(_mm_unpackhi_epi8(screen, zero), rest23));
  // Added as whole pixels, as MixPixel adds them, and each put straight from
  // the register (a round through memory waits for the store to forward).
  const __m128i out = _mm_add_epi32(
      scaled, _mm_setr_epi32(static_cast<int>(pen[c[0]]), static_cast<int>(pen[c[1]]),
                             static_cast<int>(pen[c[2]]), static_cast<int>(pen[c[3]])));
  *d[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
  *d[1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
  *d[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
  *d[3] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 12)));
}
#endif

// Whether the processor stores eight pixels under a mask (AVX-512 on
// 256-bit registers, which keeps the core at its full clock). A small
// glyph's row is then set in a store or two, where its spans take a loop
// each; without it a record keeps only its spans.
bool MaskedStores() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return has;
#else
  return false;
#endif
}

#if defined(__x86_64__)
// Each stamp's rows inside the bounds (a band worker sets a glyph across
// the edge of its band a part at a time), a row a store for every eight
// columns. A masked store touches no pixel outside its mask, so the chunks
// past a glyph's right edge (even past the image's) write nothing.
__attribute__((target("avx512f,avx512vl"))) void SetMasked(std::span<const TPlacedStamp> stamps,
                                                           const TPixelSurface& surface, int X,
                                                           int Y, uint32_t pixel) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
  const int minY = surface.Bounds.top(), maxY = surface.Bounds.bottom();
  for (const TPlacedStamp& placed : stamps) {
    const TGlyphStamp& g = *placed.Stamp;
    const int y = Y + placed.Dy;
    const int top = std::max(y + g.Top, minY), bottom = std::min(y + g.Bottom, maxY);
    if (top > bottom) continue;
    const int chunks = g.MaskChunks;
    const uint8_t* masks = g.Masks.data() + std::size_t(top - y - g.Top) * std::size_t(chunks);
    uint32_t* row = &surface.At(X + placed.Dx + g.Left, top);
    for (int r = top; r <= bottom; ++r, row += surface.Stride) {
      for (int c = 0; c < chunks; ++c) _mm256_mask_storeu_epi32(row + 8 * c, *masks++, v);
    }
  }
}

// The spans from FIRST up to END or the first below row BOTTOM (with the
// reference point's row Y), each row at ORIGIN plus its place: a store for
// every eight pixels, the last under a mask, where a loop of each span's
// own length would mispredict its end.
__attribute__((target("avx512f,avx512vl"))) void SetSpansMasked(const TGlyphStamp::TSpan* first,
                                                                const TGlyphStamp::TSpan* end,
                                                                int Y, int bottom, uint32_t* origin,
                                                                qsizetype stride, uint32_t pixel) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
  for (const TGlyphStamp::TSpan* span = first; span != end && Y + span->Y <= bottom; ++span) {
    uint32_t* p = origin + qsizetype{span->Y} * stride + span->X;
    int length = span->Length;
    for (; length > 8; length -= 8, p += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    _mm256_mask_storeu_epi32(p, static_cast<__mmask8>((1u << length) - 1), v);
  }
}
#else
void SetMasked(std::span<const TPlacedStamp>, const TPixelSurface&, int, int, uint32_t) {}
void SetSpansMasked(const TGlyphStamp::TSpan*, const TGlyphStamp::TSpan*, int, int, uint32_t*,
                    qsizetype, uint32_t) {}
#endif

}  // namespace

uint32_t MixPixel(uint32_t pixel, uint32_t coverage, uint32_t screen) {
  return ScaleBytes(pixel, coverage) + ScaleBytes(screen, 255 - coverage);
}

void TGlyphStamp::Box() {
  int left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
  for (const TSpan& span : Spans) {
    left = std::min<int>(left, span.X);
    right = std::max(right, span.X + span.Length - 1);
    top = std::min<int>(top, span.Y);
    bottom = std::max<int>(bottom, span.Y);
  }
  for (const TEdge& edge : Edges) {
    left = std::min<int>(left, edge.X);
    right = std::max<int>(right, edge.X);
    top = std::min<int>(top, edge.Y);
    bottom = std::max<int>(bottom, edge.Y);
  }
  if (left > right) left = top = 0, right = bottom = -1;
  Left = static_cast<int16_t>(left);
  Top = static_cast<int16_t>(top);
  Right = static_cast<int16_t>(right);
  Bottom = static_cast<int16_t>(bottom);
  MakeMasks();
}

void TGlyphStamp::SetBox(const QRect& box) {
  Left = static_cast<int16_t>(box.left());
  Top = static_cast<int16_t>(box.top());
  Right = static_cast<int16_t>(box.right());
  Bottom = static_cast<int16_t>(box.bottom());
}

void TGlyphStamp::MakeMasks() {
  Masks = {};
  MaskChunks = 0;
  const int chunks = (Right - Left + 8) / 8;
  if (!MaskedStores() || !Edges.empty() || Spans.empty() || chunks > MaxMaskChunks) return;
  MaskChunks = static_cast<uint8_t>(chunks);
  Masks.assign(std::size_t(Bottom - Top + 1) * MaskChunks, 0);
  for (const TSpan& span : Spans) {
    uint8_t* row = Masks.data() + std::size_t(span.Y - Top) * MaskChunks;
    for (int x = span.X - Left; x < span.X - Left + span.Length; ++x) {
      row[x / 8] = static_cast<uint8_t>(row[x / 8] | 1u << (x % 8));
    }
  }
}

void TGlyphStamp::Apply(const TPixelSurface& surface, int X, int Y, uint32_t pixel) const {
  const QRect& bounds = surface.Bounds;
  const int minX = bounds.left(), maxX = bounds.right();
  const int minY = bounds.top(), maxY = bounds.bottom();
  if (X + Right < minX || X + Left > maxX || Y + Bottom < minY || Y + Top > maxY) return;
  if (MaskChunks != 0 && X + Left >= minX && X + Right <= maxX) {
    const TPlacedStamp self{this, 0, 0};
    SetMasked({&self, 1}, surface, X, Y, pixel);
    return;
  }
  const std::array<uint32_t, 256>* pen = Edges.empty() ? nullptr : &PenShares(pixel);
  const auto mix = [&](uint32_t& d, uint8_t coverage) {
    d = (*pen)[coverage] + ScaleBytes(d, 255u - coverage);
  };
  // Both lists run in row order: only the rows inside the bounds are read
  // (a band worker sets a large text a band at a time).
  const int top = std::max(Y + Top, minY), bottom = std::min(Y + Bottom, maxY);
  const auto below = [&](const auto& item) { return Y + item.Y < top; };
  const auto firstSpan =
      Y + Top >= minY ? Spans.begin() : std::partition_point(Spans.begin(), Spans.end(), below);
  const auto firstEdge =
      Y + Top >= minY ? Edges.begin() : std::partition_point(Edges.begin(), Edges.end(), below);
  if (X + Left >= minX && X + Right <= maxX) {
    // Wholly inside from left to right (the bands split the screen across).
    // The spans of small glyphs are mostly a few pixels long, and those of
    // large ones of any length: under a mask, a span is a store or two.
    const qsizetype stride = surface.Stride;
    const qsizetype origin =
        qsizetype{Y - surface.Origin.y()} * stride + (X - surface.Origin.x());
    if (MaskedStores()) {
      SetSpansMasked(std::to_address(firstSpan), Spans.data() + Spans.size(), Y, bottom,
                     surface.Bits + origin, stride, pixel);
    } else {
      int rowY = INT_MIN;
      uint32_t* row = nullptr;
      for (auto span = firstSpan; span != Spans.end() && Y + span->Y <= bottom; ++span) {
        if (span->Y != rowY) {
          rowY = span->Y;
          row = surface.Bits + (origin + qsizetype{rowY} * stride);
        }
        uint32_t* p = row + span->X;
        switch (span->Length) {
          case 3: p[2] = pixel; [[fallthrough]];
          case 2: p[1] = pixel; [[fallthrough]];
          case 1: p[0] = pixel; break;
          default: std::fill_n(p, span->Length, pixel); break;
        }
      }
    }
    // The edges of the rows inside, each pixel's place worked out from its
    // row and column alone: no branch on a change of row to mispredict.
    uint32_t* const at = surface.Bits + origin;
    const auto place = [&](const TEdge& e) -> uint32_t& {
      return at[qsizetype{e.Y} * stride + e.X];
    };
    // The rows run in order: a group of four lies inside when its last
    // does, so the band's last edge is never searched for.
    const int lastRow = bottom - Y;
    auto edge = firstEdge;
#if defined(__SSE2__)
    // Four at a time: the edges of a large glyph are most of its work.
    for (; Edges.end() - edge >= 4 && edge[3].Y <= lastRow; edge += 4) {
      uint32_t* const d[4] = {&place(edge[0]), &place(edge[1]), &place(edge[2]), &place(edge[3])};
      const uint8_t c[4] = {edge[0].Coverage, edge[1].Coverage, edge[2].Coverage,
                            edge[3].Coverage};
      MixFour(d, c, *pen);
    }
#endif
    for (; edge != Edges.end() && edge->Y <= lastRow; ++edge) mix(place(*edge), edge->Coverage);
    return;
  }
  for (auto span = firstSpan; span != Spans.end() && Y + span->Y <= bottom; ++span) {
    const int left = std::max(X + span->X, minX);
    const int right = std::min(X + span->X + span->Length - 1, maxX);
    if (left <= right) std::fill_n(&surface.At(left, Y + span->Y), right - left + 1, pixel);
  }
  for (auto edge = firstEdge; edge != Edges.end() && Y + edge->Y <= bottom; ++edge) {
    const int x = X + edge->X;
    if (x >= minX && x <= maxX) mix(surface.At(x, Y + edge->Y), edge->Coverage);
  }
}

void ApplyMasked(std::span<const TPlacedStamp> stamps, const TPixelSurface& surface, int X, int Y,
                 uint32_t pixel) {
  SetMasked(stamps, surface, X, Y, pixel);
}

std::size_t TGlyphStamp::Bytes() const {
  return sizeof(TGlyphStamp) + Spans.capacity() * sizeof(TSpan) +
         Edges.capacity() * sizeof(TEdge) + Masks.capacity();
}

int64_t SingleCode(const QString& text) {
  if (text.size() == 1) return text[0].unicode();
  if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(text[0], text[1]);
  }
  return -1;
}

namespace {

QString TextKey(const QString& text, uint32_t placing) {
  const QChar prefix[2] = {QChar(static_cast<char16_t>((placing & 0xFFFu) + 1)),
                           QChar(static_cast<char16_t>((placing >> 12) + 1))};
  return QString(prefix, 2) + text;
}

uint64_t CharKey(int64_t code, uint32_t placing) {
  return (static_cast<uint64_t>(code) << 24) | (placing & 0xFFFFFFu);
}

// What a record costs beside its pixels: the map's node, the shared
// pointer's control block and the key.
constexpr std::size_t kEntryBytes = 96;

}  // namespace

bool TGlyphStamp::OutsideAt(int X, int Y, const QRect& bounds) const {
  const int64_t left = int64_t{X} + Left - 1, right = int64_t{X} + Right + 1;
  const int64_t top = int64_t{Y} + Top - 1, bottom = int64_t{Y} + Bottom + 1;
  return right < bounds.left() || left > bounds.right() || bottom < bounds.top() ||
         top > bounds.bottom();
}

const TGlyphStamps::TStampPtr* TGlyphStamps::Find(const QString& text, uint32_t placing) const {
  if (const int64_t code = SingleCode(text); code >= 0) {
    const uint64_t key = CharKey(code, placing);
    TFront& front = front_.Slots[(key * 0x9E3779B97F4A7C15ull) >> 57];
    if (front.Stamp != nullptr && front.Key == key) return front.Stamp;
    const auto found = chars_.find(key);
    if (found == chars_.end()) return nullptr;
    front = TFront{key, &found->second};
    return front.Stamp;
  }
  const auto found = texts_.find(TextKey(text, placing));
  return found != texts_.end() ? &found->second : nullptr;
}

void TGlyphStamps::Add(const QString& text, uint32_t placing, TStampPtr stamp) {
  const std::size_t bytes = kEntryBytes + (stamp ? stamp->Bytes() : 0);
  bool added = false;
  if (const int64_t code = SingleCode(text); code >= 0) {
    added = chars_.emplace(CharKey(code, placing), std::move(stamp)).second;
  } else {
    added = texts_.emplace(TextKey(text, placing), std::move(stamp)).second;
    if (added) bytes_ += static_cast<std::size_t>(text.size()) * sizeof(QChar);
  }
  if (added) bytes_ += bytes;
}

void TGlyphStamps::Clear() {
  front_.Slots.fill(TFront{});
  chars_.clear();
  texts_.clear();
  bytes_ = 0;
}

namespace {

// The characters of a screen zoomed far in (a few hundred records of glyphs
// some hundred pixels high) fit several times over.
std::atomic<std::size_t> recordBudget{std::size_t{24} << 20};

}  // namespace

std::size_t GlyphRecordBudget() { return recordBudget.load(std::memory_order_relaxed); }

std::size_t SetGlyphRecordBudget(std::size_t bytes) { return recordBudget.exchange(bytes); }

std::size_t TrimGlyphStamps(std::span<TGlyphStamps* const> fonts, std::size_t budget) {
  std::size_t held = 0;
  for (const TGlyphStamps* f : fonts) held += f->Bytes();
  if (held <= budget) return held;
  std::vector<TGlyphStamps*> order(fonts.begin(), fonts.end());
  std::sort(order.begin(), order.end(), [](const TGlyphStamps* a, const TGlyphStamps* b) {
    return a->LastUse() < b->LastUse();
  });
  const std::size_t target = budget / 4 * 3;
  for (TGlyphStamps* f : order) {
    if (held <= target) break;
    held -= f->Bytes();
    f->Clear();
  }
  return held;
}

}  // namespace mvk

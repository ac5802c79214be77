#include "platform/CanvasStampReader.h"

#include <bit>
#include <cstdint>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/CanvasGlyphStamp.h"

namespace mvk {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

// The pixels of ROW (W of them) as bits, 64 a word: INK where a pixel is not
// black, FULL where it is full white. A large glyph's box is read a row at a
// time, so several pixels are compared at once rather than one by one.
void RowBitsOneByOne(const uint32_t* row, int x, int w, uint64_t* ink, uint64_t* full) {
  for (; x < w; x += 64) {
    uint64_t inkw = 0, fullw = 0;
    for (int k = 0; k < 64 && x + k < w; ++k) {
      const uint32_t v = row[x + k] & kColour;
      inkw |= uint64_t{v != 0} << k;
      fullw |= uint64_t{v == kColour} << k;
    }
    ink[x >> 6] = inkw;
    full[x >> 6] = fullw;
  }
}

#if defined(__x86_64__)
// Sixteen pixels a compare, on processors with AVX-512.
__attribute__((target("avx512f"))) void RowBitsWide(const uint32_t* row, int w, uint64_t* ink,
                                                     uint64_t* full) {
  const __m512i colour = _mm512_set1_epi32(static_cast<int>(kColour));
  int x = 0;
  for (; x + 64 <= w; x += 64) {
    uint64_t inkw = 0, fullw = 0;
    for (int k = 0; k < 64; k += 16) {
      const __m512i v = _mm512_and_si512(_mm512_loadu_si512(row + x + k), colour);
      inkw |= uint64_t{_mm512_test_epi32_mask(v, v)} << k;
      fullw |= uint64_t{_mm512_cmpeq_epi32_mask(v, colour)} << k;
    }
    ink[x >> 6] = inkw;
    full[x >> 6] = fullw;
  }
  RowBitsOneByOne(row, x, w, ink, full);
}

// Four pixels a compare (SSE2, on every x86-64 processor).
void RowBitsNarrow(const uint32_t* row, int w, uint64_t* ink, uint64_t* full) {
  const __m128i colour = _mm_set1_epi32(static_cast<int>(kColour));
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 64 <= w; x += 64) {
    uint64_t blank = 0, white = 0;
    for (int k = 0; k < 64; k += 4) {
      const __m128i v =
          _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + k)), colour);
      blank |= uint64_t{static_cast<unsigned>(
                   _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, zero))))}
               << k;
      white |= uint64_t{static_cast<unsigned>(
                   _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, colour))))}
               << k;
    }
    ink[x >> 6] = ~blank;
    full[x >> 6] = white;
  }
  RowBitsOneByOne(row, x, w, ink, full);
}

bool& WideCompares() {
  static bool use = __builtin_cpu_supports("avx512f");
  return use;
}
#endif

void RowBits(const uint32_t* row, int w, uint64_t* ink, uint64_t* full) {
#if defined(__x86_64__)
  if (WideCompares()) {
    RowBitsWide(row, w, ink, full);
  } else {
    RowBitsNarrow(row, w, ink, full);
  }
#else
  RowBitsOneByOne(row, 0, w, ink, full);
#endif
}

// The first bit at or after X among WORDS words of BITS that is set, or
// clear where FLIP is all ones; WORDS * 64 where there is none.
int NextBit(const uint64_t* bits, int words, int x, uint64_t flip) {
  for (int i = x >> 6; i < words; ++i) {
    uint64_t word = bits[i] ^ flip;
    if (i == (x >> 6)) word &= ~uint64_t{0} << (x & 63);
    if (word != 0) return i * 64 + std::countr_zero(word);
  }
  return words * 64;
}

int NextSet(const uint64_t* bits, int words, int x) { return NextBit(bits, words, x, 0); }

int NextClear(const uint64_t* bits, int words, int x) {
  return NextBit(bits, words, x, ~uint64_t{0});
}

}  // namespace

bool UseWideCompares(bool on) {
#if defined(__x86_64__)
  const bool was = WideCompares();
  WideCompares() = on && __builtin_cpu_supports("avx512f");
  return was;
#else
  (void)on;
  return false;
#endif
}

TTake ReadStamp(const QImage& scratch, QPoint origin, bool mixes, TGlyphStamp& stamp) {
  stamp.Spans.clear();
  stamp.Edges.clear();
  // Read into lists kept for the thread's next record, which gets them
  // sized to fit: the records' memory is cut in order and not reused until
  // its block empties.
  thread_local std::vector<TGlyphStamp::TSpan> spans;
  thread_local std::vector<TGlyphStamp::TEdge> edges;
  spans.clear();
  edges.clear();
  const int w = scratch.width();
  const int h = scratch.height();
  const int words = (w + 63) / 64;
  thread_local std::vector<uint64_t> bits;
  bits.resize(std::size_t(2 * words));
  uint64_t* ink = bits.data();
  uint64_t* full = ink + words;
  const auto bit = [](const uint64_t* b, int x) { return (b[x >> 6] >> (x & 63)) & 1u; };
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
    RowBits(row, w, ink, full);
    const int first = NextSet(ink, words, 0);
    if (first >= w) continue;
    // Ink on the border: the scratch may not hold all of it. The checks
    // come in the order of the pixels along the row.
    if (y == 0 || y == h - 1 || first == 0) return TTake::Clipped;
    const auto ry = static_cast<int16_t>(y + origin.y());
    for (int i = 0; i < words; ++i) {
      for (uint64_t grey = ink[i] & ~full[i]; grey != 0; grey &= grey - 1) {
        const int x = i * 64 + std::countr_zero(grey);
        if (x == w - 1) break;
        const uint32_t v = row[x] & kColour;
        const uint32_t c = v & 0xFFu;
        if (v != c * 0x010101u || !mixes) return TTake::Unfit;
        edges.push_back(
            TGlyphStamp::TEdge{ry, static_cast<int16_t>(x + origin.x()), static_cast<uint8_t>(c)});
      }
    }
    if (bit(ink, w - 1) != 0) return TTake::Clipped;
    for (int x = NextSet(full, words, first); x < w; x = NextSet(full, words, x)) {
      const int end = NextClear(full, words, x);
      spans.push_back(TGlyphStamp::TSpan{ry, static_cast<int16_t>(x + origin.x()),
                                               static_cast<int16_t>(end - x)});
      x = end;
    }
  }
  stamp.Spans.assign(spans.begin(), spans.end());
  stamp.Edges.assign(edges.begin(), edges.end());
  return TTake::Held;
}

}  // namespace mvk

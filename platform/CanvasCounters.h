#pragma once
// What the canvases of the process spend on the texts they set from glyph
// records and on the bands they keep, counted as they go, so that a
// benchmark can tell where a paint's time went. Read and reset between
// measurements; the counts of one paint thread are exact, the times are
// those of the clock around each piece of work.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace mvk {

struct TCanvasCounters {
  // Glyph records of filled outlines (a character rasterized once per
  // size).
  std::atomic<uint64_t> Records{0};
  // Of them, those FreeType filled (the others Qt drew).
  std::atomic<uint64_t> FreeTypeRecords{0};
  // Of those, the ones whose outline was the one kept across sizes (the
  // others Qt's path of the text).
  std::atomic<uint64_t> KeptOutlineRecords{0};
  // Of the records, those that could not hold the pixels (ink at the edge
  // of the box they were looked for in, or Qt's drawing not a plain set of
  // pixels): Qt draws those characters from then on.
  std::atomic<uint64_t> UnheldRecords{0};
  // Nanoseconds spent making them (the outline, its fill and the reading of
  // the pixels), on whichever thread.
  std::atomic<uint64_t> RecordNs{0};
  // Of that, the nanoseconds inside the fill of the outlines, FreeType's or
  // Qt's.
  std::atomic<uint64_t> RecordDrawNs{0};
  // Of the records, those whose pixels a band worker drew (beside the
  // paint), and the nanoseconds they took there.
  std::atomic<uint64_t> HelperRecords{0};
  std::atomic<uint64_t> HelperRecordNs{0};
  // Text runs made.
  std::atomic<uint64_t> Runs{0};
  // Pixels of the boxes of the glyphs and runs handed out to be set (before
  // the clipping): what setting them touches at most.
  std::atomic<uint64_t> GlyphPixels{0};
  // Nanoseconds the kept bands took to set, summed over the threads that
  // set them.
  std::atomic<uint64_t> BandNs{0};
  // Of that, the time on the band workers (the rest is on the paint's
  // thread).
  std::atomic<uint64_t> HelperBandNs{0};
  // Characters checked ahead of a zoom in for their kept outlines
  // (platform/CanvasOutlineCheckAhead.h), and the processor time the
  // checking thread spent on them.
  std::atomic<uint64_t> OutlineChecks{0};
  std::atomic<uint64_t> OutlineCheckNs{0};

  void Reset();
};

// The process's counters.
TCanvasCounters& CanvasCounters();

// Adds N to COUNTER. A locked addition waits for the stores before it,
// which a paint makes by the million: counts made on a paint's thread are
// added with a plain load and store (another paint thread's count may be
// lost, which only blurs a measurement).
inline void CountOnPaint(std::atomic<uint64_t>& counter, uint64_t n) {
  counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

// Nanoseconds since START by the steady clock, for the counters' times.
inline uint64_t NsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
}

// The pixels of the box from (LEFT, TOP) to (RIGHT, BOTTOM), both included.
inline uint64_t BoxPixels(int left, int top, int right, int bottom) {
  return left > right || top > bottom
             ? 0
             : static_cast<uint64_t>(int64_t{right} - left + 1) *
                   static_cast<uint64_t>(int64_t{bottom} - top + 1);
}

}  // namespace mvk

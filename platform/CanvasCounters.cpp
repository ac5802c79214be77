/*
 * Holds the one set of counters that all canvases share and zeroes it.
 */
#include "platform/CanvasCounters.h"

namespace mvk {

void TCanvasCounters::Reset() {
  // A counter missing from this list would carry its count across resets.
  for (std::atomic<uint64_t>* c :
       {&Records, &FreeTypeRecords, &KeptOutlineRecords, &UnheldRecords, &RecordNs, &RecordDrawNs,
        &HelperRecords, &HelperRecordNs, &Runs, &GlyphPixels, &BandNs, &HelperBandNs,
        &OutlineChecks, &OutlineCheckNs}) {
    c->store(0, std::memory_order_relaxed);
  }
}

TCanvasCounters& CanvasCounters() {
  static TCanvasCounters counters;
  return counters;
}

}  // namespace mvk

#pragma once
// The screen benchmarks' pass over one list, as the canvas's bucket passes
// draw it (core/MvkCanvasSelect.cpp DrawBucket): bucket by bucket in list
// order, each entity asked for a few draws before its turn, and, with the
// indices a list found near the view (sorted), only those.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/MvkBucketWalk.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"

namespace bench {

// Draws the entities of bucket (G, L) of LIST (only those in NEAR unless it
// is null) and returns how many it handed to the canvas.
inline int64_t DrawBucket(TMvkCanvasModel& Canvas, const TMvkList& List, int G, int L,
                          const std::vector<int32_t>* Near) {
  const auto Items = List.LayerItems(G, L);
  const auto Draw = [&](std::size_t i) { Canvas.DrawData(*Items[i], dmNormal); };
  if (Near == nullptr) {
    WalkBucket(Items, Draw);
    return static_cast<int64_t>(Items.size());
  }
  return static_cast<int64_t>(WalkBucketAt(Items, List.LayerStart(G, L), *Near, Draw));
}

}  // namespace bench

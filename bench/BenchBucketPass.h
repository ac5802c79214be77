#pragma once
// The screen benchmarks' pass over one list, as the canvas's bucket passes
// draw it (core/MvkCanvasSelect.cpp DrawBucket): bucket by bucket in list
// order, each entity asked for a few draws before its turn, and, with the
// indices a list found near the view (sorted), only those.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"

namespace bench {

// How many entities ahead of the one drawn a pass asks for.
constexpr int FetchDistance = 8;

// Draws the entities of bucket (G, L) of LIST (only those in NEAR unless it
// is null) and returns how many it handed to the canvas.
inline int64_t DrawBucket(TMvkCanvasModel& Canvas, const TMvkList& List, int G, int L,
                          const std::vector<int32_t>* Near) {
  const auto Items = List.LayerItems(G, L);
  const auto Count = static_cast<int>(Items.size());
  if (Near == nullptr) {
    for (int i = 0; i < Count; ++i) {
      if (i + FetchDistance < Count) __builtin_prefetch(Items[std::size_t(i + FetchDistance)].get());
      Canvas.DrawData(*Items[std::size_t(i)], dmNormal);
    }
    return Count;
  }
  const int Start = List.LayerStart(G, L);
  const auto First = std::lower_bound(Near->begin(), Near->end(), Start);
  const auto Last = std::lower_bound(First, Near->end(), Start + Count);
  const auto At = [&](auto It) { return std::size_t(*It - Start); };
  for (auto It = First; It != Last; ++It) {
    if (Last - It > FetchDistance) __builtin_prefetch(Items[At(It + FetchDistance)].get());
    Canvas.DrawData(*Items[At(It)], dmNormal);
  }
  return Last - First;
}

}  // namespace bench

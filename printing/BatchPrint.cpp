/*
 * Selects documents by their entity counts and walks marked tabs, with the walk's budget carried
 * between calls in Remaining.
 */
#include "printing/BatchPrint.h"

#include "core/MvkWorkData.h"

std::vector<int> BatchCandidates(std::span<const TMvkWorkData* const> Documents) {
  std::vector<int> Out;
  for (std::size_t i = 0; i < Documents.size(); ++i) {
    const TMvkWorkData* Doc = Documents[i];
    // Skipped, yet later documents keep their own index.
    if (!Doc) continue;
    long long Count = 0;
    for (int k = 1; k <= 9; ++k) Count += Doc->KindCounts[static_cast<std::size_t>(k)];
    if (Count > 0) Out.push_back(static_cast<int>(i));
  }
  return Out;
}

int NextBatchTab(std::span<const uint8_t> Marks, int Current, int& Remaining) {
  // Marks {1,0,1}, Current 0, Remaining 2: tab 1 is passed, 2 is returned, Remaining ends at 0.
  while (Remaining > 0 && Current + 1 < static_cast<int>(Marks.size())) {
    --Remaining;
    ++Current;
    if (Marks[static_cast<std::size_t>(Current)] == 1) return Current;
  }
  Remaining = 0;
  return -1;
}

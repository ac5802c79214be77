#pragma once
// Batch printing of the open drawings: which drawings are offered, and the
// walk from one marked tab to the next.

#include <cstdint>
#include <span>
#include <vector>

class TMvkWorkData;

// Tab indexes of the drawings offered for batch printing: those holding at
// least one entity of list kinds 1..9, in tab order.
std::vector<int> BatchCandidates(std::span<const TMvkWorkData* const> Documents);

// The next marked tab after Current. Remaining counts the tabs the walk may
// still advance (the tab control's tag) and goes down by one per tab; -1
// and Remaining 0 when no marked tab follows (the batch ends).
int NextBatchTab(std::span<const uint8_t> Marks, int Current, int& Remaining);

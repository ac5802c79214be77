#pragma once
// The fixed table of the command categories: 0..29 are the command pad's
// buttons, 30 the axis-angle interrupt. Each row says whether the category
// passes its events to the angle input sub-mode while that runs (the angle
// gate) and which canvas cursors its right-drag gestures show.

#include <array>
#include <cstdint>

struct TCommandCategory {
  bool AngleGate = false;
  // Gesture cursors for left, up, right and down drags; 0 none.
  std::array<int32_t, 4> GestureCodes{};
};

inline constexpr int kCategoryCount = 31;
inline constexpr int kAxisAngleCategory = 30;

// The row of Category; categories outside 0..30 get an empty row.
const TCommandCategory& CommandCategory(int Category);

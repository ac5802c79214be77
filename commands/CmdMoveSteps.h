#pragma once
// The modes, steps and flags the parts of the move and copy command share.

#include <cstdint>

#include "commands/CommandModes.h"

namespace movecmd {

inline constexpr int32_t kFloatingMode = 34;
using ::kRangeBandMode;
inline constexpr int32_t kSelectedMode = 36;
inline constexpr int32_t kMovedMode = 55;

inline constexpr int32_t kTextsOnlyStep = 3;
inline constexpr int32_t kPlacingStep = 4;
inline constexpr int32_t kPlacedStep = 5;
inline constexpr int32_t kTurnedStep = 6;
inline constexpr int32_t kOffsetStep = 7;
inline constexpr int32_t kScaledStep = 11;
inline constexpr int32_t kNoWindowStep = 12;
inline constexpr int32_t kMirroredStep = 13;
inline constexpr int32_t kLayerMovedStep = 20;
inline constexpr int32_t kPasteStep = 21;

// The menu levels of the screen rectangle's first and second corner.
inline constexpr int32_t kBitmapStartLevel = 8;
inline constexpr int32_t kBitmapEndLevel = 81;

inline constexpr uint8_t kScaledFlag = 0x01;
inline constexpr uint8_t kTurnedFlag = 0x02;

}  // namespace movecmd

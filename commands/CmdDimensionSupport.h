#pragma once
// What the dimension command's source files share: its steps, the levels'
// menus and the point input of its steps.

#include <QString>
#include <initializer_list>

#include "commands/EditCommandSupport.h"
#include "mainwindow/MvkServices.h"

class TMvkSize;

namespace dimension_steps {

inline constexpr int32_t kCategory = 27;
inline constexpr int32_t kChainWaitsStep = 4;   // no dimension in this chain yet
inline constexpr int32_t kAngleUseStep = 8;
inline constexpr int32_t kPresetStep = 16;      // started from the panel's presets
inline constexpr int32_t kLineBandFree = 7;
inline constexpr int32_t kLineBandFixed = 8;

// Shows menu Level: Items by tag from 1 (empty hides), the "[ESC]" item,
// Prompt.
void ShowDimLevel(TCommandContext& Context, int32_t Level, const char* Prompt,
                  std::initializer_list<const char*> Items = {});
// The pointer's point, snapped (false: nothing to snap to, reported).
bool SnapAtPointer(TCommandContext& Context, TFPoint& P);
// The point read by the button of Index (right: read from the drawing).
bool ReadAtPointer(TCommandContext& Context, int32_t Index, TFPoint& P);
// The free point under the pointer.
TFPoint PointerPoint(TCommandContext& Context);
// The dimension when it is still in the dimension list; null otherwise.
TMvkSize* StillListed(TCommandContext& Context, TMvkSize* Dim);
// Data when it is still in list Kind; null otherwise.
TMvkData* StillListed(TCommandContext& Context, TMvkData* Data, int Kind);
// Takes off the band of the running mode.
void TakeOffBand(TCommandContext& Context);
// Closes the step with Label and adds one to the dimension counter.
bool CloseDimensionStep(TCommandContext& Context, const char* Label);

}  // namespace dimension_steps

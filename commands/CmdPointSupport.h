#pragma once
// Pieces the centre line, divide and point commands share: picks that beep
// with "読み取り可能データ無し" on a miss, the point pick of the right
// button (an auxiliary point first, silently, then a dot) and new dots in
// the canvas's point colour.

#include <span>

#include "commands/EditCommandSupport.h"
#include "core/MvkTypes.h"

// The first entity of list Kind under the mouse; a miss beeps and says so.
TPicked PickReported(TCommandContext& Context, int Kind);
// An auxiliary point under the mouse, else a dot (a miss of both beeps).
TPicked PickPointObject(TCommandContext& Context);

// The colour number of an auxiliary point: such points are kept apart and
// the counters do not count them.
inline constexpr uint8_t kAuxPointColour = 9;

// Dots at Points in the canvas's point colour, logged but not yet closed
// into an undo step. Returns how many the counters take (0 for auxiliary
// points).
int MakeDots(TCommandContext& Context, std::span<const TFPoint> Points);
// Closes the step of dots made by MakeDots with Label and counts them:
// the command enters its "just created" state only when a step was closed.
void CommitDots(TCommandContext& Context, const QString& Label, int Counted);

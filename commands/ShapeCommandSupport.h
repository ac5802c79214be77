#pragma once
// What the shape commands (rectangle and polygon, circle and ellipse, arc)
// share: the band taken off the screen, the refusals, the number fields,
// the items of the typed length kinds and the pick of a reference line.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/MvkTypes.h"
#include "mainwindow/MvkServices.h"

namespace shapecmd {

// The running mode's band off the screen (when shown).
void EraseBand(TCommandContext& Context);
// The click gave the point already held: a beep and "同一点です".
void SamePoint();
// A figure without size is not made: a beep.
void NoSize();
// A typed number beyond what the command can take: a beep and the box
// "許容範囲外の数値です".
void OutOfRange();
// A number field follows: the form's keys go to it, with the sign and zero
// rules given.
void BeginNumberInput(TCommandContext& Context, bool NoNegative, bool AllowZero);
// A typed positive length or count: a size the drawing can store
// (IsShapeSize: above 0 and within the paper's reach as a single).
bool IsPositive(Extended Value);
// The polygon's side count from a typed number: fewer than 3 (checked
// before the rounding) gives the error box, more than kMaxPolygonSides
// OutOfRange; otherwise the count rounded half away from zero.
std::optional<int> ReadPolygonSides(Extended Value);
// The direction in degrees (first to second point) of the straight line
// under the mouse; nothing when there is none.
std::optional<Extended> PickedLineDegrees(TCommandContext& Context);
// 基点変更: the first press takes the band off and enters the base-point
// step; each press moves Base on: through the nine points of a fixed-size
// figure, else between the centre (0) and the click point (9).
void CycleBasePosition(TCommandContext& Context, int& Base, bool FixedSize, bool MarkOnCentre);
// The length-kind items of a length field (level 3, the line commands' and
// the rectangle's): 33 the next kind, 34 the ken module's field (in the ken
// kind only), 340 / -34 its answer. The kinds are the engine's
// (CommandInputKinds). ShowField shows the length field again. False for
// any other item.
bool LengthKindStep(TCommandContext& Context, const TItemClick& Click, const std::function<void()>& ShowField);
// After a rectangle or circle is made at P: a fixed-size figure stays on
// its placement step (Esc takes it back; PlacedInStep is set); a free one
// ends the placement. True when the caller shows its top menu next.
bool FinishPlacement(TCommandContext& Context, TFPoint P, bool FixedSize, bool& PlacedInStep);
// The counter panel's message line Line (0..2): Text, or cleared.
void SetMessageLine(TCommandContext& Context, int Line, const QString& Text);

}  // namespace shapecmd

#pragma once
// The parallel circle, the double line and the two-side connection: their
// rubber bands (XOR previews that a second call at the same place takes off)
// and the creation of their entities with the canvas's pen, group and layer.
// Made entities are logged; the caller closes the undo step with its label.
// The parallel line itself lives with the line band (LineBand.h).

#include <array>
#include <functional>
#include <optional>

#include <QPoint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "operations/LineBand.h"

class TMvkArc;
class TMvkLine;
struct TCommandState;

// The line of the guide grid within the pick tolerance of Pixel: its ends
// into Ends. A miss with ReportMiss beeps and shows "読み取り可能データ無し".
bool PickGuideGridLine(const TMvkCanvasModel& Canvas, QPoint Pixel, bool ReportMiss, std::array<TFPoint, 2>& Ends);

// The double-line family's fixed values, kept across uses and categories.
struct TDoubleLineState {
  // Left and right width of a double line, or the first and second side
  // length of a two-side connection (real mm); a width of 0 leaves the side
  // out.
  std::array<Extended, 2> Widths{100, 100};
  Extended Angle = 0;  // the base's direction (radians)
  // The two-side connection's base; its first end takes the first length.
  std::array<TFPoint, 2> TwoSideBase{};
  // The widths the parallel's stretch band borrowed them from, while it
  // runs.
  std::optional<std::array<Extended, 2>> Lent;

  // The stretch band of the parallel command: one side at Distance.
  void LendWidths(Extended Distance);
  // The widths back as they were before LendWidths (nothing when none were
  // lent), so that a stretch left halfway never changes the double line's.
  void ReturnWidths();
};
TDoubleLineState& DoubleLineState();

// The radius of the parallel of the circle or arc about Centre whose radius
// is State.SecondPoint.X for the pointer P: the fixed distance (flag 0x01)
// outward when P is at least that radius from the centre, inward otherwise;
// without it the distance from the centre to P.
Extended ParallelCircleRadius(const TCommandState& State, TFPoint Centre, Extended InvScale, TFPoint P);
// The parallel of Arc (the command's own copy) for P: previewed in XOR
// (lbPreview) or made (lbCreate: a new arc in the current pen, group and
// layer, logged and returned). Nothing is drawn or made, and null is
// returned, for a radius that is not above 0.
TMvkArc* ParallelCircles(TMvkCanvasModel& Canvas, const TCommandState& State, Extended InvScale, TFPoint P,
                         TMvkArc& Arc, TLineBandMode Mode);

// The start of a double line along the base A-B at the start point P:
// the reference end is A, or B when P is A itself; State.CurrentPoint gets
// P's foot on the base, State.StartPoint and State.SecondPoint the foot
// moved by the left width to the left and by the right width to the right
// of the direction from the reference end to the foot. Sets the state's
// Angle to the base's direction.
void StartDoubleLine(TCommandState& State, TFPoint A, TFPoint B, TFPoint P, Extended InvScale);
// The sides of the double line to the feet of P on the side lines (left:
// StartPoint to CurrentPoint, right: SecondPoint to SecondEndPoint), each
// only when its width is not 0 and it has a length; returns the number
// drawn or made. Made receives the made lines (left, right; null for a
// side not made).
int DoubleLineRubberBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                         TLineBandMode Mode, std::array<TMvkLine*, 2>* Made = nullptr);

// The two candidate apexes of the two-side connection over the state's
// TwoSideBase with the side lengths of Widths: into State.StartPoint and
// State.SecondPoint. False when the circles do not meet.
bool TwoSideApexes(TCommandState& State, Extended InvScale);
// The two sides from the base's ends to the apex on P's side (P itself
// without the fixed flag 0x01); the preview also marks the base's first end
// through Marker. Returns the number of lines drawn or made.
int TwoSideLines(TMvkCanvasModel& Canvas, const TCommandState& State, TFPoint P, TLineBandMode Mode,
                 const std::function<void(QPoint)>& Marker = {});

// The bands of this family by command mode, for the rubber-band dispatcher:
// 13 the parallel circle of State.PickedArc, 15 the double line, 53 the
// two-side connection (Marker marks the base's first end). False for any
// other mode (nothing drawn).
bool IsParallelFamilyBand(int32_t CmdMode);
bool DrawParallelFamilyBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                            const std::function<void(QPoint)>& Marker = {});

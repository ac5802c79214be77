#pragma once
// The constrained straight line of the line commands: the rubber band from
// the start point to the pointer (direction fixed or stepped, length fixed)
// and the creation of the line.

#include <array>
#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkLine;
struct TCommandState;

// The line commands' fixed values; they keep their values across lines and
// categories.
struct TLineToolState {
  Extended SpecifiedAngle = 45;  // degrees
  Extended SpecifiedLength = 0;  // real millimetres
};
TLineToolState& LineToolState();

// The band colour of every rubber band (XOR).
inline constexpr TColor kBandColour = 0x808000;

enum TLineBandMode : uint8_t { lbPreview = 1, lbCompute = 2, lbCreate = 3 };

// The end point of the line from State.StartPoint toward P under the
// command's constraints (InputOptionFlags 0x01 fixed length, 0x02 fixed or
// stepped direction, 0x04 start on the reference line, 0x20 start sliding
// on a reference line, 0x40 start on a picked circle, 0x80 absolute angle).
// Sets State.CurrentAngle; 0x04, 0x20 and 0x40 may move State.StartPoint.
// lbPreview draws the band in XOR, lbCreate makes the line with the
// canvas's pen, line type, group and layer (logged, not yet closed into an
// undo step: the command closes it with its label) and returns it in Made;
// both show the length and angle in the status bar.
TFPoint LineRubberBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                       TLineBandMode Mode, TMvkLine** Made = nullptr);

// The parallel of the base line State.SecondPoint-State.SecondEndPoint on
// the side of P (command mode 12): at State.ParallelDistance real mm with
// the fixed-distance bit (0x01), else through P's perpendicular distance.
// Single: one parallel, previewed in XOR (lbPreview) or made (lbCreate).
// Not single: as many parallels, State.ParallelDistance apart, as fit
// between the base and the pointer (State.MousePixel), always made; the
// base then becomes the last of them. Made lines are logged; the caller
// closes the undo step. Result receives the last parallel's ends; the
// number of parallels is returned. State.CurrentAngle receives the side
// (positive: right of the base's direction).
int ParallelLines(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P, bool Single,
                  TLineBandMode Mode, std::array<TFPoint, 2>& Result);

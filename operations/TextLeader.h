#pragma once
// A leader given to a text: a line from the leader start to the text end,
// the text at the text end turned towards a point (or horizontal), a line
// under the text and a mark (an arrow or a point) at the leader start.

#include <array>
#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkText;

// The drawing's leader settings.
struct TLeaderSettings {
  uint8_t Type = 0;                  // 0 an arrow at the start, 1 a point
  std::array<int16_t, 3> Offsets{};  // the text's offset X, Y and the mark's size (0.1 mm)
  std::array<uint8_t, 2> Colors{1, 1};  // the lines' colour, the point's colour
  float ArrowSpread = 0;             // radians
};

// What a leader made: the lines (the leader and the underline) and the
// marks (arrows or points).
struct TLeaderMade {
  int Lines = 0;
  int Marks = 0;
};

// Text (logged as modified) takes Kind and is placed at the text end End,
// read towards Toward: its bottom-left at End, or its bottom-right when
// Toward lies behind End (more than 90 degrees off), the text then turned
// half a turn so that it reads upright; Horizontal lays it at angle 0 on
// the same side. The leader Start-End, the underline from End along the
// text and the mark at Start are created and logged in the current layer.
// The caller closes the undo step.
TLeaderMade PlaceLeaderText(TMvkCanvasModel& Canvas, TMvkText& Text, int Kind, TFPoint Start, TFPoint End,
                            TFPoint Toward, bool Horizontal, const TLeaderSettings& Settings);

// With the 30 degree step: P moved onto the ray from Start whose direction,
// counted from AxisAngle, is the nearest multiple of 30 degrees.
TFPoint SnapLeaderEnd(TFPoint Start, TFPoint P, Extended AxisAngle);

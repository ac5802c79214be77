#pragma once
// The freehand line under way (command mode 9): each mouse move farther
// than the sketch step from the stroke's last point adds a segment, drawn
// at once. The segments wait here until the command turns them into one
// polyline or drops them.

#include <memory>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkTypes.h"

#include "core/MvkCanvasModel.h"
struct TCommandState;

inline constexpr int32_t kFreehandMode = 9;

// The step of the spline's sampling and the freehand line's shortest
// segment, in paper millimetres.
Extended& SketchStepDistance();

struct TFreehandStroke {
  std::vector<std::unique_ptr<TMvkLine>> Segments;  // oldest first
};
TFreehandStroke& FreehandStroke();

// A segment from the stroke's last point (S.StartPoint) to P when P lies
// farther than the sketch step from it, in the canvas's pen.
void FreehandMove(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P);
// The stroke's segments drawn again (a repaint wiped them).
void DrawFreehandStroke(TMvkCanvasModel& Canvas);
// The stroke's newest segment dropped; the screen is repainted, as taking
// it off alone would also wipe what it crossed. False when there is none.
bool DropNewestFreehandSegment(TMvkCanvasModel& Canvas);
// The unfinished stroke dropped, and repainted off the screen.
void DropFreehandStroke(TMvkCanvasModel& Canvas);

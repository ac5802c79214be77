#pragma once
// Polyline explode: a polyline of the current document becomes its single
// segments, as lines in the polyline's own group and layer. The change is
// logged (the polyline deleted, each line added) so that one undo step
// brings the polyline back; the caller closes that step.

#include "core/MvkCanvasModel.h"

// Explodes the polyline at Index of the polyline list; returns the number
// of lines made, -1 (nothing changed) when there is no polyline there.
int ExplodePolyline(TMvkCanvasModel& Canvas, int Index);
// Explodes every selected polyline, from the last to the first. Polylines
// receives how many were exploded, the result is the lines made.
int ExplodeSelectedPolylines(TMvkCanvasModel& Canvas, int& Polylines);

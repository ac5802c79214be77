#pragma once
// The line cut: one line, polyline or open arc of the current document
// divided into two entities at a point. The cut point must fall strictly
// inside the entity (inside the picked segment of a polyline, inside an
// arc's range); a closed circle or ellipse, a point at or beyond an end and
// any other kind are refused before anything is logged, so a refusal leaves
// no undo record. The caller closes the step ("線切断").

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkData;

// Cuts Data of document list ListKind (2 lines, 3 polylines, 4 arcs) at P
// (SegmentIndex: a polyline's picked segment). Both halves keep Data's
// attributes and state; the second half is inserted in the same list and
// logged as added, Data logged as modified. Cut receives the point on the
// entity. False (nothing changed) when refused.
bool CutLineAt(TMvkCanvasModel& Canvas, TFPoint P, int SegmentIndex, TMvkData& Data, int ListKind, TFPoint& Cut);

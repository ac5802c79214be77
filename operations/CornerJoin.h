#pragma once
// The corner join: two picked entities (straight lines, circles, arcs,
// ellipses) extended or trimmed so that they meet at their crossing, the
// pick points telling which part of each remains; or two collinear lines
// merged into one that spans all four ends.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkData;

struct TCornerResult {
  bool Done = false;
  // The second line was merged into the first and taken out of its list
  // (logged as deleted).
  bool Merged = false;
};

// Joins First (picked at FirstPick) and Second (at SecondPick). With Log
// every changed entity is logged (modified; a merged-away line deleted)
// before it changes; the caller closes the step ("コーナー連結"). Refused,
// with nothing logged or changed: parallel lines, collinear lines without
// JoinCollinear, a line that misses the circle, circles that do not meet,
// an ellipse paired with an arc, and any entity that is neither a line nor
// an arc (a polyline).
TCornerResult CornerJoin(TMvkCanvasModel& Canvas, TFPoint FirstPick, TFPoint SecondPick, TMvkData& First,
                         TMvkData& Second, bool JoinCollinear, bool Log);

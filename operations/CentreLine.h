#pragma once
// The centre line of two objects, as a point it passes through and its
// direction in degrees (counter-clockwise from +X): the line tools then
// draw it with the start and end moved onto it.

#include "core/MvkTypes.h"

struct TCentreLine {
  TFPoint Through;
  Extended Degrees = 0;
};

// Two lines A1-B1 and A2-B2, each clicked at Click1 and Click2. Parallel
// lines give their middle parallel (through the middle of their first
// points, along the first line). Crossing lines give the bisector of the
// two arms that were clicked, through the crossing.
TCentreLine CentreOfLines(TFPoint A1, TFPoint B1, TFPoint Click1, TFPoint A2, TFPoint B2, TFPoint Click2);
// A point P and a line A-B: the parallel to the line halfway to the point.
TCentreLine CentreOfPointAndLine(TFPoint P, TFPoint A, TFPoint B);
// Two points: their perpendicular bisector.
TCentreLine CentreOfPoints(TFPoint P, TFPoint Q);

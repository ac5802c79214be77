#pragma once
// The arithmetic of the measuring command: the records it appends for
// straight segments, arcs and vertices, and the restart that cuts them back
// to the permanent first record. Lengths stay in drawing millimetres; the
// measurement panel converts them.

#include <memory>

#include "core/MvkTypes.h"
#include "mainwindow/panels/InfoPanel.h"

class TMvkArc;

// The record just made, or the permanent first one (made when missing).
TSurveyValue& LastMeasure(TMeasureState& M);
// Every record but the first goes; the first is at (0, 0) with no values,
// the total is 0 and the panel's reading shows it. Arcs: the scratch list
// of arc sides is emptied too.
void CutMeasureValues(TMeasureState& M, bool Arcs);
// The panel reads the last record through MeasureResult.
void ShowLastMeasure(TMeasureState& M);

// One arc walked from Start to the point clicked near P: anticlockwise for
// an arc picked with the left button, clockwise for the right one.
struct TArcWalk {
  Extended Length = 0;      // along the outline
  Extended Sweep = 0;       // radians, circles only (CurrentAngle)
  TFPoint End;              // the clicked point brought onto the outline
  TFPoint RecordPoint;      // what the record keeps as its point
  TFPoint Middle;           // circles: the outline point halfway round
  // The dotted preview: start and end angles (circles: world directions,
  // ellipses: outline parameters), anticlockwise.
  Extended PreviewStart = 0;
  Extended PreviewEnd = 0;
};

// False when the walk has no finite result (a degenerate arc).
bool WalkCircle(TFPoint Centre, Extended Radius, TFPoint Start, TFPoint P, bool Right, TArcWalk& W);
bool WalkEllipse(const TMvkArc& Arc, TFPoint Start, TFPoint P, bool Right, TArcWalk& W);
// The dotted preview of a walk over Arc (line type 2, colour 9, layer 0).
std::unique_ptr<TMvkArc> WalkPreview(const TMvkArc& Arc, const TArcWalk& W);

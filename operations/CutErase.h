#pragma once
// The cut-erase: everything the window selected (state 1, and state 8 for
// the lines, polylines and arcs crossing its border) is taken out of the
// drawing, and the parts of lines, polylines, circles, arcs and ellipses
// that lie outside the window are put back as new entities with the
// attributes of the entity they come from. Dimensions, auxiliary points and
// OLE objects are never touched. The caller closes the step ("切取消去").

#include <array>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"


// Window is the polygon of WindowPolygon. Counts receives per list kind the
// entities taken out less the pieces put back.
void CutErase(TMvkCanvasModel& Canvas, const std::array<TFPoint, 5>& Window, int (&Counts)[10]);

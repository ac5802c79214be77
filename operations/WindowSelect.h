#pragma once
// Window selection for the range commands: the entities a window covers get
// selected (state 1), and for the cut-erase the lines, polylines and arcs
// that cross its border get state 8. Only searchable groups and layers are
// visited; deleted entities are skipped; every changed entity is drawn.

#include <array>
#include <functional>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"


// The window polygon with corners P1 and P2 and sides turned by Angle:
// upper-left, lower-left, lower-right, upper-right for an upright window,
// else the turned corners counter-clockwise, and the first corner again.
std::array<TFPoint, 5> WindowPolygon(TFPoint P1, TFPoint P2, Extended Angle);

struct TWindowLists {
  bool Dots = false;    // points and arrows
  bool Shapes = false;  // lines, polylines, arcs, paints (and dimensions)
  bool Texts = false;
};
using TLayerFilter = std::function<bool(int Group, int Layer)>;

// Mode 2 deselects what lies wholly inside, any other mode selects it;
// entities partly inside are left as they are.
void SelectInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists,
                    int Mode, const TLayerFilter& Searchable);
// As SelectInWindow without dimensions; lines, polylines and arcs crossing
// the border get state 8 (Mode 2: state 0).
void SelectForCut(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists,
                  int Mode, const TLayerFilter& Searchable);
// Lists 1 to 4 (Shapes) and 7 (Texts) of the current group and layer:
// every entity that is not deleted is selected.
void SelectWriteLayer(TMvkCanvasModel& Canvas, bool Shapes, bool Texts);

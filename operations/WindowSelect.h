#pragma once
// Window selection for the range commands: the entities a window covers get
// selected (state 1), and for the cut-erase the lines, polylines and arcs
// that cross its border get state 8; for the stretch the lines with one end
// inside get state 6 or 7. Only searchable groups and layers are visited;
// deleted entities are never selected (a deleted entity is kept only for
// undo, and selecting it would bring it back); every changed entity is
// drawn.

#include <array>
#include <functional>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

namespace mvk {
class TRegion;
}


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
// As SelectInWindow for a polygon the user clicked: Region holds its pixels
// as TMvkData::InRegion maps points with Height, Zoom and Offset; entities
// wholly inside are selected (Mode 2: deselected).
void SelectInRegion(TMvkCanvasModel& Canvas, const mvk::TRegion& Region, int Height, Extended Zoom, TFPoint Offset,
                    const TWindowLists& Lists, int Mode, const TLayerFilter& Searchable);
// As SelectInWindow without dimensions; lines, polylines and arcs crossing
// the border get state 8 (Mode 2: state 0).
void SelectForCut(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists,
                  int Mode, const TLayerFilter& Searchable);
// Lists 1 to 4 (Shapes) and 7 (Texts) of the current group and layer:
// every entity that is not deleted is selected.
void SelectWriteLayer(TMvkCanvasModel& Canvas, bool Shapes, bool Texts);

// Lines of the current group and layer wholly inside the upright window
// get state 1.
void SelectLinesInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2);
// As SelectInWindow without dimensions; a line with only its first end
// inside gets state 6, with only its second end inside 7 (in either Mode).
void SelectForStretch(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists,
                      int Mode, const TLayerFilter& Searchable);
// Polylines (kind 3) or dimensions (kind 8) that InRect accepts for the
// upright window: state 1 (Mode 2: 0).
void SelectPolylinesInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, int Mode,
                             const TLayerFilter& Searchable);
void SelectDimensionsInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, int Mode,
                              const TLayerFilter& Searchable);
// Drops the selection (states 1, 2, 3, 6, 7 and 8 become 0) in lists 1 to 8
// of the buckets Hidden names; deleted entities stay deleted. Nothing is
// drawn: the callers repaint.
void DeselectHiddenLayers(TMvkCanvasModel& Canvas, const TLayerFilter& Hidden);

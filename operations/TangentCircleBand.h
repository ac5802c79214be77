#pragma once
// The circle of given radius touching two elements (command mode 54): the
// construction of its candidate centres from the running command's picks
// and points, and the band that shows the candidate the mouse chooses and
// on the last click makes it. The construction keeps the elements'
// geometry as it was picked, so the band never reads an entity the drawing
// may have lost since.

#include "core/MvkCanvasModel.h"
#include "core/MvkTangentCircles.h"
#include "core/MvkTypes.h"
#include "operations/LineBand.h"

class TMvkArc;
class TMvkData;
struct TCommandState;

inline constexpr int32_t kTangentCircleMode = 54;

// The last construction: its elements, reference point, radius (drawing
// units) and slots. Ready only after a construction that found a centre.
struct TTangentCircleState {
  TTangentElement First;
  TTangentElement Second;
  TFPoint Reference;
  Extended Radius = 0;
  TTangentSlots Slots;
  bool Ready = false;
};
TTangentCircleState& TangentCircleState();

// The element a picked entity stands for: a line, or an arc or circle as
// its full circle; a null entity is the point At.
TTangentElement TangentElementOf(const TMvkData* Entity, TFPoint At);

// The candidates for the first element (State.PickedEntity2, or the point
// State.StartPoint), the second (State.PickedEntity, or State.SecondPoint)
// and the reference point State.SecondEndPoint, for a radius of
// ShapeToolState().CircleRadius real millimetres. On TooSmall MinRadius is
// the smallest radius that has a candidate, in real millimetres.
TFilletResult FilletCenters(const TCommandState& State, Extended InvScale, Extended& MinRadius);

// The candidate the mouse point P chooses: drawn in XOR (lbPreview; a
// second call at the same point takes it off), only looked for
// (lbCompute), or made as a full circle in
// the canvas's pen, group and layer (lbCreate: logged, Made receives it;
// the caller closes the undo step). False, nothing drawn or made, when the
// chosen slot holds no constructed centre.
bool TangentCircleRubberBand(TMvkCanvasModel& Canvas, TFPoint P, TLineBandMode Mode, TMvkArc** Made = nullptr);

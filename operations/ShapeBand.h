#pragma once
// The rectangle and circle bands of the shape placements (command modes 10
// and 17): the preview for a point in XOR and the creation.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "operations/LineBand.h"

struct TCommandState;

// The shape commands' remembered values (sizes in real millimetres).
struct TShapeToolState {
  TFPoint RectangleSize{1000, 1000};  // width along the sides' angle, height across
  int RectangleBasePosition = 0;      // 1..8 counter-clockwise from bottom-left, 9 centre, 0 none
  Extended CircleRadius = 1000;
  int CircleBasePosition = 9;
};
TShapeToolState& ShapeToolState();

// The rectangle for P: with the fixed-size bit (0x01) a RectangleSize
// rectangle whose base position lies at P, else the one between the start
// point (its centre with base position 9) and P; sides at the crosshair
// angle, or at SpecifiedAngle with the fixed-angle bit (0x02; absolute with
// 0x80). lbCreate makes its four lines (logged; the caller closes the undo
// step) and remembers their size. Size receives the sides in real mm.
void RectangleBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                   TLineBandMode Mode, TFPoint& Size);
// The circle for P: a fixed radius (0x01) placed by CircleBasePosition, or
// about the start point through P (base position 0: the diameter from the
// start point to P). lbCreate makes the full circle (logged). Returns the
// radius in real mm.
Extended CircleBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                    TLineBandMode Mode);

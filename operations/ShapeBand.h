#pragma once
// The bands of the shape commands: rectangle (command mode 10), regular
// polygon (11), circle (17), ellipse (18) and arc (19). Each draws the
// preview for a point in XOR (drawn again at the same point it takes itself
// off) or creates the figure (logged; the caller closes the undo step). A
// figure without size (a zero side, radius or major radius, fewer than three
// sides, three points on one line) is neither drawn nor created, and the
// band says so by returning false.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "operations/LineBand.h"

struct TCommandState;

// The most sides a regular polygon may have: beyond it the figure is a
// circle on any screen, and a typed count without bound would freeze the
// drawing loop.
inline constexpr int kMaxPolygonSides = 1000;

// The shape commands' remembered values (sizes in real millimetres).
struct TShapeToolState {
  TFPoint RectangleSize{1000, 1000};  // width along the sides' angle, height across
  int RectangleBasePosition = 0;      // 1..8 counter-clockwise from bottom-left, 9 centre, 0 none
  Extended CircleRadius = 1000;
  int CircleBasePosition = 9;
  int PolygonSides = 5;
  Extended PolygonSize = 1000;
  int PolygonSizeKind = 0;  // 0 by the mouse, 1 centre to vertex, 2 centre to side, 3 side length
  Extended EllipseRatio = 0.5;  // minor radius / major radius
  Extended EllipseTilt = 0;     // degrees
  bool ArcThreePoints = true;   // false: the centre form
};
TShapeToolState& ShapeToolState();

// The rectangle for P: with the fixed-size bit (0x01) a RectangleSize
// rectangle whose base position lies at P, else the one between the start
// point (its centre with base position 9) and P; sides at the crosshair
// angle, or at SpecifiedAngle with the fixed-angle bit (0x02; absolute with
// 0x80). lbCreate makes its four lines (logged; the caller closes the undo
// step) and remembers their size. Size receives the sides in real mm.
bool RectangleBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                   TLineBandMode Mode, TFPoint& Size);
// The circle for P: a fixed radius (0x01) placed by CircleBasePosition, or
// about the start point through P (base position 0: the diameter from the
// start point to P). lbCreate makes the full circle (logged). Returns the
// radius in real mm (0: no circle).
Extended CircleBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                    TLineBandMode Mode);
// The regular polygon of PolygonSides sides for P: by the mouse (size kind
// 0) the start point is the centre and P a vertex (the middle of a side with
// base point State.CmdOption 2); with a fixed size P is the base point (0
// centre, 1 vertex, 2 middle of a side). Turned by SpecifiedAngle with the
// fixed-angle bit (0x02).
bool PolygonBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                 TLineBandMode Mode);
// The full ellipse about the start point whose major axis ends at P, of
// flatness EllipseRatio; the fixed-angle bit (0x02) holds the axis at
// EllipseTilt, the fixed-size bit (0x01) its length at CircleRadius.
bool EllipseBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                 TLineBandMode Mode);
// The arc for P. Three points (ArcThreePoints): the ends SecondPoint and
// SecondEndPoint, the arc through P, counter-clockwise on P's side of the
// chord; bit 0x01 the half circle on the chord, 0x10 the half ellipse whose
// height is P's distance from the chord. Centre form: about StartPoint from
// the direction of SecondPoint counter-clockwise to that of P, radius |P| or
// CircleRadius with 0x01.
bool ArcBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P, TLineBandMode Mode);

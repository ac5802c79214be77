#pragma once
// The chamfer: the corner of two straight lines cut back and closed by a
// chamfer line (by two side lengths, or by the length of its face) or by a
// rounding arc of a radius, tangent to both lines.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkLine;

// The chamfer values in real millimetres, kept between runs; the rounding
// radius is the chain line's corner radius.
struct TChamferValues {
  float SideLength1 = 0;
  float SideLength2 = 0;
  Extended FaceLength = 0;
};
TChamferValues& ChamferValues();

enum : int { ckBySides = 0, ckByFace = 1, ckRounded = 2 };

struct TChamferResult {
  bool Done = false;
  int MadeKind = -1;  // list kind of the chamfer made: 2 a line, 4 an arc
  // Refused because a length, once on the paper, makes no shape: a cut of
  // nothing, a line or arc that vanishes or has no number.
  bool Shapeless = false;
};

// Cuts the corner of First (picked at FirstPick) and Second (at
// SecondPick): the part of each line on its pick's side stays. Lengths are
// real millimetres times InvScale. Both lines are logged as modified and the
// chamfer line or arc is made with the canvas's current attributes (logged
// as added); the caller closes the step ("面取り"). Refused, with nothing
// logged: parallel or collinear lines, a length not above 0, a chamfer
// that would reach a line's kept end, and one whose lines or arc would make
// no shape on the paper (Shapeless).
TChamferResult ChamferLines(TMvkCanvasModel& Canvas, TFPoint FirstPick, TFPoint SecondPick, TMvkLine& First,
                            TMvkLine& Second, bool TrimFirst, bool TrimSecond, int Kind, Extended InvScale,
                            Extended Radius);

#pragma once
// The floating copy of the move and copy commands: the selection copied
// into the canvas's copy lists relative to an origin, turned and scaled
// there, previewed in XOR where the pointer is (command mode 34) and placed
// by the canvas's CommitCopies.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "mainwindow/CommandState.h"

// P kept on the axis through Origin that Option names: 0 free, 1 along the
// X axis, 2 along the Y axis, both turned by CrossAngle (radians).
TFPoint ConstrainByOption(TFPoint P, TFPoint Origin, int Option, Extended CrossAngle);
// The copy preview at P, constrained by State.CmdOption about
// State.MoveOrigin; drawn in XOR, so the same call again takes it off.
void FloatingCopyBand(TMvkCanvasModel& Canvas, const TCommandState& State, TFPoint P);
// Copies every selected entity into the copy lists, translated by -Origin.
void FillFloatingCopy(TMvkCanvasModel& Canvas, TFPoint Origin);
// Turns every bucket of the copy lists by Radians about the origin.
void TurnFloatingCopy(TMvkCanvasModel& Canvas, Extended Radians);
// A move's placement: the selection taken up and the floating copy put at
// P in its place (CommitCopies mode 1, every entity keeping its state), both
// logged, the step left to the caller. Every copy is judged at P first: when
// any would make no shape there the move is refused whole with its box and
// false, the selection still in place.
bool MoveSelectionTo(TMvkCanvasModel& Canvas, TFPoint P, bool KeepLayer, bool KeepGroup);
// Scales the floating copy by (SX, SY) as the typed factors of the move and
// transform commands do, judging it first by what it would make placed at
// Origin: a factor outside the typed range, one that would leave a copy
// making no shape, or one that would leave a copy it can scale as it was,
// is refused with its message and false, the copy as it was.
bool ScaleFloatingCopy(TMvkCanvasModel& Canvas, Extended SX, Extended SY, TFPoint Origin);

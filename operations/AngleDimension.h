#pragma once
// Angle and arc-length dimensions about a vertex: an arc as the dimension
// line, two extension lines when asked for, two end marks and the value
// text, kept together as one dimension (list 8).
//
// The geometry comes from the command state the angle input and the
// dimension command fill: StartPoint the vertex, SecondEndPoint and
// AngleDimPointB the starts of the extension lines, AngleDimStartAngle and
// AngleDimEndAngle the directions of the two rays. The arc runs counter-
// clockwise from the first ray to the second.

#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "core/MvkWorkData.h"
#include "mainwindow/CommandState.h"

class TMvkSize;

// Value kinds of the dimension.
enum : uint8_t { dkAngle = 6, dkArcLength = 7 };

struct TAngleDimensionValues {
  TDimensionSettings Settings;
  Extended InvScale = 1;
  // The measured arc's radius on the sheet, for the arc-length value.
  Extended ArcRadius = 0;
};

// Builds the dimension whose arc passes through P, draws it, puts it first
// in its bucket of the dimension list and logs it as added; the caller
// closes the undo step. AngleInputResult() receives the swept angle in
// degrees, [0, 360). Null (nothing made) when P is the vertex.
TMvkSize* MakeAngleDimension(TMvkCanvasModel& Canvas, TCommandState& S, const TAngleDimensionValues& Values,
                             TFPoint P, bool WithExtensionLines, uint8_t Kind);

// The turn from direction From to direction To (radians, each in (-pi,
// pi]) in degrees, brought into [-180, 180].
Extended SignedTurnDegrees(Extended From, Extended To);

// The rays A and B from the vertex S.StartPoint: their directions go to
// AngleDimStartAngle and AngleDimEndAngle, and the turn from A to B in
// degrees, [-180, 180], positive counter-clockwise, is returned.
Extended SetAngleDimensionRays(TCommandState& S, TFPoint A, TFPoint B);

// The leader start P: the extension lines start at its distance from the
// vertex, on both rays (SecondEndPoint on A, AngleDimPointB on B).
void SetAngleDimensionLeaderStart(TCommandState& S, TFPoint P);

#pragma once
// The elementary hit tests of the picks and the snap. P is the world point
// under the pointer and T the tolerance in paper millimetres; every
// comparison with T is strict.

#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkArc;
class TMvkData;
class TMvkText;

// 8 pixels at the canvas's zoom, in paper millimetres.
Extended PickTolerance(const TMvkCanvasModel& Canvas);

// Whether the perpendicular foot of P lies inside segment A-B (H receives
// the distance to the segment's line); false for a zero-length side.
bool FootInside(TFPoint P, TFPoint A, TFPoint B, Extended& H);
// How far P lies from segment A-B: from its foot when that is inside,
// else from the nearer end.
Extended SegmentDistance(TFPoint P, TFPoint A, TFPoint B);
// P within T of an end or of the segment between them.
bool SegmentTest(TFPoint P, TFPoint A, TFPoint B, Extended T);
// The foot inside and P within T of the segment (ends not counted); H
// receives the distance.
bool PerpendicularTest(TFPoint P, TFPoint A, TFPoint B, Extended T, Extended& H);
bool PerpendicularTest(TFPoint P, TFPoint A, TFPoint B, Extended T);
// How far P lies from the entity's first point, or from an arrow's head
// strokes when they are nearer.
Extended PointDistance(const TMvkData& Data, TFPoint P);
// P within T of the entity's first point; an arrow also by its head strokes.
bool PointTest(const TMvkData& Data, TFPoint P, Extended T);
// The outline of an arc or ellipse from its start to its end angle in
// steps of StepDegrees, the last step shortened to end on the end angle.
std::vector<TFPoint> ArcOutline(const TMvkArc& Arc, Extended StepDegrees);
// How far P lies from the nearest 5-degree chord of the arc (infinite for
// an arc without an outline).
Extended ArcWalkDistance(const TMvkArc& Arc, TFPoint P);
// Some 5-degree chord of the arc passes the segment test.
bool ArcWalkTest(const TMvkArc& Arc, TFPoint P, Extended T);
// P on the text's body: left of the baseline, its foot inside the
// baseline, nearer than the text height (HeightMm).
bool TextTest(const TMvkText& Text, TFPoint P, Extended HeightMm);
// The height of Text in millimetres as the canvas draws it.
Extended TextHeightMm(const TMvkCanvasModel& Canvas, const TMvkText& Text);
// The tallest of the canvas's text kinds in millimetres: how far from its
// baseline a text whose height is its kind's may be hit.
Extended TallestTextKind(const TMvkCanvasModel& Canvas);
// How far from its extent an entity of list ListKind may be hit at
// tolerance T (a text's own height aside, which the lists' grids count):
// T, or for texts their kinds' heights, for dimensions the larger.
Extended PickReach(const TMvkCanvasModel& Canvas, int ListKind, Extended T);
// A dimension's line part: a line by the segment test, an arc by its
// outline walk.
Extended LinePartDistance(const TMvkData* Part, TFPoint P);
bool LinePartTest(const TMvkData* Part, TFPoint P, Extended T);
// Whether Angle (radians) lies strictly inside the arc's angular range,
// counter-clockwise from its start to its end angle.
bool AngleOnArc(const TMvkArc& Arc, Extended Angle);
// A line by the perpendicular test, a circle or arc by its radius and
// angular range; any other entity is never near.
bool IsNearLineOrArc(const TMvkData& Data, TFPoint P, Extended T);

#pragma once
// Line hatching of a closed outline: single, double, triple and cross
// lines and brick joints, as hatch lines (sub-kind 1) of the current pen,
// group and layer. The lines of one pattern lie at whole multiples of their
// period from the base point, so hatches of neighbouring outlines match.
//
// An outline vertex on a hatch line counts once where the outline crosses
// the line there and twice (or not at all) where it only touches it, so the
// inside pieces pair up exactly and a line through a corner adds nothing
// outside the outline.

#include <utility>
#include <vector>

#include "core/MvkTypes.h"

class TMvkPaint;
struct THatchValues;

// Kinds of the hatch panel.
enum THatchKind : int { hkSingle = 0, hkDouble = 1, hkTriple = 2, hkCross = 3, hkBrick = 4, hkRandomPoints = 5 };

struct THatchParams {
  int Kind = hkSingle;
  Extended Angle = 45;          // degrees
  Extended Pitch = 5;           // paper mm (kinds 0..3: from one group to the next)
  Extended LineInterval = 1;    // kinds 1, 2: between the lines of a group
  Extended InnerAngle = 90;     // kind 3: between the two families, degrees
  Extended RowInterval = 10;    // kind 4
  Extended JointInterval = 20;  // kind 4
  int32_t PointCount = 100;     // kind 5
  TFPoint Base;                 // a line of the pattern passes through it
};

using THatchSegment = std::pair<TFPoint, TFPoint>;

// The drawing's hatch values as parameters; with RealUnits the three
// distances are real millimetres, made paper millimetres by InvScale.
THatchParams HatchParamsOf(const THatchValues& Values, TFPoint Base, bool RealUnits, Extended InvScale);

// The outline's parts as straight segments, each from its first to its
// second point (arcs and polylines are left out: the hatch outline is
// built from lines).
std::vector<THatchSegment> OutlineSegments(const TMvkPaint& Outline);

// The area that hatch lines and random points are kept in: the sheet of
// long side PaperLength enlarged 2.4545 times about its middle.
TFRect HatchWorkingArea(int PaperLength);

// False when a distance is below its least value (kind 4: 1 mm; others
// 0.1 mm); nothing is computed then.
bool HatchDistancesValid(const THatchParams& Params);

// The hatch pieces of kinds 0..4 inside Outline, within Area; empty when
// the distances are refused.
std::vector<THatchSegment> HatchSegments(const std::vector<THatchSegment>& Outline, const THatchParams& Params,
                                         const TFRect& Area);

// The inside pieces of the infinite line through P with direction Angle
// (radians): crossings paired along the line, pieces shorter than 1e-4 mm
// left out.
std::vector<THatchSegment> LineInsidePieces(const std::vector<THatchSegment>& Outline, TFPoint P, Extended Angle);

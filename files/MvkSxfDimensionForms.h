#pragma once
// How the SXF writer and reader carry a dimension (TMvkSize): which
// dimensions become a dimension feature and which go out as their parts,
// the end marks' sizes, and what a dimension of this program's own file
// reads back as. The writer, the reader and the list of what a save
// changes (MvkSxfLosses.h) share these, so that they never disagree.

#include <cstdint>

#include "core/MvkTypes.h"

class TMvkSize;
class TMvkDot;

// A terminator of size s is drawn as an arrow of head length 7.603 s whose
// strokes open 0.16515 radians (9.5 degrees) from its shaft.
inline constexpr double SxfArrowLengthPerSize = 7.603;
inline constexpr float SxfArrowSpread = 0.16515f;

// Dimension kinds as the dimension keeps them.
enum : uint8_t {
  sdkAligned = 0, sdkHorizontal = 1, sdkVertical = 2, sdkDiameter = 3, sdkRadius = 4, sdkAngle = 6
};
// Placements a reader gives back: the value above the line, the marks and
// value outside a linear dimension, the value at a point beyond a circle.
enum : uint8_t { sdoAbove = 0, sdoAtPoint = 2, sdoOutside = 3 };

// Whether the dimension line is one line from the first part's start to
// the second part's end, its marks at the join (both parts present, the
// marks where the parts meet them).
bool SxfSplitsAtMarks(const TMvkSize& Dim);
// Whether a radius dimension is written with its line from the centre, the
// value placed beyond the circle: its line starts at its mark, not at the
// centre.
bool SxfRadiusOutside(const TMvkSize& Dim);
// Whether the writer makes a dimension feature of Dim; false: it writes
// the dimension's parts as lines, arcs, points, arrows and a text.
bool SxfWritesDimensionFeature(const TMvkSize& Dim);
// The kind of a linear dimension whose line runs A-B and which measures
// D1-D2: horizontal or vertical when the line runs so and the measured
// points do not, else aligned.
uint8_t SxfLinearKind(TFPoint A, TFPoint B, TFPoint D1, TFPoint D2);
// The kind and placement that a dimension written as a feature reads back
// with.
uint8_t SxfKindReadBack(const TMvkSize& Dim);
uint8_t SxfOptionReadBack(const TMvkSize& Dim);
// Whether a linear dimension written as a feature measures a point that
// has no extension line and lies off the dimension line's end: the STEP
// form (.p21) keeps no such point, a reader takes the line's end.
bool SxfLosesDefinitionPoints(const TMvkSize& Dim);

#pragma once
// Whether numbers from outside make an entity: typed values, rows of a
// table or a file, automation calls, pasted and loaded shapes. The model
// stores singles, so a number is judged as it will be stored: beyond a
// single's range it would become inf, below its smallest normal size it
// would become 0 or a size nothing can be drawn with. Every door asks here
// before it makes an entity, and skips (and counts) what is refused, so
// that no inf, NaN or shapeless entity ever enters a drawing.

#include <memory>
#include <string>
#include <vector>

#include "core/MvkTypes.h"

class TMvkData;
class TMvkList;

// The farthest coordinate and the longest length an entity may have, in
// paper millimetres.
inline constexpr double kPaperReach = 1e9;

// The single V becomes when stored: NaN stays NaN, a number beyond the
// single's range becomes an infinity (never the undefined conversion).
float ToStoredSingle(Extended V);

// A coordinate: finite, and within the paper's reach once stored as a
// single. 0, -0 and negatives are coordinates.
bool IsStorableCoordinate(Extended V);
bool IsStorablePoint(Extended X, Extended Y);
bool IsStorablePoint(TFPoint P);
// A size (radius, length, offset, text height or width): above 0 and still
// a normal single when stored, and within the paper's reach.
bool IsShapeSize(Extended V);
// A typed displacement (move, copy, relative point): both parts are
// coordinates and it goes somewhere.
bool IsTypedDisplacement(Extended X, Extended Y);
// A typed scale factor: a size whose use cannot leave the paper's reach
// nor shrink a drawing to nothing: between 1/kMaxTypedScale and
// kMaxTypedScale.
inline constexpr double kMaxTypedScale = 1e6;
bool IsTypedScale(Extended V);

// Per entity kind, with the numbers the entity would be made of.
// A line: two storable points at least the smallest normal single apart
// (not merely two points a denormal apart, which no drawing can show or
// measure).
bool MakesLine(TFPoint A, TFPoint B);
bool MakesLine(Extended X1, Extended Y1, Extended X2, Extended Y2);
// A circle, arc or ellipse: a storable centre, a radius that is a size, a
// flatness above 0 whose other semi-axis (Radius x Flatness) is also a
// size, the smaller semi-axis large enough to move a point off the centre
// on the paper's singles, and finite angles.
bool MakesArc(Extended CX, Extended CY, Extended Radius, Extended Flatness, Extended StartAngle,
              Extended EndAngle, Extended Tilt);
// A text: a storable place, finite angle, a height and width that are
// sizes, and at least one character.
bool MakesText(Extended X, Extended Y, Extended Angle, Extended Height, Extended Width,
               const std::string& Text);
// A point: a storable place.
bool MakesPoint(Extended X, Extended Y);

// An entity already built (pasted, loaded, returned by a program outside):
// its stored numbers judged as above by its class. A text of a canvas text
// kind takes its sizes from the kind and is judged on its place and
// characters; classes with no rule of their own need a finite scale factor
// and a box within reach.
bool MakesShape(const TMvkData& Data);
// An entity of a drawing read from a file: as MakesShape, except that a
// text may hold no characters. Drawings store such texts; one draws
// nothing, and its numbers are judged all the same.
bool KeepsShape(const TMvkData& Data);

// Whether A lies exactly where B lies on the paper (first point, end point
// and extent): a copy so placed lies on top of its original, a move so made
// moved nothing.
bool LiesAt(const TMvkData& A, const TMvkData& B);

// Frees the entities of List (or Items, null entries too) that make no
// shape; returns how many went.
int DropShapeless(TMvkList& List);
// The same by KeepsShape, for a drawing read from a file.
int DropUnkept(TMvkList& List);
int DropShapeless(std::vector<std::unique_ptr<TMvkData>>& Items);

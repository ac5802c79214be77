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

// What the drawing file keeps of a line, whether a line of its own or a
// part (a polyline's segment, a paint's outline, a dimension's line): its
// reader recreates one only when |dx| + |dy| of the stored ends, summed as
// singles, is above this many millimetres of paper, and every version of
// the program has read so. Drawings others keep rely on it, so it stays the
// format's rule; instead no door makes a line the file would not give back.
inline constexpr float kKeptLineSize = 0.001f;
// Whether the file keeps the line A-B: the reader's own sum, so that NaN
// ends fail as they fail there.
bool KeepsLineSize(TFPoint A, TFPoint B);

// Per entity kind, with the numbers the entity would be made of.
// A line: two storable points that the file keeps apart (KeepsLineSize),
// and so also more than a denormal apart.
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
// and a box within reach. A polyline needs segments and a paint its
// outline, and every part of a polyline, paint or dimension makes its shape
// (a dimension's value may be empty, as read ones are).
bool MakesShape(const TMvkData& Data);
// An entity of a drawing read from a file: as MakesShape, except that a
// text may hold no characters, and a dimension's parts are judged by its
// box and its lines, as dimensions have always been read. Drawings store
// such texts; one draws nothing, and its numbers are judged all the same.
bool KeepsShape(const TMvkData& Data);

// The line parts of Data the file does not keep (KeepsLineSize): segments
// of a polyline, of the polylines and lines of a paint's outline, and the
// lines of a dimension. TrimUnkeptParts takes them out as the file's reader
// leaves them out; both return how many.
int UnkeptParts(const TMvkData& Data);
int TrimUnkeptParts(TMvkData& Data);

// Whether A lies exactly where B lies on the paper (first point, end point
// and extent): a copy so placed lies on top of its original, a move so made
// moved nothing.
bool LiesAt(const TMvkData& A, const TMvkData& B);

// Entities read from a file (a drawing of any format, copy data, a shape)
// on their way into a drawing: the parts the native file does not keep are
// taken out (TrimUnkeptParts), then the entities of List (or Items, null
// entries too) that make no shape are freed. Returns how many parts and
// entities went; an entity that went counts once, whatever its parts.
int DropShapeless(TMvkList& List);
// The same by KeepsShape, for a drawing read from a file.
int DropUnkept(TMvkList& List);
int DropShapeless(std::vector<std::unique_ptr<TMvkData>>& Items);
// What DropUnkept would take out of List, List unchanged: what the native
// file would not give back of a drawing about to be saved.
int CountUnkept(const TMvkList& List);

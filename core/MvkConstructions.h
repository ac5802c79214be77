#pragma once
// Constructions that take entities or make them: trimming a line at a circle,
// circles tangent to lines and circles, the touching points of a tangent
// line, the inside test of a closed polyline and the area of a polygon of
// survey points. They keep no state and read the entities' scaled points.
//
// Every construction that cannot be made (parallel lines, coinciding points,
// a point inside the circle it should touch ...) reports it through its
// result and leaves its arguments as they were: no result ever carries a
// NaN or an infinity.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/MvkTypes.h"

class TMvkArc;
class TMvkCurve;
class TMvkLine;
class TMvkServey;

// Cuts, shortens or extends Line where it meets a circle or circular arc,
// keeping the part that Pick chooses. Returns the second part when the line
// is split in two (tag 0, the line's other attributes), else null. Nothing
// changes (null) for an ellipse, a line that misses the circle or meets an
// arc only where it is open, and where the kept part would have no length.
// The caller logs the change for undo and redraws.
std::unique_ptr<TMvkLine> TrimLineByCircle(TMvkLine& Line, const TMvkArc& Circle, TFPoint Pick);

// The touching points of a line tangent to two circles, or to Circle1 from
// the point P1 when Circle2 is null. P1 and P2 come in as the picked points,
// whose sides of the centre line choose the tangent (same side: outer
// tangent, opposite sides: crossing tangent), and go out as the touching
// points; without Circle2, P1 stays the outside point. False, P1 and P2
// untouched, when no such tangent exists: a circle without size, concentric
// circles, one circle inside the other (outer tangent), overlapping circles
// (crossing tangent) or the point on or inside Circle1.
bool CircleTangentPoints(const TMvkArc& Circle1, const TMvkArc* Circle2, TFPoint& P1,
                         TFPoint& P2);

// The circles below are full circles (start 0, end 2pi, tilt 0, flatness 1,
// tag 0, state 0) with the caller's attributes, or null when the points and
// lines define none.

// The circle through three points; null when two coincide or all lie on a line.
std::unique_ptr<TMvkArc> CircleThrough3Points(TFPoint P1, TFPoint P2, TFPoint P3, uint8_t Group,
                                              uint8_t Layer, uint8_t Colour, uint8_t LineType);

// The smaller circle through P1 and P2 that touches the line through Line's
// ends. Null when the points coincide, lie on opposite sides of the line or
// both on it, when the chord is perpendicular to the line (two circles of
// equal size, neither preferred) or when the line has no length.
std::unique_ptr<TMvkArc> CircleThrough2PointsTangent(TFPoint P1, TFPoint P2, const TMvkLine& Line,
                                                     uint8_t Group, uint8_t Layer, uint8_t Colour,
                                                     uint8_t LineType);

// The smaller circle through P that touches the lines through both entities,
// centred on the bisector of the angle between the rays from their crossing
// towards their ends (or their starts, where an end is the crossing). Null
// for parallel lines, a line without length, P at the crossing or P in an
// angle beside that one.
std::unique_ptr<TMvkArc> CircleThroughPointTangent2(TFPoint P, const TMvkLine& Line1,
                                                    const TMvkLine& Line2, uint8_t Group,
                                                    uint8_t Layer, uint8_t Colour,
                                                    uint8_t LineType);

// The inscribed circle of the triangle that the lines through the three
// entities form; null when two of them are parallel or all three meet in
// one point.
std::unique_ptr<TMvkArc> CircleTangentTo3Lines(const TMvkLine& Line1, const TMvkLine& Line2,
                                               const TMvkLine& Line3, uint8_t Group,
                                               uint8_t Layer, uint8_t Colour, uint8_t LineType);

// Whether P lies inside the closed outline of the polyline's segments, by
// the even-odd rule, so the answer is the same whichever way the outline
// runs. A polyline whose last end misses its first start is closed by the
// chord between them. A point on the outline is inside; an empty polyline
// contains nothing.
bool PointInsideCurve(TFPoint P, const TMvkCurve& Curve);

// Area of the closed polygon through the survey points in order, from their
// survey coordinates (SurveyX, SurveyY) by the coordinate method, the
// coordinates taken to the millimetre and the area computed exactly from
// them; the same for either orientation. Fewer than three points give 0;
// null entries are skipped.
Extended SurveyPolygonArea(std::span<const TMvkServey* const> Points);
// The same with the points given by their numbers, each an index into
// Lookup (the document's survey point list, null where no point has the
// number). No area when a number names no point.
std::optional<Extended> SurveyPolygonArea(std::span<const int32_t> Numbers,
                                          std::span<const std::unique_ptr<TMvkServey>> Lookup);

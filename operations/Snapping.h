#pragma once
// The snap: the point that a right click "reads" from the drawing near the
// pointer - a survey point, a point entity, an end of a line, polyline
// segment, arc, text baseline, dimension part or picture corner, or the
// crossing of the first two outlines that pass near the pointer.

#include <QPoint>
#include <variant>

#include "core/MvkTypes.h"

class TMvkArc;
class TOperationHost;

// One outline that passes near the pointer: a straight segment or an arc.
struct TSnapSegment {
  TFPoint A;
  TFPoint B;
};
using TSnapOutline = std::variant<TSnapSegment, const TMvkArc*>;

// The crossing of Reference and Other nearest to P, only where it lies on
// both drawn outlines (segments between their ends, arcs between their
// start and end angles) and within T of P.
bool IntersectNear(TFPoint& X, const TSnapOutline& Reference, const TSnapOutline& Other, TFPoint P,
                   Extended T);

// The read point near Pixel into P, with the snap marker drawn there; false
// (and with ReportMiss a beep and "読取可能データ無し") when none. Deleted
// entities are never read.
bool SnapPoint(TOperationHost& Host, TFPoint& P, QPoint Pixel, bool ReportMiss);

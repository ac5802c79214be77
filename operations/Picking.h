#pragma once
// Picks of one entity of a list of the current document under the pointer.
// Groups 0 to 15, in each its layers 0 to 15, in each bucket the entities
// in list order; deleted entities (state 4) are never picked, and neither
// are auxiliary lines (line type 9) while they are hidden. A miss with
// ReportMiss beeps and says "読み取り可能データ無し".

#include <QPoint>

class TOperationHost;

// The first entity of list ListKind of a pickable group and layer that the
// list's hit test finds: point test for points and arrows (kinds 0, 1),
// segment test for lines (2) and each segment of a polyline (3, the
// segment's index into Part), the 5-degree outline walk for arcs (4), the
// text test (7), the parts of a dimension (8). Paints, pictures and
// objects are never hit. Its index, or -1.
int PickInLayers(TOperationHost& Host, QPoint Pixel, int ListKind, bool ReportMiss, int& Part);
// The line (or other segment-like entity) of list ListKind nearest to the
// pointer by the perpendicular test; of equal distances the first visited.
// For list kind 1 the first point that passes the point test.
int PickNearestLine(TOperationHost& Host, QPoint Pixel, int ListKind, bool ReportMiss);
// The first entity of ListKind on a shown group and layer whose first
// point lies within the tolerance.
int PickPointInShownLayers(TOperationHost& Host, QPoint Pixel, int ListKind, bool ReportMiss);

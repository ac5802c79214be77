#pragma once
// Outlines that share a stretch of boundary bound one region. The path
// operations that unite a building's footprint and its shadow leave such a
// region now and then as two outlines touching along an edge (the
// footprint and the part beyond it, where a side of the one lies on a side
// of the other); joined, the region is one outline with one time label.

#include <QPolygonF>
#include <vector>

// Outlines (each without its closing vertex, turning anticlockwise) with
// every two that share boundary of some length joined into one along what
// they share; the others as they were. Holes that a join closes are left
// out, as they are of every outline.
std::vector<QPolygonF> JoinTouchingOutlines(std::vector<QPolygonF> Outlines);

#pragma once
// The equal-time lines of a sun-shadow diagram: the edge of the ground
// shaded longer than a given time by the minute outlines, traced on rows
// 0.1 mm apart on the paper whatever the diagram's size, each row's
// crossings found exactly. Where that edge runs along a building's walls
// it is no line of the diagram: a line ends at the walls it meets.

#include <QPolygonF>
#include <vector>

struct TEqualTimeLine {
  QPolygonF Points;
  bool Closed = false;  // a ring of its own, off the buildings
};

// Minutes: the minute outlines (each minute's outlines as closed polygons);
// Footprints: the buildings' outlines, shaded all the time.
std::vector<TEqualTimeLine> TraceEqualTimeLines(const std::vector<std::vector<QPolygonF>>& Minutes,
                                                const std::vector<QPolygonF>& Footprints, int MinutesShaded);

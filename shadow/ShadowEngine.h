#pragma once
// The shadow outlines of one instant: every building of the diagram casts
// the region swept by its outline lines between their corners and the
// corners' shadow points; the regions of all buildings are joined, and each
// separate region's outer boundary is one outline on the paper.

#include <QPolygonF>
#include <functional>
#include <vector>

#include "core/MvkTypes.h"
#include "platform/CanvasTypes.h"
#include "shadow/ShadowBuildings.h"

struct TShadowParams {
  double Latitude = 0;     // degrees
  double Declination = 0;  // degrees
  double PlaneHeight = 0;  // metres
  double TrueNorth = 0;    // degrees, counter-clockwise from +Y
  Extended InvScale = 1;   // 1 / the group's scale
  TColor Color = 0xFFFFFF; // 0xFFFFFF: no shadow paint
  int Hokkaido = 0;
};

// The area of a polygon (its closing side implied), positive when it turns
// anticlockwise.
double SignedArea(const QPolygonF& P);

// The outlines (open polygons: the closing edge runs from the last vertex
// back to the first) at hour angle HourAngle degrees; none while the sun is
// down or no building rises above the plane.
std::vector<QPolygonF> ShadowOutlines(const TShadowData& Data, const TShadowParams& Params, double HourAngle);

// The minute outlines of the regulation window (8:00 to 16:00, with the
// Hokkaido rule 9:00 to 15:00): entry k is minute k of the window. Done,
// when given, hears of each minute computed (0, 1, ...), for a gauge.
std::vector<std::vector<QPolygonF>> MinuteOutlines(const TShadowData& Data, const TShadowParams& Params,
                                                   const std::function<void(int Step)>& Done = {});

// The outlines of the buildings that rise above the plane, which every
// minute outline holds; the equal-time lines end at them
// (shadow/EqualTimeTrace.h).
std::vector<QPolygonF> BuildingFootprints(const TShadowData& Data);

// Minutes in shadow at P, and the intervals as (first minute, end minute).
struct TShadowTime {
  int Total = 0;
  std::vector<std::pair<int, int>> Intervals;
};
TShadowTime ShadowTimeAt(const std::vector<std::vector<QPolygonF>>& Minutes, TFPoint P, int Cap);

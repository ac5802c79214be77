#pragma once
// The outlines and lines of the analysis as drawing entities: polylines in
// the canvas's current group, layer and colour, their labels and shadow
// paints. Each entity goes into the document through the undo log, and the
// caller is told what was made, so that it can take back exactly its own
// entities later.

#include <QPolygonF>
#include <QString>
#include <vector>

#include "platform/CanvasTypes.h"
#include "shadow/EqualTimeTrace.h"

#include "core/MvkCanvasModel.h"
class TMvkData;
class TMvkList;

struct TMadeEntity {
  TMvkData* Data = nullptr;
  int ListKind = 0;
};

// The time outlines of one instant (hour angle in degrees): a polyline each
// (line type 1 on the hour, 2 on the half hour), the time label of the
// first at the start of its second side (text begins there), of the others
// at the end of their second side (text ends there), and a paint of Color
// each unless Color is 0xFFFFFF.
void MakeTimeOutlines(TMvkCanvasModel& Canvas, const std::vector<QPolygonF>& Outlines, double HourAngle,
                      int TextKind, TColor Color, std::vector<TMadeEntity>& Made);
// Equal-time lines for Minutes: a polyline each (closed for a ring) and one
// label centred on the highest point of them all.
void MakeEqualTimeLines(TMvkCanvasModel& Canvas, const std::vector<TEqualTimeLine>& Lines, int Minutes, int TextKind,
                        std::vector<TMadeEntity>& Made);
// "%2d時間日影線" or "%2d時間%2d分日影線".
QString EqualTimeLabel(int Minutes);
// Grey paints of the animation frames, tagged Frame, appended to List.
void AddFramePaints(TMvkList& List, const std::vector<QPolygonF>& Outlines, int Frame);
// Takes back what Made lists and the document still holds, each as a
// logged deletion; Made is emptied. The number of entities taken back by
// list kind is added to Counts.
void TakeBackMade(TMvkCanvasModel& Canvas, std::vector<TMadeEntity>& Made, int (&Counts)[10]);
// Whether the document still holds the entity (an undo may have taken it).
bool DocumentHolds(TMvkCanvasModel& Canvas, const TMadeEntity& Made);

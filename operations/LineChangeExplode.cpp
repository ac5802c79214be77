/*
 * Replaces polylines by clones of their segments, each logged as an added line before the polyline
 * itself is logged as deleted.
 */
#include "operations/LineChangeExplode.h"

#include <memory>

#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"

int ExplodePolyline(TMvkCanvasModel& Canvas, int Index) {
  TMvkList& Polylines = *Canvas.DocLists[lkCurves];
  if (Index < 0 || Index >= Polylines.Count()) return -1;
  auto* Polyline = dynamic_cast<TMvkCurve*>(Polylines.Item(Index));
  if (Polyline == nullptr) return -1;
  Polyline->SetState(stNormal);
  Canvas.DrawData(*Polyline, 4);
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  for (const auto& Segment : Polyline->Segments) {
    std::unique_ptr<TMvkData> Line = Segment->Clone();
    Line->SetState(stNormal);
    // Keeps the line reachable for the log and the drawing after its ownership has moved into the
    // list.
    TMvkData* Raw = Line.get();
    Lines.InsertInLayer(Polyline->LayerGroup, Polyline->Layer, std::move(Line));
    Canvas.LogChange(Raw, ckAdded, lkLines);
    Canvas.DrawData(*Raw, 0);
  }
  // Read before the deletion is logged, while the polyline is still in its list.
  const int Made = Polyline->Count();
  // The log takes the polyline out of its list and keeps it for the undo.
  Canvas.LogChange(Polyline, ckDeleted, lkCurves);
  return Made;
}

int ExplodeSelectedPolylines(TMvkCanvasModel& Canvas, int& Polylines) {
  Polylines = 0;
  int Made = 0;
  TMvkList& List = *Canvas.DocLists[lkCurves];
  // Backwards, because each explode removes an item: the indices still to be visited stay valid.
  for (int i = List.Count() - 1; i >= 0; --i) {
    if (List.Item(i)->State != stSelected) continue;
    const int N = ExplodePolyline(Canvas, i);
    if (N < 0) continue;
    ++Polylines;
    Made += N;
  }
  return Made;
}

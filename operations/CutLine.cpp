/*
 * Divides one line, polyline or open arc by shortening it in place and building a second entity
 * from the cut to the old end. CutLineAt picks the cutter by list kind. Each cutter first finds
 * the cut point and refuses there if it is unfit, then logs the entity as modified, moves the new
 * half into the document list and logs that as added. The old end has to be read before the entity
 * is shortened.
 */
#include "operations/CutLine.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "operations/EraseOps.h"

namespace {

// The foot of P on segment A-B when it lies strictly between the ends and
// leaves on each side a line the file keeps.
bool FootStrictlyInside(TFPoint P, TFPoint A, TFPoint B, TFPoint& Foot) {
  const Extended DX = static_cast<Extended>(B.X) - A.X;
  const Extended DY = static_cast<Extended>(B.Y) - A.Y;
  const Extended L2 = DX * DX + DY * DY;
  if (L2 <= 0) return false;
  // T is the foot's place along A-B as a fraction: for A (0,0), B (10,0) and P (3,4) it is 30 /
  // 100 = 0.3, which puts Foot at (3,0). Foot is written before the range test, so it means
  // something only when true is returned.
  const Extended T = ((P.X - A.X) * DX + (P.Y - A.Y) * DY) / L2;
  Foot = TFPoint{static_cast<float>(A.X + DX * T), static_cast<float>(A.Y + DY * T)};
  return T > 0 && T < 1 && MakesLine(A, Foot) && MakesLine(Foot, B);
}

bool CutStraight(TMvkCanvasModel& Canvas, TFPoint P, TMvkLine& Line, TFPoint& Cut) {
  const TFPoint P2 = Line.GetEndPos();
  if (!FootStrictlyInside(P, Line.GetPos(), P2, Cut)) return false;
  auto Piece =
      std::make_unique<TMvkLine>(Cut, 0, P2, Line.LineType, Line.Color, Line.State, Line.Layer, Line.LayerGroup);
  // SubKind is not among the constructor's arguments, so it is carried over separately.
  Piece->SubKind = Line.SubKind;
  Canvas.LogChange(&Line, ckModified, lkLines);
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  const int Index = Lines.InsertInLayer(Line.LayerGroup, Line.Layer, std::move(Piece));
  // The list has taken the piece over and Piece is empty by now, so the entity is reached through
  // its index.
  Canvas.LogChange(Lines.Item(Index), ckAdded, lkLines);
  Line.SetEndPos(Cut);
  return true;
}

bool CutPolyline(TMvkCanvasModel& Canvas, TFPoint P, int SegmentIndex, TMvkCurve& Curve, TFPoint& Cut) {
  TMvkLine* Segment = Curve.GetItem(SegmentIndex);
  if (Segment == nullptr) return false;
  const TFPoint P2 = Segment->GetEndPos();
  if (!FootStrictlyInside(P, Segment->GetPos(), P2, Cut)) return false;
  Canvas.LogChange(&Curve, ckModified, lkCurves);
  auto Next =
      std::make_unique<TMvkCurve>(Cut, 0, Curve.LineType, Curve.Color, Curve.State, Curve.Layer, Curve.LayerGroup);
  auto First = std::make_unique<TMvkLine>(Cut, 0, P2, Segment->LineType, Segment->Color, Segment->State, Segment->Layer,
                                          Segment->LayerGroup);
  Next->Add(std::move(First));
  // The picked segment keeps its first half. The segments after it then move over from the same
  // index, as the rest close up: cutting segment 1 of five leaves 0 and 1 here and gives Next
  // four.
  Segment->SetEndPos(Cut);
  while (Curve.Count() > SegmentIndex + 1) Next->Add(Curve.Extract(SegmentIndex + 1));
  TMvkList& Curves = *Canvas.DocLists[lkCurves];
  const int Index = Curves.InsertInLayer(Curve.LayerGroup, Curve.Layer, std::move(Next));
  Canvas.LogChange(Curves.Item(Index), ckAdded, lkCurves);
  return true;
}

bool CutArc(TMvkCanvasModel& Canvas, TFPoint P, TMvkArc& Arc, TFPoint& Cut) {
  if (!Arc.IsOpenArc()) return false;
  const Extended Direction = DirectionFrom(Arc.GetPos(), P);
  const Extended A = FoldTurn(Arc.Flatness == 1.0f ? Direction - Arc.Tilt : Arc.ParamAngle(Direction));
  // Measured from the arc's start, so that an arc running across zero is still one range: with a
  // start of 350 degrees and a cut at 10, Along is 20.
  const Extended Along = FoldTurn(A - Arc.StartAngle);
  if (Along < AngleTolerance || Along > Arc.Sweep() - AngleTolerance) return false;
  auto Piece =
      std::make_unique<TMvkArc>(Arc.GetPos(), 0, Arc.Tilt, Arc.EndAngle, static_cast<float>(A), Arc.Flatness,
                                Arc.GetRadius(), Arc.LineType, Arc.Color, Arc.State, Arc.Layer, Arc.LayerGroup);
  Canvas.LogChange(&Arc, ckModified, lkArcs);
  TMvkList& Arcs = *Canvas.DocLists[lkArcs];
  const int Index = Arcs.InsertInLayer(Arc.LayerGroup, Arc.Layer, std::move(Piece));
  Canvas.LogChange(Arcs.Item(Index), ckAdded, lkArcs);
  // Piece has already taken the old EndAngle, so the arc can now be cut back to A.
  Arc.SetField(4, static_cast<float>(A));
  Cut = Arc.PointAt(A);
  return true;
}

}  // namespace

bool CutLineAt(TMvkCanvasModel& Canvas, TFPoint P, int SegmentIndex, TMvkData& Data, int ListKind, TFPoint& Cut) {
  switch (ListKind) {
    case lkLines:
      if (auto* Line = dynamic_cast<TMvkLine*>(&Data)) return CutStraight(Canvas, P, *Line, Cut);
      return false;
    case lkCurves:
      if (auto* Curve = dynamic_cast<TMvkCurve*>(&Data)) return CutPolyline(Canvas, P, SegmentIndex, *Curve, Cut);
      return false;
    case lkArcs:
      if (auto* Arc = dynamic_cast<TMvkArc*>(&Data)) return CutArc(Canvas, P, *Arc, Cut);
      return false;
    default:
      return false;
  }
}

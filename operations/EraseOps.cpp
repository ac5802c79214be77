/*
 * Takes entities, or parts of them, out of the canvas's document lists and logs each change. The
 * partial erases turn both cut points into distances or angles measured along the entity, then
 * delete it, move one end, or shorten it and add a copy for the other side. A deletion draws the
 * entity off the screen before logging it, while a modification is logged first, with the old
 * shape and state still in place.
 */
#include "operations/EraseOps.h"

#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"

namespace {

// Null for a kind outside 0 to lkObjects, so callers test the result before they use the list.
TMvkList* DocList(TMvkCanvasModel& Canvas, int ListKind) {
  if (ListKind < 0 || ListKind > lkObjects) return nullptr;
  return Canvas.DocLists[static_cast<std::size_t>(ListKind)];
}

// Compares addresses, not contents. The bucket named by the entity's own group and layer is
// searched first; the full scan then finds one that sits in another bucket than those fields say.
bool InList(const TMvkList& List, const TMvkData& Data) {
  const int Start = List.LayerStart(Data.LayerGroup, Data.Layer);
  const int End = Start + List.LayerCount(Data.LayerGroup, Data.Layer);
  for (int i = Start; i < End; ++i) {
    if (List.Item(i) == &Data) return true;
  }
  for (int i = 0; i < List.Count(); ++i) {
    if (List.Item(i) == &Data) return true;
  }
  return false;
}

// A copy of Data put last in its own bucket of List, logged as added.
TMvkData* AddCopy(TMvkCanvasModel& Canvas, TMvkList& List, const TMvkData& Data) {
  const int Index = List.CopyOffset(Data.LayerGroup, Data.Layer, true, stNormal, TFPoint{0, 0}, Data);
  TMvkData* Copy = List.Item(Index);
  if (Copy != nullptr) Canvas.LogChange(Copy, ckAdded, List.ListKind);
  return Copy;
}

// Where along the line from A in direction U (unit) the foot of P lies.
Extended Along(TFPoint A, Extended UX, Extended UY, TFPoint P) {
  // The dot product with the unit direction: below 0 the foot lies before A, above the line's
  // length it lies beyond the far end.
  return (static_cast<Extended>(P.X) - A.X) * UX + (static_cast<Extended>(P.Y) - A.Y) * UY;
}

TFPoint PointAlong(TFPoint A, Extended UX, Extended UY, Extended T) {
  return TFPoint{static_cast<float>(A.X + UX * T), static_cast<float>(A.Y + UY * T)};
}

}  // namespace

// fmod keeps the sign, so a negative rest gets one turn added: -90 degrees becomes 270. A rest
// just below zero can round up to a full turn, which the last test takes to 0 so that the range
// stays half-open.
Extended FoldTurn(Extended Angle) {
  Angle = std::fmod(Angle, TwoPi);
  if (Angle < 0) Angle += TwoPi;
  if (Angle >= TwoPi) Angle = 0;
  return Angle;
}

Extended DirectionFrom(TFPoint Centre, TFPoint P) {
  return FoldTurn(std::atan2(static_cast<Extended>(P.Y) - Centre.Y, static_cast<Extended>(P.X) - Centre.X));
}

bool EraseEntity(TMvkCanvasModel& Canvas, TMvkData& Data, int ListKind) {
  TMvkList* List = DocList(Canvas, ListKind);
  if (List == nullptr || !InList(*List, Data)) return false;
  Canvas.DrawData(Data, 4);
  Canvas.LogChange(&Data, ckDeleted, static_cast<uint8_t>(ListKind));
  return true;
}

TPartialEraseResult PartialEraseLine(TMvkCanvasModel& Canvas, TMvkLine& Line, TFPoint First, TFPoint Second) {
  TPartialEraseResult Result;
  const TFPoint P1 = Line.GetPos();
  const TFPoint P2 = Line.GetEndPos();
  const Extended Length = FPointDistance(P1, P2);
  TMvkList* Lines = DocList(Canvas, lkLines);
  if (Length <= 0 || Lines == nullptr) return Result;
  // Exact ends are matched in either order before anything is projected, because a projected foot
  // carries rounding and might miss the end it came from.
  if ((First == P1 && Second == P2) || (First == P2 && Second == P1)) {
    Line.State = stNormal;
    if (EraseEntity(Canvas, Line, lkLines)) Result.Kind = TPartialErase::Whole;
    return Result;
  }
  const Extended UX = (static_cast<Extended>(P2.X) - P1.X) / Length;
  const Extended UY = (static_cast<Extended>(P2.Y) - P1.Y) / Length;
  const Extended TA = Along(P1, UX, UY, First);
  const Extended TB = Along(P1, UX, UY, Second);
  const auto Inside = [&](Extended T) { return T > 0 && T < Length; };
  const TFPoint A = PointAlong(P1, UX, UY, TA);
  const TFPoint B = PointAlong(P1, UX, UY, TB);
  // One cut on an end: the end moves to the other cut, which must lie
  // inside the line so that the line never grows or turns over.
  int MovedEnd = 0;
  TFPoint NewEnd;
  if (First == P1 && Inside(TB)) {
    MovedEnd = 1, NewEnd = B;
  } else if (First == P2 && Inside(TB)) {
    MovedEnd = 2, NewEnd = B;
  } else if (Second == P1 && Inside(TA)) {
    MovedEnd = 1, NewEnd = A;
  } else if (Second == P2 && Inside(TA)) {
    MovedEnd = 2, NewEnd = A;
  }
  if (MovedEnd != 0) {
    Canvas.LogChange(&Line, ckModified, lkLines);
    Line.State = stNormal;
    if (MovedEnd == 1)
      Line.SetPos(NewEnd);
    else
      Line.SetEndPos(NewEnd);
    Result.Kind = TPartialErase::Shortened;
    return Result;
  }
  // A and B are already rounded to single precision here, so cuts that differ only slightly in TA
  // and TB but land on one point are refused too, before anything is logged.
  if (!Inside(TA) || !Inside(TB) || A == B) return Result;
  Canvas.LogChange(&Line, ckModified, lkLines);
  Line.State = stNormal;
  TMvkData* Copy = AddCopy(Canvas, *Lines, Line);
  if (Copy == nullptr) return Result;
  // The line keeps the side next to First and the copy the side next to Second. On a line from
  // (0,0) to (10,0), cuts at (3,2) and (7,-1) give TA = 3 and TB = 7: the line ends at 3, the copy
  // starts at 7. With the cuts swapped, the line keeps 7 to 10 and the copy 0 to 3.
  if (TA < TB) {
    Line.SetEndPos(A);
    Copy->SetPos(B);
  } else {
    Line.SetPos(A);
    Copy->SetEndPos(B);
  }
  Result.Kind = TPartialErase::Split;
  Result.Piece = Copy;
  return Result;
}

TPartialEraseResult PartialEraseArc(TMvkCanvasModel& Canvas, TMvkArc& Arc, TFPoint First, TFPoint Second) {
  TPartialEraseResult Result;
  TMvkList* Arcs = DocList(Canvas, lkArcs);
  if (Arcs == nullptr || Arc.Flatness != 1.0f || Arc.GetRadius() <= 0) return Result;
  const TFPoint Centre = Arc.GetPos();
  // The stored angles are measured from the tilt.
  const Extended A = FoldTurn(DirectionFrom(Centre, First) - Arc.Tilt);
  const Extended B = FoldTurn(DirectionFrom(Centre, Second) - Arc.Tilt);
  if (std::fabs(A - B) < AngleTolerance) return Result;
  // A closed circle has no ends to compare with, so one gap just opens it: what remains runs
  // counter-clockwise from B to A. Cuts at 0 and then 90 degrees leave the arc from 90 round to 0.
  if (!Arc.IsOpenArc()) {
    Canvas.LogChange(&Arc, ckModified, lkArcs);
    Arc.State = stNormal;
    Arc.SetField(3, static_cast<float>(B));
    Arc.SetField(4, static_cast<float>(A));
    Result.Kind = TPartialErase::Shortened;
    return Result;
  }
  // The cuts as distances from the start, in order along the arc.
  const Extended Start = Arc.StartAngle;
  const Extended Span = Arc.Sweep();
  const auto FromStart = [&](Extended Angle) {
    Extended R = FoldTurn(Angle - Start);
    // Just before the start counts as the start itself.
    if (R > TwoPi - AngleTolerance) R = 0;
    return R;
  };
  // Measuring from the start removes the wrap at 0 degrees. For an arc from 350 to 50 degrees
  // (sweep 60), cuts at 20 and 0 become Low = 10 and High = 30; the arc keeps 350 to 0 and the
  // piece gets 20 to 50.
  const Extended Low = std::min(FromStart(A), FromStart(B));
  const Extended High = std::max(FromStart(A), FromStart(B));
  if (High > Span + AngleTolerance) return Result;
  const bool AtStart = Low < AngleTolerance;
  const bool AtEnd = High > Span - AngleTolerance;
  if (AtStart && AtEnd) {
    Arc.State = stNormal;
    if (EraseEntity(Canvas, Arc, lkArcs)) Result.Kind = TPartialErase::Whole;
    return Result;
  }
  Canvas.LogChange(&Arc, ckModified, lkArcs);
  Arc.State = stNormal;
  if (AtStart) {
    Arc.SetField(3, static_cast<float>(FoldTurn(Start + High)));
    Result.Kind = TPartialErase::Shortened;
  } else if (AtEnd) {
    Arc.SetField(4, static_cast<float>(FoldTurn(Start + Low)));
    Result.Kind = TPartialErase::Shortened;
  } else {
    // Copied while the arc still has its full sweep, so each half only needs one angle changed.
    // Whatever the order of the cuts, the arc keeps the start side.
    auto* Copy = dynamic_cast<TMvkArc*>(AddCopy(Canvas, *Arcs, Arc));
    if (Copy == nullptr) return Result;
    Arc.SetField(4, static_cast<float>(FoldTurn(Start + Low)));
    Copy->SetField(3, static_cast<float>(FoldTurn(Start + High)));
    Result.Kind = TPartialErase::Split;
    Result.Piece = Copy;
  }
  return Result;
}

void EraseSelection(TMvkCanvasModel& Canvas, bool Inverse, const TLayerTest& Searchable, int (&Counts)[10]) {
  std::fill(std::begin(Counts), std::end(Counts), 0);
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    TMvkList* List = DocList(Canvas, Kind);
    if (List == nullptr) continue;
    int i = 0;
    while (i < List->Count()) {
      TMvkData* Data = List->Item(i);
      bool Erase = false;
      if (Data->State == stSelected) {
        // A selected entity is only deselected and redrawn here; the layer test below is not
        // reached for it in this visit, so it survives.
        if (Inverse) {
          Data->State = stNormal;
          Canvas.DrawData(*Data, 0);
        } else {
          Erase = true;
        }
      } else if (Inverse) {
        // An empty Searchable lets every layer through.
        Erase = !Searchable || Searchable(Data->LayerGroup, Data->Layer);
      }
      if (!Erase) {
        ++i;
        continue;
      }
      // The walk stays at the same index: the next entity moves up.
      ++Counts[Kind];
      Canvas.DrawData(*Data, 4);
      Canvas.LogChange(Data, ckDeleted, static_cast<uint8_t>(Kind));
      if (List->Item(i) == Data) ++i;  // not taken out: never loop on it
    }
  }
}

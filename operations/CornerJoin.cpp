#include "operations/CornerJoin.h"

#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "operations/EraseOps.h"

namespace {

constexpr uint8_t kOnBoth = 0;

// The line's new ends about the corner X: the corner becomes its first
// point. Beyond is whether X lies off the line (the nearer end is then
// carried to X); otherwise the part on the pick's side stays.
void AdjustLine(TMvkLine& Line, TFPoint X, TFPoint Pick, bool Beyond) {
  const TFPoint P1 = Line.GetPos();
  const TFPoint P2 = Line.GetEndPos();
  TFPoint Far;
  if (Beyond) {
    Far = FPointDistance(P2, X) < FPointDistance(P1, X) ? P1 : P2;
  } else {
    Far = FPointDistance(P1, Pick) < FPointDistance(P1, X) ? P1 : P2;
  }
  Line.SetPos(X);
  Line.SetEndPos(Far);
}

// Whether X lies beyond the line's ends: seen from X both ends lie in
// nearly the same direction.
bool BeyondLine(const TMvkLine& Line, TFPoint X) {
  const Extended A1 = DirectionFrom(X, Line.GetPos());
  const Extended A2 = DirectionFrom(X, Line.GetEndPos());
  Extended D = std::fabs(A1 - A2);
  if (D > PiExt) D = TwoPi - D;
  return D < HalfPi;
}

// The arc's angle (its stored kind: a circle's direction less the tilt, an
// ellipse's parameter) of the outline point in the direction of P.
Extended ArcAngleOf(const TMvkArc& Arc, TFPoint P) {
  const Extended Direction = DirectionFrom(Arc.GetPos(), P);
  return FoldTurn(Arc.Flatness == 1.0f ? Direction - Arc.Tilt : Arc.ParamAngle(Direction));
}

// The arc cut back or extended to X: the part between X and the pick
// stays; with X outside the arc the end nearer the pick moves to X.
void AdjustArc(TMvkArc& Arc, TFPoint X, TFPoint Pick) {
  const Extended Start = Arc.StartAngle;
  const Extended Span = Arc.IsOpenArc() ? Arc.Sweep() : TwoPi;
  const Extended AX = ArcAngleOf(Arc, X);
  const Extended RelX = FoldTurn(AX - Start);
  const Extended RelQ = FoldTurn(ArcAngleOf(Arc, Pick) - Start);
  bool MoveStart;
  if (RelX < Span) {
    MoveStart = RelX < RelQ;
  } else {
    MoveStart = Span - RelQ > RelQ;
  }
  Arc.SetField(MoveStart ? 3 : 4, static_cast<float>(AX));
}

TFPoint Nearer(TFPoint A, TFPoint B, TFPoint To) { return FPointDistance(A, To) <= FPointDistance(B, To) ? A : B; }

TCornerResult LineAndLine(TMvkCanvasModel& Canvas, TFPoint FirstPick, TFPoint SecondPick, TMvkLine& First,
                          TMvkLine& Second, bool JoinCollinear, bool Log) {
  TCornerResult Result;
  TFPoint X;
  const uint8_t R = LineIntersection(X, First.GetPos(), First.GetEndPos(), Second.GetEndPos(), Second.GetPos());
  if (R == 4 || (R == 5 && !JoinCollinear)) return Result;
  if (R == 5) {
    // The merged line spans all four ends along the first line's direction.
    const TFPoint P1 = First.GetPos();
    const TFPoint P2 = First.GetEndPos();
    const Extended L = FPointDistance(P1, P2);
    if (L <= 0) return Result;
    const Extended UX = (static_cast<Extended>(P2.X) - P1.X) / L;
    const Extended UY = (static_cast<Extended>(P2.Y) - P1.Y) / L;
    TFPoint Low = P1, High = P2;
    Extended TLow = 0, THigh = L;
    for (const TFPoint Q : {Second.GetPos(), Second.GetEndPos()}) {
      const Extended T = (Q.X - P1.X) * UX + (Q.Y - P1.Y) * UY;
      if (T < TLow) TLow = T, Low = Q;
      if (T > THigh) THigh = T, High = Q;
    }
    if (Log) Canvas.LogChange(&First, ckModified, lkLines);
    First.SetPos(Low);
    First.SetEndPos(High);
    Second.State = stNormal;
    if (Log) {
      Canvas.DrawData(Second, 4);
      Canvas.LogChange(&Second, ckDeleted, lkLines);
    } else {
      Second.State = stDeleted;
    }
    Result.Done = true;
    Result.Merged = true;
    return Result;
  }
  if (Log) {
    Canvas.LogChange(&First, ckModified, lkLines);
    Canvas.LogChange(&Second, ckModified, lkLines);
  }
  AdjustLine(First, X, FirstPick, R != kOnBoth && R != 2);
  AdjustLine(Second, X, SecondPick, R != kOnBoth && R != 3);
  Result.Done = true;
  return Result;
}

// The crossings of the line (as an infinite line) with the arc's outline.
bool LineMeetsArc(const TMvkLine& Line, const TMvkArc& Arc, TFPoint& C1, TFPoint& C2) {
  C1 = Line.GetPos();
  C2 = Line.GetEndPos();
  if (Arc.Flatness == 1.0f) return LineCircleIntersection(C1, C2, Arc.GetPos(), Arc.GetRadius());
  // The ellipse is crossed by a segment: the line reaches beyond it.
  const TFPoint M = Arc.GetPos();
  const Extended Reach = Arc.GetRadius() * std::max(1.0f, Arc.Flatness);
  TFPoint A = C1, B = C2;
  const Extended L = FPointDistance(C1, C2);
  PointTowards(C2, A, L + FPointDistance(C1, M) + Reach);
  PointTowards(C1, B, L + FPointDistance(C2, M) + Reach);
  const int Count = LineEllipseIntersection(A, B, M, Arc.GetRadius(), Arc.Flatness, Arc.Tilt);
  if (Count == 0) return false;
  C1 = A;
  C2 = Count == 2 ? B : A;
  return true;
}

TCornerResult LineAndArc(TMvkCanvasModel& Canvas, TMvkLine& Line, TFPoint LinePick, TMvkArc& Arc, TFPoint ArcPick,
                         bool Log) {
  TCornerResult Result;
  TFPoint C1, C2;
  if (!LineMeetsArc(Line, Arc, C1, C2)) return Result;
  const TFPoint X = Nearer(C1, C2, ArcPick);
  if (Log) {
    Canvas.LogChange(&Line, ckModified, lkLines);
    Canvas.LogChange(&Arc, ckModified, lkArcs);
  }
  AdjustLine(Line, X, LinePick, BeyondLine(Line, X));
  AdjustArc(Arc, X, ArcPick);
  Result.Done = true;
  return Result;
}

TCornerResult ArcAndArc(TMvkCanvasModel& Canvas, TFPoint FirstPick, TFPoint SecondPick, TMvkArc& First, TMvkArc& Second,
                        bool Log) {
  TCornerResult Result;
  if (First.Flatness != 1.0f || Second.Flatness != 1.0f) return Result;
  TFPoint C1, C2;
  if (!CircleCircleIntersection(C1, C2, First.GetPos(), Second.GetPos(), First.GetRadius(), Second.GetRadius())) {
    return Result;
  }
  const TFPoint X = Nearer(C1, C2, FirstPick);
  if (Log) {
    Canvas.LogChange(&First, ckModified, lkArcs);
    Canvas.LogChange(&Second, ckModified, lkArcs);
  }
  AdjustArc(First, X, FirstPick);
  AdjustArc(Second, X, SecondPick);
  Result.Done = true;
  return Result;
}

}  // namespace

TCornerResult CornerJoin(TMvkCanvasModel& Canvas, TFPoint FirstPick, TFPoint SecondPick, TMvkData& First,
                         TMvkData& Second, bool JoinCollinear, bool Log) {
  if (&First == &Second) return {};
  auto* L1 = dynamic_cast<TMvkLine*>(&First);
  auto* L2 = dynamic_cast<TMvkLine*>(&Second);
  auto* A1 = dynamic_cast<TMvkArc*>(&First);
  auto* A2 = dynamic_cast<TMvkArc*>(&Second);
  if (L1 != nullptr && L2 != nullptr) return LineAndLine(Canvas, FirstPick, SecondPick, *L1, *L2, JoinCollinear, Log);
  if (L1 != nullptr && A2 != nullptr) return LineAndArc(Canvas, *L1, FirstPick, *A2, SecondPick, Log);
  if (A1 != nullptr && L2 != nullptr) return LineAndArc(Canvas, *L2, SecondPick, *A1, FirstPick, Log);
  if (A1 != nullptr && A2 != nullptr) return ArcAndArc(Canvas, FirstPick, SecondPick, *A1, *A2, Log);
  return {};
}

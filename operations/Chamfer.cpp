#include "operations/Chamfer.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"

TChamferValues& ChamferValues() {
  static TChamferValues Values;
  return Values;
}

namespace {

// The kept far end of a line about the corner X: beyond the line the end
// farther from X, on it the end on the pick's side.
TFPoint KeptEnd(const TMvkLine& Line, TFPoint X, TFPoint Pick, bool Beyond) {
  const TFPoint P1 = Line.GetPos();
  const TFPoint P2 = Line.GetEndPos();
  if (Beyond) return FPointDistance(P1, X) > FPointDistance(P2, X) ? P1 : P2;
  return FPointDistance(P1, X) <= FPointDistance(P1, Pick) ? P2 : P1;
}

// The point at distance D from X towards K.
TFPoint Toward(TFPoint X, TFPoint K, Extended D) {
  const Extended L = FPointDistance(X, K);
  return TFPoint{static_cast<float>(X.X + (K.X - X.X) * D / L), static_cast<float>(X.Y + (K.Y - X.Y) * D / L)};
}

// Moves the line's end nearer to X onto T.
void TrimTo(TMvkLine& Line, TFPoint K, TFPoint T) {
  if (Line.GetPos() == K) {
    Line.SetEndPos(T);
  } else {
    Line.SetPos(T);
  }
}

// The rounding arc's centre: on the bisector, r / sin(half) from the corner.
TFPoint RoundingCentre(TFPoint X, TFPoint T1, TFPoint T2, Extended Rad, Extended Half) {
  const TFPoint Mid{static_cast<float>((T1.X + T2.X) / 2.0), static_cast<float>((T1.Y + T2.Y) / 2.0)};
  return Toward(X, Mid, Rad / std::sin(Half));
}

// Whether the cut makes shapes on the paper: each cut point lies off the
// corner and off the other, the lines keep a length, and the rounding arc
// has a centre and a radius the drawing holds. A length that vanishes on the
// paper's singles would otherwise make a chamfer of nothing or a centre of
// no number.
bool CutMakesShapes(TFPoint X, TFPoint K1, TFPoint K2, TFPoint T1, TFPoint T2, bool Rounded, Extended Rad,
                    Extended Half) {
  if (!IsStorablePoint(T1) || !IsStorablePoint(T2) || T1 == X || T2 == X || T1 == T2) return false;
  if (!MakesLine(K1, T1) || !MakesLine(K2, T2)) return false;
  if (!Rounded) return MakesLine(T1, T2);
  return IsStorablePoint(RoundingCentre(X, T1, T2, Rad, Half)) && IsShapeSize(Rad);
}

}  // namespace

TChamferResult ChamferLines(TMvkCanvasModel& Canvas, TFPoint FirstPick, TFPoint SecondPick, TMvkLine& First,
                            TMvkLine& Second, bool TrimFirst, bool TrimSecond, int Kind, Extended InvScale,
                            Extended Radius) {
  TChamferResult Result;
  TFPoint X;
  const uint8_t R = LineIntersection(X, First.GetPos(), First.GetEndPos(), Second.GetEndPos(), Second.GetPos());
  if (R == 4 || R == 5) return Result;
  const TFPoint K1 = KeptEnd(First, X, FirstPick, R != 0 && R != 2);
  const TFPoint K2 = KeptEnd(Second, X, SecondPick, R != 0 && R != 3);
  const Extended L1 = FPointDistance(X, K1);
  const Extended L2 = FPointDistance(X, K2);
  // Half the corner angle between the kept parts.
  const Extended Half = std::fabs(VertexAngle(X, K1, K2, 2)) / 2;
  if (L1 <= 0 || L2 <= 0 || !(Half > 0) || !(Half < HalfPi)) return Result;
  const TChamferValues& V = ChamferValues();
  Extended D1 = 0, D2 = 0;
  switch (Kind) {
    case ckBySides:
      D1 = V.SideLength1 * InvScale, D2 = V.SideLength2 * InvScale;
      break;
    case ckByFace:
      D1 = D2 = V.FaceLength * InvScale / 2 / std::sin(Half);
      break;
    case ckRounded:
      D1 = D2 = Radius * InvScale / std::tan(Half);
      break;
    default:
      return Result;
  }
  if (!(D1 > 0) || !(D2 > 0) || D1 >= L1 || D2 >= L2) return Result;
  const TFPoint T1 = Toward(X, K1, D1);
  const TFPoint T2 = Toward(X, K2, D2);
  const Extended Rad = Radius * InvScale;
  // Everything the cut makes is judged before either line changes.
  if (!CutMakesShapes(X, K1, K2, T1, T2, Kind == ckRounded, Rad, Half)) {
    Result.Shapeless = true;
    return Result;
  }
  Canvas.LogChange(&First, ckModified, lkLines);
  Canvas.LogChange(&Second, ckModified, lkLines);
  if (TrimFirst) TrimTo(First, K1, T1);
  if (TrimSecond) TrimTo(Second, K2, T2);
  if (Kind != ckRounded) {
    Canvas.LineTool(T1, T2, 0, 3);
    Result.MadeKind = lkLines;
  } else {
    // The arc runs counter-clockwise over the short way between the
    // tangents.
    const TFPoint B = RoundingCentre(X, T1, T2, Rad, Half);
    const Extended Cross =
        (static_cast<Extended>(T1.X) - B.X) * (T2.Y - B.Y) - (static_cast<Extended>(T1.Y) - B.Y) * (T2.X - B.X);
    if (Cross > 0) {
      Canvas.ArcPointsTool(B, T1, 3, T2, 1.0f, static_cast<float>(Rad));
    } else {
      Canvas.ArcPointsTool(B, T2, 3, T1, 1.0f, static_cast<float>(Rad));
    }
    Result.MadeKind = lkArcs;
  }
  Result.Done = true;
  return Result;
}

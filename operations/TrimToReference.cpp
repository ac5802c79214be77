/*
 * Brings a line's ends to where a reference line, circle or arc meets it. TrimToReference picks
 * the helper by the reference's actual type; each helper works out the new ends first, logs the
 * line while it still has the old ones, and only then changes it. An early return leaves Changed
 * false, nothing logged and no Piece.
 */
#include "operations/TrimToReference.h"

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkConstructions.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"

namespace {

TTrimResult ToLine(TMvkCanvasModel& Canvas, TMvkLine& Line, const TMvkLine& Reference, TFPoint Side) {
  TTrimResult Result;
  const TFPoint P1 = Line.GetPos();
  const TFPoint P2 = Line.GetEndPos();
  TFPoint X;
  const uint8_t R = LineIntersection(X, Reference.GetPos(), Reference.GetEndPos(), P1, P2);
  if (R >= 3 || X == P1 || X == P2) return Result;
  Canvas.LogChange(&Line, ckModified, lkLines);
  bool MoveSecond;
  // With a true crossing Side decides: for a line from 0 to 10 crossed at 6, Side at 2 gives 2 <
  // 6, so the end moves and 0 to 6 stays.
  if (R == 0) {
    MoveSecond = FPointDistance(P1, Side) < FPointDistance(P1, X);
  } else {
    MoveSecond = FPointDistance(P2, X) < FPointDistance(P1, X);
  }
  if (MoveSecond) {
    Line.SetEndPos(X);
  } else {
    Line.SetPos(X);
  }
  Result.Changed = true;
  return Result;
}

TTrimResult ToCircle(TMvkCanvasModel& Canvas, TMvkLine& Line, const TMvkArc& Circle, TFPoint Side) {
  TTrimResult Result;
  // Tried on a copy first, so that a line the circle leaves alone is not
  // logged.
  auto Trial = std::make_unique<TMvkLine>(Line.GetPos(), 0, Line.GetEndPos(), Line.LineType, Line.Color, Line.State,
                                          Line.Layer, Line.LayerGroup);
  std::unique_ptr<TMvkLine> Piece = TrimLineByCircle(*Trial, Circle, Side);
  if (Trial->GetPos() == Line.GetPos() && Trial->GetEndPos() == Line.GetEndPos() && !Piece) return Result;
  Canvas.LogChange(&Line, ckModified, lkLines);
  Line.SetPos(Trial->GetPos());
  Line.SetEndPos(Trial->GetEndPos());
  // The trial was built without SubKind, so the piece cut from it takes the line's.
  if (Piece) Piece->SubKind = Line.SubKind;
  Result.Piece = std::move(Piece);
  Result.Changed = true;
  return Result;
}

}  // namespace

TTrimResult TrimToReference(TMvkCanvasModel& Canvas, TMvkLine& Line, const TMvkData& Reference, TFPoint Side) {
  if (const auto* RefLine = dynamic_cast<const TMvkLine*>(&Reference)) return ToLine(Canvas, Line, *RefLine, Side);
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Reference)) return ToCircle(Canvas, Line, *Arc, Side);
  return {};
}

/*
 * Implements a straight line entity with two ends, and a variant that also carries a height for
 * each end. The first end lives in the base class and the second in EndPos, so most edits call the
 * base and then repeat the step for EndPos. While an end is being dragged, State limits moving and
 * scaling to that end. The selection tests read both ends through the getters and hand the
 * geometry to shared helpers.
 */
#include "core/MvkLine.h"

#include <algorithm>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

namespace {

// Only code 0, a meeting point on both segments, counts; parallel and collinear segments do not
// cross.
bool Crosses(TFPoint A1, TFPoint A2, TFPoint B1, TFPoint B2) {
  TFPoint X;
  return LineIntersection(X, A1, A2, B1, B2) == 0;
}

// Both ends beyond the same side of the touch rectangle: nothing can touch.
bool BothBeyondOneSide(TFPoint P, TFPoint Q, TFPoint LowerLeft, TFPoint UpperRight) {
  return (P.X < LowerLeft.X && Q.X < LowerLeft.X) || (P.Y < LowerLeft.Y && Q.Y < LowerLeft.Y) ||
         (P.X > UpperRight.X && Q.X > UpperRight.X) || (P.Y > UpperRight.Y && Q.Y > UpperRight.Y);
}

bool TouchesRect(TFPoint P, TFPoint Q, TFPoint C1, TFPoint C2) {
  // This quick rejection leaves undecided a segment that passes a corner diagonally, which the
  // diagonal test below settles: for the rectangle (0, 0) to (10, 10), the segment (-5, 5) to (5,
  // 20) gets past here but crosses neither diagonal.
  if (BothBeyondOneSide(P, Q, C1, C2)) return false;
  if (StrictlyInsideRect(P, C1, C2) || StrictlyInsideRect(Q, C1, C2)) return true;
  // Neither end inside: a segment through the rectangle must cross one of
  // its diagonals.
  const TFPoint Low{std::min(C1.X, C2.X), std::min(C1.Y, C2.Y)};
  const TFPoint High{std::max(C1.X, C2.X), std::max(C1.Y, C2.Y)};
  return Crosses(P, Q, Low, High) || Crosses(P, Q, TFPoint{Low.X, High.Y}, TFPoint{High.X, Low.Y});
}

}  // namespace

// ---- TMvkLine ----

TMvkLine::TMvkLine(TFPoint P1, int16_t Tag, TFPoint P2, uint8_t LineType, uint8_t Colour,
                   uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkData(P1, State, Layer, Group), EndPos(P2) {
  // Out-of-range values are replaced rather than refused: a colour of 10 or more becomes 0, and a
  // line type of 10 or more becomes 9.
  Color = Colour < 10 ? Colour : 0;
  this->LineType = LineType < 10 ? LineType : 9;
  DataTag = Tag;
}

void TMvkLine::SetEndCoord(int Axis, float Value) {
  if (Axis == 1)
    EndPos.X = Value;
  else
    EndPos.Y = Value;
}

TPenStyle TMvkLine::GetPenStyle() const { return LineTypeToPenStyle(LineType); }

Extended TMvkLine::GetLength() const { return FPointDistance(GetPos(), GetEndPos()); }

// Mode 2 gives radians counter-clockwise from +X, and 0 when both ends coincide.
Extended TMvkLine::GetAngle() const { return FPointAngle(GetPos(), GetEndPos(), 2); }

void TMvkLine::SetEndPos(TFPoint P) { EndPos = P; }

void TMvkLine::GetEndPos(TFPoint& P) const {
  // EndPos holds the unscaled value; an X of 10 with ScaleFactor 2 reads as 20. SetEndPos and
  // SetEndCoord store their argument as given.
  P = TFPoint{EndPos.X * ScaleFactor, EndPos.Y * ScaleFactor};
}

TFPoint TMvkLine::GetEndPos() const {
  TFPoint P;
  GetEndPos(P);
  return P;
}

void TMvkLine::Scale(Extended SX, Extended SY) {
  // In stDragEnd the first end stays fixed and in stDragStart the second does; in other states
  // both change. Move follows the same rule.
  if (State != stDragEnd) TMvkData::Scale(SX, SY);
  if (State != stDragStart) {
    EndPos.X = static_cast<float>(EndPos.X * SX);
    EndPos.Y = static_cast<float>(EndPos.Y * SY);
  }
}

void TMvkLine::Move(TFPoint D) {
  if (State != stDragEnd) TMvkData::Move(D);
  if (State != stDragStart) {
    EndPos.X += D.X;
    EndPos.Y += D.Y;
  }
}

void TMvkLine::Mirror(TFPoint A, TFPoint B) {
  TMvkData::Mirror(A, B);
  TFPoint P = GetEndPos();
  // The end is stored only when MirrorPoint reports success.
  if (MirrorPoint(P, A, B)) SetEndPos(P);
}

void TMvkLine::Rotate(Extended Angle) {
  TMvkData::Rotate(Angle);
  SetEndPos(RotatePoint(GetEndPos(), Angle));
}

bool TMvkLine::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  const TFPoint P{GetCoord(1) + Offset.X, GetCoord(2) + Offset.Y};
  const TFPoint E = GetEndPos();
  const TFPoint Q{E.X + Offset.X, E.Y + Offset.Y};
  // Mode 0 wants the whole line within the rectangle, so an end on the edge fails; other modes
  // accept a line that merely touches it.
  if (Mode == 0) return StrictlyInsideRect(P, C1, C2) && StrictlyInsideRect(Q, C1, C2);
  return TouchesRect(P, Q, C1, C2);
}

uint8_t TMvkLine::PolygonRelation(std::span<const TFPoint> Points) const {
  // The tests below read four corners by index, so fewer points count as outside.
  if (Points.size() < 4) return prOutside;
  const TFPoint P = GetPos();
  const TFPoint Q = GetEndPos();
  const bool FirstIn = PointInPolygon(P, Points);
  // The second end is tested first, which leaves three outcomes to sort out: both in, only the
  // second in, or only the first in.
  if (PointInPolygon(Q, Points)) return FirstIn ? prInside : prSecondInside;
  if (FirstIn) return prFirstInside;
  const TFPoint UpperLeft = Points[0], LowerLeft = Points[1], LowerRight = Points[2],
                UpperRight = Points[3];
  if ((P.X < UpperLeft.X && Q.X < UpperLeft.X) || (P.X > UpperRight.X && Q.X > UpperRight.X) ||
      (P.Y > UpperLeft.Y && Q.Y > UpperLeft.Y) || (P.Y < LowerLeft.Y && Q.Y < LowerLeft.Y))
    return prOutside;
  // With both ends outside, a line through the rectangle has to cross one of its diagonals, so two
  // crossing tests replace four edge tests.
  return Crosses(P, Q, UpperLeft, LowerRight) || Crosses(P, Q, LowerLeft, UpperRight) ? prCrossing
                                                                                      : prOutside;
}

bool TMvkLine::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                        TFPoint Offset) const {
  // Only the ends are tested, so a line between two inside points counts as inside even where a
  // concave region leaves its middle out.
  return PointInRegion(Region, GetPos(), Height, Zoom, Offset) &&
         PointInRegion(Region, GetEndPos(), Height, Zoom, Offset);
}

void TMvkLine::GetExtent(TFRect& R) const {
  SortCorners(GetPos(), GetEndPos(), R.x1, R.y1, R.x2, R.y2);
}

std::unique_ptr<TMvkData> TMvkLine::Clone() const {
  // The getters apply ScaleFactor, so the copy is built from the scaled points.
  return std::make_unique<TMvkLine>(GetPos(), DataTag, GetEndPos(), LineType, Color, State, Layer,
                                    LayerGroup);
}

// The end is read before the base resets the factor, so that assigning an
// entity to itself keeps both points where they were.
void TMvkLine::Assign(const TMvkData& Source) {
  // Starting from the current end means that a source whose GetEndPos writes nothing leaves this
  // end unchanged.
  TFPoint End = EndPos;
  Source.GetEndPos(End);
  TMvkData::Assign(Source);
  EndPos = End;
}

// ---- TMvkHLine ----

TMvkHLine::TMvkHLine(TFPoint P1, TFPoint P2, uint8_t LineType, uint8_t Colour, uint8_t State,
                     uint8_t Layer, uint8_t Group)
    : TMvkLine(P1, 0, P2, LineType, Colour, State, Layer, Group) {}

std::unique_ptr<TMvkData> TMvkHLine::Clone() const {
  auto Copy =
      std::make_unique<TMvkHLine>(GetPos(), GetEndPos(), LineType, Color, State, Layer, LayerGroup);
  // The constructor passes a tag of 0 to TMvkLine and takes no heights, so these three are copied
  // by hand; a new field needs a line here and in Assign.
  Copy->DataTag = DataTag;
  Copy->StartHeight = StartHeight;
  Copy->EndHeight = EndHeight;
  return Copy;
}

void TMvkHLine::Assign(const TMvkData& Source) {
  TMvkLine::Assign(Source);
  // A plain line as source has no heights to give, so the present ones are kept.
  if (const auto* HLine = dynamic_cast<const TMvkHLine*>(&Source)) {
    StartHeight = HLine->StartHeight;
    EndHeight = HLine->EndHeight;
  }
}

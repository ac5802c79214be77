#include "core/MvkDot.h"

#include <algorithm>

#include "core/MvkGeometry.h"

namespace {

bool Touches(TFPoint P, TFPoint LowerLeft, TFPoint UpperRight) {
  return LowerLeft.X <= P.X && P.X <= UpperRight.X && LowerLeft.Y <= P.Y && P.Y <= UpperRight.Y;
}

}  // namespace

// ---- TMvkDot ----

TMvkDot::TMvkDot(TFPoint P, int16_t Tag, uint8_t Colour, uint8_t State, uint8_t Layer,
                 uint8_t Group)
    : TMvkData(P, State, Layer, Group) {
  Color = Colour;
  DataTag = Tag;
}

bool TMvkDot::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  const TFPoint P{GetCoord(1) + Offset.X, GetCoord(2) + Offset.Y};
  return Mode == 0 ? StrictlyInsideRect(P, C1, C2) : Touches(P, C1, C2);
}

uint8_t TMvkDot::PolygonRelation(std::span<const TFPoint> Points) const {
  // The containment test reads four corners; a shorter outline encloses nothing.
  if (Points.size() < 4) return prOutside;
  return PointInPolygon(GetPos(), Points) ? prInside : prOutside;
}

bool TMvkDot::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                       TFPoint Offset) const {
  return PointInRegion(Region, GetPos(), Height, Zoom, Offset);
}

void TMvkDot::GetExtent(TFRect& R) const {
  const TFPoint P = GetPos();
  R = TFRect{P.X, P.Y, P.X, P.Y};
}

std::unique_ptr<TMvkData> TMvkDot::Clone() const {
  return std::make_unique<TMvkDot>(GetPos(), DataTag, Color, State, Layer, LayerGroup);
}

// ---- TMvkArrow ----

TMvkArrow::TMvkArrow(TFPoint P, float Direction, float Spread, float Length, uint8_t Colour,
                     uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkDot(P, 0, Colour, State, Layer, Group), HeadLength(Length), HeadSpread(Spread) {
  LineType = 10;
  SetAttr(3, Direction);
}

// The heads are kept unscaled, like the point, so that GetHeadPoint's scaling
// gives heads that match the scaled point whatever the factor.
void TMvkArrow::UpdateHeads() {
  const TFPoint P = Pos;
  PolarOffset(P, Head1, HeadLength, static_cast<Extended>(Direction) + HeadSpread);
  PolarOffset(P, Head2, HeadLength, static_cast<Extended>(Direction) - HeadSpread);
}

void TMvkArrow::SetAttr(int Which, float Value) {
  if (Which == 1)
    HeadLength = Value;
  else if (Which == 2)
    HeadSpread = Value;
  else
    Direction = Value;
  UpdateHeads();
}

void TMvkArrow::SetDirection(float NewDirection, float Length) {
  Direction = NewDirection;
  HeadLength = Length;
}

void TMvkArrow::GetHeadPoint(int Side, TFPoint& P) const {
  const TFPoint& H = Side == 1 ? Head1 : Head2;
  P = TFPoint{H.X * ScaleFactor, H.Y * ScaleFactor};
}

void TMvkArrow::SetPos(TFPoint P) {
  TMvkData::SetPos(P);
  UpdateHeads();
}

void TMvkArrow::Scale(Extended SX, Extended SY) {
  TMvkData::Scale(SX, SY);
  SetAttr(1, static_cast<float>(SX * HeadLength));
}

void TMvkArrow::Move(TFPoint D) {
  TMvkData::Move(D);
  UpdateHeads();
}

void TMvkArrow::Mirror(TFPoint A, TFPoint B) {
  const float Axis = static_cast<float>(FPointAngle(A, B, 1));
  Direction = 2.0f * Axis - Direction;
  TMvkData::Mirror(A, B);
  // The point may have stayed (it lies on the axis); the heads turn anyway.
  UpdateHeads();
}

void TMvkArrow::Rotate(Extended Angle) {
  TMvkData::Rotate(Angle);
  SetAttr(3, static_cast<float>(Direction - Angle));
}

void TMvkArrow::GetExtent(TFRect& R) const {
  TMvkDot::GetExtent(R);
  TFPoint H;
  GetHeadPoint(1, H);
  WidenRect(R, H);
  GetHeadPoint(2, H);
  WidenRect(R, H);
}

std::unique_ptr<TMvkData> TMvkArrow::Clone() const {
  return std::make_unique<TMvkArrow>(GetPos(), Direction, HeadSpread, HeadLength, Color, State,
                                     Layer, LayerGroup);
}

// The heads are computed again from the copied point rather than copied, so
// they match the copy's point whatever the source's scale factor was.
void TMvkArrow::Assign(const TMvkData& Source) {
  TMvkData::Assign(Source);
  if (const auto* Arrow = dynamic_cast<const TMvkArrow*>(&Source)) {
    HeadLength = Arrow->HeadLength;
    HeadSpread = Arrow->HeadSpread;
    Direction = Arrow->Direction;
  }
  UpdateHeads();
}

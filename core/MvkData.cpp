#include "core/MvkData.h"

#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "platform/Region.h"

namespace {

// Groups and layers run 0..15; anything beyond lands on the last one rather
// than indexing outside the 16 buckets.
uint8_t ClampBucket(uint8_t Value) { return Value >= 16 ? 15 : Value; }

}  // namespace

std::atomic<std::ptrdiff_t> TEntityState::Held{0};

TMvkData::TMvkData(TFPoint P, uint8_t State, uint8_t Layer, uint8_t Group)
    : Pos(P), Layer(ClampBucket(Layer)), LayerGroup(ClampBucket(Group)), State(State) {}

TMvkData::~TMvkData() = default;

void TMvkData::SetPos(TFPoint P) { Pos = P; }

void TMvkData::SetEndPos(TFPoint) {}

void TMvkData::GetEndPos(TFPoint&) const {}

void TMvkData::Scale(Extended SX, Extended SY) {
  Pos.X = static_cast<float>(Pos.X * SX);
  Pos.Y = static_cast<float>(Pos.Y * SY);
}

void TMvkData::Move(TFPoint D) {
  Pos.X += D.X;
  Pos.Y += D.Y;
}

// Reads and writes through GetPos / SetPos so that subclasses keeping
// derived points (arrow heads) follow.
void TMvkData::Mirror(TFPoint A, TFPoint B) {
  TFPoint P = GetPos();
  if (MirrorPoint(P, A, B)) SetPos(P);
}

void TMvkData::Rotate(Extended Angle) { SetPos(RotatePoint(GetPos(), Angle)); }

bool TMvkData::InRect(TFPoint, TFPoint, uint8_t, TFPoint) const { return false; }

uint8_t TMvkData::PolygonRelation(std::span<const TFPoint>) const { return prOutside; }

bool TMvkData::InRegion(const mvk::TRegion&, int, Extended, TFPoint) const { return false; }

void TMvkData::GetExtent(TFRect&) const {}

int TMvkData::GetLeft() const { return 0; }
int TMvkData::GetTop() const { return 0; }
int TMvkData::GetWidth() const { return 0; }
int TMvkData::GetHeight() const { return 0; }
void TMvkData::SetBounds(int, int, int, int) {}
void TMvkData::ShowGrips(bool) {}

std::unique_ptr<TMvkData> TMvkData::Clone() const { return nullptr; }

// The copy takes the source's coordinates already scaled, so it must keep
// the factor 1.0: copying the source's factor as well would scale them twice.
void TMvkData::Assign(const TMvkData& Source) {
  Pos = Source.GetPos();
  Color = Source.Color;
  LineType = Source.LineType;
  Layer = Source.Layer;
  LayerGroup = Source.LayerGroup;
  State = Source.State;
  SubKind = Source.SubKind;
  Mark = Source.Mark;
  ScaleFactor = 1.0f;
  DataTag = Source.DataTag;
}

float TMvkData::GetCoord(int Axis) const {
  return Axis == 1 ? Pos.X * ScaleFactor : Pos.Y * ScaleFactor;
}

void TMvkData::GetPos(TFPoint& P) const { P = GetPos(); }

TFPoint TMvkData::GetPos() const { return TFPoint{GetCoord(1), GetCoord(2)}; }

void TMvkData::SetCoord(int Axis, float Value) {
  if (Axis == 1)
    Pos.X = Value;
  else if (Axis == 2)
    Pos.Y = Value;
}

float TMvkData::GetEndCoord(int Axis) const {
  TFPoint P;
  GetEndPos(P);
  return Axis == 1 ? P.X : P.Y;
}

void TMvkData::SetScaleFactor(float Value) {
  if (Value > 0.0f) ScaleFactor = Value;
}

bool TMvkData::MirrorPoint(TFPoint& P, TFPoint A, TFPoint B) {
  // The clockwise turn at A from the ray towards P to the ray towards B; the
  // reflection lies the same turn beyond B's ray. Compared as a single, so a
  // point exactly on the axis (on either side of A) is recognised.
  const float Turn = static_cast<float>(VertexAngle(P, A, B, 1));
  if (Turn == 0.0f || Turn == static_cast<float>(PiExt) || Turn == static_cast<float>(TwoPi))
    return false;
  TFPoint Out;
  PolarFromDirection(A, B, Out, FPointDistance(A, P), Turn);
  P = Out;
  return true;
}

// Bearings grow clockwise, so subtracting Angle turns counter-clockwise.
TFPoint TMvkData::RotatePoint(TFPoint P, Extended Angle) {
  const Extended Bearing = FPointAngle(TFPoint{}, P, 1) - Angle;
  const Extended R = std::hypot(static_cast<Extended>(P.Y), static_cast<Extended>(P.X));
  TFPoint Out;
  PolarPoint(Out, R, Bearing);
  return Out;
}

// Pixel rows grow downwards while world Y grows upwards, hence Height - row.
bool TMvkData::PointInRegion(const mvk::TRegion& Region, TFPoint P, int Height, Extended Zoom,
                             TFPoint Offset) {
  const int X = RoundHalfAway((P.X + static_cast<Extended>(Offset.X)) * Zoom);
  const int Y = Height - RoundHalfAway(Zoom * (P.Y + static_cast<Extended>(Offset.Y)));
  return Region.PtInRegion(X, Y);
}

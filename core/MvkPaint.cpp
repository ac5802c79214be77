#include "core/MvkPaint.h"

#include <algorithm>
#include <utility>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"

namespace {

TFPoint StartOf(const TMvkArc& Arc) {
  TFPoint P;
  Arc.GetStartPoint(P);
  return P;
}

TFPoint EndOf(const TMvkArc& Arc) {
  TFPoint P;
  Arc.GetEndPoint(P);
  return P;
}

// The fill leaves one part where the next begins, so an arc is walked
// backwards when the outline arrives nearer its end than its start.
void ReverseIfArrivingAtEnd(TMvkArc& Arc, TFPoint Arrival) {
  if (FPointDistance(Arrival, StartOf(Arc)) > FPointDistance(Arrival, EndOf(Arc))) Arc.Reversed = 1;
}

Extended NearestEndDistance(TFPoint P, const TMvkArc& Arc) {
  return std::min(FPointDistance(P, StartOf(Arc)), FPointDistance(P, EndOf(Arc)));
}

}  // namespace

TMvkPaint::TMvkPaint(TFPoint P, int16_t Tag, TFPoint P2, uint8_t BrushStyle, TColor FillColor,
                     uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkData(P, State, Layer, Group), EndPos(P2), BrushStyle(BrushStyle), FillColor(FillColor) {
  DataTag = Tag;
}

TMvkData* TMvkPaint::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return Boundary[static_cast<size_t>(Index)].get();
}

// Only the join between the last part and the new one is looked at; the
// first arc of an outline gets its direction when the second part arrives.
void TMvkPaint::AddBoundary(std::unique_ptr<TMvkData> Part) {
  if (!Part) return;
  if (Boundary.empty()) {
    Boundary.push_back(std::move(Part));
    return;
  }
  TMvkData& Last = *Boundary.back();
  auto* LastArc = dynamic_cast<TMvkArc*>(&Last);
  auto* NewArc = dynamic_cast<TMvkArc*>(Part.get());
  if (NewArc != nullptr && LastArc != nullptr) {
    // A lone first arc has had no neighbour to set its direction yet; it is
    // settled now so that the outline leaves it at the end nearer the second
    // arc (turned when its start is the nearer end).
    if (Boundary.size() == 1) {
      const Extended FromStart = NearestEndDistance(StartOf(*LastArc), *NewArc);
      const Extended FromEnd = NearestEndDistance(EndOf(*LastArc), *NewArc);
      if (FromStart < FromEnd) LastArc->Reversed = 1;
    }
    ReverseIfArrivingAtEnd(*NewArc, LastArc->Reversed == 1 ? StartOf(*LastArc) : EndOf(*LastArc));
  } else if (NewArc != nullptr) {
    ReverseIfArrivingAtEnd(*NewArc, Last.GetPos());
  } else if (LastArc != nullptr) {
    // An empty polyline has no end of its own; its first point stands in.
    TFPoint E = Part->GetPos();
    Part->GetEndPos(E);
    if (FPointDistance(E, StartOf(*LastArc)) < FPointDistance(E, EndOf(*LastArc)))
      LastArc->Reversed = 1;
  }
  Boundary.push_back(std::move(Part));
}

void TMvkPaint::AppendBoundary(std::unique_ptr<TMvkData> Part) {
  if (Part) Boundary.push_back(std::move(Part));
}

std::unique_ptr<TMvkData> TMvkPaint::RemoveLastBoundary() {
  if (Boundary.empty()) return nullptr;
  std::unique_ptr<TMvkData> Part = std::move(Boundary.back());
  Boundary.pop_back();
  return Part;
}

void TMvkPaint::SetEndPos(TFPoint P) { EndPos = P; }

void TMvkPaint::GetEndPos(TFPoint& P) const {
  P = TFPoint{EndPos.X * ScaleFactor, EndPos.Y * ScaleFactor};
}

TFPoint TMvkPaint::GetEndPos() const {
  TFPoint P;
  GetEndPos(P);
  return P;
}

void TMvkPaint::Scale(Extended SX, Extended SY) {
  TMvkData::Scale(SX, SY);
  for (auto& Part : Boundary) Part->Scale(SX, SY);
}

void TMvkPaint::Move(TFPoint D) {
  TMvkData::Move(D);
  for (auto& Part : Boundary) Part->Move(D);
}

void TMvkPaint::Mirror(TFPoint A, TFPoint B) {
  TMvkData::Mirror(A, B);
  for (auto& Part : Boundary) Part->Mirror(A, B);
}

void TMvkPaint::Rotate(Extended Angle) {
  TMvkData::Rotate(Angle);
  for (auto& Part : Boundary) Part->Rotate(Angle);
}

bool TMvkPaint::InRect(TFPoint C1, TFPoint C2, uint8_t, TFPoint) const {
  const TFPoint NoOffset{};
  return std::all_of(Boundary.begin(), Boundary.end(),
                     [&](const auto& Part) { return Part->InRect(C1, C2, 0, NoOffset); });
}

uint8_t TMvkPaint::PolygonRelation(std::span<const TFPoint> Points) const {
  return CombinedRelation(Boundary, Points);
}

bool TMvkPaint::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                         TFPoint Offset) const {
  return std::all_of(Boundary.begin(), Boundary.end(), [&](const auto& Part) {
    return Part->InRegion(Region, Height, Zoom, Offset);
  });
}

// The whole outline, not just the first point: culling and zoom-to-fit
// rely on the box holding everything that the fill covers.
void TMvkPaint::GetExtent(TFRect& R) const {
  if (CombinedExtent(Boundary, R)) return;
  const TFPoint P = GetPos();
  R = TFRect{P.X, P.Y, P.X, P.Y};
}

std::unique_ptr<TMvkData> TMvkPaint::Clone() const {
  return std::make_unique<TMvkPaint>(GetPos(), DataTag, GetEndPos(), BrushStyle, FillColor, State,
                                     Layer, LayerGroup);
}

// The end is read before the base resets the factor, so that assigning a
// paint to itself keeps its second point.
void TMvkPaint::Assign(const TMvkData& Source) {
  TFPoint End = EndPos;
  Source.GetEndPos(End);
  TMvkData::Assign(Source);
  EndPos = End;
  if (const auto* Paint = dynamic_cast<const TMvkPaint*>(&Source)) {
    BrushStyle = Paint->BrushStyle;
    FillColor = Paint->FillColor;
  }
}

void TMvkPaint::SetScaleFactor(float Value) {
  if (!(Value > 0.0f)) return;
  TMvkData::SetScaleFactor(Value);
  for (auto& Part : Boundary) Part->SetScaleFactor(Value);
}

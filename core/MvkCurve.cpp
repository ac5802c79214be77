/*
 * Carries out the polyline's operations by applying them first to the base entity's own first
 * point and then to every segment, since that point is stored apart from the segments and would
 * otherwise stay behind. Hit tests and extents are gathered from the segments alone. Copying goes
 * through one deep-clone helper, so two polylines never share a segment. A free function at the
 * end builds a polyline from raw points, thinning them before any segment is made.
 */
#include "core/MvkCurve.h"

#include <utility>

#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"

namespace {

// Clone keeps the class of a segment (a sun-shadow line stays one), so the
// copy is handed back as a line only after checking what it is.
std::unique_ptr<TMvkLine> CloneSegment(const TMvkLine& Segment) {
  std::unique_ptr<TMvkData> Copy = Segment.Clone();
  // A null clone also casts to null, so a segment whose class makes no copy ends here as well.
  auto* Line = dynamic_cast<TMvkLine*>(Copy.get());
  if (Line == nullptr) return nullptr;
  // Released only after the cast succeeded: until then Copy still owns the object and destroys it
  // on the early return.
  Copy.release();
  return std::unique_ptr<TMvkLine>(Line);
}

std::vector<std::unique_ptr<TMvkLine>> CloneSegments(
    const std::vector<std::unique_ptr<TMvkLine>>& Segments) {
  std::vector<std::unique_ptr<TMvkLine>> Copies;
  Copies.reserve(Segments.size());
  // A segment that cannot be cloned is left out, which keeps the list free of null entries but can
  // make it shorter than the source.
  for (const auto& Segment : Segments)
    if (auto Copy = CloneSegment(*Segment)) Copies.push_back(std::move(Copy));
  return Copies;
}

}  // namespace

TMvkCurve::TMvkCurve(TFPoint P, int16_t Tag, uint8_t LineType, uint8_t Colour, uint8_t State,
                     uint8_t Layer, uint8_t Group)
    : TMvkData(P, State, Layer, Group) {
  this->LineType = LineType;
  Color = Colour;
  DataTag = Tag;
}

TMvkLine* TMvkCurve::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return Segments[static_cast<size_t>(Index)].get();
}

void TMvkCurve::Add(std::unique_ptr<TMvkLine> Segment) {
  if (Segment) Segments.push_back(std::move(Segment));
}

std::unique_ptr<TMvkLine> TMvkCurve::Extract(int Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  const auto At = Segments.begin() + Index;
  // Moved out before the erase, which would destroy the segment with its slot. Later segments
  // slide down by one, so a loop that extracts forwards must stay on the same index.
  std::unique_ptr<TMvkLine> Segment = std::move(*At);
  Segments.erase(At);
  return Segment;
}

void TMvkCurve::SetCapacity(int N) {
  // A negative N turned into size_t would become an enormous request and make reserve throw.
  if (N > 0) Segments.reserve(static_cast<size_t>(N));
}

TPenStyle TMvkCurve::GetPenStyle() const { return LineTypeToPenStyle(LineType); }

void TMvkCurve::GetEndPos(TFPoint& P) const {
  if (!Segments.empty()) Segments.back()->GetEndPos(P);
}

void TMvkCurve::Scale(Extended SX, Extended SY) {
  TMvkData::Scale(SX, SY);
  for (auto& Segment : Segments) Segment->Scale(SX, SY);
}

void TMvkCurve::Move(TFPoint D) {
  TMvkData::Move(D);
  for (auto& Segment : Segments) Segment->Move(D);
}

void TMvkCurve::Mirror(TFPoint A, TFPoint B) {
  TMvkData::Mirror(A, B);
  for (auto& Segment : Segments) Segment->Mirror(A, B);
}

void TMvkCurve::Rotate(Extended Angle) {
  TMvkData::Rotate(Angle);
  for (auto& Segment : Segments) Segment->Rotate(Angle);
}

bool TMvkCurve::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint) const {
  const TFPoint NoOffset{};
  if (Mode == 0) {
    for (const auto& Segment : Segments)
      if (!Segment->InRect(C1, C2, 0, NoOffset)) return false;
    return true;
  }
  // Every nonzero mode reaches the segments as 3, and an empty polyline touches nothing here
  // although it passes mode 0.
  for (const auto& Segment : Segments)
    if (Segment->InRect(C1, C2, 3, NoOffset)) return true;
  return false;
}

uint8_t TMvkCurve::PolygonRelation(std::span<const TFPoint> Points) const {
  return CombinedRelation(Segments, Points);
}

bool TMvkCurve::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                         TFPoint Offset) const {
  for (const auto& Segment : Segments)
    if (!Segment->InRegion(Region, Height, Zoom, Offset)) return false;
  return true;
}

void TMvkCurve::GetExtent(TFRect& R) const { CombinedExtent(Segments, R); }

std::unique_ptr<TMvkData> TMvkCurve::Clone() const {
  // GetPos gives the scaled point and the new polyline starts with factor 1, so the scale is not
  // applied twice.
  auto Copy =
      std::make_unique<TMvkCurve>(GetPos(), DataTag, LineType, Color, State, Layer, LayerGroup);
  Copy->Segments = CloneSegments(Segments);
  return Copy;
}

// The clones are made before the own segments go, so that assigning a
// polyline to itself keeps its segments.
void TMvkCurve::Assign(const TMvkData& Source) {
  const auto* Curve = dynamic_cast<const TMvkCurve*>(&Source);
  std::vector<std::unique_ptr<TMvkLine>> Copies;
  if (Curve != nullptr) Copies = CloneSegments(Curve->Segments);
  TMvkData::Assign(Source);
  // A source that is no polyline hands over only the base attributes; the own segments stay.
  if (Curve != nullptr) Segments = std::move(Copies);
}

void TMvkCurve::SetScaleFactor(float Value) {
  // Written as a negated comparison so that NaN is turned away too, before the base or any segment
  // sees it.
  if (!(Value > 0.0f)) return;
  TMvkData::SetScaleFactor(Value);
  for (auto& Segment : Segments) Segment->SetScaleFactor(Value);
}

std::unique_ptr<TMvkCurve> KeptPolylineThrough(std::span<const TFPoint> Points, uint8_t LineType, uint8_t Colour,
                                               uint8_t Layer, uint8_t Group) {
  if (Points.empty()) return nullptr;
  std::vector<TFPoint> Kept;
  Kept.reserve(Points.size());
  for (const TFPoint P : Points) {
    if (Kept.empty() || MakesLine(Kept.back(), P)) Kept.push_back(P);
  }
  // The last point was passed over: it ends the polyline all the same.
  const TFPoint Last = Points.back();
  // Equal points mean the last one was kept, or repeats the one that was; either way the end is
  // already right.
  if (!(Kept.back() == Last)) {
    // The newest kept point is the one Last was too near to, so it goes without a test. With A, B
    // and C, where C is too near B but not A, B is dropped and the result is the single segment A
    // to C. The first point is never removed.
    if (Kept.size() > 1) Kept.pop_back();
    while (Kept.size() > 1 && !MakesLine(Kept.back(), Last)) Kept.pop_back();
    if (MakesLine(Kept.back(), Last)) Kept.push_back(Last);
  }
  if (Kept.size() < 2) return nullptr;
  auto Curve = std::make_unique<TMvkCurve>(Kept.front(), 0, LineType, Colour, stNormal, Layer, Group);
  Curve->SetCapacity(static_cast<int>(Kept.size() - 1));
  for (std::size_t i = 1; i < Kept.size(); ++i) {
    // Each segment starts exactly where the one before it ended, so the chain has no gaps; n kept
    // points give n - 1 segments.
    Curve->Add(std::make_unique<TMvkLine>(Kept[i - 1], 0, Kept[i], LineType, Colour, stNormal, Layer, Group));
  }
  return Curve;
}

#include "core/MvkSize.h"

#include <algorithm>

namespace {

// A part's copy in a slot of the part's own static type. Every part class
// clones into its own class, so the cast only fails for a class that makes
// no copy; that slot of the copy then stays empty.
template <class T>
std::unique_ptr<T> ClonePart(const std::unique_ptr<T>& Part) {
  if (!Part) return nullptr;
  std::unique_ptr<TMvkData> Copy = Part->Clone();
  if (dynamic_cast<T*>(Copy.get()) == nullptr) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(Copy.release()));
}

// Selection flags of one part for PolygonRelation.
enum PartFlag { pfAbsent, pfInside, pfNotInside };

PartFlag FlagOf(const TMvkData* Part, TFPoint C1, TFPoint C2) {
  if (Part == nullptr) return pfAbsent;
  return Part->InRect(C1, C2, 0, TFPoint{}) ? pfInside : pfNotInside;
}

}  // namespace

TMvkSize::TMvkSize(TFPoint P1, int16_t Tag, uint8_t DimOption, uint8_t DimKind, TFPoint P2,
                   uint8_t Colour, uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkData(P1, State, Layer, Group), EndPos(P2), DimKind(DimKind), DimOption(DimOption) {
  Color = Colour < 10 ? Colour : 0;
  LineType = 1;
  DataTag = Tag;
}

TMvkSize::~TMvkSize() = default;

std::array<TMvkData*, TMvkSize::PartCount> TMvkSize::Parts() {
  return {ExtLine1.get(), ExtLine2.get(), DimLine1.get(), DimLine2.get(),
          Mark1.get(),    Mark2.get(),    Label.get()};
}

std::array<const TMvkData*, TMvkSize::PartCount> TMvkSize::Parts() const {
  return {ExtLine1.get(), ExtLine2.get(), DimLine1.get(), DimLine2.get(),
          Mark1.get(),    Mark2.get(),    Label.get()};
}

void TMvkSize::SetScaleFactor(float Value) {
  if (!(Value > 0.0f)) return;
  TMvkData::SetScaleFactor(Value);
  for (TMvkData* Part : Parts())
    if (Part) Part->SetScaleFactor(Value);
}

void TMvkSize::GetEndPos(TFPoint& P) const {
  P = TFPoint{EndPos.X * ScaleFactor, EndPos.Y * ScaleFactor};
}

TFPoint TMvkSize::GetEndPos() const {
  TFPoint P;
  GetEndPos(P);
  return P;
}

void TMvkSize::Scale(Extended SX, Extended SY) {
  TMvkData::Scale(SX, SY);
  EndPos.X = static_cast<float>(EndPos.X * SX);
  EndPos.Y = static_cast<float>(EndPos.Y * SY);
  for (TMvkData* Part : Parts())
    if (Part) Part->Scale(SX, SY);
}

void TMvkSize::Move(TFPoint D) {
  TMvkData::Move(D);
  EndPos.X += D.X;
  EndPos.Y += D.Y;
  for (TMvkData* Part : Parts())
    if (Part) Part->Move(D);
}

void TMvkSize::Mirror(TFPoint A, TFPoint B) {
  TMvkData::Mirror(A, B);
  TFPoint End = GetEndPos();
  if (MirrorPoint(End, A, B)) SetEndPos(End);
  for (TMvkData* Part : Parts())
    if (Part) Part->Mirror(A, B);
}

void TMvkSize::Rotate(Extended Angle) {
  TMvkData::Rotate(Angle);
  SetEndPos(RotatePoint(GetEndPos(), Angle));
  for (TMvkData* Part : Parts())
    if (Part) Part->Rotate(Angle);
}

bool TMvkSize::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  const auto All = Parts();
  auto Answers = [&](const TMvkData* Part) { return Part->InRect(C1, C2, Mode, Offset); };
  if (Mode == 0) {
    return std::all_of(All.begin(), All.end(),
                       [&](const TMvkData* Part) { return Part == nullptr || Answers(Part); });
  }
  return std::any_of(All.begin(), All.end(),
                     [&](const TMvkData* Part) { return Part != nullptr && Answers(Part); });
}

uint8_t TMvkSize::PolygonRelation(std::span<const TFPoint> Points) const {
  if (Points.size() < 3) return prOutside;
  const TFPoint C1 = Points[0], C2 = Points[2];
  auto SideOut = [&](const TMvkData* Ext, const TMvkData* Dim, const TMvkData* Mark) {
    return FlagOf(Ext, C1, C2) == pfNotInside || FlagOf(Dim, C1, C2) == pfNotInside ||
           FlagOf(Mark, C1, C2) == pfNotInside;
  };
  const bool FirstOut = SideOut(ExtLine1.get(), DimLine1.get(), Mark1.get());
  const bool SecondOut = SideOut(ExtLine2.get(), DimLine2.get(), Mark2.get());
  if (FirstOut) return SecondOut ? prOutside : prSecondInside;
  return SecondOut ? prFirstInside : prInside;
}

bool TMvkSize::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                        TFPoint Offset) const {
  const auto All = Parts();
  // The label is left out: a region drawn round the lines should pick the
  // dimension even where the value text sticks out of it.
  return std::all_of(All.begin(), All.end(), [&](const TMvkData* Part) {
    return Part == nullptr || Part == Label.get() || Part->InRegion(Region, Height, Zoom, Offset);
  });
}

void TMvkSize::GetExtent(TFRect& R) const {
  bool Any = false;
  for (const TMvkData* Part : Parts()) {
    if (Part == nullptr) continue;
    TFRect Box;
    Part->GetExtent(Box);
    if (Any)
      WidenRect(R, Box);
    else
      R = Box;
    Any = true;
  }
  if (Any) return;
  const TFPoint P = GetPos(), Q = GetEndPos();
  R = TFRect{std::min(P.X, Q.X), std::min(P.Y, Q.Y), std::max(P.X, Q.X), std::max(P.Y, Q.Y)};
}

std::unique_ptr<TMvkData> TMvkSize::Clone() const {
  auto Copy = std::make_unique<TMvkSize>(GetPos(), 0, DimOption, DimKind, GetEndPos(), Color, State,
                                         Layer, LayerGroup);
  // A colour the constructor would not take (set by a reader) is kept, so
  // that the copy draws like its source.
  Copy->Color = Color;
  Copy->ExtLine1 = ClonePart(ExtLine1);
  Copy->ExtLine2 = ClonePart(ExtLine2);
  Copy->DimLine1 = ClonePart(DimLine1);
  Copy->DimLine2 = ClonePart(DimLine2);
  Copy->Mark1 = ClonePart(Mark1);
  Copy->Mark2 = ClonePart(Mark2);
  Copy->Label = ClonePart(Label);
  return Copy;
}

void TMvkSize::Assign(const TMvkData& Source) {
  // Assigning to itself would rescale the end after the base has reset the
  // factor; the dimension already equals itself.
  if (&Source == this) return;
  TMvkData::Assign(Source);
  const auto* Size = dynamic_cast<const TMvkSize*>(&Source);
  if (Size == nullptr) return;
  EndPos = Size->GetEndPos();
  DimKind = Size->DimKind;
  DimOption = Size->DimOption;
  // Assigning the unique_ptrs frees this dimension's old parts, and only
  // those: the source keeps its own.
  ExtLine1 = ClonePart(Size->ExtLine1);
  ExtLine2 = ClonePart(Size->ExtLine2);
  DimLine1 = ClonePart(Size->DimLine1);
  DimLine2 = ClonePart(Size->DimLine2);
  Mark1 = ClonePart(Size->Mark1);
  Mark2 = ClonePart(Size->Mark2);
  Label = ClonePart(Size->Label);
}

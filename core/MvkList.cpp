#include "core/MvkList.h"

#include <algorithm>
#include <utility>

namespace {

int ClampBucket(int Value) { return std::clamp(Value, 0, TMvkList::BucketCount - 1); }

bool InRange(int Value) { return Value >= 0 && Value < TMvkList::BucketCount; }

int SortKey(const TMvkData& D) { return ClampBucket(D.LayerGroup) * 16 + ClampBucket(D.Layer); }

void StampBucket(TMvkData& D, int Group, int Layer) {
  D.LayerGroup = static_cast<uint8_t>(Group);
  D.Layer = static_cast<uint8_t>(Layer);
}

}  // namespace

void SortByLayer(TMvkItems& List) {
  // Null entries sort last: they have no bucket.
  std::stable_sort(List.begin(), List.end(), [](const auto& A, const auto& B) {
    if (!A || !B) return A && !B;
    return SortKey(*A) < SortKey(*B);
  });
}

TMvkList::TMvkList(uint8_t Kind) : ListKind(Kind) {}

TMvkList::~TMvkList() = default;

TMvkData* TMvkList::Item(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return Items[static_cast<std::size_t>(Index)].get();
}

int TMvkList::LayerCount(int Group, int Layer) const {
  if (!InRange(Group) || !InRange(Layer)) return 0;
  return Counts[Group][Layer];
}

int TMvkList::GroupCount(int Group) const { return InRange(Group) ? GroupCounts[Group] : 0; }

int TMvkList::LayerStart(int Group, int Layer) const {
  Group = ClampBucket(Group);
  Layer = ClampBucket(Layer);
  int Start = 0;
  for (int g = 0; g < Group; ++g) Start += GroupCounts[g];
  for (int l = 0; l < Layer; ++l) Start += Counts[Group][l];
  return Start;
}

bool TMvkList::BucketOf(int Index, int& Group, int& Layer) const {
  if (Index < 0 || Index >= Count()) return false;
  int Start = 0;
  for (int g = 0; g < BucketCount; ++g) {
    if (Index >= Start + GroupCounts[g]) {
      Start += GroupCounts[g];
      continue;
    }
    for (int l = 0; l < BucketCount; ++l) {
      if (Index < Start + Counts[g][l]) {
        Group = g;
        Layer = l;
        return true;
      }
      Start += Counts[g][l];
    }
  }
  return false;  // only if the counts fell short of the items, which they never do
}

int TMvkList::PlaceAt(int Index, int Group, int Layer, std::unique_ptr<TMvkData> Data) {
  StampBucket(*Data, Group, Layer);
  Items.insert(Items.begin() + Index, std::move(Data));
  ++Counts[Group][Layer];
  ++GroupCounts[Group];
  if (LastInsertIndex >= Index) ++LastInsertIndex;
  return Index;
}

int TMvkList::InsertInLayer(int Group, int Layer, std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  Group = ClampBucket(Group);
  Layer = ClampBucket(Layer);
  const int Index = PlaceAt(LayerStart(Group, Layer), Group, Layer, std::move(Data));
  LastInsertIndex = Index;
  return Index;
}

int TMvkList::InsertData(std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  const int Group = ClampBucket(Data->LayerGroup);
  const int Layer = ClampBucket(Data->Layer);
  return PlaceAt(LayerStart(Group, Layer), Group, Layer, std::move(Data));
}

int TMvkList::AppendInLayer(int Group, int Layer, std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  Group = ClampBucket(Group);
  Layer = ClampBucket(Layer);
  const int End = LayerStart(Group, Layer) + Counts[Group][Layer];
  return PlaceAt(End, Group, Layer, std::move(Data));
}

std::unique_ptr<TMvkData> TMvkList::Extract(int Index) {
  int Group = 0, Layer = 0;
  if (!BucketOf(Index, Group, Layer)) return nullptr;
  --Counts[Group][Layer];
  --GroupCounts[Group];
  if (LastInsertIndex == Index) {
    LastInsertIndex = -1;
  } else if (LastInsertIndex > Index) {
    --LastInsertIndex;
  }
  auto Taken = std::move(Items[static_cast<std::size_t>(Index)]);
  Items.erase(Items.begin() + Index);
  return Taken;
}

void TMvkList::DeleteAt(int Index) { Extract(Index).reset(); }

int TMvkList::MoveToLayer(int Index, int Group, int Layer) {
  int FromGroup = 0, FromLayer = 0;
  if (!BucketOf(Index, FromGroup, FromLayer)) return -1;
  Group = ClampBucket(Group);
  Layer = ClampBucket(Layer);
  if (FromGroup == Group && FromLayer == Layer) {
    // Already in place; only the fields may have drifted from the bucket.
    StampBucket(*Items[static_cast<std::size_t>(Index)], Group, Layer);
    return -1;
  }
  // Keep following the current item across the move.
  const bool WasCurrent = LastInsertIndex == Index;
  auto Data = Extract(Index);
  const int NewIndex = PlaceAt(LayerStart(Group, Layer), Group, Layer, std::move(Data));
  if (WasCurrent) LastInsertIndex = NewIndex;
  return NewIndex;
}

TMvkData* TMvkList::CurrentItem() const { return Item(LastInsertIndex); }

void TMvkList::DeleteCurrent() {
  if (LastInsertIndex >= 0) DeleteAt(LastInsertIndex);
}

std::unique_ptr<TMvkData> TMvkList::ExtractCurrent() {
  if (LastInsertIndex < 0) return nullptr;
  return Extract(LastInsertIndex);
}

void TMvkList::ZeroCounts() {
  Counts = {};
  GroupCounts = {};
  CopyCounts = {};
  LastInsertIndex = -1;
}

void TMvkList::FreeAll() {
  Items.clear();
  ZeroCounts();
}

TMvkItems TMvkList::Reset() {
  TMvkItems Taken = std::move(Items);
  Items.clear();
  ZeroCounts();
  return Taken;
}

void TMvkList::SortByLayer() {
  TMvkData* Current = CurrentItem();
  ::SortByLayer(Items);
  Counts = {};
  GroupCounts = {};
  LastInsertIndex = -1;
  for (int i = 0; i < Count(); ++i) {
    TMvkData& D = *Items[static_cast<std::size_t>(i)];
    const int Group = ClampBucket(D.LayerGroup);
    const int Layer = ClampBucket(D.Layer);
    StampBucket(D, Group, Layer);
    ++Counts[Group][Layer];
    ++GroupCounts[Group];
    if (&D == Current) LastInsertIndex = i;
  }
}

void TMvkList::ClearCopyCounts() { CopyCounts = {}; }

int TMvkList::CopyAddedCount() const {
  int Sum = 0;
  for (const auto& Row : CopyCounts) {
    for (int32_t N : Row) Sum += N;
  }
  return Sum;
}

int TMvkList::CopyCount(int Group, int Layer) const {
  if (!InRange(Group) || !InRange(Layer)) return 0;
  return CopyCounts[Group][Layer];
}

int TMvkList::AddCopy(int Group, int Layer, std::unique_ptr<TMvkData> Copy) {
  if (!Copy) return -1;
  const int Index = AppendInLayer(Group, Layer, std::move(Copy));
  ++CopyCounts[ClampBucket(Group)][ClampBucket(Layer)];
  return Index;
}

void TMvkList::ScaleGroup(int Group, Extended SX, Extended SY, Extended Angle) {
  if (!InRange(Group)) return;
  const int Start = LayerStart(Group, 0);
  for (int i = Start; i < Start + GroupCounts[Group]; ++i) {
    TMvkData& D = *Items[static_cast<std::size_t>(i)];
    if (Angle != 0) D.Rotate(-Angle);
    D.Scale(SX, SY);
    if (Angle != 0) D.Rotate(Angle);
  }
}

void TMvkList::RotateLayer(int Group, Extended Angle) {
  if (!InRange(Group)) return;
  const int Start = LayerStart(Group, 0);
  for (int i = Start; i < Start + GroupCounts[Group]; ++i) {
    Items[static_cast<std::size_t>(i)]->Rotate(Angle);
  }
}

void TMvkList::SetGroupScale(int Group, float Value) {
  if (!InRange(Group)) return;
  const int Start = LayerStart(Group, 0);
  for (int i = Start; i < Start + GroupCounts[Group]; ++i) {
    Items[static_cast<std::size_t>(i)]->SetScaleFactor(Value);
  }
}

void TMvkList::MirrorItemsX(TMvkList& Other) const {
  const int N = std::min(LayerCount(0, 0), Other.Count());
  for (int i = 0; i < N; ++i) {
    Other.Item(i)->Mirror(TFPoint{0, 0}, TFPoint{0, 100});
  }
}

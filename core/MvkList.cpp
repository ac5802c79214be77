#include "core/MvkList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "core/MvkListIndex.h"
#include "platform/FreedMemory.h"

namespace {

int ClampBucket(int Value) { return std::clamp(Value, 0, TMvkList::BucketCount - 1); }

bool InRange(int Value) { return Value >= 0 && Value < TMvkList::BucketCount; }

int SortKey(const TMvkData& D) { return ClampBucket(D.LayerGroup) * 16 + ClampBucket(D.Layer); }

void StampBucket(TMvkData& D, int Group, int Layer) {
  D.LayerGroup = static_cast<uint8_t>(Group);
  D.Layer = static_cast<uint8_t>(Layer);
}

// What a list holds for an item at the least: the entity, its slot and its
// entries in the grid.
constexpr std::size_t kHeldBytes = 96;

// Every list change takes the next stamp of the program, so that two
// lists, or a list freed and another made at its address, never share one.
std::atomic<uint64_t> StampSource{0};

uint64_t NextStamp() { return StampSource.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

// A counting sort: the keys are the 256 buckets, and the readers sort
// lists of a million entities.
void SortByLayer(TMvkItems& List) {
  constexpr int Keys = TMvkList::BucketCount * TMvkList::BucketCount;
  std::array<std::size_t, Keys + 2> Next{};  // slot Keys holds the null entries
  auto KeyOf = [](const std::unique_ptr<TMvkData>& D) { return D ? SortKey(*D) : Keys; };
  for (const auto& D : List) ++Next[static_cast<std::size_t>(KeyOf(D)) + 1];
  for (std::size_t k = 1; k < Next.size(); ++k) Next[k] += Next[k - 1];
  TMvkItems Sorted(List.size());
  for (auto& D : List) {
    const auto Key = static_cast<std::size_t>(KeyOf(D));
    Sorted[Next[Key]++] = std::move(D);
  }
  List = std::move(Sorted);
}

// ------------------------------------------------------------------ buckets

void TMvkList::TBucket::PushFront(std::unique_ptr<TMvkData> Data) {
  if (Head == 0) {
    // Leave as much room in front as there are items, so that a run of
    // first-in-bucket inserts moves each item only a few times.
    const int N = Size();
    const int Room = std::max(N, 4);
    TMvkItems Grown(static_cast<std::size_t>(Room + N));
    std::move(Slots.begin(), Slots.end(), Grown.begin() + Room);
    Slots = std::move(Grown);
    Head = Room;
  }
  Slots[static_cast<std::size_t>(--Head)] = std::move(Data);
}

void TMvkList::TBucket::Insert(int Pos, std::unique_ptr<TMvkData> Data) {
  if (Pos <= 0) return PushFront(std::move(Data));
  if (Pos >= Size()) return PushBack(std::move(Data));
  Slots.insert(Slots.begin() + Head + Pos, std::move(Data));
}

std::unique_ptr<TMvkData> TMvkList::TBucket::Take(int Pos) {
  const auto At = Slots.begin() + Head + Pos;
  auto Taken = std::move(*At);
  if (Pos < Size() / 2) {
    // The items before it move up by one: the freed slot joins the room in
    // front.
    std::move_backward(Slots.begin() + Head, At, At + 1);
    ++Head;
  } else {
    Slots.erase(At);
  }
  if (Size() == 0) {
    Slots.clear();
    Head = 0;
  }
  return Taken;
}

void TMvkList::TBucket::Reserve(int More) {
  const std::size_t Needed = Slots.size() + static_cast<std::size_t>(More);
  if (Needed > Slots.capacity()) Slots.reserve(std::max(Needed, 2 * Slots.capacity()));
}

void TMvkList::TBucket::MoveTo(TMvkItems& Out) {
  std::move(Slots.begin() + Head, Slots.end(), std::back_inserter(Out));
  Clear();
}

void TMvkList::TBucket::Clear() {
  Slots = TMvkItems();
  Head = 0;
}

// --------------------------------------------------------------------- list

TMvkList::TMvkList(uint8_t Kind) : ListKind(Kind), Stamp(NextStamp()) {}

TMvkList::~TMvkList() {
  AwaitIndex();
  // What a large drawing held goes back to the system once it is closed.
  const std::size_t Items = static_cast<std::size_t>(Count());
  Table.reset();
  Grid.reset();
  mvk::NoteFreedMemory(Items * kHeldBytes);
}

int TMvkList::BucketAt(int Index) const {
  int Key = LookupHint.load(std::memory_order_relaxed);
  if (Index >= Starts[static_cast<std::size_t>(Key)] &&
      Index < Starts[static_cast<std::size_t>(Key) + 1]) {
    return Key;
  }
  // The last start not beyond Index belongs to the bucket holding it: an
  // empty bucket shares its start with the next one.
  Key =
      static_cast<int>(std::upper_bound(Starts.begin(), Starts.end(), Index) - Starts.begin()) - 1;
  LookupHint.store(Key, std::memory_order_relaxed);
  return Key;
}

TMvkData* TMvkList::Item(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  const int Key = BucketAt(Index);
  return FilledBucket(static_cast<std::size_t>(Key)).At(Index - Starts[static_cast<std::size_t>(Key)]);
}

int TMvkList::LayerCount(int Group, int Layer) const {
  if (!InRange(Group) || !InRange(Layer)) return 0;
  const auto Key = static_cast<std::size_t>(Group * BucketCount + Layer);
  return Starts[Key + 1] - Starts[Key];
}

int TMvkList::GroupCount(int Group) const {
  if (!InRange(Group)) return 0;
  const auto First = static_cast<std::size_t>(Group * BucketCount);
  return Starts[First + BucketCount] - Starts[First];
}

std::span<const std::unique_ptr<TMvkData>> TMvkList::LayerItems(int Group, int Layer) const {
  if (!Table || !InRange(Group) || !InRange(Layer)) return {};
  const TBucket& B = FilledBucket(static_cast<std::size_t>(Group * BucketCount + Layer));
  return {B.begin(), B.end()};
}

int TMvkList::LayerStart(int Group, int Layer) const {
  return Starts[static_cast<std::size_t>(ClampBucket(Group) * BucketCount + ClampBucket(Layer))];
}

bool TMvkList::IndicesNear(TFPoint Low, TFPoint High, std::vector<int32_t>& Out) const {
  const TMvkBox Box{Low, High};
  return IndicesNear(std::span<const TMvkBox>(&Box, 1), Out);
}

bool TMvkList::IndicesNear(std::span<const TMvkBox> Boxes, std::vector<int32_t>& Out) const {
  // A paint does not wait for the grid being made aside: it walks.
  if (BeingMade.load(std::memory_order_acquire)) {
    Out.clear();
    return false;
  }
  const std::lock_guard<std::mutex> Lock(IndexLock);
  if (!GridReady(Boxes)) {
    Out.clear();
    return false;
  }
  return Grid->Near(*this, Boxes, Out);
}

bool TMvkList::GridReady(std::span<const TMvkBox> Boxes) const {
  if (Grid && Grid->Stale) {
    // Remaking the grid costs several walks of the list: the first paint
    // after a change of the whole list walks, the next one (the view is
    // being looked over) remakes it.
    if (!Grid->AskedSinceStale) {
      Grid->AskedSinceStale = true;
      return false;
    }
    // A box the grid would not answer (most of the drawing in view) is
    // walked without remaking it.
    if (Grid->WouldWalk(Boxes)) return false;
    Grid.reset();
  }
  if (!Grid) Grid = std::make_unique<TMvkListIndex>(*this);
  return true;
}

bool TMvkList::IndicesAround(TFPoint P, Extended Reach, std::vector<int32_t>& Out) const {
  // The box is rounded outward, with room for the rounding of what the
  // picks compute from an entity's singles (an arc's outline points, a
  // distance in extended precision) against its extent.
  const Extended Slack = (std::fabs(static_cast<Extended>(P.X)) + std::fabs(static_cast<Extended>(P.Y)) +
                          std::fabs(Reach) + 1) * 1e-5L;
  const Extended R = std::fabs(Reach) + Slack;
  const TMvkBox Box{TFPoint{RoundedOut(P.X - R, -1), RoundedOut(P.Y - R, -1)},
                    TFPoint{RoundedOut(P.X + R, 1), RoundedOut(P.Y + R, 1)}};
  const std::lock_guard<std::mutex> Lock(IndexLock);
  if (!GridReady(std::span<const TMvkBox>(&Box, 1))) {
    Out.clear();
    return false;
  }
  return Grid->Around(*this, Box, Out);
}

void TMvkList::MakeIndex() const {
  if (Count() < MinIndexedCount) return;
  const std::lock_guard<std::mutex> Lock(IndexLock);
  if (!Grid || Grid->Stale) Grid = std::make_unique<TMvkListIndex>(*this);
}

void TMvkList::MakeIndexAside() const {
  AwaitIndex();
  if (Count() < MinAsideCount) {
    MakeIndex();
    return;
  }
  BeingMade.store(true, std::memory_order_release);
  try {
    Making = std::async(std::launch::async, [this] {
      // A grid that could not be made here is made at the first question
      // that wants it, on the thread asking.
      try {
        MakeIndex();
      } catch (const std::bad_alloc&) {
      }
      BeingMade.store(false, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // No thread to be had: made at once.
    BeingMade.store(false, std::memory_order_release);
    MakeIndex();
  }
}

bool TMvkList::Indexed() const {
  AwaitIndex();
  const std::lock_guard<std::mutex> Lock(IndexLock);
  return Grid && !Grid->Stale;
}

// A change of the list is never made while another thread reads it, so
// telling the grid needs no lock.
void TMvkList::Touch() const {
  AwaitIndex();
  Stamp = NextStamp();
  if (!Grid) return;
  Grid->Stale = true;
  Grid->AskedSinceStale = false;
}

void TMvkList::Follow(bool Followed) const {
  Stamp = NextStamp();
  if (!Followed) Touch();
}

void TMvkList::Inserted(int Index, int Count) const {
  Follow(!Grid || Grid->Stale || Grid->Inserted(Index, Count));
}

void TMvkList::Removed(int Index) const {
  Follow(!Grid || Grid->Stale || Grid->Removed(Index));
}

void TMvkList::TouchItem(const TMvkData* Item) const {
  AwaitIndex();
  Follow(!Grid || Grid->Stale || Grid->Renewed(*this, Item));
}

void TMvkList::TouchAt(int Index) const {
  AwaitIndex();
  if (Index < 0 || Index >= Count()) return;
  Follow(!Grid || Grid->Stale || Grid->Renewed(Index));
}

void TMvkList::Recount(int Key, int Index, int Delta) {
  for (std::size_t k = static_cast<std::size_t>(Key) + 1; k < Starts.size(); ++k) {
    Starts[k] += Delta;
  }
  if (Delta > 0) {
    Inserted(Index, 1);
    if (LastInsertIndex >= Index) ++LastInsertIndex;
  } else {
    Removed(Index);
    if (LastInsertIndex == Index) {
      LastInsertIndex = -1;
    } else if (LastInsertIndex > Index) {
      --LastInsertIndex;
    }
  }
}

int TMvkList::PlaceFirst(int Key, std::unique_ptr<TMvkData> Data) {
  StampBucket(*Data, Key / BucketCount, Key % BucketCount);
  const int Index = Starts[static_cast<std::size_t>(Key)];
  Bucket(static_cast<std::size_t>(Key)).PushFront(std::move(Data));
  Recount(Key, Index, 1);
  return Index;
}

int TMvkList::PlaceLast(int Key, std::unique_ptr<TMvkData> Data) {
  StampBucket(*Data, Key / BucketCount, Key % BucketCount);
  const int Index = Starts[static_cast<std::size_t>(Key) + 1];
  Bucket(static_cast<std::size_t>(Key)).PushBack(std::move(Data));
  Recount(Key, Index, 1);
  return Index;
}

int TMvkList::InsertInLayer(int Group, int Layer, std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  const int Index =
      PlaceFirst(ClampBucket(Group) * BucketCount + ClampBucket(Layer), std::move(Data));
  LastInsertIndex = Index;
  return Index;
}

int TMvkList::InsertInLayerAt(int Group, int Layer, int Pos, std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  const int Key = ClampBucket(Group) * BucketCount + ClampBucket(Layer);
  StampBucket(*Data, Key / BucketCount, Key % BucketCount);
  TBucket& Into = Bucket(static_cast<std::size_t>(Key));
  Pos = std::clamp(Pos, 0, Into.Size());
  const int Index = Starts[static_cast<std::size_t>(Key)] + Pos;
  Into.Insert(Pos, std::move(Data));
  Recount(Key, Index, 1);
  LastInsertIndex = Index;
  return Index;
}

int TMvkList::InsertData(std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  const int Key = SortKey(*Data);
  return PlaceFirst(Key, std::move(Data));
}

int TMvkList::AppendInLayer(int Group, int Layer, std::unique_ptr<TMvkData> Data) {
  if (!Data) return -1;
  return PlaceLast(ClampBucket(Group) * BucketCount + ClampBucket(Layer), std::move(Data));
}

void TMvkList::RebuildStarts() {
  Starts = {};
  if (!Table) return;
  for (std::size_t k = 0; k < BucketTotal; ++k) Starts[k + 1] = Starts[k] + (*Table)[k].Size();
}

void TMvkList::Distribute(TMvkItems& Items) {
  AwaitIndex();
  std::array<int32_t, BucketTotal> Added{};
  for (const auto& D : Items) {
    if (D) ++Added[static_cast<std::size_t>(SortKey(*D))];
  }
  for (std::size_t k = 0; k < BucketTotal; ++k) {
    if (Added[k] > 0) Bucket(k).Reserve(Added[k]);
  }
  for (auto& D : Items) {
    if (!D) continue;
    const int Key = SortKey(*D);
    StampBucket(*D, Key / BucketCount, Key % BucketCount);
    Bucket(static_cast<std::size_t>(Key)).PushBack(std::move(D));
  }
  RebuildStarts();
  // Each bucket's new items end it. Told in the order of the list, each
  // block comes in where it now stands: everything before it is in place.
  for (std::size_t k = 0; k < BucketTotal; ++k) {
    if (Added[k] > 0) Inserted(Starts[k + 1] - Added[k], Added[k]);
  }
  Stamp = NextStamp();
}

void TMvkList::AppendAll(TMvkItems Items) {
  // Appending at bucket ends leaves the current item's place inside its
  // bucket as it was; only its bucket's start moves.
  int CurrentKey = -1, CurrentPos = 0;
  if (CurrentItem() != nullptr) {
    CurrentKey = BucketAt(LastInsertIndex);
    CurrentPos = LastInsertIndex - Starts[static_cast<std::size_t>(CurrentKey)];
  }
  Distribute(Items);
  if (CurrentKey >= 0) LastInsertIndex = Starts[static_cast<std::size_t>(CurrentKey)] + CurrentPos;
}

std::unique_ptr<TMvkData> TMvkList::Extract(int Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  const int Key = BucketAt(Index);
  auto Taken =
      Bucket(static_cast<std::size_t>(Key)).Take(Index - Starts[static_cast<std::size_t>(Key)]);
  Recount(Key, Index, -1);
  return Taken;
}

void TMvkList::DeleteAt(int Index) { Extract(Index).reset(); }

int TMvkList::MoveToLayer(int Index, int Group, int Layer) {
  AwaitIndex();
  if (Index < 0 || Index >= Count()) return -1;
  const int From = BucketAt(Index);
  const int To = ClampBucket(Group) * BucketCount + ClampBucket(Layer);
  if (From == To) {
    // Already in place; only the fields may have drifted from the bucket.
    StampBucket(*Item(Index), To / BucketCount, To % BucketCount);
    return -1;
  }
  // Keep following the current item across the move.
  const bool WasCurrent = LastInsertIndex == Index;
  const int NewIndex = PlaceFirst(To, Extract(Index));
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

TMvkItems TMvkList::TakeAll() {
  AwaitIndex();
  TMvkItems Taken;
  Taken.reserve(static_cast<std::size_t>(Count()));
  if (Table) {
    for (auto& B : *Table) B.MoveTo(Taken);
  }
  Table.reset();
  Starts = {};
  DropGrid();
  LastInsertIndex = -1;
  return Taken;
}

void TMvkList::FreeAll() {
  AwaitIndex();
  const std::size_t Items = static_cast<std::size_t>(Count());
  Table.reset();
  Starts = {};
  DropGrid();
  CopyCounts = {};
  LastInsertIndex = -1;
  mvk::NoteFreedMemory(Items * kHeldBytes);
}

void TMvkList::DropGrid() {
  // An empty list's grid answers nothing and holds memory the size of
  // the list it was made for.
  Stamp = NextStamp();
  const std::lock_guard<std::mutex> Lock(IndexLock);
  Grid.reset();
}

TMvkItems TMvkList::Reset() {
  CopyCounts = {};
  return TakeAll();
}

void TMvkList::SortByLayer() {
  const TMvkData* Current = CurrentItem();
  TMvkItems All = TakeAll();
  Distribute(All);
  if (Current == nullptr) return;
  const int Key = SortKey(*Current);
  const auto& B = FilledBucket(static_cast<std::size_t>(Key));
  const auto At =
      std::find_if(B.begin(), B.end(), [&](const auto& D) { return D.get() == Current; });
  LastInsertIndex = Starts[static_cast<std::size_t>(Key)] + static_cast<int>(At - B.begin());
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
  Touch();
  ForEachInGroup(Group, [&](TMvkData& D) {
    if (Angle != 0) D.Rotate(-Angle);
    D.Scale(SX, SY);
    if (Angle != 0) D.Rotate(Angle);
  });
}

void TMvkList::RotateLayer(int Group, Extended Angle) {
  if (!InRange(Group)) return;
  Touch();
  ForEachInGroup(Group, [&](TMvkData& D) { D.Rotate(Angle); });
}

void TMvkList::SetGroupScale(int Group, float Value) {
  if (!InRange(Group)) return;
  Touch();
  ForEachInGroup(Group, [&](TMvkData& D) { D.SetScaleFactor(Value); });
}

void TMvkList::MirrorItemsX(TMvkList& Other) const {
  const int N = std::min(LayerCount(0, 0), Other.Count());
  Other.Touch();
  for (int i = 0; i < N; ++i) {
    Other.Item(i)->Mirror(TFPoint{0, 0}, TFPoint{0, 100});
  }
}

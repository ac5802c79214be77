#pragma once
// The walk of a paint over one bucket of a list (TMvkList::LayerItems):
// every entity in list order, or only those at a sorted set of list
// indices. The entities of a large drawing lie scattered in memory, and
// so do the slots holding their addresses once only some of them are read:
// each entity is asked for a few turns before it is drawn, and the slot
// holding its address a few turns before that, so that reading the slot to
// ask for the entity waits for nothing either.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/MvkData.h"

using TMvkSlots = std::span<const std::unique_ptr<TMvkData>>;

// How many turns ahead an entity is asked for; its slot twice as many.
constexpr std::size_t BucketFetchDistance = 8;

// An entity that fits a cache line: two lines at most hold it.
constexpr std::size_t SmallEntityBytes = 64;

// The cache lines holding the SIZE bytes of an entity, into every cache
// level (Locality 3) or only the outer ones (1). A null slot asks for
// nothing that can fault: a prefetch never does.
template <int Locality = 3>
inline void FetchEntity(const TMvkData* Data, std::size_t Size = SmallEntityBytes) {
  const auto* Bytes = reinterpret_cast<const char*>(Data);
  for (std::size_t At = 0; At + 1 < Size; At += 64) __builtin_prefetch(Bytes + At, 0, Locality);
  __builtin_prefetch(Bytes + Size - 1, 0, Locality);
}

// Calls Visit(i) for every i of ITEMS (entities of ENTITYBYTES) in order.
template <class TVisit>
void WalkBucket(TMvkSlots Items, TVisit&& Visit, std::size_t EntityBytes = SmallEntityBytes) {
  const std::size_t Count = Items.size();
  // The first entities have no turns before them: asked for at once, so
  // that their fetches overlap.
  for (std::size_t i = 0; i < std::min(Count, BucketFetchDistance); ++i) {
    FetchEntity(Items[i].get(), EntityBytes);
  }
  for (std::size_t i = 0; i < Count; ++i) {
    if (i + BucketFetchDistance < Count) {
      FetchEntity(Items[i + BucketFetchDistance].get(), EntityBytes);
    }
    Visit(i);
  }
}

// Calls Visit(i) for every list index Start + i in NEAR (ascending) that
// lies in the bucket starting at list index START; returns how many.
template <class TVisit>
std::size_t WalkBucketAt(TMvkSlots Items, int Start, const std::vector<int32_t>& Near,
                         TVisit&& Visit, std::size_t EntityBytes = SmallEntityBytes) {
  const int32_t* First = std::lower_bound(Near.data(), Near.data() + Near.size(), Start);
  const int32_t* Last = std::lower_bound(First, Near.data() + Near.size(),
                                         Start + static_cast<int>(Items.size()));
  const auto At = [&](const int32_t* It) { return static_cast<std::size_t>(*It - Start); };
  constexpr auto Ahead = static_cast<std::ptrdiff_t>(BucketFetchDistance);
  // The first entities and slots have no turns before them (a paint walks
  // hundreds of buckets, in each only a few entities near the screen): all
  // asked for at once, so that their fetches overlap.
  for (const int32_t* It = First; It != Last && It - First < 2 * Ahead; ++It) {
    __builtin_prefetch(&Items[At(It)]);
  }
  for (const int32_t* It = First; It != Last && It - First < Ahead; ++It) {
    FetchEntity(Items[At(It)].get(), EntityBytes);
  }
  for (const int32_t* It = First; It != Last; ++It) {
    const std::ptrdiff_t Left = Last - It;
    if (Left > 2 * Ahead) __builtin_prefetch(&Items[At(It + 2 * Ahead)]);
    if (Left > Ahead) FetchEntity(Items[At(It + Ahead)].get(), EntityBytes);
    Visit(At(It));
  }
  return static_cast<std::size_t>(Last - First);
}

// Asks for the slots, then the entities, at the sorted list indices NEAR
// of the buckets BucketAt (k) gives (k from 0 to Buckets - 1, each with the
// list index it starts at), into the outer caches. A repair reads a few
// entities in each of hundreds of buckets: too few for a bucket's own walk
// to ask for them in time. Past a few thousand they would not stay there.
template <class TBucketAt>
void WarmNear(int Buckets, TBucketAt&& BucketAt, const std::vector<int32_t>& Near,
              std::size_t EntityBytes = SmallEntityBytes) {
  constexpr std::size_t MaxWarmed = 8192;
  if (Near.empty() || Near.size() > MaxWarmed) return;
  for (const bool Slots : {true, false}) {
    const int32_t* It = Near.data();
    const int32_t* const End = It + Near.size();
    for (int k = 0; k < Buckets && It != End; ++k) {
      const auto [Items, Start] = BucketAt(k);
      const int Stop = Start + static_cast<int>(Items.size());
      for (; It != End && *It < Stop; ++It) {
        if (*It < Start) continue;
        const auto& Slot = Items[static_cast<std::size_t>(*It - Start)];
        if (Slots) {
          __builtin_prefetch(&Slot, 0, 1);
        } else {
          FetchEntity<1>(Slot.get(), EntityBytes);
        }
      }
    }
  }
}

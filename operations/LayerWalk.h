#pragma once
// Walks the buckets of a list in pick order: groups 0 to 15, layers 0 to
// 15, entities in list order, skipping deleted entities (state 4) unless
// the pick takes them. A pick whose test passes only near the pointer walks
// only the entities the list's grid finds there (TMvkList::IndicesAround),
// in the same order, so that it finds what the whole walk finds: the first
// that passes, or of equal distances the first visited. A canvas that
// culls nothing by the grids (TMvkCanvasSelect::CullByIndex off) has its
// picks walk every entity too.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/MvkCanvasSelect.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkTypes.h"

// Each entity of the accepted buckets, with its index, until Visitor
// returns true; that index, or -1. Null entries are never visited, deleted
// entities only With deleted.
template <class Accept, class Visit>
int WalkBuckets(const TMvkList& List, Accept&& LayerAccepted, Visit&& Visitor, bool WithDeleted = false) {
  for (int Group = 0; Group < 16; ++Group) {
    for (int Layer = 0; Layer < 16; ++Layer) {
      if (!LayerAccepted(Group, Layer)) continue;
      const int Start = List.LayerStart(Group, Layer);
      const int End = Start + List.LayerCount(Group, Layer);
      for (int i = Start; i < End; ++i) {
        TMvkData* Data = List.Item(i);
        if (Data == nullptr || (!WithDeleted && Data->State == 4)) continue;
        if (Visitor(*Data, i)) return i;
      }
    }
  }
  return -1;
}

// WalkBuckets over only the entities of Near (ascending indices).
template <class Accept, class Visit>
int WalkIndices(const TMvkList& List, const std::vector<int32_t>& Near, Accept&& LayerAccepted,
                Visit&& Visitor, bool WithDeleted = false) {
  auto It = Near.begin();
  for (int Group = 0; Group < 16 && It != Near.end(); ++Group) {
    for (int Layer = 0; Layer < 16 && It != Near.end(); ++Layer) {
      if (!LayerAccepted(Group, Layer)) continue;
      const int Start = List.LayerStart(Group, Layer);
      const int End = Start + List.LayerCount(Group, Layer);
      It = std::lower_bound(It, Near.end(), Start);
      for (; It != Near.end() && *It < End; ++It) {
        TMvkData* Data = List.Item(*It);
        if (Data == nullptr || (!WithDeleted && Data->State == 4)) continue;
        if (Visitor(*Data, *It)) return *It;
      }
    }
  }
  return -1;
}

// The entities of List, a list of Canvas, that may lie within Reach of P
// into Near; false when the list is to be walked whole (small, its grid
// cannot answer, or the canvas culls nothing by the grids).
inline bool EntitiesAround(const TMvkCanvasSelect& Canvas, const TMvkList& List, TFPoint P, Extended Reach,
                           std::vector<int32_t>& Near) {
  Near.clear();
  return Canvas.CullByIndex && List.Count() >= TMvkList::MinIndexedCount && List.IndicesAround(P, Reach, Near);
}

// WalkBuckets for a Visitor that passes only entities within Reach of P.
template <class Accept, class Visit>
int WalkBucketsNear(const TMvkCanvasSelect& Canvas, const TMvkList& List, TFPoint P, Extended Reach,
                    Accept&& LayerAccepted, Visit&& Visitor, bool WithDeleted = false) {
  std::vector<int32_t> Near;
  if (!EntitiesAround(Canvas, List, P, Reach, Near)) return WalkBuckets(List, LayerAccepted, Visitor, WithDeleted);
  return WalkIndices(List, Near, LayerAccepted, Visitor, WithDeleted);
}

// The entity nearest to the pointer of those Walk visits (Walk calls the
// visitor it is given as WalkBuckets does): Measure gives an entity's
// distance, or nothing when the pick's test does not pass; of equal
// distances the first visited wins. Every pick and read of what is under
// the pointer takes its answer so, so that of several entities within the
// tolerance the one the pointer is on is taken, not the first in list
// order. Its index, or -1.
template <class Walker, class Measure>
int NearestVisited(Walker&& Walk, Measure&& Distance) {
  int Best = -1;
  Extended BestDistance = 0;
  Walk([&](const TMvkData& Data, int Index) {
    const std::optional<Extended> D = Distance(Data, Index);
    if (D && (Best < 0 || *D < BestDistance)) {
      Best = Index;
      BestDistance = *D;
    }
    return false;
  });
  return Best;
}

// NearestVisited over the accepted buckets' entities that may lie within
// Reach of P.
template <class Accept, class Measure>
int NearestInBucketsNear(const TMvkCanvasSelect& Canvas, const TMvkList& List, TFPoint P, Extended Reach,
                         Accept&& LayerAccepted, Measure&& Distance, bool WithDeleted = false) {
  return NearestVisited(
      [&](auto&& Visit) { WalkBucketsNear(Canvas, List, P, Reach, LayerAccepted, Visit, WithDeleted); }, Distance);
}

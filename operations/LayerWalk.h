#pragma once
// Walks the buckets of a list in pick order: groups 0 to 15, layers 0 to
// 15, entities in list order, skipping deleted entities (state 4).

#include "core/MvkData.h"
#include "core/MvkList.h"

template <class Accept, class Visit>
int WalkBuckets(const TMvkList& List, Accept&& LayerAccepted, Visit&& Visitor) {
  for (int Group = 0; Group < 16; ++Group) {
    for (int Layer = 0; Layer < 16; ++Layer) {
      if (!LayerAccepted(Group, Layer)) continue;
      const int Start = List.LayerStart(Group, Layer);
      const int End = Start + List.LayerCount(Group, Layer);
      for (int i = Start; i < End; ++i) {
        TMvkData* Data = List.Item(i);
        if (Data == nullptr || Data->State == 4) continue;
        if (Visitor(*Data, i)) return i;
      }
    }
  }
  return -1;
}

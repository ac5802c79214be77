/*
 * Turns the entry counts of several lists into three flags of one grid cell, setting or clearing
 * each on every call so that no earlier mark lingers.
 */
#include "mainwindow/panels/GridContentMarks.h"

#include <initializer_list>
#include <utility>

#include "core/MvkList.h"
#include "mainwindow/panels/MvkGrid.h"

void MarkGridContent(TMvkGrid& Grid, int Cell, std::span<TMvkList* const> Lists, int Group, int Layer) {
  const auto Holds = [&](std::initializer_list<int> Kinds) {
    for (const int Kind : Kinds) {
      // A kind beyond the end of Lists counts as empty, so a shorter span is allowed.
      if (Kind < 0 || static_cast<std::size_t>(Kind) >= Lists.size()) continue;
      const TMvkList* List = Lists[static_cast<std::size_t>(Kind)];
      if (List == nullptr) continue;
      // Layer 0 is a layer of its own; only a negative value counts the whole group.
      if ((Layer < 0 ? List->GroupCount(Group) : List->LayerCount(Group, Layer)) > 0) return true;
    }
    return false;
  };
  const std::pair<int, bool> Marks[] = {{lfShape, Holds({lkDots, lkLines, lkCurves, lkArcs})},
                                        {lfText, Holds({lkTexts, lkSizes})},
                                        {lfPaint, Holds({lkPaints, lkImages, lkObjects})}};
  for (const auto& [Kind, On] : Marks) {
    if (On) {
      Grid.SetLayerFlag(Cell, Kind);
    } else {
      Grid.ClearLayerFlag(Cell, Kind);
    }
  }
}

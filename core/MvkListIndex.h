#pragma once
// A grid over the extents of a list's items, for the one question a
// zoomed-in paint asks of every list: which items may show in this box.
// Each item is filed once, under the cell of its extent's lower-left
// corner; each cell remembers how far right and up its items reach, so a
// question looks at the cells below and left of the box only as far as the
// longest item and takes a cell's items only when they reach into the box.
// An item without a finite extent, or one spanning a large part of the
// list (a line across the sheet), is kept aside and handed out with every
// answer. The grid holds list indices, so it stands for the list as it was
// when made: the list marks it stale at any change and makes it again when
// asked twice (TMvkList::IndicesNear).

#include <cstdint>
#include <vector>

#include "core/MvkTypes.h"

class TMvkList;

class TMvkListIndex {
 public:
  explicit TMvkListIndex(const TMvkList& List);

  // As TMvkList::IndicesNear.
  bool Near(TFPoint Low, TFPoint High, std::vector<int32_t>& Out) const;
  // True when Near would answer the box with a walk (false) whatever the
  // items: the box is not the right way up or covers too many cells.
  bool WouldWalk(TFPoint Low, TFPoint High) const;

  // The list changed after the grid was made; AskedSinceStale: a question
  // was already answered with a walk since.
  bool Stale = false;
  bool AskedSinceStale = false;

  // An item wider or taller than this share of the list's extent is kept
  // aside.
  static constexpr int AsideShare = 8;

 private:
  float X0 = 0, Y0 = 0;  // lower-left corner of the grid
  float CellW = 1, CellH = 1;
  int Cols = 0, Rows = 0;
  float MaxW = 0, MaxH = 0;  // the largest filed extent
  // The items of cell c (row-major) are Entries [CellStarts [c] ..
  // CellStarts [c + 1]); they reach right to ReachX [c] and up to ReachY [c].
  std::vector<int32_t> CellStarts;
  std::vector<int32_t> Entries;
  std::vector<float> ReachX, ReachY;
  std::vector<int32_t> Aside;

  int ColOf(double X) const;
  int RowOf(double Y) const;
};

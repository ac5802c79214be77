#pragma once
// A grid over the extents of a list's items, for the one question a
// zoomed-in paint asks of every list: which items may show in this box.
// Each item is filed once, under the cell of its extent's lower-left
// corner; each cell remembers how far right and up its items reach, so a
// question looks at the cells below and left of the box only as far as the
// longest item and takes a cell's items only when they reach into the box.
// An item without a finite extent, or one spanning a large part of the
// list (a line across the sheet, a text standing higher of its own than a
// share of the list), is kept aside and handed out with every answer.
//
// The grid holds the indices the items had when it was made. The list tells
// it every item put in, taken out or changed in place, and the grid keeps
// the list as it now stands as runs (TMvkListRuns): stretches of the items
// it filed, still in their order, and stretches of items it has not filed,
// whose extents are read at each question. An edit of a large drawing so
// costs a walk of the runs, not of the list. Past a few thousand changes
// the questions would pay too much for them: the grid gives up and the list
// makes it again (TMvkList::IndicesNear).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "platform/LargePageAllocator.h"
#include "core/MvkTypes.h"

class TMvkData;
class TMvkList;

// The list as runs over the items of the list the grid was made from: a run
// is either filed items Base .. Base + Length - 1, which keep their order,
// or Length items not filed (Base -1). Positions count from the list's
// start, through the runs in order.
class TMvkListRuns {
 public:
  struct TRun {
    int32_t Base = -1;
    int32_t Length = 0;
    bool Filed() const { return Base >= 0; }
  };

  explicit TMvkListRuns(int Count);

  // Count items came in at position Index (Index may be the end).
  void Insert(int Index, int Count);
  // The item at Index left the list.
  void Remove(int Index);
  // The item at Index is no longer what was filed: it is read at each
  // question from now on.
  void Renew(int Index);

  const std::vector<TRun>& All() const { return Runs; }
  int Unfiled() const { return UnfiledCount; }
  // The list is still the one filed.
  bool Unchanged() const;

 private:
  std::vector<TRun> Runs;
  int32_t UnfiledCount = 0;

  // The run holding position Index and that run's first position; Runs.size()
  // and the list's length when Index is past the last item.
  std::pair<std::size_t, int> Find(int Index) const;
  // Puts With in the place of run At, leaving out empty runs and joining
  // neighbours that continue each other.
  void Replace(std::size_t At, std::initializer_list<TRun> With);
};

// Whether an item may show in the box from Low to High: its extent meets
// the box, or it has none (as the grid answers for it).
bool ItemMayMeet(const TMvkData& Item, TFPoint Low, TFPoint High);
// The item's extent with its corners in order; NaN when it has none (kinds
// that leave the rectangle untouched).
TFRect ItemExtent(const TMvkData& Item);
// ItemMayMeet for an item of extent R.
bool ExtentMayMeet(const TFRect& R, TFPoint Low, TFPoint High);
// V as a single rounded down (Direction < 0) or up, so that a box made of
// such singles holds what V bounds.
template <class TValue>
float RoundedOut(TValue V, int Direction) {
  const auto F = static_cast<float>(V);
  if (Direction < 0) return F > V ? std::nextafter(F, -HUGE_VALF) : F;
  return F < V ? std::nextafter(F, HUGE_VALF) : F;
}
// How far past its extent the item may reach by a height of its own, in mm:
// a text its own character height (a text in its own style stands that
// high over its baseline, which a pick measures from), a dimension its
// label's; 0 for every other item. The heights of the text kinds live in
// the canvas, whose callers add them to what they ask.
float ItemOwnReach(const TMvkData& Item);

// The grid's arrays run to megabytes for a large list and are made at
// every open.
template <class T>
using TGridArray = std::vector<T, mvk::TLargePageAllocator<T>>;

class TMvkListIndex {
 public:
  explicit TMvkListIndex(const TMvkList& List);

  // As TMvkList::IndicesNear; List is the list the grid follows.
  bool Near(const TMvkList& List, std::span<const TMvkBox> Boxes, std::vector<int32_t>& Out) const;
  // As TMvkList::IndicesAround: the items that may meet Box once widened
  // by their own reach.
  bool Around(const TMvkList& List, const TMvkBox& Box, std::vector<int32_t>& Out) const;
  // True when Near would answer the boxes with a walk (false) whatever the
  // items: a box is not the right way up or covers too many cells.
  bool WouldWalk(std::span<const TMvkBox> Boxes) const;

  // Changes of the list, told right after them (Renewed: before or after).
  // Each is false when the grid no longer follows the list: too many
  // changes, or an item it cannot find; the list then marks it stale.
  bool Inserted(int Index, int Count);
  bool Removed(int Index);
  // The item at Index changes in place.
  bool Renewed(int Index);
  // Item, wherever it is in List, changes in place. Found through the cell
  // its present extent files it under, so told before the change it is
  // found at once; told after a change that took it to another cell, not.
  bool Renewed(const TMvkList& List, const TMvkData* Item);

  // The list changed in a way the grid did not follow; AskedSinceStale: a
  // question was already answered with a walk since.
  bool Stale = false;
  bool AskedSinceStale = false;

  // An item wider or taller than this share of the list's extent is kept
  // aside.
  static constexpr int AsideShare = 8;
  // So is an item reaching more cells than this past its extent on its
  // own: a pick's question grows by the farthest reach of the items filed.
  static constexpr int OwnCells = 4;

 private:
  float X0 = 0, Y0 = 0;  // lower-left corner of the grid
  float CellW = 1, CellH = 1;
  int Cols = 0, Rows = 0;
  double W = 0, H = 0;       // the extent of the filed list
  float MaxW = 0, MaxH = 0;  // the largest filed extent
  // Whether the items may reach past their extent on their own (texts,
  // dimensions), and the farthest a filed one does.
  bool Reaching = false;
  float OwnReach = 0;
  // A polyline is filed by its extent and its own first point: the
  // nearest-line pick measures it from that point to its end, and a
  // polyline read from a file may have its first point off its segments.
  bool WithFirstPoint = false;
  // Cell c (row-major) holds Entries [CellStarts [c] .. CellStarts [c + 1]),
  // items reaching right to Reaches [c].X and up to Reaches [c].Y.
  // AskedIn is FiledNear's: 1 + the place in Asks of the cell's last ask,
  // or 0.
  struct TCellReach {
    float X, Y;
    mutable uint32_t AskedIn;
  };
  // A filed item and how far right and up it reaches: a question takes of a
  // cell only the items that reach into its box, without reading them.
  struct TEntry {
    int32_t Index;
    float ReachX, ReachY;
  };
  TGridArray<int32_t> CellStarts;
  TGridArray<TCellReach> Reaches;
  TGridArray<TEntry> Entries;
  std::vector<int32_t> Aside;
  TMvkListRuns Runs;
  // More changes than this, or as many runs, and the grid gives up.
  int MaxChanges = 0;

  // The box the grid files Item by and answers questions with: its extent
  // (ItemExtent), taking in its first point where WithFirstPoint says.
  TFRect BoxOf(const TMvkData* Item) const;
  int ColOf(double X) const;
  int RowOf(double Y) const;
  // Whether an item of extent R reaching Own past it on its own is filed
  // in a cell (else it is kept aside).
  bool Filed(const TFRect& R, float Own) const;
  std::size_t CellOf(const TFRect& R) const;
  bool Following() const;
  // The answer for FiledBoxes, the filed items as filed and the others
  // where they stand now, each taken when Meets (its item) holds.
  template <class TMeets>
  bool Answer(const TMvkList& List, std::span<const TMvkBox> FiledBoxes, TMeets&& Meets,
              std::vector<int32_t>& Out) const;
  // The filed items near the boxes as they were filed, ascending.
  void FiledNear(std::span<const TMvkBox> Boxes, std::vector<int32_t>& Out) const;
  // The cells a question about the box reads (its items may start up to
  // the longest item and a cell below and left of it).
  void CellsOf(const TMvkBox& Box, int& C1, int& R1, int& C2, int& R2) const;
  // What FiledNear asks of a cell: its items that reach Low, for each box
  // that reads it; the cells of several boxes are read once. Next is 1 +
  // the place in Asks of the cell's ask for another box, or 0. A box whose
  // Low lies up and right of the last ask's adds nothing to it (the
  // pieces of a slanted line ask so, one after the other).
  struct TCellAsk {
    std::size_t Cell;
    TFPoint Low;
    uint32_t Next;
  };
  mutable std::vector<TCellAsk> Asks;
  mutable std::vector<std::size_t> AskedCells;
};

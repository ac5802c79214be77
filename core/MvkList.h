#pragma once
// The entity list: all entities of one kind in a document (or one of the
// canvas's copy and preview lists), kept ordered by layer group and, inside
// a group, by layer. A 16 x 16 table counts the items of every (group, layer)
// bucket, so each bucket is one contiguous run found without a search: the
// renderers, hit tests and commands walk a bucket from LayerStart for
// LayerCount items.
//
// The items are held bucket by bucket, each bucket with free room at both
// ends, and a table of where every bucket starts turns an index into its
// bucket: putting an entity first or last in a bucket costs no more than that
// bucket's share, however large the list, and Item (Index) a short search
// (none while a caller walks the indices in order).
//
// The list owns its entities. Handing one to another owner (the undo log,
// the erased list, a copy list) moves its unique_ptr out with Extract or
// Reset; inserting moves one in.
//
// The order and the counts hold at every moment, whatever the caller does:
// a group or layer outside 0..15 is taken as 15 (as the entity constructor
// does), an entity placed in a bucket carries that bucket's group and layer,
// and taking an item out lowers the count of the bucket it occupies rather
// than the one its fields name.

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkTypes.h"

// What a list holds; a document's list slot i has kind i.
enum : uint8_t {
  lkAuxPoints = 0,
  lkDots = 1,  // points and arrows
  lkLines = 2,
  lkCurves = 3,  // polylines
  lkArcs = 4,    // circles, arcs, ellipses
  lkPaints = 5,
  lkImages = 6,
  lkTexts = 7,
  lkSizes = 8,  // dimensions
  lkObjects = 9,
};

using TMvkItems = std::vector<std::unique_ptr<TMvkData>>;

class TMvkListIndex;

// Sorts a plain list of entities by group x 16 + layer, ascending; the order
// inside a bucket is kept. Groups and layers beyond 15 count as 15; null
// entries go last. Linear in the list's length.
void SortByLayer(TMvkItems& List);

class TMvkList {
 public:
  static constexpr int BucketCount = 16;  // groups, and layers per group

  explicit TMvkList(uint8_t ListKind);
  ~TMvkList();  // frees every item

  TMvkList(const TMvkList&) = delete;
  TMvkList& operator=(const TMvkList&) = delete;

  uint8_t ListKind = 0;
  float Rotation = 0.0f;  // turn applied so far by SetRotation, radians

  int Count() const { return Starts[BucketTotal]; }
  bool Empty() const { return Count() == 0; }
  // The item at Index; null outside 0..Count() - 1.
  TMvkData* Item(int Index) const;
  TMvkData* operator[](int Index) const { return Item(Index); }

  // Bucket queries; a group or layer outside 0..15 has no items.
  int LayerCount(int Group, int Layer) const;
  int GroupCount(int Group) const;
  // Index of the bucket's first item, which is also where a new first item
  // of the bucket goes. Group and layer beyond 15 count as 15.
  int LayerStart(int Group, int Layer) const;
  // The items of bucket (Group, Layer) in list order: item LayerStart + i is
  // Items [i]. Valid until the list next changes; empty for a group or
  // layer outside 0..15.
  std::span<const std::unique_ptr<TMvkData>> LayerItems(int Group, int Layer) const;

  // Puts Data first in bucket (Group, Layer), gives it that group and layer
  // and returns its index, which CurrentItem then refers to. A null Data
  // changes nothing (-1).
  int InsertInLayer(int Group, int Layer, std::unique_ptr<TMvkData> Data);
  // The same at position Pos of the bucket (0 first, its size or more
  // last).
  int InsertInLayerAt(int Group, int Layer, int Pos, std::unique_ptr<TMvkData> Data);
  // The same in the entity's own bucket; CurrentItem is not changed.
  int InsertData(std::unique_ptr<TMvkData> Data);
  // Puts Data last in bucket (Group, Layer). Entities appended in any order
  // come out as if appended and then sorted, so the order holds without a
  // sort afterwards.
  int AppendInLayer(int Group, int Layer, std::unique_ptr<TMvkData> Data);
  // What a reader does with everything it read: each entity put last in its
  // own bucket (its group and layer, beyond 15 taken as 15), in the given
  // order, as AppendInLayer one by one after a SortByLayer would, but in one
  // pass over Items. Null entries are dropped; CurrentItem keeps its entity.
  void AppendAll(TMvkItems Items);
  // Moves the item at Index to the start of bucket (Group, Layer) and gives it
  // that group and layer; the new index, or -1 when it is already there (or
  // Index is out of range).
  int MoveToLayer(int Index, int Group, int Layer);

  // Frees the item at Index (nothing outside the list).
  void DeleteAt(int Index);
  // Takes the item at Index out and hands it to the caller; null outside
  // the list.
  std::unique_ptr<TMvkData> Extract(int Index);

  // The item last put in by InsertInLayer, followed while other items come
  // and go; null once it has left the list.
  TMvkData* CurrentItem() const;
  int CurrentIndex() const { return LastInsertIndex; }
  void DeleteCurrent();
  std::unique_ptr<TMvkData> ExtractCurrent();

  // Frees every item and zeroes all counts.
  void FreeAll();
  // Empties the list and zeroes all counts; the items go to the caller.
  [[nodiscard]] TMvkItems Reset();
  // Sorts the items by their own group and layer (clamped to 15) and
  // recounts, keeping the order inside each bucket; repairs the table after
  // a caller changed entities' groups or layers directly.
  void SortByLayer();

  // Items added per bucket by CopyOffset and ClipCopy since last cleared.
  void ClearCopyCounts();
  int CopyAddedCount() const;
  int CopyCount(int Group, int Layer) const;

  // The indices, ascending, of the items whose extent may meet the box from
  // Low to High (lower-left and upper-right corners), among them every item
  // without an extent; false, with Out left empty, when walking every item
  // costs less: the box takes in much of the list, or the list changed as a
  // whole (Touch, a sort, a transform of a group or of the list, more edits
  // than the grid follows) since the grid of extents answering this was
  // made and has not been asked since (the grid is made again at the second
  // question after such a change, so that a run of them between paints
  // costs no more than a walk). Items put in, taken out or moved are
  // followed as they come; an extent changed in place must be told with
  // TouchItem or TouchAt (or Touch). Texts whose height lives outside the
  // entity, dot marks and pens drawn in pixels reach past their extent.
  bool IndicesNear(TFPoint Low, TFPoint High, std::vector<int32_t>& Out) const;
  // The same for what may show in any of BOXES, each index once.
  bool IndicesNear(std::span<const TMvkBox> Boxes, std::vector<int32_t>& Out) const;
  // The indices, ascending, of the items that may lie within Reach of P
  // (mm), each item counted with the height it has of its own past its
  // extent (ItemOwnReach: a text's own character height), among them every
  // item without an extent, and a polyline counted with its own first
  // point; false, with Out empty, as IndicesNear. What a pick under the
  // pointer has to test: an item outside the answer lies farther than Reach
  // from P. Reach must hold what a pick grants past an
  // extent beyond that (the text kinds' heights).
  bool IndicesAround(TFPoint P, Extended Reach, std::vector<int32_t>& Out) const;
  // Makes the grid of IndicesNear now when the list holds enough items to
  // want one (MinIndexedCount), so that the first question about a drawing
  // just read (a pick, the repair of an edit) does not wait for it.
  void MakeIndex() const;
  // As MakeIndex, on a thread of its own when the list is large enough for
  // the making to hold up the first paint of a drawing just opened. Until
  // the grid stands a paint's question is answered by a walk and a pick's
  // waits for it; every change of the list, and every Touch, TouchItem and
  // TouchAt, waits for it first, so the list is never read while changed.
  void MakeIndexAside() const;
  // Whether the grid stands and follows the list, once one being made
  // aside stands (on the thread that changes the list).
  bool Indexed() const;
  // Lists from this many items make their grid aside.
  static constexpr int MinAsideCount = 16384;
  // Below this many items a walk of the list costs about what a question
  // does.
  static constexpr int MinIndexedCount = 64;
  // Marks the grid out of date: items' geometry changed in place, which
  // ones unknown.
  void Touch() const;
  // Item, an item of this list, or the item at Index, changes in place.
  // Cheapest told before the change: TouchItem finds the item through the
  // cell its extent was filed under, and when told after a change that
  // moved it elsewhere gives the grid up as Touch does. An item not in the
  // list does the same.
  void TouchItem(const TMvkData* Item) const;
  void TouchAt(int Index) const;
  // Changes at every change of the list and every Touch, and is never the
  // same for two lists: an answer of IndicesNear kept by a caller holds
  // while this stays.
  uint64_t ChangeStamp() const { return Stamp; }

  // Whole-group transforms. Each item of the group: Rotate (-Angle) when
  // Angle is not 0, Scale (SX, SY), Rotate (Angle): the factors act along
  // axes turned by Angle.
  void ScaleGroup(int Group, Extended SX, Extended SY, Extended Angle);
  void RotateLayer(int Group, Extended Angle);
  void SetGroupScale(int Group, float Value);
  // Mirrors the first items of Items (as many as this list's bucket (0, 0)
  // holds, and no more than Items has) about the Y axis: X becomes -X.
  void MirrorItemsX(TMvkList& Items) const;

  // A copy of Source moved by Offset, put last in its bucket: Source's own
  // group and layer when KeepOwnLayer, else (Group, Layer). The copy is built
  // from Source's scaled values with tag 0, state State and Source's
  // sub-kind. Returns its index, or -1 when no copy is made (auxiliary
  // points, OLE objects, an entity of another kind than the list's).
  int CopyOffset(int Group, int Layer, bool KeepOwnLayer, uint8_t State, TFPoint Offset,
                 const TMvkData& Source);
  // Whether CopyOffset would make of Source, moved by Offset, an entity
  // that makes a shape (false when it would make none at all).
  bool CopyMakesShape(TFPoint Offset, const TMvkData& Source) const;
  // The copy CopyOffset would make of Source moved by Offset, in Source's
  // own state, group and layer, without putting it anywhere; null when it
  // makes none. A caller turns or mirrors it to judge the result first.
  std::unique_ptr<TMvkData> CopyOf(TFPoint Offset, const TMvkData& Source) const;
  // The parts of a line, polyline, circle, arc or ellipse that lie inside the
  // selection window, moved by Offset, each put last in the bucket chosen as
  // for CopyOffset. Points holds the window's corners upper-left, lower-left,
  // lower-right, upper-right (a fifth, closing point may follow). Returns the
  // number of pieces made.
  int ClipCopy(int Group, int Layer, bool KeepOwnLayer, uint8_t State, TFPoint Offset,
               const TMvkData& Source, std::span<const TFPoint> Points);

  // Gives each of this list's items the geometry of Source's item at the same
  // index, for the first items of this list's bucket (0, 0) that both lists
  // hold. Each pair must be copies of one entity (same class and parts).
  void CopyPositionsTo(const TMvkList& Source);
  // Gives each item the geometry of Source's item at the same index (as far
  // as both lists go) scaled by Scale about the origin and turned by Angle
  // counter-clockwise. Source may be this list. A circle's turn goes into its
  // start and end (its tilt stays 0), an ellipse's into its tilt.
  void TransformFrom(const TMvkList& Source, TFPoint Scale, Extended Angle);
  // Turns the items about the origin so that their total turn becomes Angle;
  // each keeps its stored scale (its values turn in place). Pictures, OLE
  // objects and auxiliary points are not turned.
  void SetRotation(Extended Angle);

 private:
  static constexpr int BucketTotal = BucketCount * BucketCount;

  // One bucket's items in list order. Drawing tools put new entities first
  // in a bucket, copies and readers put them last, so free slots are kept
  // before the first item as well as after the last: either end takes an
  // item without moving the others (amortized), and taking one out moves
  // the shorter side.
  class TBucket {
   public:
    int Size() const { return static_cast<int>(Slots.size()) - Head; }
    TMvkData* At(int Pos) const { return Slots[static_cast<std::size_t>(Head + Pos)].get(); }
    TMvkItems::const_iterator begin() const { return Slots.begin() + Head; }
    TMvkItems::const_iterator end() const { return Slots.end(); }

    void PushFront(std::unique_ptr<TMvkData> Data);
    void PushBack(std::unique_ptr<TMvkData> Data) { Slots.push_back(std::move(Data)); }
    void Insert(int Pos, std::unique_ptr<TMvkData> Data);
    std::unique_ptr<TMvkData> Take(int Pos);
    // Room for More items at the end, growing at least geometrically so that
    // many small batches stay linear.
    void Reserve(int More);
    // Moves the items, in order, to the end of Out; the bucket is left empty
    // and gives back its memory.
    void MoveTo(TMvkItems& Out);
    void Clear();

   private:
    TMvkItems Slots;  // the items are Slots [Head ..]; the slots before are empty
    int32_t Head = 0;
  };

  // Made with the first item: an empty list (every document has ten, and
  // each read makes a scratch document) costs the table of starts only.
  std::unique_ptr<std::array<TBucket, BucketTotal>> Table;
  TBucket& Bucket(std::size_t Key) {
    AwaitIndex();
    if (!Table) Table = std::make_unique<std::array<TBucket, BucketTotal>>();
    return (*Table)[Key];
  }
  const TBucket& FilledBucket(std::size_t Key) const { return (*Table)[Key]; }
  // Starts [b]: index of the first item of bucket b = group x 16 + layer;
  // Starts [BucketTotal]: the number of items.
  std::array<int32_t, BucketTotal + 1> Starts{};
  std::array<std::array<int32_t, BucketCount>, BucketCount> CopyCounts{};
  int32_t LastInsertIndex = -1;
  // The bucket of the last index looked up: a walk over the indices in order
  // finds each item there without a search. Only a hint (any bucket number
  // is a correct value), so concurrent readers may race on it harmlessly.
  mutable std::atomic<int32_t> LookupHint{0};
  // The grid of IndicesNear; null until asked for. Painting threads may ask
  // together: the lock guards its making and its answers (a change never
  // runs beside a reader, so telling it of one takes no lock).
  mutable std::unique_ptr<TMvkListIndex> Grid;
  mutable std::mutex IndexLock;
  // The grid being made aside (MakeIndexAside), and whether it still is.
  // Only the thread that changes the list waits for it.
  mutable std::future<void> Making;
  mutable std::atomic<bool> BeingMade{false};
  mutable uint64_t Stamp = 0;

  // The bucket that holds Index, which must be in 0 .. Count () - 1.
  int BucketAt(int Index) const;
  // Put Data first or last in bucket Key, give it that group and layer,
  // count it and return its index.
  int PlaceFirst(int Key, std::unique_ptr<TMvkData> Data);
  int PlaceLast(int Key, std::unique_ptr<TMvkData> Data);
  // Keeps the table of starts and the current index right after bucket Key
  // gained (Delta 1) or lost (Delta -1) the item at Index.
  void Recount(int Key, int Index, int Delta);
  // Puts every entity of Items last in its own bucket, in order.
  void Distribute(TMvkItems& Items);
  void RebuildStarts();
  // The grid, made or remade, ready for a question about Boxes; false when
  // the question is to be answered by a walk. IndexLock held.
  bool GridReady(std::span<const TMvkBox> Boxes) const;
  // Tell the grid of a change: Count items in at Index, the item at Index
  // out, or (Follow) whether it followed one; a grid that did not is stale.
  void Inserted(int Index, int Count) const;
  void Removed(int Index) const;
  void Follow(bool Followed) const;
  // Empties the list, handing the items over in order; the copy counts stay.
  TMvkItems TakeAll();
  // Lets the grid go with the items it was made for.
  void DropGrid();
  // Waits for the grid being made aside: a change never runs beside it.
  void AwaitIndex() const {
    if (Making.valid()) Making.get();
  }
  // Calls Visit on each item of group Group, in order.
  template <typename TVisit>
  void ForEachInGroup(int Group, TVisit Visit) const {
    if (!Table) return;
    for (int b = Group * BucketCount; b < (Group + 1) * BucketCount; ++b) {
      for (const auto& D : FilledBucket(static_cast<std::size_t>(b))) Visit(*D);
    }
  }
  // Puts a copy last in its bucket and counts it as a copy.
  int AddCopy(int Group, int Layer, std::unique_ptr<TMvkData> Copy);
};

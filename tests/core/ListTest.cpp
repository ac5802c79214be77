// The entity list: bucket order and counts, ownership, offset and clip
// copies, geometry handed between lists, and the whole-group transforms.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "tests/core/CoreTestShapes.h"
#include "tests/core/DynamicType.h"

namespace {

using std::numbers::pi;

// Kept in double so the range checks and wraps on float angles do not lose digits; the cases that
// need a float full turn narrow it themselves.
constexpr double TwoPiD = 2 * pi;

// Takes the group before the layer, while the constructor wants the layer first; the swap happens
// here so that tests can write buckets as (group, layer). P defaults to the origin, and several
// tests use its X as an identity for the dot.
std::unique_ptr<TMvkDot> Dot(int Group, int Layer, TFPoint P = {}) {
  return std::make_unique<TMvkDot>(P, 0, 1, 0, static_cast<uint8_t>(Layer),
                                   static_cast<uint8_t>(Group));
}

// Builds a line with line type 3, which the clip test looks for on the pieces it gets back. Group
// and layer come last and default to bucket (0, 0), in the opposite order to the constructor's
// arguments.
std::unique_ptr<TMvkLine> Line(TFPoint P1, TFPoint P2, uint8_t State = 0, int Group = 0,
                               int Layer = 0) {
  return std::make_unique<TMvkLine>(P1, 5, P2, 3, 2, State, static_cast<uint8_t>(Layer),
                                    static_cast<uint8_t>(Group));
}

// A polyline through the given points; the segments carry line type 4,
// the polyline itself 6.
std::unique_ptr<TMvkCurve> Polyline(const std::vector<TFPoint>& Points) {
  // Points must not be empty, since front() places the polyline itself. At least two points are
  // needed for a segment.
  auto C = std::make_unique<TMvkCurve>(Points.front(), 9, 6, 1, 0, 0, 0);
  // Begins at 1 because each segment joins a point to the one before it: N points give N - 1
  // segments, each starting exactly where the last one ended.
  for (std::size_t i = 1; i < Points.size(); ++i)
    C->Add(std::make_unique<TMvkLine>(Points[i - 1], 0, Points[i], 4, 3, 0, 0, 0));
  return C;
}

// Takes the start angle before the end angle, but the constructor expects tilt, end, start. Mixing
// up the two would give the other part of the circle, so tests should build their arcs through
// this helper.
std::unique_ptr<TMvkArc> Arc(TFPoint C, float R, float Start, float End, float Flatness = 1,
                             float Tilt = 0) {
  return std::make_unique<TMvkArc>(C, 7, Tilt, End, Start, Flatness, R, 2, 3, 0, 0, 0);
}

// Counts per bucket recounted from the items' own fields, the order, and
// where each bucket starts, against the list's table.
::testing::AssertionResult Consistent(const TMvkList& L) {
  // Rebuilds the table from the items alone, so a count that the list keeps wrongly cannot hide.
  // The function returns at the first disagreement, with the place in the message, so callers can
  // run it after each step of a long random mix.
  int Recount[16][16] = {};
  // Lies below the smallest key, 0, so the first item passes the order check whatever its bucket.
  int PreviousKey = -1;
  for (int i = 0; i < L.Count(); ++i) {
    const TMvkData* D = L.Item(i);
    if (D == nullptr) return ::testing::AssertionFailure() << "null item at " << i;
    // Must come before the recount: a group or layer above 15 would index outside the 16 x 16
    // array.
    if (D->LayerGroup > 15 || D->Layer > 15)
      return ::testing::AssertionFailure() << "bucket out of range at " << i;
    // Group first, then layer: group 2, layer 5 gives 37, and the last bucket (15, 15) gives 255.
    // Equal neighbours are fine, because a bucket may hold many items; only a falling key is an
    // error.
    const int Key = D->LayerGroup * 16 + D->Layer;
    if (Key < PreviousKey) return ::testing::AssertionFailure() << "out of order at " << i;
    PreviousKey = Key;
    ++Recount[D->LayerGroup][D->Layer];
  }
  // Running sum of the counts of the buckets passed so far, which is where the next one must
  // begin. Empty buckets are checked too: their start is the place where a first item would go.
  int Start = 0;
  for (int g = 0; g < 16; ++g) {
    int InGroup = 0;
    for (int l = 0; l < 16; ++l) {
      if (L.LayerCount(g, l) != Recount[g][l])
        return ::testing::AssertionFailure() << "count of (" << g << ", " << l << ") is "
                                             << L.LayerCount(g, l) << ", recount " << Recount[g][l];
      if (L.LayerStart(g, l) != Start)
        return ::testing::AssertionFailure() << "start of (" << g << ", " << l << ")";
      const auto Items = L.LayerItems(g, l);
      if (static_cast<int>(Items.size()) != Recount[g][l])
        return ::testing::AssertionFailure() << "items of (" << g << ", " << l << ")";
      for (std::size_t i = 0; i < Items.size(); ++i) {
        // Compares addresses, not contents, so the bucket's view must show the very same entities
        // as access by index.
        if (Items[i].get() != L.Item(Start + static_cast<int>(i)))
          return ::testing::AssertionFailure() << "item " << i << " of (" << g << ", " << l << ")";
      }
      Start += Recount[g][l];
      InGroup += Recount[g][l];
    }
    if (L.GroupCount(g) != InGroup) return ::testing::AssertionFailure() << "group count of " << g;
  }
  if (Start != L.Count()) return ::testing::AssertionFailure() << "counts miss items";
  // A group or layer outside 0 to 15 must give an empty view and not the nearest valid bucket.
  if (!L.LayerItems(-1, 0).empty() || !L.LayerItems(0, 16).empty())
    return ::testing::AssertionFailure() << "items outside the buckets";
  return ::testing::AssertionSuccess();
}

// A point that counts how often it is freed.
struct TCountedDot : TMvkDot {
  // Both counters are shared by all objects of the type and outlive each test, so a test that uses
  // them has to set them to zero first.
  static inline int Created = 0;
  static inline int Freed = 0;
  TCountedDot(int Group, int Layer)
      : TMvkDot(TFPoint{}, 0, 1, 0, static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group)) {
    ++Created;
  }
  // Overrides a virtual destructor, so it also runs when the list frees the dot through a pointer
  // to its base class.
  ~TCountedDot() override { ++Freed; }
};

// ================================================================ buckets

TEST(MvkListBuckets, InsertGoesBetweenTheNeighbouringBuckets) {
  TMvkList L(lkDots);
  L.InsertInLayer(0, 3, Dot(0, 3));
  L.InsertInLayer(2, 1, Dot(2, 1));
  L.InsertInLayer(2, 1, Dot(2, 1));
  L.InsertInLayer(3, 0, Dot(3, 0));
  // Bucket (2, 5) is still empty, yet it has a start: one item in group 0, none in group 1 and two
  // in (2, 1) put it at 3. The insert below must land at that index and push the item of group 3
  // to 4.
  EXPECT_EQ(L.LayerStart(2, 5), L.GroupCount(0) + L.GroupCount(1) + L.LayerCount(2, 1));
  auto New = Dot(2, 5);
  TMvkData* Raw = New.get();
  const int Index = L.InsertInLayer(2, 5, std::move(New));
  EXPECT_EQ(Index, 3);
  EXPECT_EQ(L.Item(2)->Layer, 1);
  EXPECT_EQ(L.Item(4)->LayerGroup, 3);
  EXPECT_EQ(L.CurrentItem(), Raw);
  EXPECT_TRUE(Consistent(L));
}

TEST(MvkListBuckets, NewestInsertFirstAndCopiesLastInCallOrder) {
  TMvkList L(lkLines);
  L.InsertInLayer(1, 1, Line({0, 0}, {1, 0}, 0, 1, 1));
  auto Second = Line({0, 0}, {2, 0}, 0, 1, 1);
  TMvkData* SecondRaw = Second.get();
  L.InsertInLayer(1, 1, std::move(Second));
  // Both lines share the bucket, and the later insert is at its start: InsertInLayer puts an item
  // in front of those already there.
  EXPECT_EQ(L.Item(L.LayerStart(1, 1)), SecondRaw);

  const auto A = Line({5, 0}, {6, 0});
  const auto B = Line({7, 0}, {8, 0});
  // A and B carry bucket (0, 0) in their own fields; the false asks for the bucket given in the
  // call. Copies go behind what (1, 1) holds, so with items at 0 and 1 the first copy gets index 2
  // and the second 3, in reverse of the way inserts stack up.
  const int IA = L.CopyOffset(1, 1, false, 0, {}, *A);
  const int IB = L.CopyOffset(1, 1, false, 0, {}, *B);
  EXPECT_EQ(IA, 2);
  EXPECT_EQ(IB, 3);
  EXPECT_FLOAT_EQ(L.Item(2)->GetPos().X, 5);
  EXPECT_FLOAT_EQ(L.Item(3)->GetPos().X, 7);
  // Copies do not become the current item.
  EXPECT_EQ(L.CurrentItem(), SecondRaw);
  EXPECT_TRUE(Consistent(L));
}

TEST(MvkListBuckets, MoveToLayer) {
  TMvkList L(lkDots);
  L.InsertInLayer(0, 0, Dot(0, 0));
  L.InsertInLayer(4, 2, Dot(4, 2));
  // Item 1 is already in (4, 2). A move to the bucket an item occupies does nothing and answers
  // -1, the same answer as for an index outside the list.
  EXPECT_EQ(L.MoveToLayer(1, 4, 2), -1);
  // The returned index counts after the item has left its old place: the dot of (4, 2) slides down
  // to 0, and the moved one ends at 1.
  const int NewIndex = L.MoveToLayer(0, 5, 7);
  EXPECT_EQ(NewIndex, 1);
  EXPECT_EQ(L.Item(1)->LayerGroup, 5);
  EXPECT_EQ(L.Item(1)->Layer, 7);
  EXPECT_EQ(L.LayerCount(0, 0), 0);
  EXPECT_EQ(L.MoveToLayer(9, 0, 0), -1);
  EXPECT_TRUE(Consistent(L));
}

// Group and layer numbers come from callers and files; none may reach
// outside the table or leave it disagreeing with the items.
TEST(MvkListBuckets, OutOfRangeBucketsCannotCorruptTheTable) {
  TMvkList L(lkDots);
  // Both numbers are brought into range, 40 and 200 to 15 and 15, and the item's own fields are
  // stamped to match.
  EXPECT_EQ(L.InsertInLayer(40, 200, Dot(1, 1)), 0);
  EXPECT_EQ(L.Item(0)->LayerGroup, 15);
  EXPECT_EQ(L.Item(0)->Layer, 15);

  auto Wild = Dot(0, 0);
  Wild->LayerGroup = 99;  // set past the constructor's clamp
  Wild->Layer = 255;
  // InsertData takes the bucket from the item's fields, so 99 and 255 have to be clamped here as
  // well. This dot joins the first one in (15, 15).
  L.InsertData(std::move(Wild));
  // Goes to (0, 15), which makes it item 0. The move on the next line then takes that item to (15,
  // 0), leaving two dots in (15, 15) and one in (15, 0).
  L.AppendInLayer(-3, 17, Dot(0, 0));
  L.MoveToLayer(0, 77, -1);
  EXPECT_EQ(L.LayerCount(15, 15), 2);
  EXPECT_EQ(L.LayerCount(15, 0), 1);
  // Questions are not clamped as inserts are: a clamped group 16 would count the dot in (15, 0)
  // and answer 1, and GroupCount(16) would answer 3.
  EXPECT_EQ(L.LayerCount(16, 0), 0);
  EXPECT_EQ(L.LayerCount(-1, 0), 0);
  EXPECT_EQ(L.GroupCount(16), 0);
  EXPECT_TRUE(Consistent(L));

  // A caller rewrites an item's fields behind the list's back: taking it
  // out still lowers the bucket it occupies, and a sort puts things right.
  L.Item(0)->Layer = 3;
  // Item 0 occupies (15, 0) although its field now says layer 3. The list has to find the bucket
  // from the item's position; going by the field would lower (15, 3) and leave (15, 0) at 1.
  L.DeleteAt(0);
  EXPECT_EQ(L.LayerCount(15, 0), 0);
  L.Item(0)->LayerGroup = 200;
  L.Item(0)->Layer = 2;
  // Reads the changed fields, clamps group 200 to 15 and rebuilds the table, so the dot ends in
  // (15, 2).
  L.SortByLayer();
  EXPECT_TRUE(Consistent(L));
  EXPECT_EQ(L.LayerCount(15, 2), 1);
}

TEST(MvkListBuckets, CurrentItemFollowsItsEntity) {
  TMvkList L(lkDots);
  EXPECT_EQ(L.CurrentItem(), nullptr);
  L.InsertInLayer(5, 0, Dot(5, 0));
  TMvkData* Current = L.CurrentItem();
  // InsertData, unlike InsertInLayer, leaves the current item as it was. This dot and the appended
  // one land in front, so the index of the current item grows from 0 to 2 while the entity stays
  // the same.
  L.InsertData(Dot(1, 0));  // lands before it
  L.AppendInLayer(0, 0, Dot(0, 0));
  EXPECT_EQ(L.CurrentItem(), Current);
  // The current item itself moves from the end of the list to index 1, between the dots of (0, 0)
  // and (1, 0). The deletion after that takes the item in front and shifts it once more.
  L.MoveToLayer(L.CurrentIndex(), 0, 1);
  EXPECT_EQ(L.CurrentItem(), Current);
  L.DeleteAt(0);
  EXPECT_EQ(L.CurrentItem(), Current);
  // Hands the entity to the caller and leaves the list without a current item; no neighbour takes
  // its place. The DeleteCurrent that follows therefore finds nothing, and the dot of (1, 0)
  // remains.
  auto Taken = L.ExtractCurrent();
  EXPECT_EQ(Taken.get(), Current);
  EXPECT_EQ(L.CurrentItem(), nullptr);
  L.DeleteCurrent();  // nothing left to take
  EXPECT_EQ(L.Count(), 1);
}

TEST(MvkListBuckets, SortByLayerOfAPlainListKeepsBucketOrder) {
  TMvkItems Items;
  for (auto [G, L] : std::vector<std::pair<int, int>>{{3, 1}, {0, 2}, {3, 1}, {0, 0}, {1, 15}}) {
    // The size before the push becomes X, so each dot carries the position in which it was read.
    Items.push_back(Dot(G, L, TFPoint{static_cast<float>(Items.size()), 0}));
  }
  SortByLayer(Items);
  std::vector<float> Order;
  for (const auto& D : Items) Order.push_back(D->Pos.X);
  // The keys in reading order are 49, 2, 49, 0 and 31. Sorted they give the dots 3, 1, 4 and then
  // 0 and 2, which share a bucket and must keep their reading order: the sort has to be stable.
  EXPECT_EQ(Order, (std::vector<float>{3, 1, 4, 0, 2}));
}

// ============================================= randomized order and counts

// Inserts, readers' append-and-sort, layer moves and deletions in a fixed
// pseudo-random mix: after every step the table matches a recount and the
// items stay ordered by group x 16 + layer.
TEST(MvkListRandom, CountsAndOrderHoldThroughEveryStep) {
  // The seed is fixed, so a failing step comes back on the next run with the same standard
  // library. The distributions used below may draw other numbers from the same generator in
  // another library.
  std::mt19937 Random(20240611);
  // Gives 0 to N - 1. N must be at least 1, which is why picks from the list's count come after a
  // test that it isn't empty.
  auto Pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); };
  TMvkList L(lkDots);
  for (int Step = 0; Step < 3000; ++Step) {
    switch (Pick(5)) {
      case 0:
      case 1: {
        const int G = Pick(16), Y = Pick(16);
        auto D = Dot(Pick(16), Pick(16));  // its own fields do not matter
        TMvkData* Raw = D.get();
        const int Index = L.InsertInLayer(G, Y, std::move(D));
        // The index is compared with the bucket's start as it is after the insert: a new item is
        // the first of its bucket. The checks after it show that the call's group and layer
        // replaced the dot's own random ones.
        ASSERT_EQ(Index, L.LayerStart(G, Y)) << "step " << Step;
        ASSERT_EQ(L.Item(Index), Raw) << "step " << Step;
        ASSERT_EQ(L.CurrentItem(), Raw);
        ASSERT_EQ(Raw->LayerGroup, G);
        ASSERT_EQ(Raw->Layer, Y);
        break;
      }
      case 2: {
        // What a reader does: gather, sort, append each to its bucket.
        TMvkItems Read;
        // Reads 0 to 5 dots, all in groups 0, 5, 10 or 15, so that batches often meet buckets that
        // already hold something and reach both ends of the table.
        for (int n = Pick(6); n > 0; --n) Read.push_back(Dot(Pick(4) * 5, Pick(16)));
        SortByLayer(Read);
        for (auto& D : Read) {
          // Taken out before the call, since the same call moves D away and its arguments may be
          // evaluated in any order.
          const int G = D->LayerGroup, Y = D->Layer;
          TMvkData* Raw = D.get();
          const int Index = L.AppendInLayer(G, Y, std::move(D));
          // An appended item is the last of its bucket: start plus the new count, less one.
          ASSERT_EQ(Index, L.LayerStart(G, Y) + L.LayerCount(G, Y) - 1);
          ASSERT_EQ(L.Item(Index), Raw);
        }
        break;
      }
      case 3:
        if (!L.Empty()) {
          const int From = Pick(L.Count()), G = Pick(16), Y = Pick(16);
          TMvkData* Moved = L.Item(From);
          const int To = L.MoveToLayer(From, G, Y);
          // A negative answer means that the pick hit the bucket the item was already in; then
          // there's no new place to check.
          if (To >= 0) {
            ASSERT_EQ(L.Item(To), Moved);
            ASSERT_EQ(To, L.LayerStart(G, Y)) << "a moved item comes first in its bucket";
          }
        }
        break;
      default:
        if (!L.Empty()) {
          if (Pick(2) == 0) {
            L.DeleteAt(Pick(L.Count()));
          } else {
            auto Out = L.Extract(Pick(L.Count()));
            ASSERT_NE(Out, nullptr);
          }
        }
        break;
    }
    ASSERT_TRUE(Consistent(L)) << "after step " << Step;
  }
  // Per step the mix adds about 0.4 by inserts and 0.5 by batches and removes 0.2, so 3000 steps
  // leave some 2100 items. The bound only shows that the checks above did not run on a nearly
  // empty list.
  EXPECT_GT(L.Count(), 50);  // the mix did build up a list
}

// ============================================================= AppendAll

// What a reader hands over lands after the items already in each bucket, in
// the order read; the current item keeps its entity while its index moves.
TEST(MvkListAppendAll, StableWithinEachBucketAfterTheItemsAlreadyThere) {
  TMvkList L(lkDots);
  L.InsertInLayer(0, 0, Dot(0, 0, {100, 0}));
  L.InsertInLayer(2, 3, Dot(2, 3, {101, 0}));
  // The dot inserted last, at X 101 in bucket (2, 3), is current. The batch puts two dots in front
  // of it, 2 in (0, 0) and 4 in (1, 0), which moves its index from 1 to 3.
  TMvkData* Current = L.CurrentItem();
  TMvkItems Read;
  const std::vector<std::pair<int, int>> Buckets{{2, 3}, {15, 15}, {0, 0},
                                                 {2, 3}, {1, 0},   {15, 15}};
  for (auto [G, Y] : Buckets) Read.push_back(Dot(G, Y, {static_cast<float>(Read.size()), 0}));
  Read.push_back(nullptr);  // dropped, never an empty entry
  L.AppendAll(std::move(Read));

  std::vector<float> Order;
  for (int i = 0; i < L.Count(); ++i) Order.push_back(L.Item(i)->Pos.X);
  // Bucket by bucket: 100 and 2 in (0, 0), 4 in (1, 0), 101, 0 and 3 in (2, 3), 1 and 5 in (15,
  // 15). The old items stay in front and the null leaves no gap.
  EXPECT_EQ(Order, (std::vector<float>{100, 2, 4, 101, 0, 3, 1, 5}));
  EXPECT_EQ(L.LayerCount(2, 3), 3);
  EXPECT_EQ(L.LayerCount(15, 15), 2);
  EXPECT_EQ(L.GroupCount(0), 2);
  EXPECT_EQ(L.CurrentItem(), Current);
  EXPECT_EQ(L.CurrentIndex(), 3);
  EXPECT_EQ(L.CopyAddedCount(), 0);  // read entities are not copies
  EXPECT_TRUE(Consistent(L));

  // An empty batch must not touch the count or the current item.
  L.AppendAll({});
  EXPECT_EQ(L.Count(), 8);
  EXPECT_EQ(L.CurrentItem(), Current);
}

// A large batch, wild groups and layers included, gives exactly what the
// readers' sort followed by one AppendInLayer per entity gives.
TEST(MvkListAppendAll, MatchesAppendingEachAfterASort) {
  std::mt19937 Random(7331);
  auto Pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); };
  TMvkList Bulk(lkDots), OneByOne(lkDots);
  for (int i = 0; i < 300; ++i) {
    const int G = Pick(16), Y = Pick(16);
    // Each entity gets its own X so the two lists can be compared by value: -1 to -300 for these,
    // 0 to 2999 for the first batch and 10000 to 12999 for the second. Whole numbers of this size
    // are exact in a float.
    const TFPoint Id{static_cast<float>(-1 - i), 0};
    Bulk.InsertInLayer(G, Y, Dot(G, Y, Id));
    OneByOne.InsertInLayer(G, Y, Dot(G, Y, Id));
  }
  // The second round appends to a list that AppendAll itself built, so its table has to be right
  // after a batch and not only after single inserts.
  for (int Batch = 0; Batch < 2; ++Batch) {
    TMvkItems ForBulk, ForOneByOne;
    for (int i = 0; i < 3000; ++i) {
      const int G = Pick(20), Y = Pick(20);  // some beyond 15
      const TFPoint Id{static_cast<float>(Batch * 10000 + i), 0};
      for (TMvkItems* Items : {&ForBulk, &ForOneByOne}) {
        auto D = Dot(0, 0, Id);
        D->LayerGroup = static_cast<uint8_t>(G);
        D->Layer = static_cast<uint8_t>(Y);
        Items->push_back(std::move(D));
      }
    }
    Bulk.AppendAll(std::move(ForBulk));
    // For the orders to agree, the sort must rank wild numbers by the bucket they end up in. Group
    // 17 and group 15 on one layer share a bucket; sorted by the raw numbers, those of group 17
    // would all come last, not in reading order.
    SortByLayer(ForOneByOne);
    for (auto& D : ForOneByOne) {
      const int G = D->LayerGroup, Y = D->Layer;
      OneByOne.AppendInLayer(G, Y, std::move(D));
    }
  }
  ASSERT_EQ(Bulk.Count(), OneByOne.Count());
  for (int i = 0; i < Bulk.Count(); ++i) {
    ASSERT_EQ(Bulk.Item(i)->Pos.X, OneByOne.Item(i)->Pos.X) << "at " << i;
    ASSERT_EQ(Bulk.Item(i)->LayerGroup, OneByOne.Item(i)->LayerGroup) << "at " << i;
    ASSERT_EQ(Bulk.Item(i)->Layer, OneByOne.Item(i)->Layer) << "at " << i;
  }
  // Neither way of appending makes an entity current, so in both lists it is still the last one
  // inserted, with X -300.
  EXPECT_EQ(Bulk.CurrentItem()->Pos.X, OneByOne.CurrentItem()->Pos.X);
  EXPECT_TRUE(Consistent(Bulk));
}

// Every operation against a plain ordered vector of the same entities,
// with the first and last buckets and a few deep ones favoured, so that
// buckets fill and empty at both ends of the list and of each bucket. The
// whole order is compared after every step, walking up and down.
TEST(MvkListRandom, MatchesAPlainOrderedModel) {
  std::mt19937 Random(99);
  auto Pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); };
  // Half the picks go straight to the first or the last bucket, a quarter to one of the keys 0, 1,
  // 16, 17, 32 and 33, and the rest anywhere. Spread evenly over 256 buckets, a few hundred items
  // would seldom fill or empty one.
  auto PickKey = [&] {
    switch (Pick(4)) {
      case 0:
        return 0;
      case 1:
        return 255;
      case 2:
        return Pick(3) * 16 + Pick(2);
      default:
        return Pick(256);
    }
  };
  auto KeyOf = [](const TMvkData* D) { return D->LayerGroup * 16 + D->Layer; };
  // Holds bare pointers to entities that the list owns. The order comes from the entities' own
  // fields, so an entity has to leave the model before the list frees it, or the next search would
  // read freed memory.
  std::vector<TMvkData*> Model;
  TMvkData* ModelCurrent = nullptr;
  // Finds the place in front of a bucket's items, where an insert goes; LastPlace finds the place
  // behind them, where an append goes. They differ only in >= and >, and both rely on the model
  // being sorted.
  auto FirstPlace = [&](int Key) {
    return std::find_if(Model.begin(), Model.end(), [&](auto* D) { return KeyOf(D) >= Key; });
  };
  auto LastPlace = [&](int Key) {
    return std::find_if(Model.begin(), Model.end(), [&](auto* D) { return KeyOf(D) > Key; });
  };
  auto Remove = [&](int Index) {
    // The list forgets its current item when that one leaves, so the model must do so too,
    // whichever way the item is taken out.
    if (Model[static_cast<std::size_t>(Index)] == ModelCurrent) ModelCurrent = nullptr;
    Model.erase(Model.begin() + Index);
  };
  // An index at a bucket's first or last item, or anywhere.
  auto PickIndex = [&](const TMvkList& L) {
    const int Key = PickKey(), G = Key / 16, Y = Key % 16;
    const int N = L.LayerCount(G, Y);
    // Falls back to any item when the bucket is empty, and one time in three otherwise. The list
    // must not be empty here; the callers test that first.
    if (N == 0 || Pick(3) == 0) return Pick(L.Count());
    // The ends of a bucket are where removing an item could disturb the start of this bucket or of
    // the next.
    return L.LayerStart(G, Y) + (Pick(2) == 0 ? 0 : N - 1);
  };

  TMvkList L(lkDots);
  for (int Step = 0; Step < 4000; ++Step) {
    // Past a few hundred items, removals take over half the time.
    const int Op = (L.Count() > 300 && Pick(2) == 0) ? 18 : Pick(20);
    if (Op < 5) {
      const int Key = PickKey();
      auto D = Dot(0, 0);
      // The pointer is noted before the move hands the dot over. Its fields still say (0, 0); the
      // list stamps the real bucket on it, and later searches in the model depend on that stamp.
      Model.insert(FirstPlace(Key), D.get());
      ModelCurrent = D.get();
      L.InsertInLayer(Key / 16, Key % 16, std::move(D));
    } else if (Op < 7) {
      const int Key = PickKey();
      auto D = Dot(Key / 16, Key % 16);
      // The current item of the model is left alone here, because InsertData does not make its
      // item current.
      Model.insert(FirstPlace(Key), D.get());
      L.InsertData(std::move(D));
    } else if (Op < 9) {
      const int Key = PickKey();
      auto D = Dot(0, 0);
      Model.insert(LastPlace(Key), D.get());
      L.AppendInLayer(Key / 16, Key % 16, std::move(D));
    } else if (Op < 10) {
      TMvkItems Read;
      for (int n = Pick(12); n > 0; --n) {
        const int Key = PickKey();
        Read.push_back(Dot(Key / 16, Key % 16));
        // Placing each dot behind its bucket in reading order is what one AppendAll of the whole
        // batch must come to.
        Model.insert(LastPlace(Key), Read.back().get());
      }
      L.AppendAll(std::move(Read));
    } else if (Op < 12 && !L.Empty()) {
      const int From = PickIndex(L), Key = PickKey();
      TMvkData* Moved = Model[static_cast<std::size_t>(From)];
      // A move within the same bucket changes nothing in the list, so the model stays as it is.
      if (KeyOf(Moved) != Key) {
        // Taken out before the new place is searched, so that the item cannot be found as its own
        // neighbour and the iterator for the insert stays valid.
        Model.erase(Model.begin() + From);
        Moved->LayerGroup = static_cast<uint8_t>(Key / 16);  // as the list will stamp it
        Moved->Layer = static_cast<uint8_t>(Key % 16);
        Model.insert(FirstPlace(Key), Moved);
        Moved->LayerGroup = 0;  // the list must not read it: it stamps
        Moved->Layer = 0;
      }
      L.MoveToLayer(From, Key / 16, Key % 16);
    } else if (Op < 19 && !L.Empty()) {
      const int Index = PickIndex(L);
      Remove(Index);
      if (Pick(2) == 0) {
        L.DeleteAt(Index);
      } else {
        ASSERT_NE(L.Extract(Index), nullptr);
      }
    } else if (Op == 19) {
      switch (Pick(8)) {
        case 0: {
          // The pointers returned keep the entities alive while they are compared; they are freed
          // when this case ends, by which time the model has been cleared.
          const TMvkItems Taken = L.Reset();
          ASSERT_EQ(Taken.size(), Model.size());
          for (std::size_t i = 0; i < Taken.size(); ++i) ASSERT_EQ(Taken[i].get(), Model[i]);
          Model.clear();
          ModelCurrent = nullptr;
          break;
        }
        case 1:
          if (ModelCurrent != nullptr) {
            Remove(static_cast<int>(std::find(Model.begin(), Model.end(), ModelCurrent) -
                                    Model.begin()));
            L.DeleteCurrent();
          }
          break;
        default:
          L.SortByLayer();  // the fields agree with the buckets: nothing moves
          break;
      }
    }
    ASSERT_EQ(L.Count(), static_cast<int>(Model.size())) << "step " << Step;
    for (int i = 0; i < L.Count(); ++i) ASSERT_EQ(L.Item(i), Model[static_cast<std::size_t>(i)]);
    // Walking down as well as up would expose a lookup that depends on which item was asked for
    // last.
    for (int i = L.Count() - 1; i >= 0; --i)
      ASSERT_EQ(L.Item(i), Model[static_cast<std::size_t>(i)]);
    ASSERT_EQ(L.CurrentItem(), ModelCurrent) << "step " << Step;
    ASSERT_TRUE(Consistent(L)) << "after step " << Step;
  }
}

// ============================================================= ownership

TEST(MvkListOwnership, EveryEntityIsFreedExactlyOnce) {
  // Static counters keep their values from any earlier use, so the sums below need this start.
  TCountedDot::Created = TCountedDot::Freed = 0;
  TMvkItems Handed;
  std::unique_ptr<TMvkData> Extracted;
  {
    TMvkList L(lkDots);
    for (int i = 0; i < 12; ++i) L.InsertInLayer(i % 3, i % 5, std::make_unique<TCountedDot>(0, 0));
    L.DeleteAt(4);
    EXPECT_EQ(TCountedDot::Freed, 1);
    // Extracting passes ownership to the caller: the count of freed dots stays at 1 until
    // Extracted is reset at the end.
    Extracted = L.Extract(0);
    // An index outside the list is ignored by DeleteAt, and Extract answers it with null.
    L.DeleteAt(99);
    EXPECT_EQ(L.Extract(-1), nullptr);
    EXPECT_EQ(TCountedDot::Freed, 1);
    EXPECT_EQ(L.InsertInLayer(0, 0, nullptr), -1);  // no empty entries

    TMvkList Other(lkDots);
    for (int i = 0; i < 3; ++i) Other.InsertInLayer(1, 1, std::make_unique<TCountedDot>(1, 1));
    // Reset empties the list without freeing: its three dots now belong to Handed, and the list's
    // destructor has none of them left to free.
    Handed = Other.Reset();
    EXPECT_EQ(Other.Count(), 0);
    EXPECT_EQ(Other.LayerCount(1, 1), 0);
    EXPECT_EQ(Handed.size(), 3u);

    L.FreeAll();
    // Twelve were inserted, one was deleted and one extracted. FreeAll frees the other ten, which
    // makes 11.
    EXPECT_EQ(TCountedDot::Freed, 11);
    EXPECT_TRUE(Consistent(L));
    // Shows that the list can be filled again after FreeAll. These four bring the total freed to
    // 15 when the block ends.
    for (int i = 0; i < 4; ++i) L.AppendInLayer(2, 2, std::make_unique<TCountedDot>(2, 2));
  }  // the list's destructor frees the last four
  EXPECT_EQ(TCountedDot::Freed, 15);
  Extracted.reset();
  Handed.clear();
  // 12, 3 and 4 make 19 created; 15 freed by the lists, the one extracted and the three handed
  // over make 19 as well. A leak would leave Freed lower, a double free would raise it.
  EXPECT_EQ(TCountedDot::Freed, TCountedDot::Created);
}

// ============================================================ CopyOffset

TEST(MvkListCopyOffset, DraggedLineEndStaysBehind) {
  struct Case {
    uint8_t State;
    TFPoint P1, P2;
  };
  // The offset is (6, 2) throughout. With state 0 both ends move; with a drag state only the end
  // it names moves and the other keeps the source's place, so the line stretches from (0, 0) to
  // (16, 2) or from (6, 2) to (10, 0).
  for (const Case& C : {Case{0, {6, 2}, {16, 2}}, Case{stDragStart, {6, 2}, {10, 0}},
                        Case{stDragEnd, {0, 0}, {16, 2}}}) {
    TMvkList L(lkLines);
    const auto Source = Line({0, 0}, {10, 0}, C.State);
    const int Index = L.CopyOffset(0, 0, false, 1, {6, 2}, *Source);
    const auto* Copy = dynamic_cast<const TMvkLine*>(L.Item(Index));
    ASSERT_NE(Copy, nullptr);
    ExpectPointNear(Copy->GetPos(), C.P1, 1e-5f, "state " + std::to_string(C.State));
    ExpectPointNear(Copy->GetEndPos(), C.P2, 1e-5f, "state " + std::to_string(C.State));
  }
}

TEST(MvkListCopyOffset, CopyTakesTargetBucketStateTagAndSubKind) {
  TMvkList L(lkLines);
  auto Source = Line({1, 1}, {2, 2}, 8, 3, 4);
  Source->SetSubKind(skHatching);
  Source->Mark = 9;
  Source->SetScaleFactor(2);

  // With true the copy goes to the source's own bucket (3, 4), and the 9, 9 is ignored; with false
  // it goes where the call says. The second copy lands behind the first, so both indices remain
  // valid.
  const int Own = L.CopyOffset(9, 9, true, 1, {}, *Source);
  const int Chosen = L.CopyOffset(9, 9, false, 0, {}, *Source);
  const TMvkData* A = L.Item(Own);
  const TMvkData* B = L.Item(Chosen);
  EXPECT_EQ(A->LayerGroup, 3);
  EXPECT_EQ(A->Layer, 4);
  EXPECT_EQ(B->LayerGroup, 9);
  EXPECT_EQ(B->Layer, 9);
  EXPECT_EQ(A->State, 1);
  EXPECT_EQ(A->DataTag, 0);
  EXPECT_EQ(A->SubKind, skHatching);
  EXPECT_EQ(A->Mark, 0);
  // The source's factor 2 is worked into the coordinates and the copy starts again at 1; keeping
  // the factor too would scale it twice.
  EXPECT_EQ(A->ScaleFactor, 1.0f);
  ExpectPointNear(A->GetPos(), {2, 2});  // built from the scaled values
  EXPECT_EQ(L.CopyCount(3, 4), 1);
  EXPECT_EQ(L.CopyAddedCount(), 2);
  // Clears only the tallies of copies; the two copies themselves stay in the list.
  L.ClearCopyCounts();
  EXPECT_EQ(L.CopyAddedCount(), 0);
  EXPECT_EQ(L.Count(), 2);
  EXPECT_TRUE(Consistent(L));
}

TEST(MvkListCopyOffset, EachKindCopiesItsOwnGeometry) {
  const TFPoint Offset{10, -5};
  {
    TMvkList L(lkDots);
    const TMvkArrow Arrow({1, 1}, 0.5f, 0.3f, 4, 6, 1, 0, 0);
    const TMvkDot Point({2, 2}, 7, 9, 1, 0, 0);
    const auto* A =
        dynamic_cast<const TMvkArrow*>(L.Item(L.CopyOffset(0, 0, false, 0, Offset, Arrow)));
    ASSERT_NE(A, nullptr);
    EXPECT_FLOAT_EQ(A->Direction, 0.5f);
    EXPECT_FLOAT_EQ(A->HeadSpread, 0.3f);
    EXPECT_FLOAT_EQ(A->HeadLength, 4);
    EXPECT_EQ(A->Color, 6);
    TFPoint Head, SourceHead;
    // Head points are compared and not only the position, because the copy's head has to move
    // along with its tip.
    A->GetHeadPoint(1, Head);
    Arrow.GetHeadPoint(1, SourceHead);
    ExpectPointNear(Head, {SourceHead.X + 10, SourceHead.Y - 5});
    const TMvkData* P = L.Item(L.CopyOffset(0, 0, false, 0, Offset, Point));
    // Asks for the exact class; a dynamic_cast would also accept a class derived from TMvkDot.
    EXPECT_EQ(DynamicType(*P), typeid(TMvkDot));
    EXPECT_EQ(P->Color, 9);
    ExpectPointNear(P->GetPos(), {12, -3});
  }
  {
    TMvkList L(lkCurves);
    const auto Source = Polyline({{0, 0}, {4, 0}, {4, 3}});
    const auto* C =
        dynamic_cast<const TMvkCurve*>(L.Item(L.CopyOffset(0, 0, false, 1, Offset, *Source)));
    ASSERT_NE(C, nullptr);
    ASSERT_EQ(C->Count(), 2);
    ExpectPointNear(C->GetPos(), {10, -5});
    // The last point (4, 3) plus the offset (10, -5). The segments are copies of their own, moved
    // one by one, and they take the state given in the call.
    ExpectPointNear(C->GetItem(1)->GetEndPos(), {14, -2});
    EXPECT_EQ(C->LineType, 6);
    EXPECT_EQ(C->GetItem(0)->LineType, 4);
    EXPECT_EQ(C->GetItem(0)->State, 1);
  }
  {
    TMvkList L(lkArcs);
    auto Source = Arc({1, 1}, 5, 0.5f, 2.0f, 0.6f, 0.2f);
    Source->Reversed = 1;
    Source->SetScaleFactor(2);
    const auto* A =
        dynamic_cast<const TMvkArc*>(L.Item(L.CopyOffset(0, 0, false, 0, Offset, *Source)));
    ASSERT_NE(A, nullptr);
    // The centre (1, 1) is doubled to (2, 2) by the factor before the offset is added, so the
    // offset itself is not scaled. The radius grows from 5 to 10 in the same way.
    ExpectPointNear(A->GetPos(), {12, -3});
    EXPECT_FLOAT_EQ(A->Radius, 10);
    EXPECT_FLOAT_EQ(A->Flatness, 0.6f);
    EXPECT_FLOAT_EQ(A->StartAngle, 0.5f);
    EXPECT_FLOAT_EQ(A->EndAngle, 2.0f);
    EXPECT_FLOAT_EQ(A->Tilt, 0.2f);
    // A copied arc that stands alone loses the mark; an arc in a paint's boundary keeps it, as the
    // next test shows.
    EXPECT_EQ(A->Reversed, 0);
    EXPECT_EQ(A->DataTag, 0);
  }
  {
    TMvkList L(lkTexts);
    TMvkText Source({1, 2}, 3, 103, "\x83\x65\x83\x58\x83\x67", 0.4f, {9, 2}, 0, 0, 0);
    Source.CharHeight = 25;
    Source.FontName = "Mincho";
    Source.FillBack = 1;
    Source.Anchor = 7;
    Source.Color = 4;
    const auto* T =
        dynamic_cast<const TMvkText*>(L.Item(L.CopyOffset(0, 0, false, 0, Offset, Source)));
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Kind, 103);
    EXPECT_EQ(T->Text, Source.Text);
    EXPECT_EQ(T->CharHeight, 25);
    EXPECT_EQ(T->FontName, "Mincho");
    EXPECT_EQ(T->FillBack, 1);
    EXPECT_EQ(T->Anchor, 7);
    EXPECT_EQ(T->Color, 4);
    EXPECT_FLOAT_EQ(T->Angle, 0.4f);
    ExpectPointNear(T->GetPos(), {11, -3});
    TFPoint End;
    T->GetEndPos(End);
    // The text's second point moves with the first: (9, 2) to (19, -3).
    ExpectPointNear(End, {19, -3});

    const TMvkHeight Label({5, 5}, 2, "12.5", 0, {8, 5}, 0, 0, 0);
    const auto* H =
        dynamic_cast<const TMvkHeight*>(L.Item(L.CopyOffset(0, 0, false, 0, Offset, Label)));
    ASSERT_NE(H, nullptr);
    ExpectPointNear(H->InsertPos, {15, 0});
  }
}

TEST(MvkListCopyOffset, PaintAndDimensionCopyTheirParts) {
  const TFPoint Offset{1, 1};
  TMvkList Paints(lkPaints);
  TMvkPaint Paint({0, 0}, 3, {5, 5}, 2, 0x00FF00, 0, 0, 0);
  // The three parts meet end to end: the line reaches (10, 0), the polyline goes on to (0, 10),
  // and the half circle about (0, 5) joins that point to (0, 0).
  Paint.AppendBoundary(Line({0, 0}, {10, 0}));
  Paint.AppendBoundary(Polyline({{10, 0}, {10, 10}, {0, 10}}));
  auto Back = Arc({0, 5}, 5, pi / 2, 3 * pi / 2);
  Back->Reversed = 1;
  Paint.AppendBoundary(std::move(Back));
  const auto* P =
      dynamic_cast<const TMvkPaint*>(Paints.Item(Paints.CopyOffset(0, 0, false, 0, Offset, Paint)));
  ASSERT_NE(P, nullptr);
  ASSERT_EQ(P->Count(), 3);
  EXPECT_EQ(P->BrushStyle, 2);
  EXPECT_EQ(P->FillColor, 0x00FF00u);
  ExpectPointNear(P->GetEndPos(), {6, 6});
  ExpectPointNear(dynamic_cast<const TMvkLine*>(P->GetItem(0))->GetEndPos(), {11, 1});
  ASSERT_NE(dynamic_cast<const TMvkCurve*>(P->GetItem(1)), nullptr);
  // The polyline is copied as one part with two segments inside, not broken up into the boundary.
  EXPECT_EQ(dynamic_cast<const TMvkCurve*>(P->GetItem(1))->Count(), 2);
  const auto* PaintArc = dynamic_cast<const TMvkArc*>(P->GetItem(2));
  ASSERT_NE(PaintArc, nullptr);
  EXPECT_EQ(PaintArc->Reversed, 1);

  TMvkList Sizes(lkSizes);
  TMvkSize Dim({0, 0}, 4, 2, 5, {10, 0}, 10, 0, 0, 0);
  // The parts are owned pointers and may be missing. Only the first extension line and the first
  // dimension line are set, so the copy must leave the second ones null.
  Dim.ExtLine1 = Line({0, 0}, {0, 5}, 5);
  Dim.DimLine1 = Arc({0, 0}, 5, 0, 1);
  Dim.Mark1 = std::make_unique<TMvkArrow>(TFPoint{0, 5}, 1.0f, 0.3f, 2, 1, 0, 0, 0);
  Dim.Mark2 = std::make_unique<TMvkDot>(TFPoint{10, 5}, 0, 1, 0, 0, 0);
  Dim.Label = std::make_unique<TMvkText>(TFPoint{4, 6}, 0, 11, "10", 0, TFPoint{6, 6}, 0, 0, 0);
  const auto* D =
      dynamic_cast<const TMvkSize*>(Sizes.Item(Sizes.CopyOffset(2, 3, false, 1, Offset, Dim)));
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->DimKind, 5);
  EXPECT_EQ(D->DimOption, 2);
  ExpectPointNear(D->GetEndPos(), {11, 1});
  ASSERT_TRUE(D->ExtLine1 && D->DimLine1 && D->Mark1 && D->Mark2 && D->Label);
  EXPECT_FALSE(D->ExtLine2 || D->DimLine2);
  EXPECT_EQ(D->ExtLine1->State, 5);  // parts keep their own state
  // The parts are moved by the offset as well as the dimension itself: (0, 5) becomes (1, 6).
  ExpectPointNear(D->ExtLine1->GetEndPos(), {1, 6});
  EXPECT_NE(dynamic_cast<const TMvkArc*>(D->DimLine1.get()), nullptr);
  EXPECT_NE(dynamic_cast<const TMvkArrow*>(D->Mark1.get()), nullptr);
  EXPECT_EQ(DynamicType(*D->Mark2), typeid(TMvkDot));
  EXPECT_EQ(D->Label->Text, "10");
  ExpectPointNear(D->Label->GetPos(), {5, 7});
}

TEST(MvkListCopyOffset, PicturesAreRealCopiesAndOtherKindsGiveNone) {
  TMvkList Images(lkImages);
  TMvkImage Picture({0, 10}, 0, "C:\\pic.bmp", 1, 2, 3);
  Picture.SetCorners({0, 10}, {20, 0});
  const int Index = Images.CopyOffset(0, 0, true, 0, {5, 5}, Picture);
  const auto* Copy = dynamic_cast<const TMvkImage*>(Images.Item(Index));
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->FileName, Picture.FileName);
  ExpectPointNear(Copy->GetPos(), {5, 15});
  ExpectPointNear(Copy->EndPos, {25, 5});
  EXPECT_EQ(Copy->State, 0);
  // The true in the call sends the copy to the picture's own bucket, group 3 and layer 2.
  EXPECT_EQ(Images.LayerCount(3, 2), 1);

  TMvkList Aux(lkAuxPoints), Objects(lkObjects), Arcs(lkArcs);
  const TMvkObj Object({0, 0}, 0, 0, 0);
  EXPECT_EQ(Images.CopyOffset(0, 0, false, 0, {}, Object), -1);  // not a picture
  const auto Point = Dot(0, 0);
  // Auxiliary points and objects are not copied at all, even when the kind suits the list. A
  // refused copy answers -1, adds no item and is not counted.
  EXPECT_EQ(Aux.CopyOffset(0, 0, false, 0, {}, *Point), -1);
  EXPECT_EQ(Objects.CopyOffset(0, 0, false, 0, {}, Object), -1);
  EXPECT_EQ(Arcs.CopyOffset(0, 0, false, 0, {}, *Point), -1);  // not an arc
  EXPECT_TRUE(Aux.Empty() && Objects.Empty() && Arcs.Empty());
  EXPECT_EQ(Arcs.CopyAddedCount(), 0);
}

// ============================================================== ClipCopy

// Window corners upper-left, lower-left, lower-right, upper-right.
std::array<TFPoint, 5> Window(float X1, float Y1, float X2, float Y2) {
  // Five points for four corners: the first is repeated so that edge k runs from point k to k + 1
  // without a wrap. The corners go counter-clockwise, which InsideBy needs for its sign.
  return {TFPoint{X1, Y2}, TFPoint{X1, Y1}, TFPoint{X2, Y1}, TFPoint{X2, Y2}, TFPoint{X1, Y2}};
}

TEST(MvkListClipCopy, LineKeepsTheStretchInsideInItsDirection) {
  struct Case {
    TFPoint P1, P2, Want1, Want2;
  };
  const auto W = Window(0, 0, 10, 10);
  // The wanted ends are given before the offset. In the case through two corners each crossing
  // lies on two edges at once, and must still give a single piece from (0, 0) to (10, 10).
  for (const Case& C : {
           Case{{5, 5}, {15, 5}, {5, 5}, {10, 5}},      // leaves once
           Case{{15, 5}, {5, 5}, {10, 5}, {5, 5}},      // enters once
           Case{{5, -4}, {5, 3}, {5, 0}, {5, 3}},       // enters from below
           Case{{-5, 5}, {15, 5}, {0, 5}, {10, 5}},     // passes through
           Case{{15, 5}, {-5, 5}, {10, 5}, {0, 5}},     // passes back
           Case{{-5, -5}, {15, 15}, {0, 0}, {10, 10}},  // through two corners
           Case{{2, 2}, {8, 7}, {2, 2}, {8, 7}},        // wholly inside
       }) {
    TMvkList L(lkLines);
    const auto Source = Line(C.P1, C.P2);
    // The window cuts the source where it lies, and the offset is added afterwards: the line from
    // (5, 5) to (15, 5) is cut at x = 10 and arrives as (6, 6) to (11, 6). Moving first would cut
    // at another place.
    ASSERT_EQ(L.ClipCopy(0, 0, false, 0, {1, 1}, *Source, W), 1);
    const auto* Piece = dynamic_cast<const TMvkLine*>(L.Item(0));
    const std::string What =
        "line from (" + std::to_string(C.P1.X) + ", " + std::to_string(C.P1.Y) + ")";
    ExpectPointNear(Piece->GetPos(), {C.Want1.X + 1, C.Want1.Y + 1}, 1e-4f, What);
    ExpectPointNear(Piece->GetEndPos(), {C.Want2.X + 1, C.Want2.Y + 1}, 1e-4f, What);
    EXPECT_EQ(Piece->LineType, 3);
    EXPECT_EQ(Piece->DataTag, 0);
  }
}

// The segments of every piece as pairs of points.
std::vector<std::vector<std::pair<TFPoint, TFPoint>>> Pieces(const TMvkList& L) {
  std::vector<std::vector<std::pair<TFPoint, TFPoint>>> Out;
  for (int i = 0; i < L.Count(); ++i) {
    const auto* C = dynamic_cast<const TMvkCurve*>(L.Item(i));
    EXPECT_NE(C, nullptr);
    // The failed expectation above does not stop the function, so a piece of the wrong class has
    // to be skipped before it is used.
    if (!C) continue;
    Out.emplace_back();
    for (int s = 0; s < C->Count(); ++s)
      Out.back().emplace_back(C->GetItem(s)->GetPos(), C->GetItem(s)->GetEndPos());
  }
  return Out;
}

void ExpectPiece(const std::vector<std::pair<TFPoint, TFPoint>>& Piece,
                 const std::vector<TFPoint>& Points, const std::string& What) {
  // A piece of n segments has n + 1 points. The loop relies on this to read point s + 1, hence an
  // assertion that leaves the helper at once.
  ASSERT_EQ(Piece.size() + 1, Points.size()) << What;
  // Both ends of each segment are checked, which also shows that neighbouring segments still join
  // after the cut.
  for (std::size_t s = 0; s < Piece.size(); ++s) {
    ExpectPointNear(Piece[s].first, Points[s], 1e-4f, What);
    ExpectPointNear(Piece[s].second, Points[s + 1], 1e-4f, What);
  }
}

TEST(MvkListClipCopy, PolylineGivesOnePiecePerVisit) {
  struct Case {
    const char* What;
    std::vector<TFPoint> Points;
    std::vector<std::vector<TFPoint>> Want;
  };
  const auto W = Window(0, 0, 10, 10);
  // One piece is wanted for each stay in the window. In the first case the line leaves at (10, 5),
  // runs outside along x = 15 and comes back at (10, 8), so the cut points open and close two
  // separate pieces.
  const std::vector<Case> Cases = {
      {"leaves and comes back",
       {{-5, 5}, {5, 5}, {15, 5}, {15, 8}, {5, 8}, {5, 15}},
       {{{0, 5}, {5, 5}, {10, 5}}, {{10, 8}, {5, 8}, {5, 10}}}},
      {"starts inside", {{5, 5}, {15, 5}, {15, 8}}, {{{5, 5}, {10, 5}}}},
      {"wholly inside", {{1, 1}, {2, 2}, {3, 1}}, {{{1, 1}, {2, 2}, {3, 1}}}},
      {"ends inside", {{20, 20}, {20, 5}, {5, 5}, {5, 2}}, {{{10, 5}, {5, 5}, {5, 2}}}},
      {"passes through", {{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
      {"stays outside", {{-5, -5}, {-5, 20}}, {}},
  };
  for (const Case& C : Cases) {
    TMvkList L(lkCurves);
    const auto Source = Polyline(C.Points);
    EXPECT_EQ(L.ClipCopy(2, 3, false, 1, {}, *Source, W), static_cast<int>(C.Want.size()))
        << C.What;
    const auto Got = Pieces(L);
    ASSERT_EQ(Got.size(), C.Want.size()) << C.What;
    for (std::size_t p = 0; p < Got.size(); ++p) ExpectPiece(Got[p], C.Want[p], C.What);
    EXPECT_EQ(L.CopyCount(2, 3), static_cast<int>(C.Want.size())) << C.What;
    EXPECT_TRUE(Consistent(L)) << C.What;
  }
}

TEST(MvkListClipCopy, PolylinePieceAttributes) {
  TMvkList L(lkCurves);
  // Enters at (0, 5), leaves at (10, 5), returns at (10, 8) and ends inside at (6, 9): two pieces.
  // The first begins at a crossing, so its position after the offset is (100, 5).
  const auto Source = Polyline({{-5, 5}, {5, 5}, {15, 5}, {15, 8}, {5, 8}, {6, 9}});
  L.ClipCopy(0, 0, true, 1, {100, 0}, *Source, Window(0, 0, 10, 10));
  ASSERT_EQ(L.Count(), 2);
  const auto* First = dynamic_cast<const TMvkCurve*>(L.Item(0));
  EXPECT_EQ(First->LineType, 6);  // opened at a crossing: the polyline's own type
  EXPECT_EQ(First->GetItem(0)->LineType, 4);
  EXPECT_EQ(First->State, 1);
  EXPECT_EQ(First->GetItem(0)->State, 1);
  EXPECT_EQ(First->DataTag, 0);
  ExpectPointNear(First->GetPos(), {100, 5});
}

// ---------------------------------------------------------------- arcs

Extended Fold(Extended A) {
  // fmod keeps the sign of its first argument, so a negative angle needs one turn added: -0.5
  // becomes about 5.78.
  A = std::fmod(A, static_cast<Extended>(TwoPiD));
  return A < 0 ? A + TwoPiD : A;
}

// Signed distance of P inside the window (negative outside).
double InsideBy(const std::array<TFPoint, 5>& W, TFPoint P) {
  // Starts far above any distance that occurs here, so the first edge replaces it.
  double Least = 1e30;
  for (int k = 0; k < 4; ++k) {
    const double Ex = W[k + 1].X - W[k].X, Ey = W[k + 1].Y - W[k].Y;
    // Positive when P is to the left of the edge, and with counter-clockwise corners the inside is
    // on the left of all four. Divided by the edge's length it is a distance: for the window (0,
    // 0) to (10, 10) and P (3, 5), the left edge gives 30 / 10 = 3. The edge must have some
    // length.
    const double Cross = Ex * (P.Y - W[k].Y) - Ey * (P.X - W[k].X);
    Least = std::min(Least, Cross / std::hypot(Ex, Ey));
  }
  return Least;
}

bool OnPiece(const TMvkArc& Piece, Extended T) {
  // Measures how far T lies past the piece's start, counter-clockwise, which also works across
  // angle 0. For a piece from 3 pi / 2 to pi / 2, T = 0 lies pi / 2 past the start, within its
  // sweep of pi. The small allowance takes up float rounding at the end.
  return Fold(T - Piece.StartAngle) <= Piece.Sweep() + 1e-5;
}

// The pieces cover exactly the source's outline inside the window: every
// point of a piece is inside, every source point well inside lies on a
// piece and every point well outside on none.
void ExpectClipCovers(const TMvkArc& Source, const std::array<TFPoint, 5>& W, const TMvkList& L,
                      const std::string& What) {
  for (int i = 0; i < L.Count(); ++i) {
    const auto* Piece = dynamic_cast<const TMvkArc*>(L.Item(i));
    ASSERT_NE(Piece, nullptr) << What;
    EXPECT_EQ(Piece->Tilt, Source.Tilt) << What;
    EXPECT_EQ(Piece->Flatness, Source.Flatness) << What;
    for (int s = 0; s <= 40; ++s) {
      const TFPoint P = Piece->PointAt(Piece->StartAngle + Piece->Sweep() * s / 40);
      // The ends of a piece lie on the window's edge, where rounding may put them slightly
      // outside; hence a small negative bound and not 0.
      EXPECT_GT(InsideBy(W, P), -2e-3) << What << ", piece " << i << " sample " << s;
    }
  }
  for (int s = 0; s <= 720; ++s) {
    const Extended T = Source.StartAngle + Source.Sweep() * s / 720;
    const double Depth = InsideBy(W, Source.PointAt(T));
    // So close to the edge, rounding decides which side a point is on, so the sample says nothing
    // and is left out.
    if (std::fabs(Depth) < 1e-2) continue;
    bool Covered = false;
    for (int i = 0; i < L.Count(); ++i)
      Covered = Covered || OnPiece(*dynamic_cast<const TMvkArc*>(L.Item(i)), T);
    // Works in both directions: a point inside must be covered, and a point outside must not be.
    EXPECT_EQ(Covered, Depth > 0) << What << ", parameter " << static_cast<double>(T);
  }
}

TEST(MvkListClipCopy, CirclesArcsAndEllipsesKeepWhatIsInside) {
  struct Case {
    const char* What;
    float Start, End, Flatness, Tilt;
    std::array<TFPoint, 5> W;
    int Pieces;
  };
  const float Full = static_cast<float>(TwoPiD);
  // The edges pass the centre at 12 / sqrt(2), about 8.5, but the corners are 12 away. The circle
  // of radius 10 is therefore cut off at each edge and kept towards each corner, which gives four
  // pieces.
  const std::array<TFPoint, 5> Diamond = {TFPoint{0, 12}, TFPoint{-12, 0}, TFPoint{0, -12},
                                          TFPoint{12, 0}, TFPoint{0, 12}};
  // The counts matter where the outline's start falls inside the window: a circle starting at
  // angle 0 in the window right of x = 5 must come back as one piece from -60 to 60 degrees, not
  // as two that meet at 0.
  const std::vector<Case> Cases = {
      {"circle, right half in", 0, Full, 1, 0, Window(0, -20, 20, 20), 1},
      {"circle, strip across", 0, Full, 1, 0, Window(-5, -20, 5, 20), 2},
      {"circle, start inside", 0, 0, 1, 0, Window(5, -20, 20, 20), 1},
      {"circle, corners on it", 0, Full, 1, 0, Window(0, 0, 10, 10), 1},
      {"circle, corner window", 1, 1, 1, 0, Window(5, 5, 20, 20), 1},
      {"circle in a diamond", 0, Full, 1, 0, Diamond, 4},
      {"upper half arc", 0, static_cast<float>(pi), 1, 0, Window(-5, -20, 5, 20), 1},
      {"left half arc", static_cast<float>(pi / 2), static_cast<float>(3 * pi / 2), 1, 0,
       Window(-5, -20, 5, 20), 2},
      {"arc out of the window", 0, static_cast<float>(pi / 4), 1, 0, Window(-20, -20, -5, 20), 0},
      {"wrapping arc", static_cast<float>(3 * pi / 2), static_cast<float>(pi / 2), 1, 0,
       Window(-20, -5, 20, 5), 1},
      {"tilted ellipse", 0, Full, 0.5f, static_cast<float>(pi / 6), Window(-4, -20, 20, 3), 1},
      {"ellipse in a strip", 0, Full, 0.4f, 0.3f, Window(-3, -20, 3, 20), 2},
      {"elliptic arc", 0.2f, 4.0f, 0.5f, 1.0f, Window(-20, -2, 20, 20), 1},
  };
  for (const Case& C : Cases) {
    TMvkList L(lkArcs);
    const auto Source = Arc({0, 0}, 10, C.Start, C.End, C.Flatness, C.Tilt);
    // Checked apart from the coverage, which would also hold if a piece were needlessly split in
    // two.
    EXPECT_EQ(L.ClipCopy(0, 0, false, 0, {}, *Source, C.W), C.Pieces) << C.What;
    ExpectClipCovers(*Source, C.W, L, C.What);
  }
}

TEST(MvkListClipCopy, CircleHalfHasExactEndsAndMoves) {
  TMvkList L(lkArcs);
  auto Source = Arc({0, 0}, 5, 0, 0);
  Source->SetScaleFactor(2);  // radius 10 as read
  ASSERT_EQ(L.ClipCopy(4, 5, false, 1, {3, 4}, *Source, Window(0, -20, 20, 20)), 1);
  const auto* A = dynamic_cast<const TMvkArc*>(L.Item(0));
  // The circle of radius 10 meets the edge x = 0 at (0, -10) and (0, 10). The half to the right
  // runs from 3 pi / 2 through 0 to pi / 2, so the start angle is larger than the end angle.
  EXPECT_NEAR(A->StartAngle, 3 * pi / 2, 1e-5);
  EXPECT_NEAR(A->EndAngle, pi / 2, 1e-5);
  EXPECT_FLOAT_EQ(A->Radius, 10);
  ExpectPointNear(A->GetPos(), {3, 4});
  EXPECT_EQ(A->State, 1);
  EXPECT_EQ(A->DataTag, 0);
  EXPECT_EQ(L.CopyCount(4, 5), 1);
}

TEST(MvkListClipCopy, OtherKindsCopyNothing) {
  TMvkList Texts(lkTexts), Lines(lkLines);
  const TMvkText Text({1, 1}, 0, 1, "A", 0, {2, 1}, 0, 0, 0);
  const auto W = Window(0, 0, 10, 10);
  EXPECT_EQ(Texts.ClipCopy(0, 0, false, 0, {}, Text, W), 0);
  EXPECT_EQ(Lines.ClipCopy(0, 0, false, 0, {}, Text, W), 0);
  const auto L = Line({5, 5}, {15, 5});
  // The line would be cut by the full window; with only three of its points there is no closed
  // outline, and nothing is copied.
  EXPECT_EQ(Lines.ClipCopy(0, 0, false, 0, {}, *L, std::span(W).first(3)), 0);
  EXPECT_TRUE(Texts.Empty() && Lines.Empty());
}

// ================================================= geometry between lists

TEST(MvkListPositions, CopyPositionsStopsAtTheShorterList) {
  TMvkList Target(lkLines), Source(lkLines);
  for (int i = 0; i < 3; ++i) Target.AppendInLayer(0, 0, Line({0, 0}, {1, 1}));
  Target.AppendInLayer(1, 0, Line({0, 0}, {1, 1}, 0, 1, 0));  // outside bucket (0, 0)
  for (int i = 0; i < 2; ++i) Source.AppendInLayer(0, 0, Line({float(i), 5}, {float(i), 9}));
  // The list on which the call is made takes the geometry, and the argument gives it. Only bucket
  // (0, 0) is paired, item by item, so with two sources the third line keeps its place.
  Target.CopyPositionsTo(Source);
  ExpectPointNear(Target.Item(1)->GetPos(), {1, 5});
  ExpectPointNear(dynamic_cast<TMvkLine*>(Target.Item(1))->GetEndPos(), {1, 9});
  ExpectPointNear(Target.Item(2)->GetPos(), {0, 0});  // no source for it

  // The longer source gives only as many as this list's bucket (0, 0) holds.
  for (int i = 0; i < 4; ++i) Source.AppendInLayer(0, 0, Line({7, 7}, {8, 8}));
  Target.CopyPositionsTo(Source);
  ExpectPointNear(Target.Item(2)->GetPos(), {7, 7});
  // The source now has six lines, but item 3 of the target lies in bucket (1, 0) and must not be
  // reached by counting on.
  ExpectPointNear(Target.Item(3)->GetPos(), {0, 0});
}

TEST(MvkListPositions, EveryClassTakesItsSourcesGeometry) {
  TMvkList Target(lkDots), Source(lkDots);
  Target.AppendInLayer(0, 0, std::make_unique<TMvkArrow>(TFPoint{0, 0}, 2.0f, 0.3f, 1, 1, 0, 0, 0));
  Source.AppendInLayer(0, 0, std::make_unique<TMvkArrow>(TFPoint{4, 4}, 0.5f, 0.3f, 3, 1, 0, 0, 0));
  Target.CopyPositionsTo(Source);
  const auto* A = dynamic_cast<const TMvkArrow*>(Target.Item(0));
  const auto* S = dynamic_cast<const TMvkArrow*>(Source.Item(0));
  EXPECT_FLOAT_EQ(A->Direction, 0.5f);
  // The head points must follow the new direction and length; comparing them with the source's
  // shows that they weren't left at the old arrow's.
  TFPoint H, SH;
  A->GetHeadPoint(2, H);
  S->GetHeadPoint(2, SH);
  ExpectPointNear(H, SH);

  TMvkList Arcs(lkArcs), ArcSource(lkArcs);
  Arcs.AppendInLayer(0, 0, Arc({0, 0}, 1, 0, 1));
  auto From = Arc({3, 3}, 2, 0.5f, 1.5f, 1, 0.25f);
  From->SetScaleFactor(3);
  ArcSource.AppendInLayer(0, 0, std::move(From));
  Arcs.CopyPositionsTo(ArcSource);
  const auto* Got = dynamic_cast<const TMvkArc*>(Arcs.Item(0));
  // The source's factor 3 is worked into the values taken over: centre (3, 3) becomes (9, 9) and
  // radius 2 becomes 6.
  ExpectPointNear(Got->GetPos(), {9, 9});
  EXPECT_FLOAT_EQ(Got->Radius, 6);
  EXPECT_FLOAT_EQ(Got->StartAngle, 0.5f);
  EXPECT_FLOAT_EQ(Got->EndAngle, 1.5f);
  EXPECT_FLOAT_EQ(Got->Tilt, 0.25f);

  TMvkList Curves(lkCurves), CurveSource(lkCurves);
  Curves.AppendInLayer(0, 0, Polyline({{0, 0}, {1, 0}, {1, 1}}));
  CurveSource.AppendInLayer(0, 0, Polyline({{5, 5}, {6, 5}, {6, 6}}));
  Curves.CopyPositionsTo(CurveSource);
  const auto* C = dynamic_cast<const TMvkCurve*>(Curves.Item(0));
  ExpectPointNear(C->GetPos(), {5, 5});
  ExpectPointNear(C->GetItem(1)->GetEndPos(), {6, 6});
}

// Turning by Angle about the origin, in double.
TFPoint Turned(TFPoint P, double Angle) {
  // Turns counter-clockwise: (10, 0) by pi / 2 gives (0, 10). The sums are done in double and
  // narrowed once at the end, so the reference is at least as exact as the values it checks.
  return {static_cast<float>(P.X * std::cos(Angle) - P.Y * std::sin(Angle)),
          static_cast<float>(P.X * std::sin(Angle) + P.Y * std::cos(Angle))};
}

TEST(MvkListTransform, TurnedCircularArcStaysACircle) {
  // A negative turn and turns that carry an angle past 2 pi are included, because the results must
  // be folded into 0 to 2 pi.
  for (double Angle : {pi / 2, 5.0, -2.0, TwoPiD - 0.1}) {
    for (float Tilt : {0.0f, 0.3f}) {  // a tilted circle, as older drawings hold
      const std::string What = "angle " + std::to_string(Angle) + " tilt " + std::to_string(Tilt);
      // L is transformed from itself, so a second, equal arc is kept to compare with.
      TMvkList Before(lkArcs), L(lkArcs);
      Before.AppendInLayer(0, 0, Arc({10, 2}, 4, 0.5f, 2.0f, 1, Tilt));
      L.AppendInLayer(0, 0, Arc({10, 2}, 4, 0.5f, 2.0f, 1, Tilt));
      L.TransformFrom(L, {1, 1}, Angle);
      const auto* Was = dynamic_cast<const TMvkArc*>(Before.Item(0));
      const auto* A = dynamic_cast<const TMvkArc*>(L.Item(0));
      // A circle looks the same at any tilt, so the tilt is moved into both angles. With tilt 0.3
      // and a turn of 5, the start is 0.5 + 0.3 + 5 = 5.8 and the end 7.3, folded to about 1.02;
      // the sweep is still 1.5.
      EXPECT_EQ(A->Tilt, 0.0f) << What;
      EXPECT_GE(A->StartAngle, 0.0f) << What;
      EXPECT_LT(A->StartAngle, TwoPiD) << What;
      EXPECT_GE(A->EndAngle, 0.0f) << What;
      EXPECT_LT(A->EndAngle, TwoPiD) << What;
      EXPECT_NEAR(A->Sweep(), 1.5, 1e-5) << What;
      // remainder gives the difference to the nearest whole turn, so two angles exactly 2 pi apart
      // count as equal.
      EXPECT_NEAR(std::remainder(A->StartAngle - (0.5 + Tilt + Angle), TwoPiD), 0, 1e-5) << What;
      TFPoint P, Q;
      Was->GetStartPoint(P);
      A->GetStartPoint(Q);
      ExpectPointNear(Q, Turned(P, Angle), 1e-3f, What);
      ExpectPointNear(A->GetPos(), Turned(Was->GetPos(), Angle), 1e-3f, What);
    }
  }
}

TEST(MvkListTransform, EllipseTurnsItsTiltAndScaleGoesToTheRadius) {
  TMvkList Source(lkArcs), L(lkArcs);
  Source.AppendInLayer(0, 0, Arc({3, 4}, 5, 0.5f, 2.0f, 0.5f, 6.0f));
  L.AppendInLayer(0, 0, Arc({0, 0}, 1, 0, 0, 0.5f));
  L.TransformFrom(Source, {2, 2}, 0.5);
  const auto* A = dynamic_cast<const TMvkArc*>(L.Item(0));
  // For an ellipse the turn goes into the tilt, 6.0 + 0.5 less one turn, about 0.22. The start and
  // end angles are measured from its own axis and so stay as they are.
  EXPECT_NEAR(A->Tilt, 6.5 - TwoPiD, 1e-5);
  EXPECT_FLOAT_EQ(A->StartAngle, 0.5f);
  EXPECT_FLOAT_EQ(A->EndAngle, 2.0f);
  EXPECT_NEAR(A->Radius, 10, 1e-5);
  // Scale first, then turn: (3, 4) becomes (6, 8) and is then turned by 0.5.
  ExpectPointNear(A->GetPos(), Turned({6, 8}, 0.5), 1e-4f);
  // The source is read, never written.
  EXPECT_FLOAT_EQ(dynamic_cast<const TMvkArc*>(Source.Item(0))->Tilt, 6.0f);
}

TEST(MvkListTransform, PointsTextsAndArrowsFollowTheTurn) {
  TMvkList L(lkTexts);
  L.AppendInLayer(
      0, 0, std::make_unique<TMvkText>(TFPoint{10, 0}, 0, 1, "A", 0.25f, TFPoint{20, 0}, 0, 0, 0));
  L.TransformFrom(L, {1, 1}, pi / 2);
  const auto* T = dynamic_cast<const TMvkText*>(L.Item(0));
  ExpectPointNear(T->GetPos(), {0, 10});
  TFPoint End;
  T->GetEndPos(End);
  ExpectPointNear(End, {0, 20});
  EXPECT_NEAR(T->Angle, 0.25 + pi / 2, 1e-6);

  TMvkList Arrows(lkDots);
  Arrows.AppendInLayer(0, 0,
                       std::make_unique<TMvkArrow>(TFPoint{10, 0}, 1.0f, 0.3f, 2, 1, 0, 0, 0));
  Arrows.TransformFrom(Arrows, {3, 3}, pi / 2);
  const auto* A = dynamic_cast<const TMvkArrow*>(Arrows.Item(0));
  // Scaled to (30, 0), then turned to (0, 30).
  ExpectPointNear(A->GetPos(), {0, 30});
  EXPECT_NEAR(A->Direction, Fold(1.0 - pi / 2), 1e-6);  // bearings turn the other way
  EXPECT_FLOAT_EQ(A->HeadLength, 6);
  // An arrow built directly with the expected values. If the transform changed the direction and
  // length but not the stored head points, the two heads would differ.
  const TMvkArrow Fresh({0, 30}, A->Direction, 0.3f, 6, 1, 0, 0, 0);
  TFPoint H, FH;
  A->GetHeadPoint(1, H);
  Fresh.GetHeadPoint(1, FH);
  ExpectPointNear(H, FH);
}

TEST(MvkListTransform, SetRotationTurnsTheStoredValuesAndBack) {
  TMvkList L(lkLines);
  EXPECT_NO_FATAL_FAILURE(L.SetRotation(1.0));  // empty: nothing to do
  // An empty list does not take over the angle, so items added later are not treated as turned
  // already.
  EXPECT_EQ(L.Rotation, 0.0f);
  auto Scaled = Line({10, 0}, {10, 5});
  Scaled->SetScaleFactor(2);
  L.AppendInLayer(0, 0, std::move(Scaled));
  L.AppendInLayer(0, 0, Line({1, 2}, {3, 4}));
  L.SetRotation(pi / 2);
  EXPECT_FLOAT_EQ(L.Rotation, static_cast<float>(pi / 2));
  // Looks at the stored Pos, not at GetPos: the factor 2 stays separate and is not worked in, so
  // the stored (10, 0) turns to (0, 10).
  ExpectPointNear(L.Item(0)->Pos, {0, 10});  // turned in place, factor kept
  EXPECT_EQ(L.Item(0)->ScaleFactor, 2.0f);
  // The angle is absolute. The list stands at pi / 2 and turns by the difference only, to (-10,
  // 0); turning by the full pi again would give (0, -10).
  L.SetRotation(pi);
  ExpectPointNear(L.Item(0)->Pos, {-10, 0});
  L.SetRotation(0);
  // A wider tolerance, since three turns have each rounded the stored floats.
  ExpectPointNear(L.Item(0)->Pos, {10, 0}, 1e-4f);
  ExpectPointNear(dynamic_cast<TMvkLine*>(L.Item(0))->EndPos, {10, 5}, 1e-4f);
  ExpectPointNear(L.Item(1)->GetPos(), {1, 2}, 1e-4f);
}

TEST(MvkListTransform, ListsOfDifferentLengthsAndKindsWithoutGeometry) {
  TMvkList Short(lkLines), Long(lkLines);
  Short.AppendInLayer(0, 0, Line({1, 0}, {2, 0}));
  for (int i = 0; i < 3; ++i) Long.AppendInLayer(0, 0, Line({1, 0}, {2, 0}));
  // Only the first line has a partner in the shorter list; the others stay where they are.
  Long.TransformFrom(Short, {1, 1}, pi);
  ExpectPointNear(Long.Item(0)->GetPos(), {-1, 0});
  ExpectPointNear(Long.Item(1)->GetPos(), {1, 0});
  // The first line of Long lies at (-1, 0) by now, so a half turn brings Short's line back to (1,
  // 0).
  Short.TransformFrom(Long, {1, 1}, pi);
  ExpectPointNear(Short.Item(0)->GetPos(), {1, 0});

  TMvkList Images(lkImages);
  auto Picture = std::make_unique<TMvkImage>(TFPoint{0, 10}, 0, "", 0, 0, 0);
  Picture->SetCorners({0, 10}, {20, 0});
  Images.AppendInLayer(0, 0, std::move(Picture));
  // Pictures are not turned with the list; the corner stays at (0, 10).
  Images.SetRotation(pi / 2);
  ExpectPointNear(Images.Item(0)->GetPos(), {0, 10});
}

// ============================================================ group ops

TEST(MvkListGroupOps, ScaleGroupAlongTurnedAxes) {
  struct Case {
    double Angle;
    TFPoint Want;
  };
  // Doubles along the first axis, which is turned by Angle. At 0 that is x, and (3, 4) becomes (6,
  // 4); at pi / 2 it points along y, and the same point becomes (3, 8).
  for (const Case& C : {Case{0, {6, 4}}, Case{pi / 2, {3, 8}}}) {
    TMvkList L(lkDots);
    L.AppendInLayer(2, 1, Dot(2, 1, {3, 4}));
    L.AppendInLayer(2, 9, Dot(2, 9, {3, 4}));
    L.AppendInLayer(3, 0, Dot(3, 0, {3, 4}));
    L.ScaleGroup(2, 2, 1, C.Angle);
    const std::string What = "angle " + std::to_string(C.Angle);
    ExpectPointNear(L.Item(0)->GetPos(), C.Want, 1e-4f, What);
    ExpectPointNear(L.Item(1)->GetPos(), C.Want, 1e-4f, What);
    // A tolerance of 0, because an item of another group must not be recalculated at all.
    ExpectPointNear(L.Item(2)->GetPos(), {3, 4}, 0, What);  // another group
  }
}

TEST(MvkListGroupOps, RotateLayerAndGroupScaleTouchOnlyTheirGroup) {
  TMvkList L(lkLines);
  L.AppendInLayer(1, 0, Line({10, 0}, {20, 0}, 0, 1, 0));
  L.AppendInLayer(1, 15, Line({10, 0}, {20, 0}, 0, 1, 15));
  L.AppendInLayer(2, 0, Line({10, 0}, {20, 0}, 0, 2, 0));
  // The number is a group, and all its layers turn: the items lie in layers 0 and 15 of group 1,
  // its two ends, and the next one is the first of group 2.
  L.RotateLayer(1, pi / 2);
  ExpectPointNear(L.Item(0)->GetPos(), {0, 10});
  ExpectPointNear(dynamic_cast<TMvkLine*>(L.Item(1))->GetEndPos(), {0, 20});
  ExpectPointNear(L.Item(2)->GetPos(), {10, 0}, 0);

  L.SetGroupScale(2, 3);
  EXPECT_EQ(L.Item(2)->ScaleFactor, 3.0f);
  EXPECT_EQ(L.Item(0)->ScaleFactor, 1.0f);
  L.SetGroupScale(2, 0);  // refused by the entity
  EXPECT_EQ(L.Item(2)->ScaleFactor, 3.0f);
  // Groups outside 0 to 15 are ignored by these calls and leave the table as it was.
  L.RotateLayer(16, 1.0);
  L.ScaleGroup(-1, 2, 2, 0);
  L.SetGroupScale(99, 2);
  EXPECT_TRUE(Consistent(L));
}

TEST(MvkListGroupOps, MirrorItemsXStopsAtTheShorterList) {
  TMvkList Counter(lkDots), Items(lkDots);
  for (int i = 0; i < 3; ++i) Counter.AppendInLayer(0, 0, Dot(0, 0));
  Counter.AppendInLayer(1, 1, Dot(1, 1));
  for (int i = 0; i < 2; ++i) Items.AppendInLayer(0, 0, Dot(0, 0, {5, 1}));
  // Counter only says how many items to mirror, by its bucket (0, 0); the changes are made in the
  // argument. Here Counter holds three there and Items two, so both are mirrored.
  Counter.MirrorItemsX(Items);
  ExpectPointNear(Items.Item(0)->GetPos(), {-5, 1});
  ExpectPointNear(Items.Item(1)->GetPos(), {-5, 1});

  for (int i = 0; i < 3; ++i) Items.AppendInLayer(0, 0, Dot(0, 0, {5, 1}));
  // Five items now against three: the first two are mirrored a second time and return to 5, the
  // third goes to -5, and the fourth is not reached.
  Counter.MirrorItemsX(Items);  // only as many as Counter's bucket (0, 0)
  ExpectPointNear(Items.Item(0)->GetPos(), {5, 1});
  ExpectPointNear(Items.Item(2)->GetPos(), {-5, 1});
  ExpectPointNear(Items.Item(3)->GetPos(), {5, 1});
  for (int i = 0; i < Counter.Count(); ++i) ExpectPointNear(Counter.Item(i)->GetPos(), {0, 0});
}

}  // namespace

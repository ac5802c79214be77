#include "core/MvkListIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"

namespace {

constexpr float Unset = std::numeric_limits<float>::quiet_NaN();

bool Finite(const TFRect& R) {
  return std::isfinite(R.x1) && std::isfinite(R.y1) && std::isfinite(R.x2) &&
         std::isfinite(R.y2);
}

TFRect ExtentOf(const TMvkData* D) {
  if (D == nullptr) return TFRect{Unset, Unset, Unset, Unset};
  return ItemExtent(*D);
}

// The extent grown to take in P (an extent of NaN stays so).
TFRect Taking(TFRect R, TFPoint P) {
  return TFRect{std::min(R.x1, P.X), std::min(R.y1, P.Y), std::max(R.x2, P.X), std::max(R.y2, P.Y)};
}

// Box grown by By on every side, rounded outward.
TMvkBox Widened(const TMvkBox& Box, float By) {
  return TMvkBox{TFPoint{RoundedOut(double(Box.Low.X) - By, -1), RoundedOut(double(Box.Low.Y) - By, -1)},
                 TFPoint{RoundedOut(double(Box.High.X) + By, 1), RoundedOut(double(Box.High.Y) + By, 1)}};
}

// Puts the distinct indices below N in OUT in order. Many of them are
// marked in a bitmap of N bits and read back in order: a pass over a bit
// per item costs far less than sorting tens of thousands of indices.
void SortDistinct(std::vector<int32_t>& Out, std::size_t N) {
  if (Out.size() * 512 < N) {
    std::sort(Out.begin(), Out.end());
    return;
  }
  thread_local std::vector<uint64_t> Marks;
  Marks.assign((N + 63) / 64, 0);
  for (const int32_t i : Out) Marks[std::size_t(i) / 64] |= uint64_t{1} << (std::size_t(i) % 64);
  Out.clear();
  for (std::size_t w = 0; w < Marks.size(); ++w) {
    for (uint64_t Bits = Marks[w]; Bits != 0; Bits &= Bits - 1) {
      Out.push_back(static_cast<int32_t>(w * 64 + std::size_t(std::countr_zero(Bits))));
    }
  }
}

}  // namespace

TFRect ItemExtent(const TMvkData& Item) {
  TFRect R{Unset, Unset, Unset, Unset};
  Item.GetExtent(R);
  return TFRect{std::min(R.x1, R.x2), std::min(R.y1, R.y2), std::max(R.x1, R.x2),
                std::max(R.y1, R.y2)};
}

bool ExtentMayMeet(const TFRect& R, TFPoint Low, TFPoint High) {
  if (!Finite(R)) return true;
  return R.x2 >= Low.X && R.x1 <= High.X && R.y2 >= Low.Y && R.y1 <= High.Y;
}

bool ItemMayMeet(const TMvkData& Item, TFPoint Low, TFPoint High) {
  return ExtentMayMeet(ExtentOf(&Item), Low, High);
}

float ItemOwnReach(const TMvkData& Item) {
  const auto* Text = dynamic_cast<const TMvkText*>(&Item);
  if (Text == nullptr) {
    const auto* Size = dynamic_cast<const TMvkSize*>(&Item);
    Text = Size != nullptr ? Size->Label.get() : nullptr;
  }
  if (Text == nullptr) return 0.0f;
  // Rounded up: a reach taken short by the rounding would miss a text
  // whose edge lies on the box.
  return RoundedOut(std::abs(static_cast<double>(Text->CharHeight)) / 10.0, 1);
}

TFRect TMvkListIndex::BoxOf(const TMvkData* Item) const {
  const TFRect R = ExtentOf(Item);
  return WithFirstPoint && Item != nullptr ? Taking(R, Item->GetPos()) : R;
}

int TMvkListIndex::ColOf(double X) const {
  const double C = std::floor((X - X0) / CellW);
  return static_cast<int>(std::clamp(C, 0.0, static_cast<double>(Cols - 1)));
}

int TMvkListIndex::RowOf(double Y) const {
  const double R = std::floor((Y - Y0) / CellH);
  return static_cast<int>(std::clamp(R, 0.0, static_cast<double>(Rows - 1)));
}

TMvkListIndex::TMvkListIndex(const TMvkList& List)
    // Only texts and dimensions reach past their extent on their own.
    : Reaching(List.ListKind == lkTexts || List.ListKind == lkSizes),
      WithFirstPoint(List.ListKind == lkCurves),
      Runs(List.Count()) {
  const int N = List.Count();
  // A question reads every item not filed: a few thousand cost it little
  // against the cells it takes in, and remaking the grid for a small list
  // costs little either.
  MaxChanges = std::clamp(N / 16, 64, 4096);
  // Each item is read once (an arc's extent takes trigonometry); the
  // passes after work on its box. What an item reaches past its extent on
  // its own: one that reaches far is kept aside, so that a pick's question
  // grows by no more than a share of the grid.
  const auto Items = static_cast<std::size_t>(std::max(N, 0));
  TGridArray<TFRect> Extents(Items);
  TGridArray<float> Owns(Reaching ? Items : 0);
  double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;
  // Bucket by bucket, in list order: no index is looked up, so a grid made
  // aside leaves the list's lookup hint to the thread that paints.
  std::size_t i = 0;
  for (int k = 0; k < TMvkList::BucketCount * TMvkList::BucketCount; ++k) {
    for (const auto& Item : List.LayerItems(k / TMvkList::BucketCount, k % TMvkList::BucketCount)) {
      const TMvkData* D = Item.get();
      const TFRect R = Extents[i] = BoxOf(D);
      if (Reaching) Owns[i] = D != nullptr ? ItemOwnReach(*D) : 0.0f;
      ++i;
      if (!Finite(R)) continue;
      MinX = std::min<double>(MinX, R.x1);
      MinY = std::min<double>(MinY, R.y1);
      MaxX = std::max<double>(MaxX, R.x2);
      MaxY = std::max<double>(MaxY, R.y2);
    }
  }
  W = MinX <= MaxX ? MaxX - MinX : 0.0;
  H = MinY <= MaxY ? MaxY - MinY : 0.0;
  // About four items a cell, at most 1024 cells a side.
  const int Side = std::clamp(static_cast<int>(std::sqrt(N / 4.0)), 1, 1024);
  Cols = Rows = Side;
  X0 = MinX <= MaxX ? static_cast<float>(MinX) : 0.0f;
  Y0 = MinY <= MaxY ? static_cast<float>(MinY) : 0.0f;
  CellW = W > 0 && std::isfinite(W) ? static_cast<float>(W / Cols) : 1.0f;
  CellH = H > 0 && std::isfinite(H) ? static_cast<float>(H / Rows) : 1.0f;

  // A counting sort: each item's cell counted, the counts summed into
  // where each cell's items end, and the items filed from the last back,
  // so that every cell keeps them ascending and ends up starting where its
  // first one lies. The counts are the only table written at random while
  // the items are read: the reaches of the cells come after, cell by cell.
  const auto CellCount = static_cast<std::size_t>(Cols) * static_cast<std::size_t>(Rows);
  CellStarts.assign(CellCount + 1, 0);
  // Each item's cell is worked out once and kept in the place of its
  // box's lower-left corner, which nothing reads after (NoCell: aside).
  constexpr uint32_t NoCell = UINT32_MAX;
  const auto KeepCell = [&](int i, uint32_t Cell) {
    std::memcpy(&Extents[static_cast<std::size_t>(i)].x1, &Cell, sizeof Cell);
  };
  const auto KeptCell = [&](int i) {
    uint32_t Cell = 0;
    std::memcpy(&Cell, &Extents[static_cast<std::size_t>(i)].x1, sizeof Cell);
    return Cell;
  };
  for (int i = 0; i < N; ++i) {
    const TFRect R = Extents[static_cast<std::size_t>(i)];
    const float Own = Reaching ? Owns[static_cast<std::size_t>(i)] : 0.0f;
    if (!Filed(R, Own)) {
      KeepCell(i, NoCell);
      Aside.push_back(i);
      continue;
    }
    const auto Cell = static_cast<uint32_t>(CellOf(R));
    KeepCell(i, Cell);
    ++CellStarts[Cell];
    MaxW = std::max(MaxW, R.x2 - R.x1);
    MaxH = std::max(MaxH, R.y2 - R.y1);
    OwnReach = std::max(OwnReach, Own);
  }
  int32_t Total = 0;
  for (int32_t& Start : CellStarts) Start = Total += Start;
  Entries.resize(static_cast<std::size_t>(Total));
  for (int i = N - 1; i >= 0; --i) {
    const uint32_t Cell = KeptCell(i);
    if (Cell == NoCell) continue;
    const TFRect& R = Extents[static_cast<std::size_t>(i)];
    Entries[static_cast<std::size_t>(--CellStarts[Cell])] = TEntry{i, R.x2, R.y2};
  }
  Reaches.resize(CellCount);
  for (std::size_t c = 0; c < CellCount; ++c) {
    TCellReach Reach{-HUGE_VALF, -HUGE_VALF, 0};
    for (int32_t k = CellStarts[c]; k < CellStarts[c + 1]; ++k) {
      Reach.X = std::max(Reach.X, Entries[static_cast<std::size_t>(k)].ReachX);
      Reach.Y = std::max(Reach.Y, Entries[static_cast<std::size_t>(k)].ReachY);
    }
    Reaches[c] = Reach;
  }
}

bool TMvkListIndex::Filed(const TFRect& R, float Own) const {
  return Finite(R) && (R.x2 - R.x1 + 2 * Own) * AsideShare <= W && (R.y2 - R.y1 + 2 * Own) * AsideShare <= H &&
         Own <= OwnCells * std::max(CellW, CellH);
}

std::size_t TMvkListIndex::CellOf(const TFRect& R) const {
  return static_cast<std::size_t>(RowOf(R.y1)) * static_cast<std::size_t>(Cols) +
         static_cast<std::size_t>(ColOf(R.x1));
}

bool TMvkListIndex::WouldWalk(std::span<const TMvkBox> Boxes) const {
  for (const TMvkBox& B : Boxes) {
    if (!(B.Low.X <= B.High.X && B.Low.Y <= B.High.Y)) return true;  // NaN or upside down: walk all
    if (B.High.X < X0 || B.High.Y < Y0) continue;  // only the items kept aside
    // Past a quarter of the cells, sorting the answer costs more than the
    // walk it saves.
    const int64_t Covered = static_cast<int64_t>(ColOf(B.High.X) - ColOf(B.Low.X) + 1) *
                            (RowOf(B.High.Y) - RowOf(B.Low.Y) + 1);
    if (Covered * 4 > static_cast<int64_t>(Cols) * Rows) return true;
  }
  return false;
}

void TMvkListIndex::CellsOf(const TMvkBox& Box, int& C1, int& R1, int& C2, int& R2) const {
  // One cell more down and left than the longest item takes the rounding
  // of the extents' sizes.
  C1 = ColOf(static_cast<double>(Box.Low.X) - MaxW - CellW);
  C2 = ColOf(Box.High.X);
  R1 = RowOf(static_cast<double>(Box.Low.Y) - MaxH - CellH);
  R2 = RowOf(Box.High.Y);
}

void TMvkListIndex::FiledNear(std::span<const TMvkBox> Boxes, std::vector<int32_t>& Out) const {
  // Every filed item starts at or above and right of (X0, Y0); beyond the
  // grid's other sides the cells at its edge stand for the rest.
  Asks.clear();
  AskedCells.clear();
  for (const TMvkBox& B : Boxes) {
    if (B.High.X < X0 || B.High.Y < Y0) continue;
    int C1 = 0, R1 = 0, C2 = 0, R2 = 0;
    CellsOf(B, C1, R1, C2, R2);
    for (int r = R1; r <= R2; ++r) {
      for (int c = C1; c <= C2; ++c) {
        const auto Cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(Cols) +
                          static_cast<std::size_t>(c);
        if (Reaches[Cell].X < B.Low.X || Reaches[Cell].Y < B.Low.Y) continue;
        uint32_t& In = Reaches[Cell].AskedIn;
        if (In == 0) {
          AskedCells.push_back(Cell);
        } else if (TFPoint& Last = Asks[In - 1].Low; Last.X <= B.Low.X && Last.Y <= B.Low.Y) {
          continue;  // what reaches this box reaches the cell's last one
        } else if (B.Low.X <= Last.X && B.Low.Y <= Last.Y) {
          Last = B.Low;  // and the other way round
          continue;
        }
        Asks.push_back({Cell, B.Low, In});
        In = static_cast<uint32_t>(Asks.size());
      }
    }
  }
  for (const std::size_t Cell : AskedCells) {
    const uint32_t Last = std::exchange(Reaches[Cell].AskedIn, 0);
    for (int32_t k = CellStarts[Cell]; k < CellStarts[Cell + 1]; ++k) {
      const TEntry& E = Entries[static_cast<std::size_t>(k)];
      for (uint32_t In = Last; In != 0; In = Asks[In - 1].Next) {
        const TFPoint& Low = Asks[In - 1].Low;
        if (E.ReachX >= Low.X && E.ReachY >= Low.Y) {
          Out.push_back(E.Index);
          break;
        }
      }
    }
  }
  Out.insert(Out.end(), Aside.begin(), Aside.end());
  SortDistinct(Out, Entries.size() + Aside.size());
}

template <class TMeets>
bool TMvkListIndex::Answer(const TMvkList& List, std::span<const TMvkBox> FiledBoxes, TMeets&& Meets,
                           std::vector<int32_t>& Out) const {
  Out.clear();
  if (WouldWalk(FiledBoxes)) return false;
  FiledNear(FiledBoxes, Out);
  if (Runs.Unchanged()) return true;
  // The filed answer goes through the runs to today's positions; the items
  // not filed are tested one by one where they stand.
  std::vector<int32_t> AsFiled;
  AsFiled.swap(Out);
  Out.reserve(AsFiled.size() + static_cast<std::size_t>(Runs.Unfiled()));
  auto F = AsFiled.begin();
  int Pos = 0;
  for (const TMvkListRuns::TRun& R : Runs.All()) {
    if (R.Filed()) {
      F = std::lower_bound(F, AsFiled.end(), R.Base);
      for (; F != AsFiled.end() && *F < R.Base + R.Length; ++F) Out.push_back(Pos + *F - R.Base);
    } else {
      for (int i = Pos; i < Pos + R.Length; ++i) {
        if (Meets(List.Item(i))) Out.push_back(i);
      }
    }
    Pos += R.Length;
  }
  return true;
}

bool TMvkListIndex::Near(const TMvkList& List, std::span<const TMvkBox> Boxes,
                         std::vector<int32_t>& Out) const {
  return Answer(
      List, Boxes,
      [&](const TMvkData* Item) {
        const TFRect R = BoxOf(Item);
        return std::any_of(Boxes.begin(), Boxes.end(),
                           [&](const TMvkBox& B) { return ExtentMayMeet(R, B.Low, B.High); });
      },
      Out);
}

bool TMvkListIndex::Around(const TMvkList& List, const TMvkBox& Box, std::vector<int32_t>& Out) const {
  // The filed items were measured as filed: the box widened by the
  // farthest of their own reaches takes in each of them. An item not filed
  // is measured as it is now.
  const TMvkBox Wide = Widened(Box, OwnReach);
  return Answer(
      List, std::span<const TMvkBox>(&Wide, 1),
      [&](const TMvkData* Item) {
        const TMvkBox Own = Widened(Box, Reaching && Item != nullptr ? ItemOwnReach(*Item) : 0.0f);
        return ExtentMayMeet(BoxOf(Item), Own.Low, Own.High);
      },
      Out);
}

bool TMvkListIndex::Following() const {
  return Runs.Unfiled() <= MaxChanges && static_cast<int>(Runs.All().size()) <= MaxChanges;
}

bool TMvkListIndex::Inserted(int Index, int Count) {
  Runs.Insert(Index, Count);
  return Following();
}

bool TMvkListIndex::Removed(int Index) {
  Runs.Remove(Index);
  return Following();
}

bool TMvkListIndex::Renewed(int Index) {
  Runs.Renew(Index);
  return Following();
}

bool TMvkListIndex::Renewed(const TMvkList& List, const TMvkData* Item) {
  if (Item == nullptr) return true;
  // An item not filed is read at every question already.
  int Pos = 0;
  for (const TMvkListRuns::TRun& R : Runs.All()) {
    for (int i = Pos; !R.Filed() && i < Pos + R.Length; ++i) {
      if (List.Item(i) == Item) return true;
    }
    Pos += R.Length;
  }
  // Where the grid would file the item as it is now; each entry there,
  // ascending, is followed through the runs to the item now in its place.
  const TFRect Extent = BoxOf(Item);
  const bool InCell = Filed(Extent, Reaching ? ItemOwnReach(*Item) : 0.0f);
  const std::size_t Cell = InCell ? CellOf(Extent) : 0;
  std::vector<int32_t> InItsCell;
  if (InCell) {
    for (int32_t k = CellStarts[Cell]; k < CellStarts[Cell + 1]; ++k) {
      InItsCell.push_back(Entries[static_cast<std::size_t>(k)].Index);
    }
  }
  const std::span<const int32_t> Filing = InCell ? std::span<const int32_t>(InItsCell) : std::span<const int32_t>(Aside);
  const auto Last = Filing.end();
  auto E = Filing.begin();
  Pos = 0;
  for (const TMvkListRuns::TRun& R : Runs.All()) {
    if (R.Filed()) {
      E = std::lower_bound(E, Last, R.Base);
      for (; E != Last && *E < R.Base + R.Length; ++E) {
        const int At = Pos + *E - R.Base;
        if (List.Item(At) == Item) return Renewed(At);
      }
    }
    Pos += R.Length;
  }
  return false;
}

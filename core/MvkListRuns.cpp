/*
 * Keeps the runs in step with edits of the list. Each edit finds its run through Find; one that
 * cuts a run hands the pieces to Replace, which restores the compact form, while items put in
 * beside unfiled ones may just lengthen their run. UnfiledCount changes with each edit and must
 * stay the summed length of the unfiled runs.
 */
#include <algorithm>

#include "core/MvkListIndex.h"

TMvkListRuns::TMvkListRuns(int Count) {
  if (Count > 0) Runs.push_back(TRun{0, Count});
}

bool TMvkListRuns::Unchanged() const {
  return UnfiledCount == 0 && (Runs.empty() || (Runs.size() == 1 && Runs[0].Base == 0));
}

std::pair<std::size_t, int> TMvkListRuns::Find(int Index) const {
  int Pos = 0;
  for (std::size_t r = 0; r < Runs.size(); ++r) {
    if (Index < Pos + Runs[r].Length) return {r, Pos};
    Pos += Runs[r].Length;
  }
  return {Runs.size(), Pos};
}

void TMvkListRuns::Replace(std::size_t At, std::initializer_list<TRun> With) {
  Runs.erase(Runs.begin() + static_cast<std::ptrdiff_t>(At));
  std::size_t End = At;
  for (const TRun& R : With) {
    if (R.Length > 0) Runs.insert(Runs.begin() + static_cast<std::ptrdiff_t>(End++), R);
  }
  // Only the new runs and their two neighbours can continue each other.
  auto Joins = [](const TRun& A, const TRun& B) {
    return A.Filed() == B.Filed() && (!A.Filed() || A.Base + A.Length == B.Base);
  };
  // Starts at the pair formed with the left neighbour and ends at the one with the right. Taking
  // out the unfiled item of {0,3} {-1,1} {3,7} leaves 0 + 3 == 3, so the rest joins into {0,10}.
  std::size_t r = At > 0 ? At : 1;
  while (r < Runs.size() && r <= End) {
    if (Joins(Runs[r - 1], Runs[r])) {
      Runs[r - 1].Length += Runs[r].Length;
      Runs.erase(Runs.begin() + static_cast<std::ptrdiff_t>(r));
      --End;
    } else {
      ++r;
    }
  }
}

void TMvkListRuns::Insert(int Index, int Count) {
  if (Count <= 0) return;
  UnfiledCount += Count;
  const auto [r, Pos] = Find(Index);
  if (r == Runs.size()) {
    if (!Runs.empty() && !Runs.back().Filed()) {
      Runs.back().Length += Count;
    } else {
      Runs.push_back(TRun{-1, Count});
    }
    return;
  }
  const TRun R = Runs[r];
  if (!R.Filed()) {
    Runs[r].Length += Count;
    return;
  }
  const int Off = Index - Pos;
  // At a run's first position Off is 0: the empty front piece is dropped and the new items join an
  // unfiled run before them.
  Replace(r, {TRun{R.Base, Off}, TRun{-1, Count}, TRun{R.Base + Off, R.Length - Off}});
}

void TMvkListRuns::Remove(int Index) {
  const auto [r, Pos] = Find(Index);
  if (Index < 0 || r == Runs.size()) return;
  const TRun R = Runs[r];
  if (!R.Filed()) {
    --UnfiledCount;
    Replace(r, {TRun{-1, R.Length - 1}});
    return;
  }
  const int Off = Index - Pos;
  // Removing position 4 of {0,10} gives {0,4} {5,5}; the gap in Base keeps them apart.
  Replace(r, {TRun{R.Base, Off}, TRun{R.Base + Off + 1, R.Length - Off - 1}});
}

void TMvkListRuns::Renew(int Index) {
  const auto [r, Pos] = Find(Index);
  if (Index < 0 || r == Runs.size() || !Runs[r].Filed()) return;
  const TRun R = Runs[r];
  const int Off = Index - Pos;
  ++UnfiledCount;
  Replace(r, {TRun{R.Base, Off}, TRun{-1, 1}, TRun{R.Base + Off + 1, R.Length - Off - 1}});
}

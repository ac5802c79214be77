/*
 * Removes lines that repeat an earlier one and moves chosen data between layers of a group. Both
 * jobs choose first and change afterwards: the duplicate search marks indexes in its own list and
 * deletes once the search is over, and the layer move takes entities out before it puts copies in.
 * Small predicates at the top decide what matches, and the changes go to the canvas's undo log.
 */
#include "operations/CleanUpData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"

namespace {

// Each axis is tested by itself and the limit is excluded. From 16 upwards neighbouring
// single-precision values lie about 1.9e-6 apart, so there only equal coordinates pass.
bool SamePoint(TFPoint P, TFPoint Q) {
  return std::fabs(static_cast<double>(P.X) - Q.X) < kDuplicateTolerance &&
         std::fabs(static_cast<double>(P.Y) - Q.Y) < kDuplicateTolerance;
}

bool SameEnds(const TMvkLine& I, const TMvkLine& J) {
  const TFPoint A = I.GetPos(), B = I.GetEndPos(), C = J.GetPos(), D = J.GetEndPos();
  return (SamePoint(C, A) && SamePoint(D, B)) || (SamePoint(C, B) && SamePoint(D, A));
}

double MinX(const TMvkLine& L) { return std::min<double>(L.GetPos().X, L.GetEndPos().X); }

bool DuplicatePasses(const TMvkLine& I, const TMvkLine& J, const TDuplicateLineConditions& C,
                     const TLayerFilter& Searchable) {
  if (!C.AllLines && Searchable && !Searchable(J.LayerGroup, J.Layer)) return false;
  if (!C.OtherColours && J.Color != I.Color) return false;
  if (!C.OtherLineTypes && J.LineType != I.LineType) return false;
  if (C.LayerScope <= 1 && J.LayerGroup != I.LayerGroup) return false;
  if (C.LayerScope == 0 && J.Layer != I.Layer) return false;
  return true;
}

bool ArrangeTakes(const TMvkData& Data, int Kind, const TLayerArrangeChoice& Choice) {
  if (Data.State == stDeleted) return false;
  switch (Kind) {
    case lkDots: return Data.Color == Choice.DotColour;
    case lkLines:
    case lkCurves:
    case lkArcs: return Data.Color == Choice.LineColour && Data.LineType == Choice.LineType;
    case lkTexts: {
      if (Choice.AllTexts) return true;
      const auto* Text = dynamic_cast<const TMvkText*>(&Data);
      if (Text == nullptr) return false;
      // Own-style texts (kind 0) and kinds beyond 10 have no check box.
      const int TextKind = Text->GetTextKind();
      return TextKind >= 1 && TextKind <= 10 && Choice.TextKinds[static_cast<std::size_t>(TextKind)];
    }
    // Kinds without a case above have no colour, line type or text condition: ticking the kind
    // takes them all.
    default: return true;
  }
}

}  // namespace

// A doomed line no longer dooms others. With three lines shifted by 0, 0.8e-6 and 1.6e-6, the
// first dooms the second, and the third stays because it is too far from the first.
int DeleteDuplicateLines(TMvkCanvasModel& Canvas, const TDuplicateLineConditions& Conditions,
                         const TLayerFilter& Searchable, const std::function<void(int Index, int Total)>& Progress,
                         const std::function<void(int Deleted)>& Counted) {
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  const int N = Lines.Count();
  // Indexed like the list; null marks a slot that takes no part, either deleted or not a line.
  std::vector<const TMvkLine*> Items(static_cast<std::size_t>(N), nullptr);
  for (int i = 0; i < N; ++i) {
    const auto* Line = dynamic_cast<const TMvkLine*>(Lines.Item(i));
    if (Line != nullptr && Line->State != stDeleted) Items[static_cast<std::size_t>(i)] = Line;
  }
  // Duplicates have their smaller X within the tolerance of each other, so
  // each line is compared only with the lines of that X, not with all.
  std::vector<std::pair<double, int>> ByX;
  for (int i = 0; i < N; ++i) {
    if (Items[static_cast<std::size_t>(i)] != nullptr) ByX.emplace_back(MinX(*Items[static_cast<std::size_t>(i)]), i);
  }
  std::sort(ByX.begin(), ByX.end());
  std::vector<bool> Doomed(static_cast<std::size_t>(N), false);
  int Deleted = 0;
  for (int i = 0; i < N; ++i) {
    if (Progress) Progress(i, N);
    const TMvkLine* I = Items[static_cast<std::size_t>(i)];
    if (I == nullptr || Doomed[static_cast<std::size_t>(i)]) continue;
    const double X = MinX(*I);
    // The index -1 sorts before any real one, so the search starts at the first entry of that X.
    auto It = std::lower_bound(ByX.begin(), ByX.end(), std::make_pair(X - kDuplicateTolerance, -1));
    for (; It != ByX.end() && It->first < X + kDuplicateTolerance; ++It) {
      const int j = It->second;
      const TMvkLine* J = Items[static_cast<std::size_t>(j)];
      // The line itself and earlier ones are passed over: the earlier ones have had their turn as
      // I.
      if (j <= i || Doomed[static_cast<std::size_t>(j)]) continue;
      if (!SameEnds(*I, *J) || !DuplicatePasses(*I, *J, Conditions, Searchable)) continue;
      Doomed[static_cast<std::size_t>(j)] = true;
      ++Deleted;
      if (Counted) Counted(Deleted);
    }
  }
  // From the last index, so that the indexes still to visit stay valid.
  for (int i = N - 1; i >= 0; --i) {
    if (!Doomed[static_cast<std::size_t>(i)]) continue;
    TMvkData* Line = Lines.Item(i);
    Canvas.DrawData(*Line, dmErase);
    Canvas.LogChange(Line, ckDeleted, lkLines);
  }
  if (Deleted > 0) Canvas.ScreenChanged();
  return Deleted;
}

std::array<int, 10> MoveToWriteLayer(TMvkCanvasModel& Canvas, int Group, const std::array<bool, 16>& Sources,
                                     int WriteLayer, const TLayerArrangeChoice& Choice) {
  std::array<int, 10> Moved{};
  // Bad arguments or a missing undo list give all zeros, before anything is touched.
  if (Group < 0 || Group > 15 || WriteLayer < 0 || WriteLayer > 15 || Canvas.UndoList == nullptr) return Moved;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    if (!Choice.Kinds[static_cast<std::size_t>(Kind)]) continue;
    TMvkList& List = *Canvas.DocLists[static_cast<std::size_t>(Kind)];
    // Taken out first, bucket by bucket from the end, then put in: the
    // write layer's bucket is never walked.
    std::vector<TMvkData*> Taken;
    for (int Layer = 15; Layer >= 0; --Layer) {
      if (Layer == WriteLayer || !Sources[static_cast<std::size_t>(Layer)]) continue;
      // Start stays valid through the loop, since entities are only taken out at or behind it, and
      // going downwards keeps the indexes still to come.
      const int Start = List.LayerStart(Group, Layer);
      for (int i = Start + List.LayerCount(Group, Layer) - 1; i >= Start; --i) {
        if (!ArrangeTakes(*List.Item(i), Kind, Choice)) continue;
        std::unique_ptr<TMvkData> Entity = List.Extract(i);
        // The raw pointer is noted before ownership passes to the undo list. The second loop
        // copies from it, so the log must keep the entity alive until then.
        Taken.push_back(Entity.get());
        Canvas.UndoList->LogChange(std::move(Entity), ckDeleted, static_cast<uint8_t>(Kind));
      }
    }
    // In the taking order (from the last), each first in the bucket, so
    // that the moved entities keep their order.
    for (TMvkData* Entity : Taken) {
      // With A, B on layer 3 and C, D on layer 5 the taking order is D, C, B, A; putting each in
      // front gives A, B, C, D. The undo list keeps the original, so the drawing gets a copy.
      std::unique_ptr<TMvkData> Copy = SnapshotOf(*Entity);
      if (!Copy) continue;
      Copy->SetState(stNormal);
      TMvkData* Raw = Copy.get();
      if (List.InsertInLayer(Group, WriteLayer, std::move(Copy)) < 0) continue;
      Canvas.LogChange(Raw, ckAdded, static_cast<uint8_t>(Kind));
      ++Moved[static_cast<std::size_t>(Kind)];
    }
  }
  return Moved;
}

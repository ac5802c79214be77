/*
 * Finds the label or dimension part under the pointer and returns a plain pointer to the object,
 * which its list or parent still owns. Each pick turns the pixel into a drawing point and stops at
 * the first shown candidate that passes, except when dimensions are being marked. Survey points
 * and parcels are walked directly in list order, while dimensions go through the bucket walk,
 * which can narrow itself to entities near the pointer. Dimension picks may also change the state
 * of what they hit.
 */
#include "operations/LabelPicks.h"

#include <QString>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/LayerWalk.h"
#include "operations/OperationHost.h"
#include "operations/PickTests.h"
#include "platform/UiServices.h"

namespace {

bool LabelHit(const TMvkCanvasModel& Canvas, const TMvkText* Label, TFPoint P) {
  return Label != nullptr && TextTest(*Label, P, TextHeightMm(Canvas, *Label));
}

// A missing line is simply a miss, so callers pass the dimension's pointers unchecked.
bool ExtLineHit(const TMvkLine* Line, TFPoint P, Extended T) {
  return Line != nullptr && SegmentTest(P, Line->GetPos(), Line->GetEndPos(), T);
}

// The last dimension of a shown layer, the one a walk of them all ends
// on; Otherwise when there is none.
template <class Accept>
int LastDimension(const TMvkList& Sizes, Accept&& Shown, int Otherwise) {
  // Buckets are numbered group * 16 + layer, so 37 is group 2, layer 5. Counting down reverses the
  // walk's order, and the first dimension met is the one a full walk visits last.
  for (int Bucket = 16 * 16 - 1; Bucket >= 0; --Bucket) {
    const int G = Bucket / 16, L = Bucket % 16;
    if (!Shown(G, L)) continue;
    const int Start = Sizes.LayerStart(G, L);
    for (int i = Start + Sizes.LayerCount(G, L) - 1; i >= Start; --i) {
      if (dynamic_cast<const TMvkSize*>(Sizes.Item(i)) != nullptr) return i;
    }
  }
  return Otherwise;
}

// Which of the pair passes first: 1, 2, or 0 for neither.
template <class Test>
int FirstOfPair(Test&& Passes, const auto* A, const auto* B) {
  if (Passes(A)) return 1;
  return Passes(B) ? 2 : 0;
}

}  // namespace

TMvkText* PickSurveyLabel(TOperationHost& Host, QPoint Pixel, TMvkServey*& Point) {
  // Cleared before the early returns, so a miss never leaves the caller's old point behind.
  Point = nullptr;
  TMvkCanvasModel& Canvas = Host.Canvas();
  if (Canvas.SurveyPoints == nullptr || Canvas.SurveyPoints->empty()) return nullptr;
  const TFPoint P = Canvas.ScreenToWorld(Pixel);
  for (const auto& Survey : *Canvas.SurveyPoints) {
    // The size check must come before the lookup: a kind without a switch counts as hidden.
    if (!Survey || Survey->PointKind >= Canvas.SurveyKindShown.size() ||
        Canvas.SurveyKindShown[Survey->PointKind] == 0) {
      continue;
    }
    for (std::size_t i = 0; i < TMvkServey::LabelCount; ++i) {
      if (Canvas.SurveyLabelShown[i] == 0 || !LabelHit(Canvas, Survey->Labels[i].get(), P)) continue;
      Point = Survey.get();
      return Survey->Labels[i].get();
    }
  }
  return nullptr;
}

TMvkText* PickLotLabel(TOperationHost& Host, QPoint Pixel) {
  TMvkCanvasModel& Canvas = Host.Canvas();
  if (Canvas.Parcels == nullptr) return nullptr;
  const TFPoint P = Canvas.ScreenToWorld(Pixel);
  for (const auto& Parcel : *Canvas.Parcels) {
    if (!Parcel) continue;
    // The order must match the switches in ParcelLabelShown: 0 name, 1 category, 2 owner, 3 area.
    const TMvkText* Labels[] = {Parcel->NameLabel.get(), Parcel->CategoryLabel.get(), Parcel->OwnerLabel.get(),
                                Parcel->AreaLabel.get()};
    for (std::size_t i = 0; i < 4; ++i) {
      if (Canvas.ParcelLabelShown[i] != 0 && LabelHit(Canvas, Labels[i], P)) return const_cast<TMvkText*>(Labels[i]);
    }
  }
  return nullptr;
}

TMvkSize* PickDimensionPart(TOperationHost& Host, QPoint Pixel, bool ReportMiss, int Mode, int& Index, int& Part) {
  TMvkCanvasModel& Canvas = Host.Canvas();
  const TMvkList* Sizes = Canvas.DocLists[lkSizes];
  TMvkSize* Found = nullptr;
  // Taken from Part on entry, because the walk overwrites Part as it marks.
  const bool Marking = Mode == 0 && Part != -1;
  if (Sizes != nullptr && (Mode == 0 || Mode == 1 || Mode == 3)) {
    const TFPoint P = Canvas.ScreenToWorld(Pixel);
    const Extended T = PickTolerance(Canvas);
    auto ExtPasses = [&](const TMvkLine* L) { return ExtLineHit(L, P, T); };
    auto DimPasses = [&](const TMvkData* D) { return LinePartTest(D, P, T); };
    const auto Shown = [&](int G, int L) { return Host.LayerShown(G, L); };
    // Deleted dimensions are read too.
    const int At = WalkBucketsNear(
        Canvas, *Sizes, P, Mode == 3 ? TallestTextKind(Canvas) : T, Shown,
        [&](TMvkData& Data, int) {
          auto* Size = dynamic_cast<TMvkSize*>(&Data);
          if (Size == nullptr) return false;
          if (Mode == 3) {
            if (!LabelHit(Canvas, Size->Label.get(), P)) return false;
            Size->SetState(1);
            Found = Size;
            return true;
          }
          if (Marking) {
            // Both lines may pass: the second one's mark is the one kept.
            const bool First = ExtPasses(Size->ExtLine1.get());
            const bool Second = ExtPasses(Size->ExtLine2.get());
            if (First) { Part = 1; Size->SetState(6); Found = Size; }
            if (Second) { Part = 2; Size->SetState(7); Found = Size; }
            // Going on lets every passing dimension be marked, but leaves At at -1. With
            // dimensions at 0 to 11, all shown, and hits at 3 and 8, Found is 8 while Index
            // becomes 11.
            return false;
          }
          const int Hit = Mode == 0 ? FirstOfPair(ExtPasses, Size->ExtLine1.get(), Size->ExtLine2.get())
                                    : FirstOfPair(DimPasses, Size->DimLine1.get(), Size->DimLine2.get());
          if (Hit == 0) return false;
          Part = Hit;
          Found = Size;
          return true;
        },
        true);
    // Index names the dimension a walk of them all stops at: the one found,
    // else the last one visited.
    Index = At >= 0 ? At : LastDimension(*Sizes, Shown, Index);
  }
  // A miss may still have changed Index, so only the returned pointer tells whether something was
  // found.
  if (Found == nullptr && ReportMiss) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
  }
  return Found;
}

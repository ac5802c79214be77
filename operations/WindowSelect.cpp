/*
 * Selects or deselects drawing entities by window, clicked region or layer by writing their State.
 * The Select functions choose list kinds, then VisitWindow walks the group and layer buckets,
 * skips deleted entities and passes the rest to a test such as RelationTo or InRect; SetAndDraw
 * stores the new state and draws the entity. Each Select call ends in one ScreenChanged, even when
 * nothing matched. DeselectHiddenLayers goes to VisitBuckets directly and only resets states,
 * without drawing.
 */
#include "operations/WindowSelect.h"

#include <algorithm>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkData.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/SelectionWindow.h"
#include "operations/WindowClip.h"

std::array<TFPoint, 5> WindowPolygon(TFPoint P1, TFPoint P2, Extended Angle) {
  return SelectionWindowPolygon(P1, P2, Angle);
}

namespace {

// Dimensions come along only when both Shapes and WithDimensions are set; the cut and the stretch
// pass false. With no flag set the list is empty and nothing is visited.
std::vector<int> KindsOf(const TWindowLists& Lists, bool WithDimensions) {
  std::vector<int> Kinds;
  if (Lists.Dots) Kinds.push_back(lkDots);
  if (Lists.Shapes) {
    for (const int K : {lkLines, lkCurves, lkArcs, lkPaints}) Kinds.push_back(K);
    if (WithDimensions) Kinds.push_back(lkSizes);
  }
  if (Lists.Texts) Kinds.push_back(lkTexts);
  return Kinds;
}

// The entity's relation to the window. Straight parts are clipped here, so
// that a turned window is judged by its own sides; other entities use their
// own test.
uint8_t RelationTo(const TMvkData& Data, const TWindow& W) {
  if (const auto* Line = dynamic_cast<const TMvkLine*>(&Data)) {
    return SegmentRelation(W, Line->GetPos(), Line->GetEndPos());
  }
  if (const auto* Curve = dynamic_cast<const TMvkCurve*>(&Data)) {
    if (Curve->Segments.empty()) return prOutside;
    uint8_t Result = prOutside;
    bool First = true;
    for (const auto& Segment : Curve->Segments) {
      uint8_t R = SegmentRelation(W, Segment->GetPos(), Segment->GetEndPos());
      // A segment with one end inside already makes the whole polyline cross. Otherwise all
      // segments must agree: one inside followed by one outside differ, which also gives
      // prCrossing, so prInside needs every segment inside.
      if (R == prFirstInside || R == prSecondInside) R = prCrossing;
      if (First) {
        Result = R;
        First = false;
      } else if (R == prCrossing || R != Result) {
        return prCrossing;
      }
    }
    return Result;
  }
  return Data.PolygonRelation(W);
}

void SetAndDraw(TMvkCanvasModel& Canvas, TMvkData& Data, uint8_t State) {
  // For states 6, 7 and 8 the entity is first drawn with 4 while it still has its old state, so
  // this must come before the assignment.
  if (State == stPartlyInside || State == stDragStart || State == stDragEnd) Canvas.DrawData(Data, 4);
  Data.State = State;
  Canvas.DrawData(Data, 0);
}

// An empty Searchable lets every bucket through. The index range is taken once before the loop, so
// Visitor may change an entity's state but must not add or remove items in the list. Null items
// are skipped; deleted ones are passed on.
template <class Visit>
void VisitBuckets(TMvkCanvasModel& Canvas, const std::vector<int>& Kinds, const TLayerFilter& Searchable,
                  Visit&& Visitor) {
  for (int Group = 0; Group < 16; ++Group) {
    for (int Layer = 0; Layer < 16; ++Layer) {
      if (Searchable && !Searchable(Group, Layer)) continue;
      for (const int Kind : Kinds) {
        TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
        if (List == nullptr) continue;
        const int Start = List->LayerStart(Group, Layer);
        const int End = Start + List->LayerCount(Group, Layer);
        for (int i = Start; i < End; ++i) {
          TMvkData* Data = List->Item(i);
          if (Data != nullptr) Visitor(*Data, Kind);
        }
      }
    }
  }
}

// Every entity of the buckets that is not deleted.
template <class Visit>
void VisitWindow(TMvkCanvasModel& Canvas, const std::vector<int>& Kinds, const TLayerFilter& Searchable,
                 Visit&& Visitor) {
  VisitBuckets(Canvas, Kinds, Searchable, [&](TMvkData& Data, int Kind) {
    if (Data.State != stDeleted) Visitor(Data, Kind);
  });
}

// The entity's own InRect decides here, not RelationTo, and the two corners go in as they are
// since there is no angle.
void SelectInRect(TMvkCanvasModel& Canvas, int Kind, TFPoint P1, TFPoint P2, int Mode, const TLayerFilter& Searchable) {
  VisitWindow(Canvas, {Kind}, Searchable, [&](TMvkData& Data, int) {
    if (Data.InRect(P1, P2, 0, TFPoint{})) SetAndDraw(Canvas, Data, Mode == 2 ? stNormal : stSelected);
  });
  Canvas.ScreenChanged();
}

// stDeleted is not among these, which is what lets DeselectHiddenLayers walk over deleted entities
// without bringing them back.
bool IsSelectionState(uint8_t State) {
  return State == stSelected || State == stFiltered || State == stRemembered || State == stDragStart ||
         State == stDragEnd || State == stPartlyInside;
}

}  // namespace

void SelectInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists,
                    int Mode, const TLayerFilter& Searchable) {
  const std::array<TFPoint, 5> Window = WindowPolygon(P1, P2, Angle);
  VisitWindow(Canvas, KindsOf(Lists, true), Searchable, [&](TMvkData& Data, int) {
    if (RelationTo(Data, Window) == prInside) SetAndDraw(Canvas, Data, Mode == 2 ? stNormal : stSelected);
  });
  Canvas.ScreenChanged();
}

void SelectInRegion(TMvkCanvasModel& Canvas, const mvk::TRegion& Region, int Height, Extended Zoom, TFPoint Offset,
                    const TWindowLists& Lists, int Mode, const TLayerFilter& Searchable) {
  VisitWindow(Canvas, KindsOf(Lists, true), Searchable, [&](TMvkData& Data, int) {
    if (Data.InRegion(Region, Height, Zoom, Offset)) SetAndDraw(Canvas, Data, Mode == 2 ? stNormal : stSelected);
  });
  Canvas.ScreenChanged();
}

void SelectForCut(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists, int Mode,
                  const TLayerFilter& Searchable) {
  const std::array<TFPoint, 5> Window = WindowPolygon(P1, P2, Angle);
  VisitWindow(Canvas, KindsOf(Lists, false), Searchable, [&](TMvkData& Data, int Kind) {
    const uint8_t R = RelationTo(Data, Window);
    if (R == prInside) {
      SetAndDraw(Canvas, Data, Mode == 2 ? stNormal : stSelected);
    } else if (R != prOutside && (Kind == lkLines || Kind == lkCurves || Kind == lkArcs)) {
      SetAndDraw(Canvas, Data, Mode == 2 ? stNormal : stPartlyInside);
    }
  });
  Canvas.ScreenChanged();
}

// The filter matches just the current bucket, so no searchable setting is consulted. With both
// flags false Kinds stays empty and only ScreenChanged runs.
void SelectWriteLayer(TMvkCanvasModel& Canvas, bool Shapes, bool Texts) {
  std::vector<int> Kinds;
  if (Shapes) Kinds = {lkDots, lkLines, lkCurves, lkArcs};
  if (Texts) Kinds.push_back(lkTexts);
  const int Group = Canvas.CurGroup, Layer = Canvas.CurLayer;
  VisitWindow(
      Canvas, Kinds, [&](int G, int L) { return G == Group && L == Layer; },
      [&](TMvkData& Data, int) { SetAndDraw(Canvas, Data, stSelected); });
  Canvas.ScreenChanged();
}

void SelectLinesInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2) {
  const std::array<TFPoint, 5> Window = WindowPolygon(P1, P2, 0);
  const int Group = Canvas.CurGroup, Layer = Canvas.CurLayer;
  VisitWindow(
      Canvas, {lkLines}, [&](int G, int L) { return G == Group && L == Layer; },
      [&](TMvkData& Data, int) {
        if (RelationTo(Data, Window) == prInside) SetAndDraw(Canvas, Data, stSelected);
      });
  Canvas.ScreenChanged();
}

void SelectForStretch(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, Extended Angle, const TWindowLists& Lists,
                      int Mode, const TLayerFilter& Searchable) {
  const std::array<TFPoint, 5> Window = WindowPolygon(P1, P2, Angle);
  VisitWindow(Canvas, KindsOf(Lists, false), Searchable, [&](TMvkData& Data, int Kind) {
    if (RelationTo(Data, Window) == prInside) {
      SetAndDraw(Canvas, Data, Mode == 2 ? stNormal : stSelected);
      return;
    }
    // Wholly enclosed lines have returned above, so at most one end is inside here and the order
    // of the two tests does not matter. A line that crosses the window with both ends outside
    // keeps its state.
    const auto* Line = Kind == lkLines ? dynamic_cast<const TMvkLine*>(&Data) : nullptr;
    if (Line == nullptr) return;
    if (InsideWindow(Window, Line->GetPos())) {
      SetAndDraw(Canvas, Data, stDragStart);
    } else if (InsideWindow(Window, Line->GetEndPos())) {
      SetAndDraw(Canvas, Data, stDragEnd);
    }
  });
  Canvas.ScreenChanged();
}

void SelectPolylinesInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, int Mode,
                             const TLayerFilter& Searchable) {
  SelectInRect(Canvas, lkCurves, P1, P2, Mode, Searchable);
}

void SelectDimensionsInWindow(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, int Mode,
                              const TLayerFilter& Searchable) {
  SelectInRect(Canvas, lkSizes, P1, P2, Mode, Searchable);
}

void DeselectHiddenLayers(TMvkCanvasModel& Canvas, const TLayerFilter& Hidden) {
  const std::vector<int> Kinds{lkDots, lkLines, lkCurves, lkArcs, lkPaints, lkImages, lkTexts, lkSizes};
  // Hidden acts as the pass filter: buckets for which it returns true are reset, and an empty
  // Hidden passes them all. Images are reset here too, though KindsOf does not list them.
  VisitBuckets(Canvas, Kinds, Hidden, [](TMvkData& Data, int) {
    if (IsSelectionState(Data.State)) Data.State = stNormal;
  });
}

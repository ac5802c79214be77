/*
 * Walks one (group, layer) slice of a document list at a time and hands its entities to the
 * canvas's renderers. LayerStart and LayerCount give the slice as a run of consecutive indices, so
 * the loops look at nothing outside it. DrawBucketLinework repeats DrawBucket over the line kinds,
 * while DrawPaintBucket has its own loop because overlapping fills depend on order. DrawGuideLines
 * uses no buckets: it reads the canvas's separate grid list and borrows the canvas pen.
 */
#include "mainwindow/MorvekMainBuckets.h"

#include <cmath>

#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"

namespace {

constexpr uint8_t kBackgroundFill = 1;  // brush style of a paint that fills behind the others
constexpr uint8_t kAuxiliaryLineType = 9;
constexpr int kGridMinimumPixels = 15;

// An entity whose class does not match its list kind fails the cast and is skipped without an
// error.
void DrawOne(TMvkCanvasModel& Canvas, TMvkData& Data, uint8_t ListKind, int Mode) {
  if (ListKind == lkAuxPoints) {
    if (auto* Dot = dynamic_cast<TMvkDot*>(&Data)) Canvas.DrawDot(*Dot, Mode);
  } else if (ListKind == lkPaints) {
    if (auto* Paint = dynamic_cast<TMvkPaint*>(&Data)) Canvas.DrawPaint(*Paint, Mode);
  } else {
    Canvas.DrawData(Data, Mode);
  }
}

}  // namespace

void DrawBucket(TMvkCanvasModel& Canvas, int Group, int Layer, uint8_t ListKind, int Mode, bool Grey) {
  if (ListKind >= Canvas.DocLists.size() || Canvas.DocLists[ListKind] == nullptr) return;
  if (ListKind == lkAuxPoints && Canvas.ShowAuxiliary == 0) return;
  const TMvkList& List = *Canvas.DocLists[ListKind];
  const int Start = List.LayerStart(Group, Layer);
  const int End = Start + List.LayerCount(Group, Layer);
  for (int i = Start; i < End; ++i) {
    TMvkData* Data = List.Item(i);
    if (Data == nullptr || Data->State == stDeleted) continue;
    if (Canvas.ShowAuxiliary == 0 && Data->LineType == kAuxiliaryLineType) continue;
    if (!Grey) {
      DrawOne(Canvas, *Data, ListKind, Mode);
      continue;
    }
    // The renderers take the display state from the entity; it is lent the
    // grey state for the call only.
    const uint8_t Kept = Data->State;
    Data->State = stGrey;
    DrawOne(Canvas, *Data, ListKind, Mode);
    Data->State = Kept;
  }
}

void DrawBucketLinework(TMvkCanvasModel& Canvas, int Group, int Layer, bool Grey) {
  for (uint8_t Kind = lkAuxPoints; Kind <= lkArcs; ++Kind) {
    DrawBucket(Canvas, Group, Layer, Kind, dmNormal, Grey);
  }
}

void DrawPaintBucket(TMvkCanvasModel& Canvas, int Group, int Layer, int Mode, bool BackFills) {
  const TMvkList* List = Canvas.DocLists[lkPaints];
  if (List == nullptr) return;
  const int Start = List->LayerStart(Group, Layer);
  // From the last to the first, so that the first paint of a bucket ends on top.
  for (int i = Start + List->LayerCount(Group, Layer) - 1; i >= Start; --i) {
    auto* Paint = dynamic_cast<TMvkPaint*>(List->Item(i));
    if (Paint == nullptr || Paint->State == stDeleted) continue;
    // A paint matches just one value of BackFills, so showing them all takes two calls.
    if ((Paint->BrushStyle == kBackgroundFill) != BackFills) continue;
    Canvas.DrawPaint(*Paint, Mode);
  }
}

// An empty grid counts as success, so false means only that the lines are too dense.
bool DrawGuideLines(TMvkCanvasModel& Canvas) {
  const TMvkList& Grid = Canvas.GuideGrid;
  if (Grid.Empty()) return true;
  if (Grid.Count() > 2) {
    const TFPoint A = Grid.Item(0)->Pos;
    const TFPoint B = Grid.Item(1)->Pos;
    // The first two entries stand for the pitch of the whole grid: 2 units apart at zoom 5 is 10
    // pixels and refused, at zoom 8 it is 16 and drawn. One or two lines are not tested.
    if (std::hypot(A.X - B.X, A.Y - B.Y) * static_cast<double>(Canvas.GetZoom()) < kGridMinimumPixels) {
      return false;
    }
  }
  // Taken after the early returns, so only the path that changes the pen has to restore it.
  const mvk::TPen Kept = Canvas.Canvas.Pen;
  Canvas.Canvas.Pen = mvk::TPen{Canvas.GridColor, 1, Canvas.GridStyle == 2 ? psDot : psSolid, pmCopy};
  for (int i = 0; i < Grid.Count(); ++i) {
    auto* Line = dynamic_cast<TMvkLine*>(Grid.Item(i));
    if (Line == nullptr) continue;
    TFPoint End;
    Line->GetEndPos(End);
    QPoint A;
    QPoint B;
    // A line with an end that cannot be converted to pixels is left out whole.
    if (!Canvas.WorldToScreenChecked(Line->GetPos(), A) || !Canvas.WorldToScreenChecked(End, B)) continue;
    if (!Canvas.ClipToScreen(A, B)) continue;
    if (Canvas.GridStyle == 0) {
      Canvas.DrawDottedSegment(A, B);
    } else {
      Canvas.Canvas.MoveTo(A.x(), A.y());
      Canvas.Canvas.LineTo(B.x(), B.y());
    }
  }
  Canvas.Canvas.Pen = Kept;
  return true;
}

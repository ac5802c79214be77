#include "operations/Picking.h"

#include <QString>
#include <limits>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/LayerWalk.h"
#include "operations/OperationHost.h"
#include "operations/PickTests.h"
#include "platform/UiServices.h"

namespace {

void ReportMiss(bool Report) {
  if (!Report) return;
  mvk::Beep();
  mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
}

const TMvkList* ListOf(TOperationHost& Host, int ListKind) {
  if (ListKind < 0 || ListKind > lkObjects) return nullptr;
  return Host.Canvas().DocLists[static_cast<std::size_t>(ListKind)];
}

bool HiddenAuxLine(TOperationHost& Host, const TMvkData& Data) {
  return Host.AuxLinesHidden() && Data.LineType == 9;
}

bool DimensionTest(const TMvkCanvasModel& Canvas, const TMvkSize& Size, TFPoint P, Extended T) {
  if (LinePartTest(Size.ExtLine1.get(), P, T) || LinePartTest(Size.ExtLine2.get(), P, T)) return true;
  if (Size.Mark1 && PointTest(*Size.Mark1, P, T)) return true;
  if (Size.Mark2 && PointTest(*Size.Mark2, P, T)) return true;
  if (LinePartTest(Size.DimLine1.get(), P, T) || LinePartTest(Size.DimLine2.get(), P, T)) return true;
  return Size.Label && TextTest(*Size.Label, P, TextHeightMm(Canvas, *Size.Label));
}

// The list kind's hit test of one entity; Part gets a polyline's segment.
bool HitTest(const TMvkCanvasModel& Canvas, int ListKind, const TMvkData& Data, TFPoint P, Extended T,
             int& Part) {
  switch (ListKind) {
    case lkAuxPoints:
    case lkDots:
      return PointTest(Data, P, T);
    case lkLines: {
      const auto* Line = dynamic_cast<const TMvkLine*>(&Data);
      return Line != nullptr && SegmentTest(P, Line->GetPos(), Line->GetEndPos(), T);
    }
    case lkCurves: {
      const auto* Curve = dynamic_cast<const TMvkCurve*>(&Data);
      if (Curve == nullptr) return false;
      for (std::size_t i = 0; i < Curve->Segments.size(); ++i) {
        const TMvkLine& Segment = *Curve->Segments[i];
        if (SegmentTest(P, Segment.GetPos(), Segment.GetEndPos(), T)) {
          Part = static_cast<int>(i);
          return true;
        }
      }
      return false;
    }
    case lkArcs: {
      const auto* Arc = dynamic_cast<const TMvkArc*>(&Data);
      return Arc != nullptr && ArcWalkTest(*Arc, P, T);
    }
    case lkTexts: {
      const auto* Text = dynamic_cast<const TMvkText*>(&Data);
      return Text != nullptr && TextTest(*Text, P, TextHeightMm(Canvas, *Text));
    }
    case lkSizes: {
      const auto* Size = dynamic_cast<const TMvkSize*>(&Data);
      return Size != nullptr && DimensionTest(Canvas, *Size, P, T);
    }
    default:
      return false;
  }
}

// Whether PickNearestLine's test of an entity of ListKind passes only
// within its tolerance of what the list's grid files the entity by: a
// point's, a line's and a polyline's two points lie in that (a polyline's
// first point is filed with it, wherever it lies). The other kinds have no
// second point or one of no meaning to them: an arc, read so, runs from its
// centre to the origin.
bool MeasuredNearExtent(int ListKind) {
  return ListKind == lkDots || ListKind == lkLines || ListKind == lkCurves;
}

// Both ends beyond the tolerance on the same side of P.
bool OutsideBox(TFPoint A, TFPoint B, TFPoint P, Extended T) {
  return (A.X < P.X - T && B.X < P.X - T) || (A.X > P.X + T && B.X > P.X + T) ||
         (A.Y < P.Y - T && B.Y < P.Y - T) || (A.Y > P.Y + T && B.Y > P.Y + T);
}

}  // namespace

int PickInLayers(TOperationHost& Host, QPoint Pixel, int ListKind, bool Report, int& Part) {
  const TMvkList* List = ListOf(Host, ListKind);
  int Found = -1;
  if (List != nullptr) {
    TMvkCanvasModel& Canvas = Host.Canvas();
    const TFPoint P = Canvas.ScreenToWorld(Pixel);
    const Extended T = PickTolerance(Canvas);
    Found = WalkBucketsNear(
        Canvas, *List, P, PickReach(Canvas, ListKind, T), [&](int G, int L) { return Host.LayerPickable(G, L); },
        [&](const TMvkData& Data, int) {
          int Segment = Part;
          if (HiddenAuxLine(Host, Data) || !HitTest(Canvas, ListKind, Data, P, T, Segment)) return false;
          Part = Segment;
          return true;
        });
  }
  if (Found < 0) ReportMiss(Report);
  return Found;
}

int PickNearestLine(TOperationHost& Host, QPoint Pixel, int ListKind, bool Report) {
  const TMvkList* List = ListOf(Host, ListKind);
  int Best = -1;
  if (List != nullptr) {
    TMvkCanvasModel& Canvas = Host.Canvas();
    const TFPoint P = Canvas.ScreenToWorld(Pixel);
    const Extended T = PickTolerance(Canvas);
    Extended BestDistance = std::numeric_limits<Extended>::max();
    const auto Pickable = [&](int G, int L) { return Host.LayerPickable(G, L); };
    const auto Visit = [&](const TMvkData& Data, int Index) {
      if (HiddenAuxLine(Host, Data)) return false;
      if (ListKind == lkDots) return PointTest(Data, P, T);
      TFPoint B;
      Data.GetEndPos(B);
      const TFPoint A = Data.GetPos();
      Extended H = 0;
      if (OutsideBox(A, B, P, T) || !PerpendicularTest(P, A, B, T, H)) return false;
      if (H < BestDistance) {
        BestDistance = H;
        Best = Index;
      }
      return false;
    };
    const int First = MeasuredNearExtent(ListKind) ? WalkBucketsNear(Canvas, *List, P, T, Pickable, Visit)
                                                   : WalkBuckets(*List, Pickable, Visit);
    if (ListKind == lkDots) Best = First;
  }
  if (Best < 0) ReportMiss(Report);
  return Best;
}

int PickPointInShownLayers(TOperationHost& Host, QPoint Pixel, int ListKind, bool Report) {
  const TMvkList* List = ListOf(Host, ListKind);
  int Found = -1;
  if (List != nullptr) {
    const TMvkCanvasModel& Canvas = Host.Canvas();
    const TFPoint P = Canvas.ScreenToWorld(Pixel);
    const Extended T = PickTolerance(Canvas);
    Found = WalkBucketsNear(
        Canvas, *List, P, T, [&](int G, int L) { return Host.LayerShown(G, L); },
        [&](const TMvkData& Data, int) {
          return !HiddenAuxLine(Host, Data) && FPointDistance(P, Data.GetPos()) < T;
        });
  }
  if (Found < 0) ReportMiss(Report);
  return Found;
}

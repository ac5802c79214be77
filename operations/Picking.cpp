#include "operations/Picking.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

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

// Where a passing entity lies from the pointer, or nothing when the test
// does not pass.
std::optional<Extended> Within(Extended Distance, Extended T) {
  if (Distance < T) return Distance;
  return std::nullopt;
}

// A dimension by its nearest part; its value text, which has no distance
// of its own, counts as under the pointer when the pointer is on it.
std::optional<Extended> DimensionDistance(const TMvkCanvasModel& Canvas, const TMvkSize& Size, TFPoint P, Extended T) {
  Extended D = std::min(LinePartDistance(Size.ExtLine1.get(), P), LinePartDistance(Size.ExtLine2.get(), P));
  if (Size.Mark1) D = std::min(D, PointDistance(*Size.Mark1, P));
  if (Size.Mark2) D = std::min(D, PointDistance(*Size.Mark2, P));
  D = std::min({D, LinePartDistance(Size.DimLine1.get(), P), LinePartDistance(Size.DimLine2.get(), P)});
  if (Size.Label && TextTest(*Size.Label, P, TextHeightMm(Canvas, *Size.Label))) D = 0;
  return Within(D, T);
}

// The list kind's hit test of one entity as a distance; Part gets a
// polyline's nearest segment.
std::optional<Extended> HitDistance(const TMvkCanvasModel& Canvas, int ListKind, const TMvkData& Data, TFPoint P,
                                    Extended T, int& Part) {
  switch (ListKind) {
    case lkAuxPoints:
    case lkDots:
      return Within(PointDistance(Data, P), T);
    case lkLines: {
      const auto* Line = dynamic_cast<const TMvkLine*>(&Data);
      if (Line == nullptr) return std::nullopt;
      return Within(SegmentDistance(P, Line->GetPos(), Line->GetEndPos()), T);
    }
    case lkCurves: {
      const auto* Curve = dynamic_cast<const TMvkCurve*>(&Data);
      if (Curve == nullptr) return std::nullopt;
      std::optional<Extended> Best;
      for (std::size_t i = 0; i < Curve->Segments.size(); ++i) {
        const TMvkLine& Segment = *Curve->Segments[i];
        const auto D = Within(SegmentDistance(P, Segment.GetPos(), Segment.GetEndPos()), T);
        if (D && (!Best || *D < *Best)) {
          Best = D;
          Part = static_cast<int>(i);
        }
      }
      return Best;
    }
    case lkArcs: {
      const auto* Arc = dynamic_cast<const TMvkArc*>(&Data);
      if (Arc == nullptr) return std::nullopt;
      return Within(ArcWalkDistance(*Arc, P), T);
    }
    case lkTexts: {
      const auto* Text = dynamic_cast<const TMvkText*>(&Data);
      if (Text == nullptr || !TextTest(*Text, P, TextHeightMm(Canvas, *Text))) return std::nullopt;
      return Extended{0};
    }
    case lkSizes: {
      const auto* Size = dynamic_cast<const TMvkSize*>(&Data);
      if (Size == nullptr) return std::nullopt;
      return DimensionDistance(Canvas, *Size, P, T);
    }
    default:
      return std::nullopt;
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
    // The segment of the polyline that wins, by the same rule as the walk.
    std::optional<Extended> Nearest;
    int NearestPart = Part;
    Found = NearestInBucketsNear(
        Canvas, *List, P, PickReach(Canvas, ListKind, T), [&](int G, int L) { return Host.LayerPickable(G, L); },
        [&](const TMvkData& Data, int) -> std::optional<Extended> {
          if (HiddenAuxLine(Host, Data)) return std::nullopt;
          int Segment = Part;
          const std::optional<Extended> D = HitDistance(Canvas, ListKind, Data, P, T, Segment);
          if (D && (!Nearest || *D < *Nearest)) {
            Nearest = D;
            NearestPart = Segment;
          }
          return D;
        });
    if (Found >= 0) Part = NearestPart;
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
    const auto Pickable = [&](int G, int L) { return Host.LayerPickable(G, L); };
    const auto Distance = [&](const TMvkData& Data, int) -> std::optional<Extended> {
      if (HiddenAuxLine(Host, Data)) return std::nullopt;
      if (ListKind == lkDots) return Within(PointDistance(Data, P), T);
      TFPoint B;
      Data.GetEndPos(B);
      const TFPoint A = Data.GetPos();
      Extended H = 0;
      if (OutsideBox(A, B, P, T) || !PerpendicularTest(P, A, B, T, H)) return std::nullopt;
      return H;
    };
    Best = NearestVisited(
        [&](auto&& Visit) {
          if (MeasuredNearExtent(ListKind)) {
            WalkBucketsNear(Canvas, *List, P, T, Pickable, Visit);
          } else {
            WalkBuckets(*List, Pickable, Visit);
          }
        },
        Distance);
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
    Found = NearestInBucketsNear(
        Canvas, *List, P, T, [&](int G, int L) { return Host.LayerShown(G, L); },
        [&](const TMvkData& Data, int) -> std::optional<Extended> {
          if (HiddenAuxLine(Host, Data)) return std::nullopt;
          return Within(FPointDistance(P, Data.GetPos()), T);
        });
  }
  if (Found < 0) ReportMiss(Report);
  return Found;
}

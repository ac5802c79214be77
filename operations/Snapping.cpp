#include "operations/Snapping.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <optional>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/LayerWalk.h"
#include "operations/OperationHost.h"
#include "operations/PickTests.h"
#include "operations/Picking.h"
#include "platform/UiServices.h"

namespace {

// Crossings found a hair outside a segment's ends still count (rounding).
constexpr Extended kOnSegmentSlack = 1e-6;

bool IsCircle(const TMvkArc& Arc) { return Arc.Flatness == 1.0f; }

bool OnSegment(TFPoint X, const TSnapSegment& S) {
  const Extended DX = S.B.X - S.A.X;
  const Extended DY = S.B.Y - S.A.Y;
  const Extended Length2 = DX * DX + DY * DY;
  if (Length2 == 0) return false;
  const Extended U = ((X.X - S.A.X) * DX + (X.Y - S.A.Y) * DY) / Length2;
  return U >= -kOnSegmentSlack && U <= 1 + kOnSegmentSlack;
}

bool OnDrawnArc(TFPoint X, const TMvkArc& Arc) {
  if (Arc.StartAngle == Arc.EndAngle) return true;
  return AngleOnArc(Arc, FPointAngle(Arc.GetPos(), X, 2));
}

// The 1-degree chords of an ellipse that pass near P.
std::vector<TSnapSegment> ChordsNear(const TMvkArc& Arc, TFPoint P, Extended T) {
  const std::vector<TFPoint> Points = ArcOutline(Arc, 1);
  std::vector<TSnapSegment> Chords;
  for (std::size_t i = 1; i < Points.size(); ++i) {
    Extended H = 0;
    if (FootInside(P, Points[i - 1], Points[i], H) && H <= T) Chords.push_back({Points[i - 1], Points[i]});
  }
  return Chords;
}

std::vector<TSnapSegment> AsSegments(const TSnapOutline& O, TFPoint P, Extended T) {
  if (const auto* S = std::get_if<TSnapSegment>(&O)) return {*S};
  return ChordsNear(*std::get<const TMvkArc*>(O), P, T);
}

// Every crossing of the two outlines on both drawn parts.
std::vector<TFPoint> Crossings(const TSnapOutline& R, const TSnapOutline& O, TFPoint P, Extended T) {
  std::vector<TFPoint> Found;
  const auto* RS = std::get_if<TSnapSegment>(&R);
  const auto* OS = std::get_if<TSnapSegment>(&O);
  const TMvkArc* RA = RS == nullptr ? std::get<const TMvkArc*>(R) : nullptr;
  const TMvkArc* OA = OS == nullptr ? std::get<const TMvkArc*>(O) : nullptr;
  if ((RS != nullptr || IsCircle(*RA)) && (OS != nullptr || IsCircle(*OA)) && (RA != nullptr || OA != nullptr)) {
    std::array<TFPoint, 2> Two{};
    bool Met = false;
    if (RA != nullptr && OA != nullptr) {
      Met = CircleCircleIntersection(Two[0], Two[1], RA->GetPos(), OA->GetPos(), RA->GetRadius(), OA->GetRadius());
    } else {
      const TSnapSegment& S = RS != nullptr ? *RS : *OS;
      const TMvkArc& C = RA != nullptr ? *RA : *OA;
      Two = {S.A, S.B};
      Met = LineCircleIntersection(Two[0], Two[1], C.GetPos(), C.GetRadius());
    }
    if (!Met) return Found;
    for (const TFPoint& X : Two) {
      const bool OnR = RS != nullptr ? OnSegment(X, *RS) : OnDrawnArc(X, *RA);
      const bool OnO = OS != nullptr ? OnSegment(X, *OS) : OnDrawnArc(X, *OA);
      if (OnR && OnO) Found.push_back(X);
    }
    return Found;
  }
  // Straight segments, or an ellipse by its chords near the pointer.
  for (const TSnapSegment& A : AsSegments(R, P, T)) {
    for (const TSnapSegment& B : AsSegments(O, P, T)) {
      TFPoint X;
      if (LineIntersection(X, A.A, A.B, B.A, B.B) == 0) Found.push_back(X);
    }
  }
  return Found;
}

// One outline that passed near the pointer, kept to be crossed with the
// outlines read after it.
struct TNearOutline {
  TSnapOutline Outline;
  // No point of the outline lies nearer to the pointer than this.
  Extended Least;
  int64_t Order;
};

// The read, kind by kind: the points each kind offers near the pointer
// (ends, corners, and the crossings of its outlines with those read so
// far), the nearest of them taken; of equal distances the first offered.
// The first kind that offers a point ends the read, so that kinds keep
// their order while within a kind the point under the pointer wins over
// the first in list order.
struct TSnapSearch {
  TSnapSearch(TOperationHost& Host, TFPoint P, Extended T) : Host(Host), P(P), T(T) {}

  TOperationHost& Host;
  TFPoint P;
  Extended T;
  std::optional<TFPoint> Result;
  Extended ResultDistance = 0;
  std::pair<int64_t, int64_t> ResultKey{};
  std::vector<TNearOutline> Outlines;
  std::size_t FirstOfKind = 0;
  int64_t NextOrder = 0;

  void Offer(TFPoint Q, std::pair<int64_t, int64_t> Key) {
    const Extended D = FPointDistance(P, Q);
    if (D >= T) return;
    if (Result && (D > ResultDistance || (D == ResultDistance && Key >= ResultKey))) return;
    Result = Q;
    ResultDistance = D;
    ResultKey = Key;
  }
  void Offer(TFPoint Q) {
    const int64_t Order = NextOrder++;
    Offer(Q, {Order, -1});
  }
  void Near(const TSnapOutline& O, Extended Least) { Outlines.push_back({O, Least, NextOrder++}); }
  void Segment(TFPoint A, TFPoint B, bool Ends) {
    if (Ends) {
      Offer(A);
      Offer(B);
    }
    Extended H = 0;
    if (PerpendicularTest(P, A, B, T, H)) Near(TSnapSegment{A, B}, H);
  }
  void Arc(const TMvkArc& Arc) {
    const bool Partial = Arc.StartAngle != Arc.EndAngle && Arc.IsOpenArc();
    const std::vector<TFPoint> Outline = ArcOutline(Arc, 5);
    if (Outline.empty()) return;
    if (Partial) Offer(Outline.front());
    for (std::size_t i = 1; i < Outline.size(); ++i) {
      if (PerpendicularTest(P, Outline[i - 1], Outline[i], T)) {
        // A circle's points lie no nearer than the pointer's distance from
        // it; an ellipse's are not bounded so simply.
        const Extended Least =
            IsCircle(Arc) ? std::fabs(FPointDistance(P, Arc.GetPos()) - Arc.GetRadius()) : Extended{0};
        Near(&Arc, Least);
        break;
      }
    }
    if (Partial) Offer(Outline.back());
  }
  // Crosses the outlines this kind read with every outline read before
  // them, nearest first, as far as a crossing may still be nearer than the
  // point found.
  void CrossOutlines() {
    std::vector<std::size_t> Order(Outlines.size());
    for (std::size_t i = 0; i < Order.size(); ++i) Order[i] = i;
    std::stable_sort(Order.begin(), Order.end(),
                     [&](std::size_t A, std::size_t B) { return Outlines[A].Least < Outlines[B].Least; });
    const auto Hopeless = [&](const TNearOutline& O) { return Result && O.Least > ResultDistance; };
    for (const std::size_t J : Order) {
      const TNearOutline& New = Outlines[J];
      if (J < FirstOfKind) continue;
      if (Hopeless(New)) break;
      for (const std::size_t I : Order) {
        const TNearOutline& Old = Outlines[I];
        if (Hopeless(Old)) break;
        if (Old.Order >= New.Order) continue;
        TFPoint X;
        if (IntersectNear(X, Old.Outline, New.Outline, P, T)) Offer(X, {New.Order, Old.Order});
      }
    }
    FirstOfKind = Outlines.size();
  }
  // Ends the kind: true when it found a point.
  bool KindDone() {
    CrossOutlines();
    return Result.has_value();
  }
};

void SnapEntity(TSnapSearch& S, int Kind, const TMvkData& Data) {
  switch (Kind) {
    case lkLines: {
      const auto& Line = static_cast<const TMvkLine&>(Data);
      S.Segment(Line.GetPos(), Line.GetEndPos(), true);
      return;
    }
    case lkCurves:
      for (const auto& Part : static_cast<const TMvkCurve&>(Data).Segments) {
        S.Segment(Part->GetPos(), Part->GetEndPos(), true);
      }
      return;
    case lkArcs:
      S.Arc(static_cast<const TMvkArc&>(Data));
      return;
    case lkTexts: {
      TFPoint End;
      Data.GetEndPos(End);
      S.Offer(Data.GetPos());
      S.Offer(End);
      return;
    }
    case lkSizes: {
      const auto& Size = static_cast<const TMvkSize&>(Data);
      for (const TMvkData* Part : {static_cast<const TMvkData*>(Size.Mark1.get()),
                                   static_cast<const TMvkData*>(Size.Mark2.get()),
                                   static_cast<const TMvkData*>(Size.ExtLine1.get()),
                                   static_cast<const TMvkData*>(Size.ExtLine2.get())}) {
        if (Part != nullptr) S.Offer(Part->GetPos());
      }
      return;
    }
    case lkImages: {
      const TFPoint A = Data.GetPos();
      TFPoint B;
      Data.GetEndPos(B);
      for (const TFPoint Corner : {A, B, TFPoint{B.X, A.Y}, TFPoint{A.X, B.Y}}) S.Offer(Corner);
      return;
    }
    default:
      return;
  }
}

bool IsKind(const TMvkData& Data, int Kind) {
  switch (Kind) {
    case lkLines: return dynamic_cast<const TMvkLine*>(&Data) != nullptr;
    case lkCurves: return dynamic_cast<const TMvkCurve*>(&Data) != nullptr;
    case lkArcs: return dynamic_cast<const TMvkArc*>(&Data) != nullptr;
    case lkSizes: return dynamic_cast<const TMvkSize*>(&Data) != nullptr;
    default: return true;
  }
}

// The entities of one list the snap visits bucket by bucket: those its
// grid finds near the pointer, or all of them.
class TSnapList {
 public:
  TSnapList(const TMvkCanvasModel& Canvas, const TMvkList* List, int Kind, TFPoint P, Extended T)
      : List(List), Kind(Kind) {
    Whole = List != nullptr && !EntitiesAround(Canvas, *List, P, T, Near);
  }

  // Bucket (Group, Layer) in list order, until Visit returns true.
  template <class TVisit>
  bool Bucket(int Group, int Layer, TVisit&& Visit) {
    if (List == nullptr) return false;
    const int Start = List->LayerStart(Group, Layer);
    const int End = Start + List->LayerCount(Group, Layer);
    if (Whole) {
      for (int i = Start; i < End; ++i) {
        if (Visit(Kind, List->Item(i))) return true;
      }
      return false;
    }
    // The buckets come in list order: the entities before Start are past.
    Next = static_cast<std::size_t>(std::lower_bound(Near.begin() + static_cast<std::ptrdiff_t>(Next), Near.end(), Start) -
                                    Near.begin());
    for (; Next < Near.size() && Near[Next] < End; ++Next) {
      if (Visit(Kind, List->Item(Near[Next]))) return true;
    }
    return false;
  }

 private:
  const TMvkList* List;
  int Kind;
  bool Whole = true;
  std::vector<int32_t> Near;
  std::size_t Next = 0;
};

// The drawing's kinds in their order: lines (polylines are lines too),
// arcs, texts, dimensions, pictures; each kind over the read groups and
// layers in the usual order.
bool SnapDrawing(TSnapSearch& S) {
  TOperationHost& Host = S.Host;
  const bool Shown = Host.SnapReadsShownLayers();
  const TDocLists& Lists = Host.Canvas().DocLists;
  const auto Visit = [&S](int Kind, const TMvkData* Data) {
    if (Data != nullptr && Data->State != 4 && IsKind(*Data, Kind)) SnapEntity(S, Kind, *Data);
    return false;
  };
  const std::vector<std::vector<int>> Kinds{{lkLines, lkCurves}, {lkArcs}, {lkTexts}, {lkSizes}, {lkImages}};
  for (const std::vector<int>& Kind : Kinds) {
    // Everything the snap reads lies within the tolerance of the pointer.
    std::vector<TSnapList> Read;
    for (const int List : Kind) Read.emplace_back(Host.Canvas(), Lists[static_cast<std::size_t>(List)], List, S.P, S.T);
    for (int Group = 0; Group < 16; ++Group) {
      for (int Layer = 0; Layer < 16; ++Layer) {
        if (!(Shown ? Host.LayerShown(Group, Layer) : Host.LayerPickable(Group, Layer))) continue;
        for (TSnapList& List : Read) List.Bucket(Group, Layer, Visit);
      }
    }
    if (S.KindDone()) return true;
  }
  return false;
}

// Survey points of shown kinds at their drawing positions.
bool SnapSurveyPoints(TSnapSearch& S) {
  const TMvkCanvasModel& Canvas = S.Host.Canvas();
  if (Canvas.SurveyPoints == nullptr) return false;
  for (const auto& Point : *Canvas.SurveyPoints) {
    if (!Point || Point->State == 4) continue;
    if (Point->PointKind >= Canvas.SurveyKindShown.size() || Canvas.SurveyKindShown[Point->PointKind] == 0) continue;
    S.Offer(Point->GetPos());
  }
  return S.KindDone();
}

// Dots and auxiliary points, one kind: the nearest of each list, dots first.
bool SnapPointEntities(TSnapSearch& S, QPoint Pixel) {
  for (const int Kind : {lkDots, lkAuxPoints}) {
    const int Index = PickPointInShownLayers(S.Host, Pixel, Kind, false);
    if (Index >= 0) S.Offer(S.Host.Canvas().DocLists[static_cast<std::size_t>(Kind)]->Item(Index)->GetPos());
  }
  return S.KindDone();
}

// The paper frame's corners and lines, and the guide grid's lines when
// the grid is read.
bool SnapFrameAndGrid(TSnapSearch& S) {
  for (const TMvkLine* Line : S.Host.PaperFrameLines()) {
    if (Line != nullptr) S.Segment(Line->GetPos(), Line->GetEndPos(), true);
  }
  if (S.Host.GridReadMode() != 0) {
    const TMvkList& Grid = S.Host.Canvas().GuideGrid;
    const int Start = Grid.LayerStart(0, 0);
    const int End = Start + Grid.LayerCount(0, 0);
    for (int i = Start; i < End; ++i) {
      const TMvkData* Data = Grid.Item(i);
      TFPoint B;
      Data->GetEndPos(B);
      S.Segment(Data->GetPos(), B, false);
    }
  }
  return S.KindDone();
}

}  // namespace

bool IntersectNear(TFPoint& X, const TSnapOutline& Reference, const TSnapOutline& Other, TFPoint P,
                   Extended T) {
  std::optional<TFPoint> Best;
  for (const TFPoint& Q : Crossings(Reference, Other, P, T)) {
    if (FPointDistance(Q, P) >= T) continue;
    if (!Best || FPointDistance(Q, P) < FPointDistance(*Best, P)) Best = Q;
  }
  if (!Best) return false;
  X = *Best;
  return true;
}

bool SnapPoint(TOperationHost& Host, TFPoint& P, QPoint Pixel, bool ReportMiss) {
  TMvkCanvasModel& Canvas = Host.Canvas();
  TSnapSearch S(Host, Canvas.ScreenToWorld(Pixel), PickTolerance(Canvas));
  if (!SnapSurveyPoints(S) && !SnapPointEntities(S, Pixel) && !SnapFrameAndGrid(S) && !SnapDrawing(S)) {
    if (ReportMiss) {
      mvk::Beep();
      mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
    }
    return false;
  }
  P = *S.Result;
  TCommandState& State = Host.State();
  State.SnapMarkShown = true;
  State.SnapMarkPixel = Canvas.WorldToScreen(P);
  Host.DrawPointMarker(State.SnapMarkPixel);
  return true;
}

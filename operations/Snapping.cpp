#include "operations/Snapping.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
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

// Where the snap looks, in order, and what it found so far.
struct TSnapSearch {
  TOperationHost& Host;
  TFPoint P;
  Extended T;
  std::optional<TSnapOutline> Reference;
  std::optional<TFPoint> Result;

  bool Near(TFPoint Q) const { return FPointDistance(P, Q) < T; }
  bool Take(TFPoint Q) {
    if (!Near(Q)) return false;
    Result = Q;
    return true;
  }
  // An outline near the pointer: the first is the reference, each later one
  // is crossed with it.
  bool Candidate(const TSnapOutline& O) {
    if (!Reference) {
      Reference = O;
      return false;
    }
    TFPoint X;
    if (!IntersectNear(X, *Reference, O, P, T)) return false;
    Result = X;
    return true;
  }
  bool Segment(TFPoint A, TFPoint B, bool Ends) {
    if (Ends && (Take(A) || Take(B))) return true;
    return PerpendicularTest(P, A, B, T) && Candidate(TSnapSegment{A, B});
  }
  bool Arc(const TMvkArc& Arc) {
    const bool Partial = Arc.StartAngle != Arc.EndAngle && Arc.IsOpenArc();
    const std::vector<TFPoint> Outline = ArcOutline(Arc, 5);
    if (Outline.empty()) return false;
    if (Partial && Take(Outline.front())) return true;
    for (std::size_t i = 1; i < Outline.size(); ++i) {
      if (PerpendicularTest(P, Outline[i - 1], Outline[i], T)) {
        if (Candidate(&Arc)) return true;
        break;
      }
    }
    return Partial && Take(Outline.back());
  }
};

bool SnapEntity(TSnapSearch& S, int Kind, const TMvkData& Data) {
  switch (Kind) {
    case lkLines: {
      const auto& Line = static_cast<const TMvkLine&>(Data);
      return S.Segment(Line.GetPos(), Line.GetEndPos(), true);
    }
    case lkCurves:
      for (const auto& Part : static_cast<const TMvkCurve&>(Data).Segments) {
        if (S.Segment(Part->GetPos(), Part->GetEndPos(), true)) return true;
      }
      return false;
    case lkArcs:
      return S.Arc(static_cast<const TMvkArc&>(Data));
    case lkTexts: {
      TFPoint End;
      Data.GetEndPos(End);
      return S.Take(Data.GetPos()) || S.Take(End);
    }
    case lkSizes: {
      const auto& Size = static_cast<const TMvkSize&>(Data);
      for (const TMvkData* Part : {static_cast<const TMvkData*>(Size.Mark1.get()),
                                   static_cast<const TMvkData*>(Size.Mark2.get()),
                                   static_cast<const TMvkData*>(Size.ExtLine1.get()),
                                   static_cast<const TMvkData*>(Size.ExtLine2.get())}) {
        if (Part != nullptr && S.Take(Part->GetPos())) return true;
      }
      return false;
    }
    case lkImages: {
      const TFPoint A = Data.GetPos();
      TFPoint B;
      Data.GetEndPos(B);
      return S.Take(A) || S.Take(B) || S.Take(TFPoint{B.X, A.Y}) || S.Take(TFPoint{A.X, B.Y});
    }
    default:
      return false;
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

bool SnapDrawing(TSnapSearch& S) {
  TOperationHost& Host = S.Host;
  const bool Shown = Host.SnapReadsShownLayers();
  const TDocLists& Lists = Host.Canvas().DocLists;
  // Everything the snap reads lies within the tolerance of the pointer.
  std::vector<TSnapList> Read;
  for (const int Kind : {lkLines, lkCurves, lkArcs, lkTexts, lkSizes, lkImages}) {
    Read.emplace_back(Host.Canvas(), Lists[static_cast<std::size_t>(Kind)], Kind, S.P, S.T);
  }
  const auto Visit = [&S](int Kind, const TMvkData* Data) {
    return Data != nullptr && Data->State != 4 && IsKind(*Data, Kind) && SnapEntity(S, Kind, *Data);
  };
  for (int Group = 0; Group < 16; ++Group) {
    for (int Layer = 0; Layer < 16; ++Layer) {
      if (!(Shown ? Host.LayerShown(Group, Layer) : Host.LayerPickable(Group, Layer))) continue;
      for (TSnapList& List : Read) {
        if (List.Bucket(Group, Layer, Visit)) return true;
      }
    }
  }
  return false;
}

// A survey point of a shown kind at its drawing position.
bool SnapSurveyPoint(TSnapSearch& S) {
  const TMvkCanvasModel& Canvas = S.Host.Canvas();
  if (Canvas.SurveyPoints == nullptr) return false;
  for (const auto& Point : *Canvas.SurveyPoints) {
    if (!Point || Point->State == 4) continue;
    if (Point->PointKind >= Canvas.SurveyKindShown.size() || Canvas.SurveyKindShown[Point->PointKind] == 0) continue;
    if (S.Take(Point->GetPos())) return true;
  }
  return false;
}

bool SnapPointEntities(TSnapSearch& S, QPoint Pixel) {
  if (SnapSurveyPoint(S)) return true;
  for (const int Kind : {lkDots, lkAuxPoints}) {
    const int Index = PickPointInShownLayers(S.Host, Pixel, Kind, false);
    if (Index < 0) continue;
    S.Result = S.Host.Canvas().DocLists[static_cast<std::size_t>(Kind)]->Item(Index)->GetPos();
    return true;
  }
  return false;
}

bool SnapFrameAndGrid(TSnapSearch& S) {
  for (const TMvkLine* Line : S.Host.PaperFrameLines()) {
    if (Line != nullptr && S.Segment(Line->GetPos(), Line->GetEndPos(), true)) return true;
  }
  if (S.Host.GridReadMode() == 0) return false;
  const TMvkList& Grid = S.Host.Canvas().GuideGrid;
  const int Start = Grid.LayerStart(0, 0);
  const int End = Start + Grid.LayerCount(0, 0);
  for (int i = Start; i < End; ++i) {
    const TMvkData* Data = Grid.Item(i);
    TFPoint B;
    Data->GetEndPos(B);
    if (S.Segment(Data->GetPos(), B, false)) return true;
  }
  return false;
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
  TSnapSearch S{Host, Canvas.ScreenToWorld(Pixel), PickTolerance(Canvas), std::nullopt, std::nullopt};
  if (!SnapPointEntities(S, Pixel) && !SnapFrameAndGrid(S) && !SnapDrawing(S)) {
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

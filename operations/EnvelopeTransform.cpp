#include "operations/EnvelopeTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"

namespace {

// Ends this close count as one point.
constexpr Extended kEnvelopeTouch = 0.001;
// The working state of a line crossing the window with both ends outside.
constexpr uint8_t kEnvelopeCrossing = 2;

// The relation codes of TMvkData::PolygonRelation, judged by the window's
// own sides so that a turned window is judged right.
uint8_t EnvelopeRelation(TFPoint A, TFPoint B, const std::array<TFPoint, 4>& W) {
  const std::span<const TFPoint> Polygon(W);
  const bool AIn = PointInPolygon(A, Polygon), BIn = PointInPolygon(B, Polygon);
  if (AIn && BIn) return prInside;
  if (AIn) return prFirstInside;
  if (BIn) return prSecondInside;
  for (std::size_t k = 0; k < W.size(); ++k) {
    TFPoint X;
    if (LineIntersection(X, A, B, W[k], W[(k + 1) % W.size()]) == 0) return prCrossing;
  }
  return prOutside;
}

bool Degenerate(const TEnvelopeLine& L) { return L.A == L.B; }

// LineIntersection of two working lines; a line without length is parallel
// to everything, so it never gives a point.
uint8_t Meet(TFPoint& X, const TEnvelopeLine& L, const TEnvelopeLine& M) {
  if (Degenerate(L) || Degenerate(M)) return 4;
  return LineIntersection(X, L.A, L.B, M.A, M.B);
}

bool NotParallel(uint8_t Code) { return Code != 4 && Code != 5; }

bool SameKind(const TEnvelopeLine& L, const TEnvelopeLine& M) { return L.Color == M.Color && L.LineType == M.LineType; }

// X on the segment P-Q, its ends included within the touch distance (an
// end set to an intersection is found on it again despite rounding).
bool OnSegment(TFPoint X, TFPoint P, TFPoint Q) {
  return std::max(FPointDistance(X, P), FPointDistance(X, Q)) <= FPointDistance(P, Q) + kEnvelopeTouch;
}

// Collinear lines become one, with the attributes of the one found first.
// The joined line spans the outermost of the four ends, so a line lying
// within the other never shortens it.
void JoinCollinear(std::vector<TEnvelopeLine>& Lines) {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    std::size_t j = 0;
    while (j < Lines.size()) {
      TFPoint X;
      if (j == i || Meet(X, Lines[i], Lines[j]) != 5) {
        ++j;
        continue;
      }
      TEnvelopeLine& L = Lines[i];
      const TEnvelopeLine M = Lines[j];
      const TFPoint Ends[4] = {L.A, L.B, M.A, M.B};
      const Extended DX = L.B.X - L.A.X, DY = L.B.Y - L.A.Y;
      auto Along = [&](TFPoint P) { return (P.X - L.A.X) * DX + (P.Y - L.A.Y) * DY; };
      const auto [Low, High] = std::minmax_element(std::begin(Ends), std::end(Ends),
                                                   [&](TFPoint P, TFPoint Q) { return Along(P) < Along(Q); });
      const TFPoint NewA = *Low, NewB = *High;
      L.A = NewA;
      L.B = NewB;
      Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(j));
      if (j < i) --i;
    }
  }
}

TFPoint& InsideEnd(TEnvelopeLine& L) { return L.State == stDragStart ? L.A : L.B; }
TFPoint OutsideEnd(const TEnvelopeLine& L) { return L.State == stDragStart ? L.B : L.A; }
bool OneEndInside(const TEnvelopeLine& L) { return L.State == stDragStart || L.State == stDragEnd; }

// The intersection with the lines of L's kind that lies farthest from Q;
// false when none lies away from Q.
bool FarthestMeeting(const std::vector<TEnvelopeLine>& Lines, std::size_t Index, TFPoint Q, TFPoint& Best) {
  const TEnvelopeLine& L = Lines[Index];
  Extended BestDistance = 0;
  for (std::size_t k = 0; k < Lines.size(); ++k) {
    TFPoint X;
    if (k == Index || !SameKind(L, Lines[k]) || !NotParallel(Meet(X, L, Lines[k]))) continue;
    const Extended D = FPointDistance(X, Q);
    if (D > BestDistance) {
      BestDistance = D;
      Best = X;
    }
  }
  return BestDistance != 0;
}

void RunEndsThrough(std::vector<TEnvelopeLine>& Lines) {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (!OneEndInside(Lines[i])) continue;
    TFPoint X;
    if (FarthestMeeting(Lines, i, OutsideEnd(Lines[i]), X)) InsideEnd(Lines[i]) = X;
  }
}

bool TouchesItsKind(const std::vector<TEnvelopeLine>& Lines, std::size_t Index, TFPoint Q) {
  for (std::size_t k = 0; k < Lines.size(); ++k) {
    if (k == Index || !SameKind(Lines[Index], Lines[k])) continue;
    if (FPointDistance(Lines[k].A, Q) < kEnvelopeTouch || FPointDistance(Lines[k].B, Q) < kEnvelopeTouch) return true;
  }
  return false;
}

void PullBack(std::vector<TEnvelopeLine>& Lines) {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (!OneEndInside(Lines[i])) continue;
    const TFPoint Q = InsideEnd(Lines[i]);
    if (TouchesItsKind(Lines, i, Q)) continue;
    TFPoint X;
    if (FarthestMeeting(Lines, i, Q, X)) InsideEnd(Lines[i]) = X;
  }
}

// The meeting points nearest to A (X1, starting at B) and to B (X2,
// starting at A) and their number.
struct TNearest {
  int Count = 0;
  TFPoint X1;
  TFPoint X2;
  void Start(const TEnvelopeLine& L) {
    X1 = L.B;
    X2 = L.A;
  }
  void Take(const TEnvelopeLine& L, TFPoint X) {
    ++Count;
    if (FPointDistance(X, L.A) < FPointDistance(X1, L.A)) X1 = X;
    if (FPointDistance(X, L.B) < FPointDistance(X2, L.B)) X2 = X;
  }
};

// A piece whose ends meet is no line: a saved drawing would lose it, so
// none is made. False when there was none.
bool AddPiece(std::vector<TEnvelopeLine>& Out, const TEnvelopeLine& L, TFPoint P, TFPoint Q) {
  if (!MakesLine(P, Q)) return false;
  TEnvelopeLine N = L;
  N.A = P;
  N.B = Q;
  Out.push_back(N);
  return true;
}

void RebuildCrossing(const std::vector<TEnvelopeLine>& Lines, std::size_t i, std::vector<TEnvelopeLine>& Out) {
  const TEnvelopeLine& L = Lines[i];
  TNearest All, Near;
  All.Start(L);
  Near.Start(L);
  for (std::size_t k = 0; k < Lines.size(); ++k) {
    TFPoint X;
    if (k == i || !SameKind(L, Lines[k]) || !NotParallel(Meet(X, L, Lines[k]))) continue;
    if (!OnSegment(X, L.A, L.B) || !OnSegment(X, Lines[k].A, Lines[k].B)) continue;
    All.Take(L, X);
    if (Lines[k].State == stSelected || Lines[k].State == kEnvelopeCrossing) Near.Take(L, X);
  }
  if (All.Count == 2) {
    AddPiece(Out, L, L.A, All.X1);
    AddPiece(Out, L, All.X2, L.B);
  } else if (All.Count > 2 && Near.Count >= 2) {
    AddPiece(Out, L, L.A, Near.X1);
    AddPiece(Out, L, Near.X2, L.B);
  } else {
    AddPiece(Out, L, L.A, L.B);
  }
}

void RebuildInside(const std::vector<TEnvelopeLine>& Lines, std::size_t i, std::vector<TEnvelopeLine>& Out) {
  const TEnvelopeLine& L = Lines[i];
  TNearest Cut;
  Cut.Start(L);
  bool StartTouches = false, EndTouches = false;
  for (std::size_t k = 0; k < Lines.size(); ++k) {
    TFPoint X;
    if (k == i || !SameKind(L, Lines[k]) || !NotParallel(Meet(X, L, Lines[k]))) continue;
    ++Cut.Count;
    if (FPointDistance(X, L.A) < kEnvelopeTouch) {
      StartTouches = true;
    } else if (FPointDistance(X, L.A) < FPointDistance(Cut.X1, L.A)) {
      Cut.X1 = X;
    }
    if (FPointDistance(X, L.B) < kEnvelopeTouch) {
      EndTouches = true;
    } else if (FPointDistance(X, L.B) < FPointDistance(Cut.X2, L.B)) {
      Cut.X2 = X;
    }
  }
  if (Cut.Count < 2) {
    AddPiece(Out, L, L.A, L.B);
  } else if (Cut.Count == 2 || (!StartTouches && !EndTouches)) {
    // The lines it meets cross it at one point: it has nothing to be cut
    // back or grown to, and stays as it was.
    if (!AddPiece(Out, L, Cut.X1, Cut.X2)) AddPiece(Out, L, L.A, L.B);
  } else {
    if (StartTouches) AddPiece(Out, L, L.A, Cut.X1);
    if (EndTouches) AddPiece(Out, L, Cut.X2, L.B);
  }
}

}  // namespace

std::vector<TEnvelopeLine> EnvelopeLines(std::vector<TEnvelopeLine> Lines, const std::array<TFPoint, 4>& Window) {
  JoinCollinear(Lines);
  for (TEnvelopeLine& L : Lines) {
    switch (EnvelopeRelation(L.A, L.B, Window)) {
      case prInside: L.State = stSelected; break;
      case prFirstInside: L.State = stDragStart; break;
      case prSecondInside: L.State = stDragEnd; break;
      case prCrossing: L.State = kEnvelopeCrossing; break;
      default: L.State = stNormal; break;
    }
  }
  RunEndsThrough(Lines);
  PullBack(Lines);
  std::vector<TEnvelopeLine> Out;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i].State == kEnvelopeCrossing) {
      RebuildCrossing(Lines, i, Out);
    } else if (Lines[i].State == stSelected) {
      RebuildInside(Lines, i, Out);
    } else {
      AddPiece(Out, Lines[i], Lines[i].A, Lines[i].B);
    }
  }
  return Out;
}

bool EnvelopeTransform(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, bool AllTypes, const TLayerFilter& Searchable,
                       TEnvelopeCounts& Counts) {
  Counts = {};
  const std::array<TFPoint, 5> Corners = WindowPolygon(P1, P2, Canvas.CrossAngle);
  const std::array<TFPoint, 4> Window{Corners[0], Corners[1], Corners[2], Corners[3]};
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  std::vector<TEnvelopeLine> Work;
  // Groups and layers from the last to the first, each bucket from its
  // last line: a line taken out never moves one still to be visited.
  for (int Group = 15; Group >= 0; --Group) {
    for (int Layer = 15; Layer >= 0; --Layer) {
      if (Searchable && !Searchable(Group, Layer)) continue;
      const int Start = Lines.LayerStart(Group, Layer);
      for (int i = Start + Lines.LayerCount(Group, Layer) - 1; i >= Start; --i) {
        auto* Line = dynamic_cast<TMvkLine*>(Lines.Item(i));
        if (Line == nullptr || Line->State == stDeleted) continue;
        if (!AllTypes && Line->LineType != 1) continue;
        if (EnvelopeRelation(Line->GetPos(), Line->GetEndPos(), Window) == prOutside) continue;
        Work.push_back({Line->GetPos(), Line->GetEndPos(), Line->Color, Line->LineType, Line->State, Line->Layer,
                        Line->LayerGroup});
        Canvas.DrawData(*Line, dmErase);
        Canvas.LogChange(Line, ckDeleted, lkLines);
      }
    }
  }
  if (Work.empty()) return false;
  Counts.Removed = static_cast<int>(Work.size());
  for (const TEnvelopeLine& L : EnvelopeLines(std::move(Work), Window)) {
    auto Line = std::make_unique<TMvkLine>(L.A, 0, L.B, L.LineType, L.Color, stNormal, L.Layer, L.Group);
    TMvkData* Raw = Line.get();
    if (Lines.InsertData(std::move(Line)) < 0) continue;
    Canvas.DrawData(*Raw, dmNormal);
    Canvas.LogChange(Raw, ckAdded, lkLines);
    ++Counts.Added;
  }
  Canvas.ScreenChanged();
  return true;
}

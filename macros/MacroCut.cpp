// The parts of a symbol run that change the reference lines and the lines
// around them: the selects (hide, cut, delete), the corner and the line cut.

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "macros/MacroRunner.h"
#include "operations/Chamfer.h"

namespace {

constexpr double kCutPi = 3.14159265358979323846;
constexpr int kDrawNormal = 0;
constexpr int kDrawErase = 4;

// The end of Line on the right of S1->S2 (its start when that lies right).
TFPoint RightEndOf(const TMvkLine& Line, TFPoint S1, TFPoint S2) {
  return VertexAngle(S1, S2, Line.GetPos(), 2) > 0 ? Line.GetPos() : Line.GetEndPos();
}

// Whether a gap of Gap from the crossing X opens on the paper: its far
// point lies off X (a right part no longer than the gap goes whole).
bool CutGapOpens(const TMvkLine& Line, TFPoint X, TFPoint S1, TFPoint S2, double Gap) {
  const TFPoint Right = RightEndOf(Line, S1, S2);
  if (!(FPointDistance(X, Right) > Gap)) return true;
  TFPoint G0 = Right;
  PointTowards(X, G0, Gap);
  return IsStorablePoint(G0) && !(G0 == X);
}

}  // namespace

TFPoint TMacroRunner::EndOnPickSide(const TMvkLine& Line, TFPoint Pick, TFPoint Corner) {
  const TFPoint S = Line.GetPos();
  return FPointDistance(S, Corner) <= FPointDistance(S, Pick) ? Line.GetEndPos() : S;
}

void TMacroRunner::TrimToward(TMvkLine& Line, TFPoint Pick, TFPoint Corner) {
  const TFPoint S = Line.GetPos();
  if (FPointDistance(S, Corner) <= FPointDistance(S, Pick)) {
    Line.SetPos(Corner);
  } else {
    Line.SetEndPos(Corner);
  }
}

bool TMacroRunner::Select(int Index, int SelectMode) {
  if (Index == 1) {
    if (Run.Line1 != nullptr) SelectFirst(SelectMode);
    return true;
  }
  if (Run.Line1 == nullptr || Run.Line2 == nullptr) return true;
  return SelectSecond(SelectMode);
}

void TMacroRunner::Hide(TMvkLine& Line) {
  Canvas.DrawData(Line, kDrawErase);
  Line.SetState(stDeleted);
}

void TMacroRunner::DeleteReference(TMvkLine& Line) {
  Canvas.DrawData(Line, kDrawErase);
  Line.SetState(stNormal);
  Canvas.LogChange(&Line, ckDeleted, lkLines);
  --Run.Counts[lkLines];
}

void TMacroRunner::SelectFirst(int SelectMode) {
  TMvkLine& L = *Run.Line1;
  if (SelectMode != 0 && (Mode == 0 || (Mode == 2 && Symbol.SelectCount == 2))) Hide(L);
  // The moves of the preview (mode 1) draw it as its start did.
  if (SelectMode != 0 && Mode != 2) TealPreview = true;
  if (SelectMode == 9) Delete1 = true;
  ProjectByAngle(L.GetPos(), B, L.GetAngle());
  F = L.GetAngle();
  if (Symbol.SelectCount < 2) {
    // The symbol's local y axis points to the side of the cursor.
    if (RightOfLine1()) {
      F += kCutPi;
      D = kCutPi;
      Flipped = true;
    }
    if (SelectMode == 1) CutFirstAtBase();
  } else if (SelectMode == 1) {
    CutAtEnd1 = true;
  }
  if (Mode == 2 && Delete1) DeleteReference(L);
}

void TMacroRunner::CutFirstAtBase() {
  TMvkLine& L = *Run.Line1;
  const TFPoint S = L.GetPos(), E = L.GetEndPos();
  const bool KeepEnd = FPointDistance(S, B) < FPointDistance(S, Run.Pick1);
  const TFPoint K1 = KeepEnd ? B : S, K2 = KeepEnd ? E : B;
  if (Mode != 2) {
    std::unique_ptr<TMvkData> Kept = L.Clone();
    Kept->SetState(stNormal);
    Kept->SetPos(K1);
    Kept->SetEndPos(K2);
    Put(std::move(Kept), lkLines);
    return;
  }
  Canvas.DrawData(L, kDrawErase);
  L.SetState(stNormal);
  Canvas.LogChange(&L, ckModified, lkLines);
  L.SetPos(K1);
  L.SetEndPos(K2);
  Canvas.DrawData(L, kDrawNormal);
}

bool TMacroRunner::SelectSecond(int SelectMode) {
  TMvkLine& L1 = *Run.Line1;
  TMvkLine& L2 = *Run.Line2;
  if (SelectMode != 0 && Mode != 1) Hide(L2);
  if (SelectMode == 9) Delete2 = true;
  if (SelectMode == 1) CutAtEnd2 = true;
  TFPoint X;
  const uint8_t Relation = LineIntersection(X, L1.GetPos(), L1.GetEndPos(), L2.GetPos(), L2.GetEndPos());
  // Collinear lines give no corner either.
  if (Relation == 4 || Relation == 5) return false;
  B = X;
  // Line 1 runs along local -x from the corner, line 2 along local +y.
  F = FPointAngle(B, EndOnPickSide(L1, Run.Pick1, B), 2) - kCutPi;
  D = RightOfLine1() ? kCutPi : 0;
  G = FPointAngle(B, EndOnPickSide(L2, Run.Pick2, B), 2) - kCutPi / 2;
  if (Mode == 2 && Delete2) DeleteReference(L2);
  return true;
}

void TMacroRunner::Corner(int Assign) {
  TMvkLine& L1 = *Run.Line1;
  TMvkLine& L2 = *Run.Line2;
  const uint8_t OldColour = Canvas.CurColor, OldLayer = Canvas.CurLayer;
  const int C = static_cast<int>(std::lround(V[3]));
  if (C >= 1 && C <= 6) Canvas.CurColor = static_cast<uint8_t>(C);
  if (C == 0) Canvas.CurColor = L1.Color;
  if (std::lround(V[4]) == 0) Canvas.CurLayer = L1.Layer;
  const double First = V[2] * Run.Scale.X * J;
  const double Second = (Numbers == 6 ? V[5] : V[2]) * Run.Scale.X * J;
  TChamferValues& Values = ChamferValues();
  const TChamferValues Saved = Values;
  Values.SideLength1 = static_cast<float>(First);
  Values.SideLength2 = static_cast<float>(Second);
  // The lengths are already drawing lengths: the chamfer scales by 1.
  const TChamferResult Made = ChamferLines(Canvas, Run.Pick1, Run.Pick2, L1, L2, !Delete1, !Delete2,
                                           Assign != 0 ? ckRounded : ckBySides, 1, First);
  Values = Saved;
  if (Made.Done) ++Run.Counts[Made.MadeKind];
  Sound(!Made.Shapeless);
  // The corner replaces the cut at the end of the run.
  for (auto [Line, Cut, Delete] : {std::tuple{&L1, &CutAtEnd1, Delete1}, std::tuple{&L2, &CutAtEnd2, Delete2}}) {
    if (*Cut) Line->SetState(stNormal);
    if (!Delete) Canvas.DrawData(*Line, kDrawNormal);
    *Cut = false;
  }
  Canvas.CurColor = OldColour;
  Canvas.CurLayer = OldLayer;
}

bool TMacroRunner::CutSegment(int Tens, int Units, TFPoint& S1, TFPoint& S2) const {
  const TMvkLine* L = RefLine(Tens);
  const int Assign = Tens * 10 + Units;
  if (Assign == 0) {
    S1 = Plain(V[2], V[3]);
    S2 = Plain(V[4], V[5]);
    return true;
  }
  if (L == nullptr) return false;
  switch (Units) {
    case 0:
      S1 = Frame(V[2], V[3]);
      S2 = Frame(V[4], V[5]);
      return true;
    case 1:
      S1 = L->GetPos();
      S2 = Toward(S1, LengthOf(V[4], V[5]));
      return true;
    case 2:
      S2 = L->GetEndPos();
      S1 = Toward(S2, LengthOf(V[2], V[3]));
      return true;
    case 3: {
      const bool Turned = Tens == 1 && Flipped;
      S1 = Turned ? L->GetEndPos() : L->GetPos();
      S2 = Turned ? L->GetPos() : L->GetEndPos();
      return true;
    }
    default: return false;
  }
}

bool TMacroRunner::CuttableLine(const TMvkLine& L) const {
  // A reference line still to be cut at the end of the run is the run's own.
  if ((&L == Run.Line1 && CutAtEnd1) || (&L == Run.Line2 && CutAtEnd2)) return false;
  if (L.State == stDeleted) return false;
  if (L.LineType == 9 && Canvas.ShowAuxiliary == 0) return false;
  return !Run.Pickable || Run.Pickable(L.LayerGroup, L.Layer);
}

void TMacroRunner::LineCut(int Tens, int Units) {
  TFPoint S1, S2;
  // A cutting segment of no length crosses nothing: its one point lying on
  // a line would otherwise cut it there with no side to keep.
  if (!CutSegment(Tens, Units, S1, S2) || S1 == S2) return;
  const double Gap = V[6] * Run.Scale.X * J;
  // No gap takes the right part whole; any other gap is a length the paper
  // holds. A negative one would take the right part as if it were none.
  if (!Sound(Gap == 0 || IsShapeSize(Gap))) return;
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  std::vector<TMvkLine*> Crossing;
  std::vector<TFPoint> At;
  for (int I = 0; I < Lines.Count(); ++I) {
    auto* L = dynamic_cast<TMvkLine*>(Lines.Item(I));
    TFPoint X;
    if (L == nullptr || !CuttableLine(*L)) continue;
    if (LineIntersection(X, S1, S2, L->GetPos(), L->GetEndPos()) != 0) continue;
    Crossing.push_back(L);
    At.push_back(X);
  }
  // A gap too small to open on the paper, at any line it crosses, makes
  // the instruction none: every line stays whole.
  for (std::size_t I = 0; I < Crossing.size() && Gap > 0; ++I) {
    if (!Sound(CutGapOpens(*Crossing[I], At[I], S1, S2, Gap))) return;
  }
  std::vector<std::unique_ptr<TMvkData>> Pieces;
  for (std::size_t I = 0; I < Crossing.size(); ++I) {
    TMvkLine& L = *Crossing[I];
    const TFPoint X = At[I];
    Canvas.DrawData(L, kDrawErase);
    const TFPoint S = L.GetPos(), E = L.GetEndPos();
    const bool StartRight = VertexAngle(S1, S2, S, 2) > 0;
    const TFPoint Left = StartRight ? E : S, Right = StartRight ? S : E;
    auto Piece = [&](TFPoint P1, TFPoint P2) {
      if (P1 == P2) return false;
      std::unique_ptr<TMvkData> Made = L.Clone();
      Made->SetState(stNormal);
      Made->SetPos(P1);
      Made->SetEndPos(P2);
      Canvas.DrawData(*Made, kDrawNormal);
      Pieces.push_back(std::move(Made));
      return true;
    };
    // The start's side first, so that every piece runs as the line ran.
    if (!StartRight) Piece(Left, X);
    if (Gap > 0 && FPointDistance(X, Right) > Gap) {
      TFPoint G0 = Right;
      PointTowards(X, G0, Gap);
      StartRight ? Piece(Right, G0) : Piece(G0, Right);
    }
    if (StartRight) Piece(X, Left);
    L.SetState(stNormal);
    Canvas.LogChange(&L, ckDeleted, lkLines);
  }
  // One line out and its pieces in: the count grows by the gaps' far parts.
  Run.Counts[lkLines] += static_cast<int>(Pieces.size()) - static_cast<int>(Crossing.size());
  for (auto& Made : Pieces) {
    TMvkData* Raw = Made.get();
    Lines.InsertInLayer(Raw->LayerGroup, Raw->Layer, std::move(Made));
    Canvas.LogChange(Raw, ckAdded, lkLines);
  }
}

void TMacroRunner::EndOfRun() {
  const auto Ends = {std::tuple{Run.Line1, CutAtEnd1, Run.Pick1}, std::tuple{Run.Line2, CutAtEnd2, Run.Pick2}};
  for (auto [Line, Cut, Pick] : Ends) {
    if (Line == nullptr || !Cut) continue;
    Line->SetState(stNormal);
    Canvas.LogChange(Line, ckModified, lkLines);
    TrimToward(*Line, Pick, B);
    Canvas.DrawData(*Line, kDrawNormal);
  }
}

/*
 * Erases the marked entities of a drawing but puts back the parts that lie outside a window.
 * CutErase first removes every selected or partly inside entity, logging it as deleted; TCutter
 * then computes the outside parts of removed lines, polylines and arcs and inserts them as new
 * entities, logged as added. Keeping the two passes apart means insertions cannot disturb the
 * index walk over the lists. Other entities leave nothing behind.
 */
#include "operations/CutErase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "operations/EraseOps.h"
#include "operations/WindowClip.h"

namespace {

// The point at fraction T of the way from A to B: for (0, 0) and (10, 20), T = 0.25 gives (2.5,
// 5).
TFPoint At(TFPoint A, TFPoint B, Extended T) {
  return TFPoint{static_cast<float>(A.X + (B.X - A.X) * T), static_cast<float>(A.Y + (B.Y - A.Y) * T)};
}

// The parts of segment A-B outside the window, in order along it.
std::vector<TSpan> OutsideSpans(const TWindow& W, TFPoint A, TFPoint B) {
  TSpan In;
  if (!InsideSpan(W, A, B, In)) return {{0, 1}};
  std::vector<TSpan> Out;
  // An inside stretch from 0.25 to 0.5 leaves 0 to 0.25 and 0.5 to 1; a segment wholly inside
  // leaves no span.
  if (In.From > 0) Out.push_back({0, In.From});
  if (In.To < 1) Out.push_back({In.To, 1});
  return Out;
}

// Holds references to the caller's canvas, window and counts, so it must not outlive them. Removed
// entities are only read; every piece is a new object.
struct TCutter {
  TMvkCanvasModel& Canvas;
  const TWindow& W;
  int (&Counts)[10];

  void PutBack(std::unique_ptr<TMvkData> Piece, int Kind) {
    TMvkList& List = *Canvas.DocLists[static_cast<std::size_t>(Kind)];
    // Read before the move below, which leaves Piece empty.
    const int G = Piece->LayerGroup, L = Piece->Layer;
    const int Index = List.InsertInLayer(G, L, std::move(Piece));
    Canvas.LogChange(List.Item(Index), ckAdded, static_cast<uint8_t>(Kind));
    // Counts ends as removals less pieces: a line cut through its middle adds 1 and takes off 2,
    // giving -1.
    --Counts[Kind];
  }

  static std::unique_ptr<TMvkLine> Segment(const TMvkLine& From, TFPoint A, TFPoint B) {
    auto Line = std::make_unique<TMvkLine>(A, 0, B, From.LineType, From.Color, stNormal, From.Layer, From.LayerGroup);
    // Not among the constructor's arguments, so it is copied separately.
    Line->SubKind = From.SubKind;
    return Line;
  }

  void Line(const TMvkLine& Removed) {
    const TFPoint A = Removed.GetPos(), B = Removed.GetEndPos();
    for (const TSpan& S : OutsideSpans(W, A, B)) {
      const TFPoint P = At(A, B, S.From), Q = At(A, B, S.To);
      // A remnant the file would not give back is erased with the rest.
      if (MakesLine(P, Q)) PutBack(Segment(Removed, P, Q), lkLines);
    }
  }

  // Gathering collects outside parts for as long as they connect. With three segments, the middle
  // one inside the window from 0.25 to 0.5, the first polyline gets segment one and a quarter of
  // segment two, the second gets the last half of segment two and segment three.
  void Polyline(const TMvkCurve& Removed) {
    std::unique_ptr<TMvkCurve> Gathering;
    const auto Finish = [&] {
      // Only a polyline with a segment goes back into the drawing.
      if (Gathering && Gathering->Count() > 0) PutBack(std::move(Gathering), lkCurves);
      Gathering.reset();
    };
    const auto Add = [&](const TMvkLine& Seg, TFPoint P, TFPoint Q) {
      if (!MakesLine(P, Q)) return;
      if (!Gathering) {
        Gathering = std::make_unique<TMvkCurve>(P, 0, Removed.LineType, Removed.Color, stNormal, Removed.Layer,
                                                Removed.LayerGroup);
      }
      Gathering->Add(Segment(Seg, P, Q));
    };
    for (const auto& Seg : Removed.Segments) {
      const TFPoint A = Seg->GetPos(), B = Seg->GetEndPos();
      const std::vector<TSpan> Out = OutsideSpans(W, A, B);
      for (const TSpan& S : Out) {
        // A part that starts after the segment's start follows a stretch
        // inside the window: it begins a new polyline.
        if (S.From > 0) Finish();
        Add(*Seg, At(A, B, S.From), At(A, B, S.To));
        // The part stops short of the segment's end, so the window begins here and the polyline
        // ends.
        if (S.To < 1) Finish();
      }
      // A segment wholly inside separates its neighbours.
      if (Out.empty()) Finish();
    }
    Finish();
  }

  std::unique_ptr<TMvkArc> ArcPiece(const TMvkArc& From, Extended Start, Extended End) const {
    // The end angle goes in ahead of the start angle. Either may lie outside one turn, for
    // instance after the join in Arc, hence FoldTurn.
    return std::make_unique<TMvkArc>(From.GetPos(), 0, From.Tilt, static_cast<float>(FoldTurn(End)),
                                     static_cast<float>(FoldTurn(Start)), From.Flatness, From.GetRadius(),
                                     From.LineType, From.Color, stNormal, From.Layer, From.LayerGroup);
  }

  // The arc's parameters (from its start) where its outline crosses the
  // window's edges, within its sweep.
  std::vector<Extended> Crossings(const TMvkArc& Arc, Extended Span) const {
    std::vector<Extended> T;
    if (Arc.Flatness == 1.0f) {
      for (int i = 0; i < 4; ++i) {
        // Copies, because the call takes the edge's ends in these variables and returns the
        // crossings in them.
        TFPoint C1 = W[i], C2 = W[i + 1];
        if (!LineCircleIntersection(C1, C2, Arc.GetPos(), Arc.GetRadius())) continue;
        for (const TFPoint C : {C1, C2}) {
          // On the edge itself, not its extension.
          const Extended L = FPointDistance(W[i], W[i + 1]);
          if (L <= 0) continue;
          // The crossing's place along the edge as a fraction of its length: on an edge from (0,
          // 0) to (10, 0), a crossing at (15, 0) gives 1.5 and is dropped.
          const Extended U =
              ((C.X - W[i].X) * (W[i + 1].X - W[i].X) + (C.Y - W[i].Y) * (W[i + 1].Y - W[i].Y)) / (L * L);
          if (U < 0 || U > 1) continue;
          const Extended R = FoldTurn(DirectionFrom(Arc.GetPos(), C) - Arc.Tilt - Arc.StartAngle);
          // The ends of the sweep are left out, since Arc adds 0 and Span itself.
          if (R > 0 && R < Span) T.push_back(R);
        }
      }
    } else {
      // An ellipse: its outline walked in steps of a tenth of a degree.
      constexpr Extended Step = PiExt / 1800;
      bool Was = InsideWindow(W, Arc.PointAt(Arc.StartAngle));
      for (Extended R = Step; R < Span; R += Step) {
        const bool Is = InsideWindow(W, Arc.PointAt(Arc.StartAngle + R));
        // Records the first step after the change, so a cut lies up to one step past the true
        // crossing.
        if (Is != Was) T.push_back(R);
        Was = Is;
      }
    }
    // Crossings were found edge by edge, while Arc pairs neighbours along the sweep.
    std::sort(T.begin(), T.end());
    return T;
  }

  void Arc(const TMvkArc& Removed) {
    const Extended Span = Removed.IsOpenArc() ? Removed.Sweep() : TwoPi;
    std::vector<Extended> Cuts = Crossings(Removed, Span);
    // With both ends added, neighbouring cuts cover the whole sweep; without crossings that is one
    // part from 0 to Span.
    Cuts.insert(Cuts.begin(), 0);
    Cuts.push_back(Span);
    std::vector<TSpan> Out;
    for (std::size_t i = 0; i + 1 < Cuts.size(); ++i) {
      // Skips slivers, such as those between two edges crossed at their shared corner.
      if (Cuts[i + 1] - Cuts[i] < AngleTolerance) continue;
      // No recorded cut lies within the part, so its middle point decides for all of it.
      const TFPoint Mid = Removed.PointAt(Removed.StartAngle + (Cuts[i] + Cuts[i + 1]) / 2);
      if (InsideWindow(W, Mid)) continue;
      // Neighbouring outside parts are one piece.
      if (!Out.empty() && std::fabs(Out.back().To - Cuts[i]) < AngleTolerance) {
        Out.back().To = Cuts[i + 1];
      } else {
        Out.push_back({Cuts[i], Cuts[i + 1]});
      }
    }
    // A full outline cut once or more: the part through its start is one.
    if (!Removed.IsOpenArc() && Out.size() >= 2 && Out.front().From == 0 && Out.back().To == Span) {
      // Cuts at 90 and 180 degrees with the outside parts 0 to 90 and 180 to 360 become one part
      // from -180 to 90, so no seam is left at the start angle.
      Out.front().From = Out.back().From - TwoPi;
      Out.pop_back();
    }
    if (Out.size() == 1 && Out[0].From == 0 && Out[0].To == Span && !Removed.IsOpenArc()) {
      PutBack(ArcPiece(Removed, Removed.StartAngle, Removed.StartAngle + TwoPi), lkArcs);
      return;
    }
    for (const TSpan& S : Out)
      PutBack(ArcPiece(Removed, Removed.StartAngle + S.From, Removed.StartAngle + S.To), lkArcs);
  }
};

}  // namespace

void CutErase(TMvkCanvasModel& Canvas, const std::array<TFPoint, 5>& Window, int (&Counts)[10]) {
  std::fill(std::begin(Counts), std::end(Counts), 0);
  struct TRemoved {
    TMvkData* Data;
    int Kind;
  };
  std::vector<TRemoved> Removed;
  for (int Kind = lkDots; Kind <= lkTexts; ++Kind) {
    TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    if (List == nullptr) continue;
    int i = 0;
    while (i < List->Count()) {
      TMvkData* Data = List->Item(i);
      if (Data->State != stSelected && Data->State != stPartlyInside) {
        ++i;
        continue;
      }
      ++Counts[Kind];
      // Reset before logging, so the entity held by the undo log is not left marked.
      Data->State = stNormal;
      Canvas.DrawData(*Data, 4);
      // The undo log owns it from here and keeps it alive for the pieces.
      Canvas.LogChange(Data, ckDeleted, static_cast<uint8_t>(Kind));
      Removed.push_back({Data, Kind});
      // Normally the deletion has moved the next entity to index i; the index advances only if
      // this one is still there.
      if (List->Item(i) == Data) ++i;
    }
  }
  TCutter Cutter{Canvas, Window, Counts};
  for (const TRemoved& R : Removed) {
    // Line objects count only when they came from the line list.
    if (const auto* Line = dynamic_cast<const TMvkLine*>(R.Data); Line != nullptr && R.Kind == lkLines) {
      Cutter.Line(*Line);
    } else if (const auto* Curve = dynamic_cast<const TMvkCurve*>(R.Data)) {
      Cutter.Polyline(*Curve);
    } else if (const auto* Arc = dynamic_cast<const TMvkArc*>(R.Data)) {
      Cutter.Arc(*Arc);
    }
  }
  // PutBack does not draw the pieces itself, so a repaint is requested once at the end.
  Canvas.Invalidate();
}

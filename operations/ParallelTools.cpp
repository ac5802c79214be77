/*
 * Builds the parallel circle, the double line and the two-side connection, each either as an XOR
 * preview or as new entities, and picks a guide grid line. Fixed widths, base and angle sit in one
 * shared TDoubleLineState, while the points of the running command sit in TCommandState.
 * StartDoubleLine must run before DoubleLineRubberBand, and TwoSideApexes before TwoSideLines with
 * flag 0x01, because the later call reads the points the earlier one stored.
 * DrawParallelFamilyBand chooses the preview by command mode.
 */
#include "operations/ParallelTools.h"

#include <cmath>
#include <memory>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandState.h"
#include "operations/PickTests.h"
#include "platform/UiServices.h"

namespace {

TFPoint MovedAtAngle(TFPoint P, Extended D, Extended Angle) {
  return TFPoint{static_cast<float>(P.X + D * std::cos(Angle)), static_cast<float>(P.Y + D * std::sin(Angle))};
}

// Angle brought into (-pi, pi].
Extended WithinHalfTurn(Extended A) {
  while (A > PiExt) A -= 2 * PiExt;
  while (A <= -PiExt) A += 2 * PiExt;
  return A;
}

// One band or made line; a line of no length is neither.
TMvkLine* DoubleBandSide(TMvkCanvasModel& Canvas, TFPoint A, TFPoint B, TLineBandMode Mode, int& Count) {
  if (A == B) return nullptr;
  // Counted before the mode is looked at, so a preview reports its sides just as a creation does.
  ++Count;
  if (Mode == lbCreate) return Canvas.LineTool(A, B, 0, dmCommit);
  if (Mode == lbPreview) {
    Canvas.Canvas.Pen.Color = kBandColour;
    Canvas.LineTool(A, B, 0, dmXorPreview);
  }
  return nullptr;
}

}  // namespace

bool PickGuideGridLine(const TMvkCanvasModel& Canvas, QPoint Pixel, bool ReportMiss, std::array<TFPoint, 2>& Ends) {
  const TFPoint P = Canvas.ScreenToWorld(Pixel);
  const Extended T = PickTolerance(Canvas);
  const TMvkList& Grid = Canvas.GuideGrid;
  // The nearest grid line, the first of equal ones.
  Extended Best = T;
  bool Found = false;
  for (int i = 0; i < Grid.Count(); ++i) {
    const TMvkData* Data = Grid.Item(i);
    TFPoint B;
    Data->GetEndPos(B);
    // A grid entry without length would give the caller two equal ends and so no direction.
    if (Data->GetPos() == B) continue;
    const Extended D = SegmentDistance(P, Data->GetPos(), B);
    // Best starts at the tolerance, so this one strict test both limits the reach and keeps the
    // first of equals: with a tolerance of 2, distances 1.5, 0.5 and 0.5 give the second line.
    // Ends stays untouched on a miss.
    if (D < Best) {
      Best = D;
      Ends = {Data->GetPos(), B};
      Found = true;
    }
  }
  if (Found) return true;
  if (ReportMiss) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
  }
  return false;
}

// Only the first call saves the widths; later calls just move the band. From {100, 100}, distances
// 50 and then 70 leave {70, 0} in Widths and {100, 100} in Lent.
void TDoubleLineState::LendWidths(Extended Distance) {
  if (!Lent) Lent = Widths;
  Widths = {Distance, 0};
}

void TDoubleLineState::ReturnWidths() {
  if (Lent) Widths = *Lent;
  // Emptied so that a second return does nothing and the next loan saves afresh.
  Lent.reset();
}

TDoubleLineState& DoubleLineState() {
  static TDoubleLineState State;
  return State;
}

// With a radius of 50 and a scaled distance of 10, a pointer 55 from the centre gives 60 and one
// at 30 gives 40. Inward the result can fall to 0 or below, which ParallelCircles rejects.
Extended ParallelCircleRadius(const TCommandState& S, TFPoint Centre, Extended InvScale, TFPoint P) {
  const Extended R0 = S.SecondPoint.X;
  const Extended ToPointer = FPointDistance(Centre, P);
  if (!(S.InputOptionFlags & 0x01)) return ToPointer;
  const Extended D = S.ParallelDistance * InvScale;
  return ToPointer >= R0 ? R0 + D : R0 - D;
}

TMvkArc* ParallelCircles(TMvkCanvasModel& Canvas, const TCommandState& S, Extended InvScale, TFPoint P, TMvkArc& Arc,
                         TLineBandMode Mode) {
  const Extended R = ParallelCircleRadius(S, Arc.GetPos(), InvScale, P);
  // Written as a negation so that a NaN radius is refused too.
  if (!(R > 0) || !std::isfinite(static_cast<double>(R)) || Arc.ScaleFactor == 0) return nullptr;
  // Arc itself is changed, in a preview as well; the clone below relies on this to carry the new
  // radius.
  Arc.Radius = static_cast<float>(R / Arc.ScaleFactor);
  if (Mode == lbPreview) {
    Canvas.Canvas.Pen.Color = kBandColour;
    Canvas.DrawData(Arc, dmXorPreview);
    Canvas.ScreenChanged();
    return nullptr;
  }
  if (Mode != lbCreate) return nullptr;
  std::unique_ptr<TMvkData> Copy = Arc.Clone();
  // The plain pointer is taken first because Copy gives up its ownership in the insertion.
  auto* Made = static_cast<TMvkArc*>(Copy.get());
  Made->SetState(stNormal);
  Made->DataTag = 0;
  Canvas.DocLists[lkArcs]->InsertInLayer(Made->LayerGroup, Made->Layer, std::move(Copy));
  Canvas.LogChange(Made, ckAdded, lkArcs);
  Canvas.DrawData(*Made, dmNormal);
  Canvas.ScreenChanged();
  return Made;
}

void StartDoubleLine(TCommandState& S, TFPoint A, TFPoint B, TFPoint P, Extended InvScale) {
  TDoubleLineState& D = DoubleLineState();
  D.Angle = FPointAngle(A, B, 2);
  // For base (0,0)-(100,0), P (30,5) and scaled widths 10 and 20, the foot is (30,0), StartPoint
  // (30,10) and SecondPoint (30,-20). With P at (-30,5) the direction turns round, and the left
  // side falls below the base.
  const TFPoint Reference = P == A ? B : A;
  const TFPoint Foot = FootOnLine(Reference, P, D.Angle);
  // A foot on the reference end itself has no direction of its own: the
  // base's gives the sides.
  const Extended Along = Foot == Reference ? D.Angle : FPointAngle(Reference, Foot, 2);
  S.CurrentPoint = Foot;
  S.StartPoint = MovedAtAngle(Foot, D.Widths[0] * InvScale, Along + PiExt / 2);
  S.SecondPoint = MovedAtAngle(Foot, D.Widths[1] * InvScale, Along - PiExt / 2);
}

int DoubleLineRubberBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode,
                         std::array<TMvkLine*, 2>* Made) {
  (void)InvScale;
  // The widths serve only as switches here; StartDoubleLine has already scaled them into the two
  // start points.
  const TDoubleLineState& D = DoubleLineState();
  std::array<TMvkLine*, 2> Lines{};
  int Count = 0;
  if (D.Widths[0] != 0) {
    S.CurrentPoint = FootOnLine(S.StartPoint, P, D.Angle);
    Lines[0] = DoubleBandSide(Canvas, S.StartPoint, S.CurrentPoint, Mode, Count);
  }
  if (D.Widths[1] != 0) {
    S.SecondEndPoint = FootOnLine(S.SecondPoint, P, D.Angle);
    Lines[1] = DoubleBandSide(Canvas, S.SecondPoint, S.SecondEndPoint, Mode, Count);
  }
  Canvas.ScreenChanged();
  if (Made != nullptr) *Made = Lines;
  return Count;
}

bool TwoSideApexes(TCommandState& S, Extended InvScale) {
  const TDoubleLineState& D = DoubleLineState();
  const TFPoint A = D.TwoSideBase[0];
  const TFPoint B = D.TwoSideBase[1];
  const Extended R1 = D.Widths[0] * InvScale;
  const Extended R2 = D.Widths[1] * InvScale;
  if (A == B || !(R1 > 0) || !(R2 > 0)) return false;
  // Each apex lies on both circles; a base longer than the two sides
  // together, or one side longer than the base and the other, has none.
  const Extended Base = FPointDistance(A, B);
  // Sides of 60 and 80 over a base of 100 pass; 30 and 60 fail, as 90 is less than 100. Equality
  // passes this test. On failure the points in S keep their values.
  if (R1 + R2 < Base || R1 + Base < R2 || R2 + Base < R1) return false;
  TFPoint P1;
  TFPoint P2;
  // The first apex lies right of the base's direction, as the side
  // choice of TwoSideLines expects.
  if (!CircleCircleIntersectionOrdered(P1, P2, A, B, R1, R2)) return false;
  S.StartPoint = P1;
  S.SecondPoint = P2;
  return true;
}

int TwoSideLines(TMvkCanvasModel& Canvas, const TCommandState& S, TFPoint P, TLineBandMode Mode,
                 const std::function<void(QPoint)>& Marker) {
  const TDoubleLineState& D = DoubleLineState();
  const TFPoint A = D.TwoSideBase[0];
  const TFPoint B = D.TwoSideBase[1];
  TFPoint Apex = P;
  if (S.InputOptionFlags & 0x01) {
    // Folding keeps the sign meaningful across the turn: a base at 10 degrees and a pointer at 350
    // differ by -340, which folds to 20, so P lies on the right and StartPoint is taken.
    const Extended Side = WithinHalfTurn(FPointAngle(A, B, 2) - FPointAngle(A, P, 2));
    Apex = Side > 0 ? S.StartPoint : S.SecondPoint;
  }
  int Count = 0;
  DoubleBandSide(Canvas, A, Apex, Mode, Count);
  DoubleBandSide(Canvas, B, Apex, Mode, Count);
  if (Mode == lbPreview && Marker) Marker(Canvas.WorldToScreen(A));
  Canvas.ScreenChanged();
  return Count;
}

// These modes must match the cases of DrawParallelFamilyBand.
bool IsParallelFamilyBand(int32_t CmdMode) { return CmdMode == 13 || CmdMode == 15 || CmdMode == 53; }

bool DrawParallelFamilyBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P,
                            const std::function<void(QPoint)>& Marker) {
  switch (S.CmdMode) {
    case 13:
      // Without a picked arc nothing is drawn, yet the mode still counts as handled.
      if (auto* Arc = dynamic_cast<TMvkArc*>(S.PickedArc)) ParallelCircles(Canvas, S, InvScale, P, *Arc, lbPreview);
      return true;
    case 15: DoubleLineRubberBand(Canvas, S, InvScale, P, lbPreview); return true;
    case 53: TwoSideLines(Canvas, S, P, lbPreview, Marker); return true;
    default: return false;
  }
}

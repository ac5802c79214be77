/*
 * Turns a mouse position into the next segment of a chained line, as a preview or as committed
 * geometry. Each call snaps the direction, settles where the previous segment bends, tries to fit
 * a rounding arc there and then draws. The command state carries the chain between calls: a commit
 * moves its two points and its base angle on, while a preview leaves them alone.
 */
#include "operations/ChainLine.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "mainwindow/CommandState.h"

namespace {

// Half an arc second: directions closer than this are the same.
constexpr Extended kAngleEpsilon = 2.42406840554768e-06L;

TFPoint AtAngle(TFPoint From, Extended R, Extended Angle) {
  return TFPoint{static_cast<float>(From.X + R * std::cos(Angle)), static_cast<float>(From.Y + R * std::sin(Angle))};
}

TFPoint ProjectOnLine(TFPoint From, TFPoint P, Extended Angle) {
  const Extended D = (P.X - From.X) * std::cos(Angle) + (P.Y - From.Y) * std::sin(Angle);
  return AtAngle(From, D, Angle);
}

// The difference is folded into 0..pi, so angles on either side of a full turn match: 0 and 2 pi -
// 1e-6 end up 1e-6 apart.
bool SameDirection(Extended A, Extended B) {
  Extended D = std::fmod(std::fabs(A - B), 2 * PiExt);
  if (D > PiExt) D = 2 * PiExt - D;
  return D < kAngleEpsilon;
}

// The rounded bend between the previous segment (Second -> Bend) and the
// new one (Bend -> End); false when it does not fit.
struct TFillet {
  TFPoint OnPrevious;
  TFPoint OnNew;
  TFPoint Centre;
  bool LeftTurn = false;
};

// From (0,0) over the bend (10,0) to (10,10) with R 2 the deflection is 90 degrees and T = 2 *
// tan(45) = 2, so the tangent points are (8,0) and (10,2) and the centre (8,2). F is filled only
// on success.
bool FitFillet(TFPoint Second, TFPoint Bend, TFPoint End, Extended R, TFillet& F) {
  const Extended DX1 = Bend.X - Second.X, DY1 = Bend.Y - Second.Y;
  const Extended DX2 = End.X - Bend.X, DY2 = End.Y - Bend.Y;
  const Extended L1 = std::hypot(DX1, DY1), L2 = std::hypot(DX2, DY2);
  if (R <= 0 || L1 == 0 || L2 == 0) return false;
  const Extended Cross = DX1 * DY2 - DY1 * DX2;
  const Extended Dot = DX1 * DX2 + DY1 * DY2;
  const Extended Turn = std::atan2(std::fabs(Cross), Dot);  // the deflection, 0..pi
  const Extended T = R * std::tan(Turn / 2);
  // A tangent point beyond either segment's far end would bend the line
  // backwards: leave the corner sharp.
  if (!std::isfinite(static_cast<double>(T)) || T > L1 || T > L2) return false;
  F.OnPrevious = TFPoint{static_cast<float>(Bend.X - DX1 / L1 * T), static_cast<float>(Bend.Y - DY1 / L1 * T)};
  F.OnNew = TFPoint{static_cast<float>(Bend.X + DX2 / L2 * T), static_cast<float>(Bend.Y + DY2 / L2 * T)};
  F.LeftTurn = Cross > 0;
  const Extended Side = F.LeftTurn ? 1 : -1;
  F.Centre = TFPoint{static_cast<float>(F.OnPrevious.X - Side * DY1 / L1 * R),
                     static_cast<float>(F.OnPrevious.Y + Side * DX1 / L1 * R)};
  return true;
}

}  // namespace

TChainLineState& ChainLineState() {
  static TChainLineState State;
  return State;
}

TFPoint ChainLine(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode,
                  TChainMade* Made) {
  TChainLineState& Chain = ChainLineState();
  if (Mode == lbPreview && Chain.PlacedInStep) {
    Chain.PlacedInStep = false;
    S.RubberMode = 1;
    return P;
  }
  Extended Angle = FPointAngle(S.StartPoint, P, 2);
  // Rounds to the nearest whole step from the base: with base 0 and steps of 45 degrees, a mouse
  // direction of 37 degrees becomes 45.
  if (S.StepAngle > 0) Angle = S.AngleStepBase + std::round((Angle - S.AngleStepBase) / S.StepAngle) * S.StepAngle;
  Angle = std::remainder(Angle, 2 * PiExt);
  if (Angle + PiExt < kAngleEpsilon) Angle = PiExt;
  S.CurrentAngle = Angle;
  // A reversal counts as straight too: both lines are then parallel and have no single crossing to
  // bend at.
  const bool Straight = SameDirection(Angle, S.AngleStepBase) || SameDirection(Angle + PiExt, S.AngleStepBase);
  TFPoint Bend = S.StartPoint;
  TFPoint End = P;
  if (Straight || Chain.BendMode == 1) {
    End = ProjectOnLine(Bend, P, Angle);
  } else {
    TFPoint X;
    // The new segment must pass through P at the snapped angle, so the bend slides along the
    // previous line; the distance only gives a second point. With that line on y = 0, P (14,3) and
    // 45 degrees, the bend lands on (11,0). A result of 4 or more keeps the bend at StartPoint.
    const TFPoint Far = AtAngle(P, 1000, Angle);
    if (LineIntersection(X, S.StartPoint, S.SecondPoint, P, Far) < 4) Bend = X;
  }
  if (Mode == lbCompute) return End;

  TFillet Fillet;
  const Extended R = Chain.CornerKind == 1 ? Chain.CornerRadius * InvScale : Chain.CornerRadiusPaper;
  const bool Rounded = Chain.CornerKind != 0 && !Straight && FitFillet(S.SecondPoint, Bend, End, R, Fillet);
  const TFPoint PreviousEnd = Rounded ? Fillet.OnPrevious : Bend;
  const TFPoint NewStart = Rounded ? Fillet.OnNew : Bend;
  const int DrawMode = Mode == lbCreate ? dmCommit : dmXorPreview;

  Canvas.Canvas.Pen.Color = kBandColour;
  TMvkLine* Line = Canvas.LineTool(S.SecondPoint, PreviousEnd, 0, DrawMode);
  TMvkArc* Arc = nullptr;
  if (Rounded) {
    if (Mode != lbCreate) Canvas.Canvas.Pen.Color = kBandColour;
    // The arc is drawn counter-clockwise, so a right turn swaps its ends.
    const TFPoint From = Fillet.LeftTurn ? Fillet.OnPrevious : Fillet.OnNew;
    const TFPoint To = Fillet.LeftTurn ? Fillet.OnNew : Fillet.OnPrevious;
    Arc = Canvas.ArcPointsTool(Fillet.Centre, From, DrawMode, To, 1.0f, static_cast<float>(R));
  }
  if (Mode == lbCreate) {
    if (Made != nullptr) *Made = TChainMade{Line, Arc};
    S.AngleStepBase = Angle;
    // The next previous segment starts where the arc ends, not at the sharp corner.
    S.SecondPoint = NewStart;
    S.StartPoint = End;
    Chain.PlacedInStep = true;
  } else {
    Canvas.Canvas.Pen.Color = kBandColour;
    Canvas.LineTool(NewStart, End, 0, dmXorPreview);
  }
  Canvas.ScreenChanged();
  return End;
}

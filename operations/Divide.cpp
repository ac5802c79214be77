#include "operations/Divide.h"

#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

namespace {

TFPoint DivideLerp(TFPoint A, TFPoint B, Extended T) {
  return TFPoint{static_cast<float>(A.X + (static_cast<Extended>(B.X) - A.X) * T),
                 static_cast<float>(A.Y + (static_cast<Extended>(B.Y) - A.Y) * T)};
}

Extended DivideDirection(TFPoint Centre, TFPoint P) {
  return std::atan2(static_cast<Extended>(P.Y) - Centre.Y, static_cast<Extended>(P.X) - Centre.X);
}

// The counter-clockwise turn from angle A1 to angle A2, in [0, 2pi); equal
// angles turn by nothing.
Extended DivideSweep(Extended A1, Extended A2) {
  Extended Sweep = std::fmod(A2 - A1, TwoPi);
  if (Sweep < 0) Sweep += TwoPi;
  if (Sweep < AngleTolerance || TwoPi - Sweep < AngleTolerance) return 0;
  return Sweep;
}

// The outline of an ellipse from parameter T1 over Sweep, as a polyline
// fine enough that its length is the outline's.
std::vector<TFPoint> DivideOutline(const TMvkArc& Arc, Extended T1, Extended Sweep) {
  const int Segments = std::max(64, static_cast<int>(std::ceil(Sweep / TwoPi * 7200)));
  std::vector<TFPoint> Walk;
  Walk.reserve(static_cast<std::size_t>(Segments) + 1);
  for (int i = 0; i <= Segments; ++i) Walk.push_back(Arc.PointAt(T1 + Sweep * i / Segments));
  return Walk;
}

Extended WalkLength(const std::vector<TFPoint>& Walk) {
  Extended L = 0;
  for (std::size_t i = 1; i < Walk.size(); ++i) L += FPointDistance(Walk[i - 1], Walk[i]);
  return L;
}

// The points of Walk at lengths Step, 2 Step, ... (Count of them).
std::vector<TFPoint> PointsAlong(const std::vector<TFPoint>& Walk, const TDivision& D) {
  std::vector<TFPoint> Points;
  Extended Passed = 0;
  std::size_t i = 1;
  // The last point may lie a little beyond the walk, within what singles
  // miss by: it is the walk's end.
  const Extended Length = WalkLength(Walk);
  for (int k = 1; k <= D.Count && i < Walk.size(); ++k) {
    const Extended Target = std::min(D.Step * k, Length);
    for (; i < Walk.size(); ++i) {
      const Extended Piece = FPointDistance(Walk[i - 1], Walk[i]);
      if (Passed + Piece >= Target && Piece > 0) {
        Points.push_back(DivideLerp(Walk[i - 1], Walk[i], (Target - Passed) / Piece));
        break;
      }
      Passed += Piece;
    }
  }
  return Points;
}

// How far an outline of Radius about Centre reaches from the origin.
Extended OutlineReach(TFPoint Centre, Extended Radius) {
  return std::max(std::fabs(Centre.X), std::fabs(Centre.Y)) + std::fabs(Radius);
}

}  // namespace

int DivideCountOf(Extended Value) {
  if (!(Value >= 1 && Value < kMaxDivideParts + 1)) return 0;
  return static_cast<int>(Value);
}

TDivideOutcome PlanDivision(Extended Span, const TDivideRule& Rule, TDivision& Division, Extended Reach) {
  if (!(Span >= 0)) return TDivideOutcome::CannotDivide;
  if (!Rule.ByDistance) {
    if (Rule.Value >= kMaxDivideParts + 1) return TDivideOutcome::TooManyParts;
    const int Parts = DivideCountOf(Rule.Value);
    if (Parts == 0) return TDivideOutcome::CannotDivide;
    Division = {Parts - 1, Span / Parts};
    return TDivideOutcome::Divided;
  }
  const Extended Step = Rule.Value * Rule.InvScale;
  if (!(Step > 0)) return TDivideOutcome::CannotDivide;
  // The span comes from singles: within what they may miss by of a whole
  // number of steps, it holds that number (100 at a spacing of 0.1 is 1000
  // steps, though neither is exact in binary).
  // Never more than half a step, which would count a step that is not there.
  const Extended Allowance = std::min(SingleAllowance(std::max(Span, Reach)), Step / 2);
  const Extended Steps = std::floor((Span + Allowance) / Step);
  if (Steps > kMaxDivideParts) return TDivideOutcome::TooManyParts;
  Division = {static_cast<int>(Steps), Step};
  return TDivideOutcome::Divided;
}

TDivideOutcome DivideSegment(TFPoint A, TFPoint B, const TDivideRule& Rule, std::vector<TFPoint>& Points) {
  const Extended Span = FPointDistance(A, B);
  if (!(Span > 0)) return TDivideOutcome::CannotDivide;
  TDivision D;
  const Extended Reach = std::max({std::fabs(A.X), std::fabs(A.Y), std::fabs(B.X), std::fabs(B.Y)});
  const TDivideOutcome Outcome = PlanDivision(Span, Rule, D, Reach);
  if (Outcome != TDivideOutcome::Divided) return Outcome;
  Points.clear();
  for (int i = 1; i <= D.Count; ++i) Points.push_back(DivideLerp(A, B, D.Step * i / Span));
  return Outcome;
}

TDivideOutcome DivideArc(const TMvkArc& Arc, TFPoint From, TFPoint To, const TDivideRule& Rule,
                         std::vector<TFPoint>& Points) {
  const TFPoint Centre = Arc.GetPos();
  Points.clear();
  TDivision D;
  if (Arc.Flatness == 1.0f) {
    const Extended Radius = Arc.GetRadius();
    const Extended Start = DivideDirection(Centre, From);
    const Extended Sweep = DivideSweep(Start, DivideDirection(Centre, To));
    const TDivideOutcome Outcome = PlanDivision(Sweep * Radius, Rule, D, OutlineReach(Centre, Radius));
    if (Outcome != TDivideOutcome::Divided) return Outcome;
    for (int i = 1; i <= D.Count; ++i) {
      const Extended A = Start + D.Step * i / Radius;
      Points.push_back(TFPoint{static_cast<float>(Centre.X + Radius * std::cos(A)),
                               static_cast<float>(Centre.Y + Radius * std::sin(A))});
    }
    return Outcome;
  }
  const Extended T1 = Arc.ParamAngle(DivideDirection(Centre, From));
  const Extended Sweep = DivideSweep(T1, Arc.ParamAngle(DivideDirection(Centre, To)));
  const std::vector<TFPoint> Walk = DivideOutline(Arc, T1, Sweep);
  const TDivideOutcome Outcome =
      PlanDivision(WalkLength(Walk), Rule, D, OutlineReach(Centre, static_cast<Extended>(Arc.GetRadius()) * std::max(1.0f, Arc.Flatness)));
  if (Outcome != TDivideOutcome::Divided) return Outcome;
  // A walk of no length has no piece to find the points on.
  Points = Sweep > 0 ? PointsAlong(Walk, D) : std::vector<TFPoint>(static_cast<std::size_t>(D.Count), Walk.front());
  return Outcome;
}

std::vector<std::pair<TFPoint, TFPoint>> LinesBetween(TFPoint A1, TFPoint B1, TFPoint A2, TFPoint B2, int Count) {
  // The second line's first end goes with the first line's first end when
  // its other end lies on the far side, seen from that first end.
  const Extended Far = FPointDistance(B2, A1);
  if (!(Far > FPointDistance(A2, A1) && Far > FPointDistance(B2, B1))) std::swap(A2, B2);
  std::vector<std::pair<TFPoint, TFPoint>> Lines;
  for (int i = 1; i < Count; ++i) {
    const Extended T = static_cast<Extended>(i) / Count;
    Lines.emplace_back(DivideLerp(A1, A2, T), DivideLerp(B1, B2, T));
  }
  return Lines;
}

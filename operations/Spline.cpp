/*
 * Fits a smooth curve through given points and samples it as a polyline. SplineCurvePoints builds
 * a TSplineFit, whose constructor drops coincident points, spreads the rest over 0 to 1 by chord
 * length and lets Solve find the second derivatives of X and Y separately. At then evaluates both
 * axes at one parameter through Eval. With fewer than two distinct points Knots stays empty, so
 * Valid must hold before Eval runs or Length is used as a divisor.
 */
#include "operations/Spline.h"

#include <algorithm>
#include <cmath>

namespace {

// Passing points nearer than this to the one before add nothing to the curve.
constexpr Extended kSameSpot = 0.001;

Extended Chord(TFPoint A, TFPoint B) { return std::hypot(Extended(B.X) - A.X, Extended(B.Y) - A.Y); }

}  // namespace

Extended SketchStepOf(Extended Typed) {
  if (!std::isfinite(Typed)) return 0;
  const Extended Rounded = std::round(Typed * 10) / 10;
  // 0.04 rounds to 0 and is refused, 0.05 becomes 0.1; the tolerance keeps a rounded 0.1 from
  // failing on its binary form.
  return Rounded >= kMinSketchStep - 1e-9 ? Rounded : 0;
}

TSplineFit::TSplineFit(const std::vector<TFPoint>& Points) {
  std::vector<TFPoint> Distinct;
  for (const TFPoint P : Points) {
    // Measured from the last point kept, so tiny moves count once they add up, and a closed
    // outline may return to its start.
    if (!Distinct.empty() && Chord(Distinct.back(), P) < kSameSpot) continue;
    Distinct.push_back(P);
  }
  if (Distinct.size() < 2) return;
  Knots.push_back(0);
  for (std::size_t i = 1; i < Distinct.size(); ++i) {
    Total += Chord(Distinct[i - 1], Distinct[i]);
    Knots.push_back(Total);
  }
  for (Extended& K : Knots) K /= Total;
  Knots.back() = 1;
  for (const TFPoint P : Distinct) {
    XAxis.Y.push_back(P.X);
    YAxis.Y.push_back(P.Y);
  }
  Solve(XAxis);
  Solve(YAxis);
}

// Second derivatives at the knots (0 at both ends): the tridiagonal system
// solved by forward elimination and back substitution.
void TSplineFit::Solve(TAxis& Axis) const {
  const std::size_t N = Knots.size();
  Axis.Z.assign(N, 0);
  // Two points have no inner knot: Z stays 0 and the curve is a straight line.
  if (N < 3) return;
  std::vector<Extended> Diag(N, 0), Rhs(N, 0);
  // Knots 0, 0.5, 1 with values 0, 1, 0 give Diag 2 and Rhs -24, hence Z = -12 in the middle.
  for (std::size_t i = 1; i + 1 < N; ++i) {
    const Extended H0 = Knots[i] - Knots[i - 1];
    const Extended H1 = Knots[i + 1] - Knots[i];
    Diag[i] = 2 * (H0 + H1);
    Rhs[i] = 6 * ((Axis.Y[i + 1] - Axis.Y[i]) / H1 - (Axis.Y[i] - Axis.Y[i - 1]) / H0);
  }
  for (std::size_t i = 2; i + 1 < N; ++i) {
    const Extended H0 = Knots[i] - Knots[i - 1];
    const Extended M = H0 / Diag[i - 1];
    Diag[i] -= M * H0;
    Rhs[i] -= M * Rhs[i - 1];
  }
  for (std::size_t i = N - 2; i >= 1; --i) {
    const Extended H1 = Knots[i + 1] - Knots[i];
    Axis.Z[i] = (Rhs[i] - H1 * Axis.Z[i + 1]) / Diag[i];
  }
}

Extended TSplineFit::Eval(const TAxis& Axis, Extended T) const {
  std::size_t Lo = 0, Hi = Knots.size() - 1;
  while (Hi - Lo > 1) {
    const std::size_t Mid = (Lo + Hi) / 2;
    (Knots[Mid] > T ? Hi : Lo) = Mid;
  }
  const Extended H = Knots[Hi] - Knots[Lo];
  const Extended U = (T - Knots[Lo]) / H;
  // F is 0 at both 0 and 1, so at a knot the curve meets its passing point exactly.
  const auto F = [](Extended V) { return V * (V * V - 1); };
  return (F(U) * Axis.Z[Hi] + F(1 - U) * Axis.Z[Lo]) / 6 * H * H + U * Axis.Y[Hi] + (1 - U) * Axis.Y[Lo];
}

TFPoint TSplineFit::At(Extended T) const {
  if (!Valid()) return {};
  T = std::clamp<Extended>(T, 0, 1);
  return {static_cast<float>(Eval(XAxis, T)), static_cast<float>(Eval(YAxis, T))};
}

std::vector<TFPoint> SplineCurvePoints(const std::vector<TFPoint>& Points, Extended Step) {
  const TSplineFit Fit(Points);
  if (!Fit.Valid() || !(Step > 0)) return {};
  const Extended S = std::min<Extended>(Step / Fit.Length(), 0.1);
  // Counting steps keeps the sampling free of accumulated rounding.
  const auto Count = static_cast<long>(std::ceil(1 / S - 1e-9));
  std::vector<Extended> Params;
  Params.reserve(static_cast<std::size_t>(Count) + Fit.KnotParameters().size());
  // The steps stop short of 1, which the last knot supplies: step 30 on length 100 is capped to
  // 0.1 and gives 0 to 0.9.
  for (long i = 0; i < Count; ++i) Params.push_back(static_cast<Extended>(i) * S);
  Params.insert(Params.end(), Fit.KnotParameters().begin(), Fit.KnotParameters().end());
  std::sort(Params.begin(), Params.end());
  // A step landing on a passing point is that point.
  const Extended Near = S * 1e-6;
  std::vector<TFPoint> Curve;
  Curve.reserve(Params.size());
  Extended Last = -1;
  for (const Extended T : Params) {
    if (T - Last <= Near) continue;
    Curve.push_back(Fit.At(T));
    Last = T;
  }
  return Curve;
}

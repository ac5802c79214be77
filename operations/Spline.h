#pragma once
// The spline curve through passing points: X(t) and Y(t) are natural cubic
// splines (second derivative 0 at both ends) over the cumulative chord
// length, scaled so that t runs from 0 to 1; the curve is sampled in steps
// of the sketch step along t and drawn as a polyline.

#include <vector>

#include "core/MvkTypes.h"

// The smallest step size a spline or freehand line accepts: a typed value
// is rounded to one decimal, and a step that rounds to 0 would never reach
// the end of the curve.
inline constexpr Extended kMinSketchStep = 0.1;

// A typed step size rounded to one decimal; 0 when it falls below
// kMinSketchStep (or is not a number).
Extended SketchStepOf(Extended Typed);

class TSplineFit {
 public:
  // Points closer than a micrometre to the one before are dropped, so that
  // coincident passing points give no interval of zero length.
  explicit TSplineFit(const std::vector<TFPoint>& Points);
  // False with fewer than two distinct points.
  bool Valid() const { return Knots.size() >= 2; }
  // The total chord length through the distinct points.
  Extended Length() const { return Total; }
  // The point of parameter T (clamped to 0..1).
  TFPoint At(Extended T) const;
  // The parameters of the distinct passing points, 0 to 1.
  const std::vector<Extended>& KnotParameters() const { return Knots; }

 private:
  struct TAxis {
    std::vector<Extended> Y;
    std::vector<Extended> Z;
  };
  void Solve(TAxis& Axis) const;
  Extended Eval(const TAxis& Axis, Extended T) const;

  std::vector<Extended> Knots;  // parameters 0..1
  TAxis XAxis;
  TAxis YAxis;
  Extended Total = 0;
};

// The sampled curve from t = 0 to 1 in parameter steps of Step / length
// but at most 0.1, with every passing point's own parameter added, so that
// the polyline runs exactly through the points it was given; empty when the
// points give no curve or Step is not positive.
std::vector<TFPoint> SplineCurvePoints(const std::vector<TFPoint>& Points, Extended Step);

#include "operations/CentreLine.h"

#include <cmath>

#include "core/MvkGeometry.h"

namespace {

TFPoint CentreMiddle(TFPoint P, TFPoint Q) {
  return TFPoint{static_cast<float>((static_cast<Extended>(P.X) + Q.X) / 2),
                 static_cast<float>((static_cast<Extended>(P.Y) + Q.Y) / 2)};
}

// The direction from P to Q in degrees, in [0, 360).
Extended CentreDirection(TFPoint P, TFPoint Q) {
  Extended D = std::atan2(static_cast<Extended>(Q.Y) - P.Y, static_cast<Extended>(Q.X) - P.X) / RadiansPerDegree;
  if (D < 0) D += 360;
  return D >= 360 ? 0 : D;
}

// The end of line A-B on the side of X where the line was clicked: the
// first point when the click lies farther from the second point than X.
TFPoint ClickedArmEnd(TFPoint A, TFPoint B, TFPoint X, TFPoint Click) {
  return FPointDistance(Click, B) > FPointDistance(X, B) ? A : B;
}

}  // namespace

TCentreLine CentreOfLines(TFPoint A1, TFPoint B1, TFPoint Click1, TFPoint A2, TFPoint B2, TFPoint Click2) {
  TFPoint X;
  const uint8_t Meet = LineIntersection(X, A1, B1, A2, B2);
  if (Meet >= 4) return {CentreMiddle(A1, A2), CentreDirection(A1, B1)};
  const Extended Arm1 = CentreDirection(X, ClickedArmEnd(A1, B1, X, Click1));
  const Extended Arm2 = CentreDirection(X, ClickedArmEnd(A2, B2, X, Click2));
  // The mean may point away from the angle between the arms; it is the same
  // line either way.
  return {X, (Arm1 + Arm2) / 2};
}

TCentreLine CentreOfPointAndLine(TFPoint P, TFPoint A, TFPoint B) { return {CentreMiddle(P, A), CentreDirection(A, B)}; }

TCentreLine CentreOfPoints(TFPoint P, TFPoint Q) {
  Extended D = CentreDirection(P, Q) + 90;
  if (D >= 360) D -= 360;
  return {CentreMiddle(P, Q), D};
}

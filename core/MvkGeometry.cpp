#include "core/MvkGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr Extended ThreeHalfPi = 3 * HalfPi;
// SnapToAxisDirection points downwards with pi as a single (3.1415927), so a
// point snapped down lies off the axis by about Dist * 8.7e-8; drawings and
// their coordinates are kept exactly as this constant makes them.
constexpr float SinglePi = 3.14159265358979f;
// Coordinate differences below this count as zero when classifying a line as
// vertical or horizontal.
constexpr Extended AxisEpsilon = 0.00001L;

// Direction of (dx, dy) in the convention chosen by Mode. Axis directions give
// exact constants so that callers can compare them without a tolerance.
Extended DirectionAngle(Extended dx, Extended dy, uint8_t Mode) {
  if (dx == 0 && dy == 0) return 0;
  if (Mode == 2 || Mode == 3) {
    if (dx == 0) return dy > 0 ? HalfPi : -HalfPi;
    if (dy == 0) return dx > 0 ? 0 : PiExt;
    Extended a;
    if (dx > 0) a = std::atan(dy / dx);
    else if (dy < 0) a = -std::atan(dx / dy) - HalfPi;
    else a = std::atan(dy / dx) + PiExt;
    if (Mode == 3) {
      if (a > PiExt) a -= TwoPi;
      if (a < -PiExt) a += TwoPi;
    }
    return a;
  }
  const Extended dyv = Mode == 0 ? -dy : dy;
  if (dx == 0) return dyv > 0 ? 0 : PiExt;
  if (dyv == 0) return dx > 0 ? HalfPi : ThreeHalfPi;
  Extended t = std::atan(dx / dyv);
  if (dyv < 0) t += PiExt;
  else if (t < 0) t += TwoPi;
  // A direction a hair left of the zero direction can round up to 2pi; keep
  // the result inside [0, 2pi) so that equal directions compare equal.
  if (t >= TwoPi) t -= TwoPi;
  return t;
}

Extended Bearing(TFPoint P, TFPoint Q) { return FPointAngle(P, Q, 1); }
Extended DownAngle(TFPoint P, TFPoint Q) { return FPointAngle(P, Q, 0); }

// True when two directions are equal or opposite, i.e. equal modulo pi, so
// that angles on either side of the 0/2pi seam are recognised as the same line.
bool SameLineDirection(Extended a, Extended b) {
  Extended d = std::fmod(std::fabs(a - b), PiExt);
  return std::min(d, PiExt - d) < AngleTolerance;
}

TFPoint StoreF(Extended X, Extended Y) {
  return TFPoint{static_cast<float>(X), static_cast<float>(Y)};
}

// The line through P1 and P2 (distinct) in a form that both circle cuts share:
// the unit direction, the distance of Centre along it from P1 and its distance
// from the line. The cross product keeps a line along an axis exact, so a line
// touching the circle is found at exactly R.
struct LineAgainstPoint {
  Extended ux;
  Extended uy;
  Extended along;
  Extended off;
};

LineAgainstPoint MeasureLine(TFPoint P1, TFPoint P2, TFPoint Centre) {
  const Extended dx = Extended(P2.X) - P1.X;
  const Extended dy = Extended(P2.Y) - P1.Y;
  const Extended len = std::sqrt(dx * dx + dy * dy);
  const Extended cx = Extended(Centre.X) - P1.X;
  const Extended cy = Extended(Centre.Y) - P1.Y;
  return {dx / len, dy / len, (cx * dx + cy * dy) / len, std::fabs(dx * cy - dy * cx) / len};
}

// The line through P1 and P2 cut by the circle: the far and near points along
// the direction P1->P2, at the foot of the centre plus and minus the half chord
// (the law of sines in the triangle P1, centre, cut point, solved without
// dividing by the sine of the angle at P1, so a line through the centre needs
// no case of its own and a tangent gives the same point twice). False when the
// circle has no size or the computation has no finite answer.
bool CutLineWithCircle(TFPoint P1, TFPoint P2, TFPoint Centre, Extended R, TFPoint& Far,
                       TFPoint& Near) {
  if (!(R > 0)) return false;
  const LineAgainstPoint m = MeasureLine(P1, P2, Centre);
  const Extended half = std::sqrt(std::max(Extended(0), R * R - m.off * m.off));
  const Extended tFar = m.along + half;
  const Extended tNear = m.along - half;
  if (!std::isfinite(tFar) || !std::isfinite(tNear)) return false;
  Far = StoreF(P1.X + tFar * m.ux, P1.Y + tFar * m.uy);
  Near = StoreF(P1.X + tNear * m.ux, P1.Y + tNear * m.uy);
  return true;
}

// Intersections of two circles; the first has the larger radius. P1 lies right
// of the directed line from the first centre to the second.
bool IntersectCircles(TFPoint& P1, TFPoint& P2, TFPoint A, Extended RA, TFPoint B, Extended RB) {
  const double d = static_cast<double>(FPointDistance(A, B));
  if (d == 0 || RA + RB < d) return false;
  const Extended x = (Extended(d) * d + RA * RA - RB * RB) / (2 * Extended(d));
  const double h2 = static_cast<double>(RA * RA - x * x);
  if (h2 <= 0) return false;
  // h2 is rounded to double, which may push the ratio a hair above 1.
  const Extended ratio = std::min(Extended(std::sqrt(Extended(h2)) / RA), Extended(1));
  const Extended psi = std::asin(ratio);
  const Extended beta = Bearing(A, B);
  TFPoint right;
  TFPoint left;
  PolarOffset(A, right, RA, beta + psi);
  PolarOffset(A, left, RA, beta - psi);
  P1 = right;
  P2 = left;
  return true;
}

// Solves the natural-spline system for one coordinate V over the knots T.
void SolveSplineAxis(int N, const std::vector<double>& T, const std::vector<double>& V,
                     std::vector<double>& Z) {
  Z.assign(N + 1, 0.0);
  if (N < 3) return;
  std::vector<Extended> diag(N + 1, 0);
  std::vector<Extended> rhs(N + 1, 0);
  auto h = [&T](int i) { return Extended(T[i + 1]) - T[i]; };
  auto s = [&](int i) { return (Extended(V[i + 1]) - V[i]) / h(i); };
  for (int i = 2; i <= N - 1; ++i) {
    diag[i] = 2 * (Extended(T[i + 1]) - T[i - 1]);
    rhs[i] = s(i) - s(i - 1);
  }
  for (int i = 3; i <= N - 1; ++i) {
    const Extended f = h(i - 1) / diag[i - 1];
    diag[i] -= f * h(i - 1);
    rhs[i] -= f * rhs[i - 1];
  }
  Extended next = 0;
  for (int i = N - 1; i >= 2; --i) {
    next = (rhs[i] - h(i) * next) / diag[i];
    Z[i] = static_cast<double>(next);
  }
}

Extended SplineValue(int lo, const std::vector<double>& T, const std::vector<double>& V,
                     const std::vector<double>& Z, double Param) {
  const Extended h = Extended(T[lo + 1]) - T[lo];
  if (h == 0) return V[lo];
  const Extended e = (Param - Extended(T[lo])) / h;
  const Extended f = 1 - e;
  return (e * (e * e - 1) * Z[lo + 1] + f * (f * f - 1) * Z[lo]) * h * h + e * V[lo + 1] +
         f * V[lo];
}

}  // namespace

TFPoint MakeFPoint(float X, float Y) { return TFPoint{X, Y}; }

TDPoint MakeDPoint(double X, double Y) { return TDPoint{X, Y}; }

Extended FPointDistance(TFPoint P, TFPoint Q) {
  const Extended dx = Extended(P.X) - Q.X;
  const Extended dy = Extended(P.Y) - Q.Y;
  const Extended s = dx * dx + dy * dy;
  return s > 0 ? std::sqrt(s) : 0;
}

Extended DPointDistance(TDPoint P, TDPoint Q) {
  const Extended dx = Extended(P.X) - Q.X;
  const Extended dy = Extended(P.Y) - Q.Y;
  const Extended s = dx * dx + dy * dy;
  return s > 0 ? std::sqrt(s) : 0;
}

Extended FPointAngle(TFPoint P, TFPoint Q, uint8_t Mode) {
  return DirectionAngle(Extended(Q.X) - P.X, Extended(Q.Y) - P.Y, Mode);
}

Extended DPointAngle(TDPoint P, TDPoint Q, uint8_t Mode) {
  return DirectionAngle(Extended(Q.X) - P.X, Extended(Q.Y) - P.Y, Mode);
}

Extended VertexAngle(TFPoint P1, TFPoint P2, TFPoint P3, uint8_t Mode) {
  if (Mode == 2) {
    Extended a = FPointAngle(P1, P2, 2) - FPointAngle(P1, P3, 2);
    if (a > PiExt) a -= TwoPi;
    if (a < -PiExt) a += TwoPi;
    return a;
  }
  Extended a = Bearing(P2, P3) - Bearing(P2, P1);
  if (a < 0) a += TwoPi;
  return a;
}

float FoldAngle(Extended A) {
  if (!std::isfinite(A)) return 0.0f;
  A = std::fmod(A, TwoPi);
  if (A < 0) A += TwoPi;
  const auto F = static_cast<float>(A);
  return static_cast<Extended>(F) >= TwoPi || F < 0.0f ? 0.0f : F;
}

void PolarPoint(TFPoint& P, Extended R, Extended A) { P = StoreF(R * std::sin(A), R * std::cos(A)); }

void PolarOffset(TFPoint P, TFPoint& Q, Extended R, Extended A) {
  Q = StoreF(P.X + R * std::sin(A), P.Y + R * std::cos(A));
}

void BearingOffset(TFPoint P, TFPoint& Q, Extended R, Extended A) {
  Q = StoreF(P.X + R * std::cos(A), P.Y + R * std::sin(A));
}

void PolarFromDirection(TFPoint P, TFPoint Q, TFPoint& Out, Extended R, Extended A) {
  Extended b = Bearing(P, Q) + A;
  if (b > TwoPi) b -= TwoPi;
  PolarOffset(P, Out, R, b);
}

void ParallelOffset(TFPoint P, TFPoint Q, TFPoint& P2, Extended R, Extended A, TFPoint& Q2) {
  Extended b = Bearing(P, Q) + A;
  if (b > TwoPi) b -= TwoPi;
  const Extended vx = R * std::sin(b);
  const Extended vy = R * std::cos(b);
  P2 = StoreF(P.X + vx, P.Y + vy);
  Q2 = StoreF(Q.X + vx, Q.Y + vy);
}

void PointTowards(TFPoint P, TFPoint& Q, Extended D) { PolarOffset(P, Q, D, Bearing(P, Q)); }

namespace {

// Signed distance from P to the foot of Q on the line through P at math angle A.
Extended ProjectionLength(TFPoint P, TFPoint Q, Extended A) {
  return FPointDistance(P, Q) * std::cos(A - FPointAngle(P, Q, 2));
}

}  // namespace

void ProjectByAngle(TFPoint P, TFPoint& Q, Extended A) {
  PolarOffset(P, Q, ProjectionLength(P, Q, A), HalfPi - A);
}

bool ProjectByAngleChecked(TFPoint P, TFPoint& Q, Extended A) {
  const Extended L = ProjectionLength(P, Q, A);
  if (L < 0) return false;
  PolarOffset(P, Q, L, HalfPi - A);
  return true;
}

void SnapToAxisDirection(TFPoint& P, TFPoint Base, Extended Dist) {
  const float a = static_cast<float>(DownAngle(Base, P));
  Extended bearing;
  if (a < QuarterPi || a > 7 * QuarterPi) bearing = SinglePi;       // -Y
  else if (a < 3 * QuarterPi) bearing = HalfPi;                      // +X
  else if (a < 5 * QuarterPi) bearing = 0;                           // +Y
  else bearing = ThreeHalfPi;                                        // -X
  PolarOffset(Base, P, Dist, bearing);
}

void RotatedRectCorners(TFPoint& C1, TFPoint& C2, TFPoint& C3, double Angle, TFPoint& C4) {
  const double a = static_cast<double>(FPointAngle(C1, C2, 3));
  const double L = static_cast<double>(FPointDistance(C1, C2) * std::cos(Extended(Angle) - a));
  const double g = static_cast<double>(L * std::cos(Extended(Angle)));
  const double h = static_cast<double>(L * std::sin(Extended(Angle)));
  C3 = StoreF(Extended(C2.X) - g, Extended(C2.Y) - h);
  C4 = StoreF(Extended(C1.X) + g, Extended(C1.Y) + h);
  Extended aPrime = a;
  if (a < 0) aPrime += PiExt;
  const Extended turn = aPrime - Angle;
  if (turn > 0 && turn < HalfPi) {
    std::swap(C1, C3);
    std::swap(C2, C4);
  }
}

void SortCorners(TFPoint P, TFPoint Q, float& X1, float& Y1, float& X2, float& Y2) {
  if (P.X >= Q.X) {
    X1 = Q.X;
    X2 = P.X;
  } else {
    X1 = P.X;
    X2 = Q.X;
  }
  if (P.Y >= Q.Y) {
    Y1 = Q.Y;
    Y2 = P.Y;
  } else {
    Y1 = P.Y;
    Y2 = Q.Y;
  }
}

void TriangleSides(Extended& S1, Extended& S2, Extended& S3, TFPoint P1, TFPoint P2, TFPoint P3) {
  S1 = FPointDistance(P1, P2);
  S2 = FPointDistance(P3, P1);
  S3 = FPointDistance(P3, P2);
}

bool TriangleHeight(Extended& H, Extended Base, Extended Side2, Extended Side3) {
  if (Base <= 0 || Side2 <= 0 || Side3 <= 0) {
    H = 0;
    return false;
  }
  const Extended s = (Base + Side2 + Side3) / 2;
  // Rounding makes Heron's product slightly negative for nearly collinear
  // points; the height is then 0, never NaN.
  const Extended product = std::max(Extended(0), s * (s - Base) * (s - Side2) * (s - Side3));
  H = 2 * std::sqrt(product) / Base;
  if (Side3 < Side2) return Side2 * Side2 < Base * Base + Side3 * Side3;
  return Side3 * Side3 < Base * Base + Side2 * Side2;
}

Extended LineSide(TFPoint A, TFPoint B, TFPoint P) {
  return (Extended(B.X) - A.X) * (Extended(P.Y) - A.Y) - (Extended(B.Y) - A.Y) * (Extended(P.X) - A.X);
}

bool StrictlyInsideRect(TFPoint P, TFPoint C1, TFPoint C2) {
  return std::min(C1.X, C2.X) < P.X && P.X < std::max(C1.X, C2.X) && std::min(C1.Y, C2.Y) < P.Y &&
         P.Y < std::max(C1.Y, C2.Y);
}

Extended DistanceToLine(TFPoint P, TFPoint A, TFPoint B) {
  Extended toA;
  Extended toB;
  Extended base;
  TriangleSides(toA, toB, base, P, A, B);
  Extended H;
  TriangleHeight(H, base, toB, toA);
  return H;
}

Extended PerpendicularDistance(TFPoint P, TFPoint A, TFPoint B) {
  const Extended DX = static_cast<Extended>(B.X) - A.X;
  const Extended DY = static_cast<Extended>(B.Y) - A.Y;
  const Extended PX = static_cast<Extended>(P.X) - A.X;
  const Extended PY = static_cast<Extended>(P.Y) - A.Y;
  const Extended Length = std::hypot(DX, DY);
  if (Length == 0) return std::hypot(PX, PY);
  return std::fabs(DX * PY - DY * PX) / Length;
}

TFPoint FootOnLine(TFPoint From, TFPoint P, Extended Angle) {
  const Extended C = std::cos(Angle);
  const Extended S = std::sin(Angle);
  const Extended D = (static_cast<Extended>(P.X) - From.X) * C + (static_cast<Extended>(P.Y) - From.Y) * S;
  return TFPoint{static_cast<float>(From.X + D * C), static_cast<float>(From.Y + D * S)};
}

void PerpendicularFoot(TFPoint P, TFPoint A, TFPoint B, TFPoint& Foot) {
  // The orthogonal projection, signed along A->B, so that feet before A and
  // past B both land on the right side; a line of no length has its foot at A.
  const Extended dx = Extended(B.X) - A.X;
  const Extended dy = Extended(B.Y) - A.Y;
  const Extended len2 = dx * dx + dy * dy;
  if (len2 == 0) {
    Foot = A;
    return;
  }
  const Extended t = ((Extended(P.X) - A.X) * dx + (Extended(P.Y) - A.Y) * dy) / len2;
  Foot = StoreF(A.X + t * dx, A.Y + t * dy);
}

uint8_t Circumcircle(TFPoint P1, TFPoint P2, TFPoint P3, Extended& Radius, TFPoint& Centre) {
  // Two coinciding points leave the bisectors undefined: no circle, as for
  // collinear points.
  if (P1 == P2 || P1 == P3 || P2 == P3) {
    Centre = TFPoint{};
    Radius = 0;
    return 4;
  }
  const Extended d12 = FPointDistance(P1, P2);
  const Extended d13 = FPointDistance(P3, P1);
  TFPoint M1 = P2;
  PointTowards(P1, M1, d12 / 2);
  TFPoint E1;
  PolarFromDirection(M1, P1, E1, d12, HalfPi);
  TFPoint M2 = P3;
  PointTowards(P1, M2, d13 / 2);
  TFPoint E2;
  PolarFromDirection(M2, P1, E2, d13, HalfPi);
  TFPoint X = Centre;
  const uint8_t code = LineIntersection(X, M1, E1, M2, E2);
  if (code == 4 || code == 5) {
    Centre = TFPoint{};
    Radius = 0;
  } else {
    Centre = X;
    Radius = FPointDistance(Centre, P1);
  }
  return code;
}

Extended ArcLengthOf(Extended Radius, Extended Angle) { return Angle / TwoPi * (TwoPi * Radius); }

Extended ArcAngleOf(Extended Radius, Extended Length) {
  if (Radius == 0) return 0;  // no arc of any length on a circle of no size
  return Length / (TwoPi * Radius) * TwoPi;
}

void EllipsePoint(TFPoint Centre, TFPoint& P, Extended T, Extended Radius, Extended Tilt,
                  Extended Flatness) {
  const Extended c = std::cos(T);
  const Extended s = std::sin(T);
  const Extended ct = std::cos(Tilt);
  const Extended st = std::sin(Tilt);
  P = StoreF(Centre.X + Radius * c * ct - Flatness * Radius * s * st,
             Centre.Y + Flatness * Radius * s * ct + Radius * c * st);
}

void MakeArcBox(TFPoint Start, TFPoint Centre, float (&Box)[8], Extended Radius, Extended Tilt,
                Extended Flatness, Extended EndParam) {
  // Only a tilt of a whole number of half turns keeps the long axis along X.
  const Extended k = std::fmod(std::round(Tilt / PiExt * 1000000), Extended(1000000));
  const Extended across = Flatness * Radius;
  const Extended halfWidth = k == 0 ? Radius : across;
  const Extended halfHeight = k == 0 ? across : Radius;
  TFPoint E;
  EllipsePoint(Centre, E, EndParam, Radius, Tilt, Flatness);
  Box[0] = static_cast<float>(Centre.X - halfWidth);
  Box[1] = static_cast<float>(Centre.Y + halfHeight);
  Box[2] = static_cast<float>(Centre.X + halfWidth);
  Box[3] = static_cast<float>(Centre.Y - halfHeight);
  Box[4] = Start.X;
  Box[5] = Start.Y;
  Box[6] = E.X;
  Box[7] = E.Y;
}

namespace {

// Differences of a line's ends, zeroed along an axis the line (nearly) runs on.
struct AxisDeltas {
  Extended dx;
  Extended dy;
};

AxisDeltas LineDeltas(TFPoint P, TFPoint Q, Extended downAngle) {
  AxisDeltas d{Extended(Q.X) - P.X, Extended(Q.Y) - P.Y};
  const bool vertical = downAngle < AngleTolerance ||
                        std::fabs(downAngle - PiExt) < AngleTolerance ||
                        downAngle > TwoPi - AngleTolerance;
  const bool horizontal = std::fabs(downAngle - HalfPi) < AngleTolerance ||
                          std::fabs(downAngle - ThreeHalfPi) < AngleTolerance;
  if (vertical || std::fabs(d.dx) < AxisEpsilon) d.dx = 0;
  if (horizontal || std::fabs(d.dy) < AxisEpsilon) d.dy = 0;
  return d;
}

// Whether X lies outside the segment P-Q (a point on an end counts as on it).
bool OutsideSegment(TFPoint X, TFPoint P, TFPoint Q) {
  const double toP = static_cast<double>(FPointDistance(P, X));
  const double toQ = static_cast<double>(FPointDistance(Q, X));
  return std::max(toP, toQ) > static_cast<double>(FPointDistance(P, Q));
}

// Sets X for two non-parallel lines; false when they turn out parallel (X may
// then hold the one coordinate that two axis-parallel lines share).
bool IntersectNonParallel(TFPoint& X, TFPoint A1, TFPoint B1, TFPoint B2, AxisDeltas A,
                          AxisDeltas B) {
  if (A.dx == 0 && B.dy == 0) {
    X = TFPoint{A1.X, B1.Y};
  } else if (B.dx == 0 && A.dy == 0) {
    X = TFPoint{B1.X, A1.Y};
  } else if (A.dx == 0) {
    X.X = A1.X;
    if (B.dx == 0) return false;
    X.Y = static_cast<float>((Extended(A1.X) - B1.X) * B.dy / B.dx + B1.Y);
  } else if (A.dy == 0) {
    X.Y = A1.Y;
    if (B.dy == 0) return false;
    X.X = static_cast<float>(B1.X - (Extended(B1.Y) - A1.Y) * B.dx / B.dy);
  } else if (B.dx == 0) {
    X.X = B1.X;
    X.Y = static_cast<float>((Extended(B1.X) - A1.X) * A.dy / A.dx + A1.Y);
  } else if (B.dy == 0) {
    X.Y = B1.Y;
    X.X = static_cast<float>((Extended(B1.Y) - A1.Y) * A.dx / A.dy + A1.X);
  } else {
    const Extended mA = A.dy / A.dx;
    const Extended mB = (Extended(B2.Y) - B1.Y) / (Extended(B2.X) - B1.X);
    if (mA == mB) return false;
    X.X = static_cast<float>(((Extended(A1.X) - B1.X) * mB + B1.Y - A1.Y) / (mA - mB) + A1.X);
    X.Y = static_cast<float>((Extended(X.X) - A1.X) * mA + A1.Y);
  }
  return true;
}

}  // namespace

uint8_t LineIntersection(TFPoint& X, TFPoint A1, TFPoint A2, TFPoint B1, TFPoint B2) {
  const Extended a = DownAngle(A1, A2);
  const Extended b = DownAngle(B1, B2);
  if (SameLineDirection(a, b)) {
    const bool collinear = A1 == B1 || SameLineDirection(a, DownAngle(A1, B1));
    return collinear ? 5 : 4;
  }
  if (!IntersectNonParallel(X, A1, B1, B2, LineDeltas(A1, A2, a), LineDeltas(B1, B2, b))) {
    return 4;
  }
  const bool outA = OutsideSegment(X, A1, A2);
  const bool outB = OutsideSegment(X, B1, B2);
  if (outA && outB) return 1;
  if (outA) return 3;
  if (outB) return 2;
  return 0;
}

int ClipSegmentToCircle(TFPoint& P1, TFPoint& P2, TFPoint Centre, Extended R) {
  if (P1 == P2) return 0;  // a point has no line to clip along
  const TFPoint p1 = P1;
  const TFPoint p2 = P2;
  const bool p1Outside = FPointDistance(p1, Centre) > R;
  TFPoint far;
  TFPoint near;
  const bool cut = CutLineWithCircle(p1, p2, Centre, R, far, near);
  int result = 0;
  if (FPointDistance(p2, Centre) > R) {
    if (p1Outside && R < MeasureLine(p1, p2, Centre).off) return 0;
    if (!cut) return 0;
    P2 = far;
    result = 2;
  }
  if (p1Outside && cut) {
    P1 = near;
    result = result == 0 ? 1 : 3;
  }
  return result;
}

bool LineCircleIntersection(TFPoint& P1, TFPoint& P2, TFPoint Centre, Extended R) {
  if (P1 == P2) return false;  // no line through a single point
  if (R < MeasureLine(P1, P2, Centre).off) return false;
  TFPoint far;
  TFPoint near;
  if (!CutLineWithCircle(P1, P2, Centre, R, far, near)) return false;
  P1 = near;
  P2 = far;
  return true;
}

int LineEllipseIntersection(TFPoint& P1, TFPoint& P2, TFPoint Centre, Extended Radius,
                            Extended Flatness, Extended Tilt) {
  constexpr Extended Degree = PiExt / 180;
  TFPoint previous;
  EllipsePoint(Centre, previous, 0, Radius, Tilt, Flatness);
  TFPoint firstHit;
  int hits = 0;
  for (int j = 1; j <= 360; ++j) {
    TFPoint current;
    EllipsePoint(Centre, current, j * Degree, Radius, Tilt, Flatness);
    TFPoint X;
    if (LineIntersection(X, P1, P2, previous, current) == 0) {
      if (hits == 1) {
        P1 = firstHit;
        P2 = X;
        return 2;
      }
      firstHit = X;
      hits = 1;
    }
    previous = current;
  }
  return hits;
}

bool CircleCircleIntersection(TFPoint& P1, TFPoint& P2, TFPoint C1, TFPoint C2, Extended R1,
                              Extended R2) {
  if (R1 <= R2) return IntersectCircles(P1, P2, C2, R2, C1, R1);
  return IntersectCircles(P1, P2, C1, R1, C2, R2);
}

bool CircleCircleIntersectionOrdered(TFPoint& P1, TFPoint& P2, TFPoint C1, TFPoint C2,
                                     Extended R1, Extended R2) {
  if (R2 <= R1) return IntersectCircles(P1, P2, C1, R1, C2, R2);
  // Seen from C2 the sides are mirrored: exchange so that P1 stays right of C1->C2.
  return IntersectCircles(P2, P1, C2, R2, C1, R1);
}

bool PointInPolygon(TFPoint P, std::span<const TFPoint> Points) {
  if (Points.size() < 4) return false;
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    const Extended a = VertexAngle(Points[i], Points[i + 1], P, 2);
    if (a > 0 || a < -HalfPi) return false;
  }
  return true;
}

namespace {

// Moves the points so that each knot's parameter rounds to a value above the
// previous one (dropping exact and near duplicates) and fills T from 0 to 1.
// Returns the number of points kept.
int KeepDistinctKnots(int N, std::vector<double>& X, std::vector<double>& Y,
                      std::vector<double>& T) {
  std::vector<Extended> length(N + 1, 0);
  for (int i = 2; i <= N; ++i) {
    const Extended dx = Extended(X[i]) - X[i - 1];
    const Extended dy = Extended(Y[i]) - Y[i - 1];
    length[i] = length[i - 1] + std::sqrt(dx * dx + dy * dy);
  }
  const Extended total = length[N];
  T.assign(N + 1, 0.0);
  if (N < 2 || !(total > 0)) return std::min(N, 1);
  int kept = 1;
  for (int i = 2; i <= N; ++i) {
    const double t = static_cast<double>(length[i] / total);
    if (t == T[kept]) {
      // The last point always survives so the curve still ends on it; the
      // kept point just before it is the one that gives way.
      if (i < N) continue;
    } else {
      ++kept;
    }
    X[kept] = X[i];
    Y[kept] = Y[i];
    T[kept] = t;
  }
  return kept;
}

}  // namespace

void SplineFit(int& N, std::vector<double>& X, std::vector<double>& Y, std::vector<double>& T,
               std::vector<double>& ZX, std::vector<double>& ZY) {
  const int available = static_cast<int>(std::min(X.size(), Y.size())) - 1;
  N = std::clamp(N, 0, std::max(available, 0));
  N = KeepDistinctKnots(N, X, Y, T);
  X.resize(N + 1);
  Y.resize(N + 1);
  T.resize(N + 1);
  SolveSplineAxis(N, T, X, ZX);
  SolveSplineAxis(N, T, Y, ZY);
}

void SplinePoint(int N, const std::vector<double>& X, const std::vector<double>& Y,
                 const std::vector<double>& T, const std::vector<double>& ZX,
                 const std::vector<double>& ZY, double Param, TFPoint& P) {
  const std::size_t smallest = std::min({X.size(), Y.size(), T.size(), ZX.size(), ZY.size()});
  N = std::min(N, static_cast<int>(smallest) - 1);
  if (N < 1) return;
  if (N == 1) {
    P = TFPoint{static_cast<float>(X[1]), static_cast<float>(Y[1])};
    return;
  }
  int lo = 1;
  int hi = N;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (Param <= T[mid]) hi = mid;
    else lo = mid + 1;
  }
  if (lo > 1) --lo;
  const double x = static_cast<double>(SplineValue(lo, T, X, ZX, Param));
  const double y = static_cast<double>(SplineValue(lo, T, Y, ZY, Param));
  P = TFPoint{static_cast<float>(x), static_cast<float>(y)};
}

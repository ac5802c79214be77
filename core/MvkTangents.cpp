// Tangent lines to circles and circles tangent to lines.

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkConstructions.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"

namespace {

// Rounding in the distances can push the cosine of a touching configuration
// (tangent circles, a point on the circle) a hair past 1; that much still
// counts as touching.
constexpr Extended CosineSlack = 1e-12L;
// Likewise for a point on a line that a circle is to touch, relative to the
// square of the point's distance from the lines' crossing.
constexpr Extended TouchSlack = 1e-12L;

// arccos of Ratio, or nothing when the configuration has no tangent.
bool TangentAngle(Extended Ratio, Extended& Angle) {
  if (!std::isfinite(Ratio) || std::fabs(Ratio) > 1 + CosineSlack) return false;
  Angle = std::acos(std::fmax(Extended(-1), std::fmin(Extended(1), Ratio)));
  return true;
}

bool UsableRadius(Extended R) { return std::isfinite(R) && R > 0; }

bool TangentToPoint(TFPoint C1, Extended R1, TFPoint P1, TFPoint& P2) {
  const Extended d = FPointDistance(C1, P1);
  Extended g;
  if (d == 0 || !TangentAngle(R1 / d, g)) return false;
  if (VertexAngle(C1, P2, P1, 2) < 0) g = -g;
  BearingOffset(C1, P2, R1, FPointAngle(C1, P1, 2) + g);
  return true;
}

bool TangentToCircles(TFPoint C1, Extended R1, TFPoint C2, Extended R2, TFPoint& P1,
                      TFPoint& P2) {
  const Extended d = FPointDistance(C1, C2);
  if (d == 0) return false;
  const Extended p = FPointAngle(C1, C2, 2);
  const Extended s1 = VertexAngle(C1, P1, C2, 2);
  const Extended s2 = VertexAngle(C1, P2, C2, 2);
  Extended g;
  if ((s1 >= 0) == (s2 >= 0)) {
    // Outer tangent, on the side of both picks.
    if (!TangentAngle((R1 - R2) / d, g)) return false;
    if (s1 < 0) g = -g;
    BearingOffset(C1, P1, R1, p + g);
    BearingOffset(C2, P2, R2, p + g);
    return true;
  }
  // Crossing tangent through the point that divides C1C2 in the ratio of the
  // radii; its cosine R1 / (R1/(R1 + R2) d) is written without that division.
  if (!TangentAngle((R1 + R2) / d, g)) return false;
  if (s1 < 0) g = -g;
  BearingOffset(C1, P1, R1, p + g);
  BearingOffset(C2, P2, R2, p + g - PiExt);
  return true;
}

bool FinitePoint(TFPoint P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

// The full circle every circle construction returns, or null when the
// computed centre or radius is of no use (overflowed, or no size).
std::unique_ptr<TMvkArc> MakeCircle(TFPoint Centre, Extended Radius, uint8_t Group, uint8_t Layer,
                                    uint8_t Colour, uint8_t LineType) {
  const float r = static_cast<float>(Radius);
  if (!FinitePoint(Centre) || !std::isfinite(r) || !(r > 0)) return nullptr;
  return std::make_unique<TMvkArc>(Centre, 0, 0.0f, static_cast<float>(TwoPi), 0.0f, 1.0f, r,
                                   LineType, Colour, 0, Layer, Group);
}

bool Crossing(uint8_t Code) { return Code <= 3; }

bool HasLength(const TMvkLine& Line) { return !(Line.GetPos() == Line.GetEndPos()); }

// The unit vector from A to B, in extended precision; false when A == B.
bool UnitTowards(TFPoint A, TFPoint B, Extended& X, Extended& Y) {
  const Extended dx = Extended(B.X) - A.X;
  const Extended dy = Extended(B.Y) - A.Y;
  const Extended len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0)) return false;
  X = dx / len;
  Y = dy / len;
  return true;
}

// The direction of a line away from the point X where it crosses another:
// towards its end, or towards its start when the end lies at X.
bool RayFrom(TFPoint X, const TMvkLine& Line, Extended& UX, Extended& UY) {
  return UnitTowards(X, Line.GetEndPos(), UX, UY) || UnitTowards(X, Line.GetPos(), UX, UY);
}

}  // namespace

bool CircleTangentPoints(const TMvkArc& Circle1, const TMvkArc* Circle2, TFPoint& P1,
                         TFPoint& P2) {
  const Extended R1 = Circle1.GetRadius();
  if (!UsableRadius(R1)) return false;
  TFPoint Q1 = P1;
  TFPoint Q2 = P2;
  bool made;
  if (Circle2 == nullptr) {
    made = TangentToPoint(Circle1.GetPos(), R1, Q1, Q2);
  } else {
    const Extended R2 = Circle2->GetRadius();
    made = UsableRadius(R2) &&
           TangentToCircles(Circle1.GetPos(), R1, Circle2->GetPos(), R2, Q1, Q2);
  }
  if (!made || !FinitePoint(Q1) || !FinitePoint(Q2)) return false;
  P1 = Q1;
  P2 = Q2;
  return true;
}

std::unique_ptr<TMvkArc> CircleThrough3Points(TFPoint P1, TFPoint P2, TFPoint P3, uint8_t Group,
                                              uint8_t Layer, uint8_t Colour, uint8_t LineType) {
  Extended radius = 0;
  TFPoint centre;
  // 4: parallel bisectors (collinear points); 5: the bisectors coincide,
  // which rounding makes of two nearly equal points. Neither sets a centre.
  if (!Crossing(Circumcircle(P1, P2, P3, radius, centre))) return nullptr;
  return MakeCircle(centre, radius, Group, Layer, Colour, LineType);
}

std::unique_ptr<TMvkArc> CircleThrough2PointsTangent(TFPoint P1, TFPoint P2, const TMvkLine& Line,
                                                     uint8_t Group, uint8_t Layer, uint8_t Colour,
                                                     uint8_t LineType) {
  const TFPoint S = Line.GetPos();
  const TFPoint F = Line.GetEndPos();
  const Extended c = FPointDistance(P1, P2);
  if (c == 0 || S == F) return nullptr;
  // Points on opposite sides admit no touching circle; points both on the
  // line only one of no size. Decided here exactly, so that the rounding of
  // the midpoint below cannot turn either into a huge circle.
  const Extended side1 = LineSide(S, F, P1);
  const Extended side2 = LineSide(S, F, P2);
  if ((side1 < 0 && side2 > 0) || (side1 > 0 && side2 < 0)) return nullptr;
  if (side1 == 0 && side2 == 0) return nullptr;
  TFPoint M = P2;
  PointTowards(P1, M, c / 2);
  TFPoint E;
  PolarFromDirection(M, P1, E, c / 2, HalfPi);
  // Where the perpendicular bisector of the chord meets the line; a chord
  // perpendicular to the line leaves two equal circles and no choice.
  TFPoint X;
  if (!Crossing(LineIntersection(X, M, E, S, F))) return nullptr;
  const Extended h = FPointDistance(X, M);
  const Extended k = std::pow(std::tan(FPointAngle(P1, P2, 1) - FPointAngle(S, F, 1)), 2);
  // The centre lies x from M towards X, where x is the larger root of
  // k x^2 + 2 h x + (k + 1) c^2/4 - h^2 = 0. Written as the quotient below
  // the root needs no division by k, so a chord parallel to the line (k = 0)
  // gets its one circle too. With both points on one side the discriminant
  // is not negative; a point on the line makes it 0, which rounding may
  // take a hair below.
  const Extended discriminant = (k + 1) * (h * h - k * c * c / 4);
  if (!std::isfinite(discriminant)) return nullptr;
  const Extended denominator = std::sqrt(std::fmax(discriminant, Extended(0))) + h;
  if (!(denominator > 0)) return nullptr;
  const Extended x = (h * h - (k + 1) * c * c / 4) / denominator;
  TFPoint centre = X;
  PointTowards(M, centre, x);
  return MakeCircle(centre, FPointDistance(centre, P1), Group, Layer, Colour, LineType);
}

std::unique_ptr<TMvkArc> CircleThroughPointTangent2(TFPoint P, const TMvkLine& Line1,
                                                    const TMvkLine& Line2, uint8_t Group,
                                                    uint8_t Layer, uint8_t Colour,
                                                    uint8_t LineType) {
  if (!HasLength(Line1) || !HasLength(Line2)) return nullptr;
  TFPoint X;
  if (!Crossing(LineIntersection(X, Line1.GetPos(), Line1.GetEndPos(), Line2.GetPos(),
                                 Line2.GetEndPos()))) {
    return nullptr;
  }
  // The centre lies on the bisector of the angle between the two rays, at
  // t along it: its distance |t| sin a to either line (a the half angle)
  // equals its distance to P, so t^2 cos^2 a - 2 t q + p^2 = 0 with q the
  // component of XP along the bisector and p = |XP|. Taking the root nearer
  // X gives the circle through P and its mirror image in the bisector that
  // the chord construction would give, but stays exact when P lies on the
  // bisector, where that mirror image coincides with P.
  Extended u1x, u1y, u2x, u2y;
  if (!RayFrom(X, Line1, u1x, u1y) || !RayFrom(X, Line2, u2x, u2y)) return nullptr;
  const Extended sx = u1x + u2x;
  const Extended sy = u1y + u2y;
  const Extended sLen = std::sqrt(sx * sx + sy * sy);
  if (!(sLen > 0)) return nullptr;
  const Extended bx = sx / sLen;
  const Extended by = sy / sLen;
  const Extended cosA = u1x * bx + u1y * by;
  const Extended px = Extended(P.X) - X.X;
  const Extended py = Extended(P.Y) - X.Y;
  const Extended p2 = px * px + py * py;
  const Extended q = px * bx + py * by;
  Extended discriminant = q * q - p2 * cosA * cosA;
  if (p2 == 0 || !std::isfinite(discriminant)) return nullptr;
  // P on one of the lines gives 0, which rounding may take a hair below;
  // P in an angle beside the rays' one gives clearly less.
  if (discriminant < 0 && discriminant > -TouchSlack * p2) discriminant = 0;
  if (discriminant < 0) return nullptr;
  const Extended nearRoot = q + std::copysign(std::sqrt(discriminant), q);
  if (nearRoot == 0) return nullptr;
  const Extended t = p2 / nearRoot;
  const TFPoint centre{static_cast<float>(X.X + t * bx), static_cast<float>(X.Y + t * by)};
  const Extended radius = std::fabs(t) * std::fabs(u1x * by - u1y * bx);
  return MakeCircle(centre, radius, Group, Layer, Colour, LineType);
}

std::unique_ptr<TMvkArc> CircleTangentTo3Lines(const TMvkLine& Line1, const TMvkLine& Line2,
                                               const TMvkLine& Line3, uint8_t Group,
                                               uint8_t Layer, uint8_t Colour, uint8_t LineType) {
  if (!HasLength(Line1) || !HasLength(Line2) || !HasLength(Line3)) return nullptr;
  auto meet = [](const TMvkLine& A, const TMvkLine& B, TFPoint& V) {
    return Crossing(LineIntersection(V, A.GetPos(), A.GetEndPos(), B.GetPos(), B.GetEndPos()));
  };
  TFPoint V12, V13, V23;
  if (!meet(Line1, Line2, V12) || !meet(Line1, Line3, V13) || !meet(Line2, Line3, V23)) {
    return nullptr;
  }
  // Lines through one point form no triangle, and its bisectors no centre.
  if (V12 == V13 || V12 == V23 || V13 == V23) return nullptr;
  const Extended g = FPointDistance(V12, V13);
  TFPoint T12 = V23;
  PointTowards(V12, T12, g);
  TFPoint T13 = V23;
  PointTowards(V13, T13, g);
  const TFPoint D1{static_cast<float>((Extended(V13.X) + T12.X) / 2),
                   static_cast<float>((Extended(V13.Y) + T12.Y) / 2)};
  const TFPoint D2{static_cast<float>((Extended(V12.X) + T13.X) / 2),
                   static_cast<float>((Extended(V12.Y) + T13.Y) / 2)};
  TFPoint I;
  if (!Crossing(LineIntersection(I, V12, D1, V13, D2))) return nullptr;
  Extended radius;
  TriangleHeight(radius, g, FPointDistance(V12, I), FPointDistance(V13, I));
  return MakeCircle(I, radius, Group, Layer, Colour, LineType);
}

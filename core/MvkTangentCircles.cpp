// Centres of a circle of given radius touching two lines, circles or points.

#include "core/MvkTangentCircles.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"

namespace mvk_tangent_circles {
namespace {

// Rounding in a touching configuration leaves a square a hair off zero;
// this much of the configuration's own size squared still counts as 0.
constexpr Extended kSquareSlack = 1e-12L;
// A point read from a circle lies on it within the rounding of a single.
constexpr Extended kOnCircleSlack = 1e-6L;
// A bound that the radius reaches within rounding is still the bound.
constexpr Extended kBoundSlack = 1e-9L;

struct TVec {
  Extended X = 0;
  Extended Y = 0;
};

TVec Of(TFPoint P) { return {P.X, P.Y}; }
TVec operator+(TVec A, TVec B) { return {A.X + B.X, A.Y + B.Y}; }
TVec operator-(TVec A, TVec B) { return {A.X - B.X, A.Y - B.Y}; }
TVec operator*(TVec A, Extended K) { return {A.X * K, A.Y * K}; }
Extended Dot(TVec A, TVec B) { return A.X * B.X + A.Y * B.Y; }
Extended Cross(TVec A, TVec B) { return A.X * B.Y - A.Y * B.X; }
Extended Length(TVec A) { return std::sqrt(Dot(A, A)); }
TVec LeftNormal(TVec U) { return {-U.Y, U.X}; }

bool Finite(TVec V) { return std::isfinite(V.X) && std::isfinite(V.Y); }

bool Unit(TVec D, TVec& U) {
  const Extended L = Length(D);
  if (!(L > 0) || !std::isfinite(L)) return false;
  U = D * (1 / L);
  return true;
}

// Strictly to the right of the directed line U->V: a point on it is not.
bool RightOf(TFPoint U, TFPoint V, TFPoint P) { return LineSide(U, V, P) < 0; }
bool RightOfVec(TVec U, TVec V, TVec P) { return Cross(V - U, P - U) < 0; }

// Stores V in the slot; a value a single cannot hold leaves the slot invalid.
void Put(TTangentSlots& Slots, int Slot, TVec V) {
  const TFPoint P{static_cast<float>(V.X), static_cast<float>(V.Y)};
  Slots.Centres[static_cast<std::size_t>(Slot)] = P;
  Slots.Valid[static_cast<std::size_t>(Slot)] = Finite(V) && IsFinitePoint(P);
}

// The two common points of the circles (C1, R1) and (C2, R2), the one to the
// left of C1->C2 first. False unless they cross in two distinct points.
bool CrossingPoints(TVec C1, Extended R1, TVec C2, Extended R2, TVec& Left, TVec& Right) {
  R1 = std::fabs(R1);
  R2 = std::fabs(R2);
  TVec U;
  if (!Unit(C2 - C1, U)) return false;
  const Extended D = Length(C2 - C1);
  const Extended A = (D * D + R1 * R1 - R2 * R2) / (2 * D);
  const Extended H2 = R1 * R1 - A * A;
  const Extended Scale = std::max({R1 * R1, R2 * R2, D * D});
  if (!(H2 > kSquareSlack * Scale)) return false;
  const Extended H = std::sqrt(H2);
  const TVec Foot = C1 + U * A;
  Left = Foot + LeftNormal(U) * H;
  Right = Foot - LeftNormal(U) * H;
  return Finite(Left) && Finite(Right);
}

// The common points of the line through U and W with the circle (M, R), in
// their order along U->W. A line that touches gives the point twice.
bool LineMeets(TVec U, TVec W, TVec M, Extended R, TVec& First, TVec& Second) {
  TVec D;
  if (!Unit(W - U, D)) return false;
  const Extended T = Dot(M - U, D);
  const Extended E = Cross(D, M - U);
  Extended Disc = R * R - E * E;
  if (Disc < 0 && Disc > -kSquareSlack * std::max(R * R, E * E)) Disc = 0;
  if (!(Disc >= 0)) return false;
  const Extended S = std::sqrt(Disc);
  First = U + D * (T - S);
  Second = U + D * (T + S);
  return Finite(First) && Finite(Second);
}

// The line U->W moved by R to its right, or to its left with Left.
void Shifted(TVec U, TVec W, Extended R, bool Left, TVec& U2, TVec& W2) {
  TVec D;
  Unit(W - U, D);
  const TVec N = Left ? LeftNormal(D) : LeftNormal(D) * -1;
  U2 = U + N * R;
  W2 = W + N * R;
}

// Where the line through A1, A2 meets the line through B1, B2; false when
// they are parallel.
bool Meet(TVec A1, TVec A2, TVec B1, TVec B2, TVec& X) {
  TVec DA, DB;
  if (!Unit(A2 - A1, DA) || !Unit(B2 - B1, DB)) return false;
  const Extended C = Cross(DA, DB);
  if (!(std::fabs(C) > kSquareSlack)) return false;
  X = A1 + DA * (Cross(B1 - A1, DB) / C);
  return Finite(X);
}

TFilletResult Failed(Extended R, Extended Bound, Extended& Out) {
  if (!(Bound > 0) || !std::isfinite(Bound) || R > Bound * (1 + kBoundSlack)) return TFilletResult::Undefined;
  Out = Bound;
  return TFilletResult::TooSmall;
}

TFilletResult Done(const TTangentSlots& Slots) {
  return Slots.Any() ? TFilletResult::Found : TFilletResult::Undefined;
}

bool HasLength(const TTangentElement& Line) { return !(Line.P == Line.Q); }

bool OnCircle(TFPoint P, const TTangentElement& Circle) {
  return std::fabs(FPointDistance(P, Circle.P) - Circle.Radius) <= kOnCircleSlack * Circle.Radius;
}

TFilletResult TwoPoints(TFPoint S, TFPoint T, Extended R, TTangentSlots& Slots, Extended& Bound) {
  const Extended D = FPointDistance(S, T);
  if (!(D > 0)) return TFilletResult::Undefined;
  TVec Left, Right;
  if (!CrossingPoints(Of(S), R, Of(T), R, Left, Right)) return Failed(R, D / 2, Bound);
  Put(Slots, 0, Left);
  Put(Slots, 1, Right);
  return Done(Slots);
}

TFilletResult LineAndPoint(const TTangentElement& Line, TFPoint P, TFPoint F, Extended R, TTangentSlots& Slots,
                           Extended& Bound) {
  if (!HasLength(Line)) return TFilletResult::Undefined;
  TVec U, W;
  Shifted(Of(Line.P), Of(Line.Q), R, !RightOf(Line.P, Line.Q, P), U, W);
  TVec First, Second;
  if (!LineMeets(U, W, Of(P), R, First, Second)) return Failed(R, FPointDistance(P, F) / 2, Bound);
  const bool FirstRight = RightOfVec(Of(P), Of(F), First);
  Put(Slots, 0, FirstRight ? First : Second);
  Put(Slots, 1, FirstRight ? Second : First);
  return Done(Slots);
}

TFilletResult CircleAndPoint(const TTangentElement& Circle, TFPoint P, Extended R, TTangentSlots& Slots,
                             Extended& Bound) {
  const Extended D = FPointDistance(P, Circle.P);
  if (!(Circle.Radius > 0) || !(D > 0)) return TFilletResult::Undefined;
  TVec Out;
  if (OnCircle(P, Circle) && Unit(Of(P) - Of(Circle.P), Out)) {
    // Touching the circle at the point itself: once outside, once inside.
    Put(Slots, 0, Of(P) + Out * R);
    Put(Slots, 1, Of(P) - Out * R);
    return Done(Slots);
  }
  const Extended Rho = D >= Circle.Radius ? Circle.Radius + R : Circle.Radius - R;
  TVec Left, Right;
  if (!CrossingPoints(Of(P), R, Of(Circle.P), Rho, Left, Right)) {
    return Failed(R, std::fabs(D - Circle.Radius) / 2, Bound);
  }
  Put(Slots, 0, Right);
  Put(Slots, 1, Left);
  return Done(Slots);
}

TFilletResult TwoLines(const TTangentElement& L2, const TTangentElement& L1, Extended R, TTangentSlots& Slots) {
  if (!HasLength(L2) || !HasLength(L1)) return TFilletResult::Undefined;
  int Slot = 0;
  for (const bool Left2 : {false, true}) {
    TVec A1, A2;
    Shifted(Of(L2.P), Of(L2.Q), R, Left2, A1, A2);
    for (const bool Left1 : {false, true}) {
      TVec B1, B2, X;
      Shifted(Of(L1.P), Of(L1.Q), R, Left1, B1, B2);
      if (Meet(A1, A2, B1, B2, X)) Put(Slots, Slot, X);
      ++Slot;
    }
  }
  // Parallel lines: no crossing of their offsets, no slot.
  return Done(Slots);
}

// One pair of slots of a line with a circle: the common points of the
// shifted line U->W with the circle (M, Rho), the one earlier along U->W in
// the even slot.
void LinePair(TVec U, TVec W, TVec M, Extended Rho, int Even, TTangentSlots& Slots) {
  TVec First, Second;
  if (!LineMeets(U, W, M, Rho, First, Second)) return;
  Put(Slots, Even, First);
  Put(Slots, Even + 1, Second);
}

TFilletResult LineAndCircle(const TTangentElement& Line, const TTangentElement& Circle, TFPoint F, Extended R,
                            TTangentSlots& Slots, Extended& Bound) {
  if (!HasLength(Line) || !(Circle.Radius > 0)) return TFilletResult::Undefined;
  // Each pair runs so that its odd slot lies right of the ray M->F.
  const bool Forward = RightOf(Line.P, Line.Q, Circle.P);
  const TVec A = Of(Forward ? Line.P : Line.Q);
  const TVec B = Of(Forward ? Line.Q : Line.P);
  const TVec M = Of(Circle.P);
  for (const bool RightSide : {true, false}) {
    // Right of the line A->B is right of the line entity when Forward.
    TVec U, W;
    Shifted(A, B, R, RightSide != Forward, U, W);
    const int Base = RightSide ? 0 : 2;
    LinePair(U, W, M, Circle.Radius + R, Base, Slots);
    if (R < Circle.Radius) LinePair(U, W, M, Circle.Radius - R, Base + 4, Slots);
  }
  if (Slots.Any()) return TFilletResult::Found;
  return Failed(R, (FPointDistance(Circle.P, F) - Circle.Radius) / 2, Bound);
}

TFilletResult TwoCircles(const TTangentElement& First, const TTangentElement& Second, Extended R,
                         TTangentSlots& Slots, Extended& Bound) {
  if (!(First.Radius > 0) || !(Second.Radius > 0)) return TFilletResult::Undefined;
  const bool SecondSmaller = Second.Radius <= First.Radius;
  const TTangentElement& Small = SecondSmaller ? Second : First;
  const TTangentElement& Large = SecondSmaller ? First : Second;
  const Extended D = FPointDistance(Small.P, Large.P);
  if (!(D > 0)) return TFilletResult::Undefined;
  const TVec Ma = Of(Small.P);
  const TVec Mb = Of(Large.P);
  const Extended Ra = Small.Radius;
  const Extended Rb = Large.Radius;
  auto Pair = [&](int Even, Extended RhoA, Extended RhoB) {
    TVec Left, Right;
    if (!CrossingPoints(Ma, RhoA, Mb, RhoB, Left, Right)) return;
    Put(Slots, Even, Left);
    Put(Slots, Even + 1, Right);
  };
  Pair(0, Ra + R, Rb + R);
  if (R < Rb) Pair(2, Ra + R, Rb - R);
  if (R < Ra) {
    Pair(4, Ra - R, Rb + R);
    Pair(6, Ra - R, Rb - R);
  }
  if (Slots.Any()) return TFilletResult::Found;
  return Failed(R, std::max(D - Ra - Rb, Rb - Ra - D) / 2, Bound);
}

bool Valid(const TTangentSlots& Slots, int Slot) {
  return Slot >= 0 && Slot < kTangentSlotCount && Slots.Valid[static_cast<std::size_t>(Slot)];
}

// The slot, or for the pairs with circles its fallback Slot - Inside.
int Shown(const TTangentSlots& Slots, int Slot, int Inside) {
  if (Valid(Slots, Slot)) return Slot;
  return Valid(Slots, Slot - Inside) ? Slot - Inside : -1;
}

int CircleAndLineSlot(const TTangentElement& Line, const TTangentElement& Circle, TFPoint F,
                      const TTangentSlots& Slots, TFPoint P) {
  const int Inside = FPointDistance(P, Circle.P) < Circle.Radius ? 4 : 0;
  const bool RightOfLine = RightOf(Line.P, Line.Q, P);
  const bool RightOfRay = RightOf(Circle.P, F, P);
  const int K = RightOfLine ? (RightOfRay ? 1 : 0) : (RightOfRay ? 3 : 2);
  if (const int Slot = Shown(Slots, Inside + K, Inside); Slot >= 0) return Slot;
  // The offset line on this side misses the circle: the candidate on the
  // other side of the line, on the same side of the ray, stands in.
  return Valid(Slots, K ^ 2) ? K ^ 2 : -1;
}

int TwoCirclesSlot(const TTangentElement& First, const TTangentElement& Second, const TTangentSlots& Slots,
                   TFPoint P) {
  const bool SecondSmaller = Second.Radius <= First.Radius;
  const TTangentElement& Small = SecondSmaller ? Second : First;
  const TTangentElement& Large = SecondSmaller ? First : Second;
  const bool InSmall = FPointDistance(P, Small.P) < Small.Radius;
  const bool InLarge = FPointDistance(P, Large.P) < Large.Radius;
  const int Inside = InSmall ? (InLarge ? 6 : 4) : (InLarge ? 2 : 0);
  return Shown(Slots, Inside + (RightOf(Small.P, Large.P, P) ? 1 : 0), Inside);
}

int PointPairSlot(const TTangentElement& Point, const TTangentElement& Other, TFPoint F, const TTangentSlots& Slots,
                  TFPoint P) {
  if (Other.Kind == TTangentElement::teCircle && OnCircle(Point.P, Other)) {
    return Shown(Slots, FPointDistance(P, Other.P) >= Other.Radius ? 0 : 1, 0);
  }
  return Shown(Slots, RightOf(Point.P, F, P) ? 0 : 1, 0);
}

}  // namespace
}  // namespace mvk_tangent_circles

using namespace mvk_tangent_circles;

bool TTangentSlots::Any() const { return std::any_of(Valid.begin(), Valid.end(), [](bool V) { return V; }); }

TFPoint FilletReferencePoint(const TTangentElement& First, const TTangentElement& Second) {
  using K = TTangentElement;
  const TTangentElement* Line = First.Kind == K::teLine ? &First : (Second.Kind == K::teLine ? &Second : nullptr);
  const TTangentElement& Other = Line == &First ? Second : First;
  TFPoint F = First.P;
  if (Line != nullptr && Other.Kind != K::teLine) {
    if (HasLength(*Line)) PerpendicularFoot(Other.P, Line->P, Line->Q, F);
  } else if (First.Kind == K::teCircle && Second.Kind == K::tePoint) {
    F = First.P;
  } else if (Second.Kind == K::teCircle && First.Kind == K::tePoint) {
    F = Second.P;
  }
  return F;
}

TFilletResult FilletCentres(const TTangentElement& First, const TTangentElement& Second, TFPoint F, Extended R,
                            TTangentSlots& Slots, Extended& Bound) {
  using K = TTangentElement;
  Slots.Valid.fill(false);
  if (!(R > 0) || !std::isfinite(R)) return TFilletResult::Undefined;
  const auto Is = [&](K::TKind A, K::TKind B) { return First.Kind == A && Second.Kind == B; };
  if (Is(K::tePoint, K::tePoint)) return TwoPoints(First.P, Second.P, R, Slots, Bound);
  if (Is(K::teLine, K::tePoint)) return LineAndPoint(First, Second.P, F, R, Slots, Bound);
  if (Is(K::tePoint, K::teLine)) return LineAndPoint(Second, First.P, F, R, Slots, Bound);
  if (Is(K::teCircle, K::tePoint)) return CircleAndPoint(First, Second.P, R, Slots, Bound);
  if (Is(K::tePoint, K::teCircle)) return CircleAndPoint(Second, First.P, R, Slots, Bound);
  if (Is(K::teLine, K::teLine)) return TwoLines(First, Second, R, Slots);
  if (Is(K::teLine, K::teCircle)) return LineAndCircle(First, Second, F, R, Slots, Bound);
  if (Is(K::teCircle, K::teLine)) return LineAndCircle(Second, First, F, R, Slots, Bound);
  return TwoCircles(First, Second, R, Slots, Bound);
}

int FilletSlotAt(const TTangentElement& First, const TTangentElement& Second, TFPoint F, const TTangentSlots& Slots,
                 TFPoint P) {
  using K = TTangentElement;
  if (First.Kind == K::tePoint && Second.Kind == K::tePoint) {
    return Shown(Slots, RightOf(First.P, Second.P, P) ? 1 : 0, 0);
  }
  if (First.Kind == K::tePoint) return PointPairSlot(First, Second, F, Slots, P);
  if (Second.Kind == K::tePoint) return PointPairSlot(Second, First, F, Slots, P);
  if (First.Kind == K::teLine && Second.Kind == K::teLine) {
    const bool R2 = RightOf(First.P, First.Q, P);
    const bool R1 = RightOf(Second.P, Second.Q, P);
    return Shown(Slots, R2 ? (R1 ? 0 : 1) : (R1 ? 2 : 3), 0);
  }
  if (First.Kind == K::teLine) return CircleAndLineSlot(First, Second, F, Slots, P);
  if (Second.Kind == K::teLine) return CircleAndLineSlot(Second, First, F, Slots, P);
  return TwoCirclesSlot(First, Second, Slots, P);
}

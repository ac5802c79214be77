#pragma once
// The candidate centres of a circle of given radius that touches two
// elements, each a straight line (taken as infinite), a circle (an arc
// counts as its full circle) or a point the circle passes through. Up to
// eight candidates come in numbered slots whose meaning depends on the
// kinds of the two elements; the mouse chooses one of them by the side of
// the elements it lies on. No slot is ever marked valid unless it holds a
// centre that really was constructed, so nothing drawn or made from a valid
// slot carries a NaN or a stale value.

#include <array>
#include <cstdint>

#include "core/MvkTypes.h"

struct TTangentElement {
  enum TKind : uint8_t { tePoint, teLine, teCircle };
  TKind Kind = tePoint;
  TFPoint P;            // the point, a line's first point or a circle's centre
  TFPoint Q;            // a line's second point
  Extended Radius = 0;  // a circle's radius

  static TTangentElement Point(TFPoint At) { return {tePoint, At, At, 0}; }
  static TTangentElement Line(TFPoint A, TFPoint B) { return {teLine, A, B, 0}; }
  static TTangentElement Circle(TFPoint Centre, Extended R) { return {teCircle, Centre, Centre, R}; }
};

inline constexpr int kTangentSlotCount = 8;

struct TTangentSlots {
  std::array<TFPoint, kTangentSlotCount> Centres{};
  std::array<bool, kTangentSlotCount> Valid{};
  bool Any() const;
};

enum class TFilletResult : uint8_t {
  Found,      // at least one slot is valid
  TooSmall,   // no candidate for this radius; Bound holds the smallest radius that has one
  Undefined,  // the elements admit no construction at all, or one the slots cannot hold
};

// The reference point F the slots are ordered by: a point's foot on a line,
// a circle's centre's foot on a line, a circle's centre against a point;
// other pairs do not use it (First's point is given back).
TFPoint FilletReferencePoint(const TTangentElement& First, const TTangentElement& Second);

// Fills the slots for a circle of radius R (drawing units) touching First and
// Second. Every valid flag is cleared first; only the slots the pair uses
// are overwritten. Bound (drawing units) is set only for TooSmall.
//
// Slots by pair (either order unless said):
//   two points S, T: 0 left of S->T, 1 right of it;
//   a line and a point P: 0 right of the ray P->F, 1 left of it;
//   a circle (M) and a point P: 0 right of the ray P->M, 1 left of it;
//   two lines, First L2, Second L1: 0 right of both, 1 right of L2 and left
//     of L1, 2 left of L2 and right of L1, 3 left of both;
//   a line and a circle: 0..3 outside the circle, 4..7 inside it; 0, 1, 4, 5
//     right of the line; odd slots right of the ray M->F, even ones left;
//   two circles, a the smaller (Second on equal radii), b the other: 0, 1
//     outside both, 2, 3 inside b only, 4, 5 inside a only, 6, 7 inside
//     both; even slots left of Ma->Mb, odd ones right.
TFilletResult FilletCentres(const TTangentElement& First, const TTangentElement& Second, TFPoint F, Extended R,
                            TTangentSlots& Slots, Extended& Bound);

// The slot the mouse point P chooses among the filled slots: the slot of
// P's sides, or for a line with a circle and for two circles the candidate
// of the same sides outside the circles when that one is not valid. -1 when
// the slot it comes to is not valid.
int FilletSlotAt(const TTangentElement& First, const TTangentElement& Second, TFPoint F, const TTangentSlots& Slots,
                 TFPoint P);

#include "core/MvkConstructions.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"

namespace {

Extended FoldTurn(Extended A) {
  A = std::fmod(A, TwoPi);
  return A < 0 ? A + TwoPi : A;
}

// Whether the point X of the circle lies on the drawn part of Circle. A
// circle's outline point at parameter t lies in direction t + Tilt, so a
// circle given a tilt (as some files and rotations leave it) is tested on
// the part that is actually drawn.
bool OnArc(const TMvkArc& Circle, TFPoint X) {
  if (!Circle.IsOpenArc()) return true;
  const Extended direction = FPointAngle(Circle.GetPos(), X, 2);
  const Extended param = FoldTurn(direction - Circle.Tilt);
  return FoldTurn(param - Circle.StartAngle) <= Circle.Sweep();
}

// How the line's ends lie against the circle.
struct TrimSituation {
  TFPoint S, E;      // the line's scaled ends
  TFPoint O;         // the centre
  Extended R;        // the radius
  int State;         // 0 both ends outside, 1 start inside, 2 end inside, 3 both
  bool FootInside;   // the perpendicular from O meets the segment between its ends
  bool PickInside;   // the pick lies in or on the circle
};

TrimSituation Measure(const TMvkLine& Line, const TMvkArc& Circle, TFPoint Pick) {
  TrimSituation t;
  t.S = Line.GetPos();
  t.E = Line.GetEndPos();
  t.O = Circle.GetPos();
  t.R = Circle.GetRadius();
  Extended h;
  t.FootInside = TriangleHeight(h, FPointDistance(t.E, t.S), FPointDistance(t.E, t.O),
                                FPointDistance(t.O, t.S));
  t.State = 0;
  if (FPointDistance(t.O, t.S) <= t.R) t.State = 1;
  if (FPointDistance(t.O, t.E) <= t.R) t.State = t.State == 1 ? 3 : 2;
  t.PickInside = FPointDistance(t.O, Pick) <= t.R;
  return t;
}

// The line's new ends, and the far part when the line is split.
struct TrimResult {
  TFPoint Start, End;
  bool Split = false;
  TFPoint PartStart, PartEnd;
};

// The line as it stands, the starting point of every trim.
TrimResult Unchanged(const TrimSituation& t) {
  TrimResult r;
  r.Start = t.S;
  r.End = t.E;
  return r;
}

// Both crossings X1 (nearer the start along the line) and X2 are on the circle.
TrimResult TrimAtTwo(const TrimSituation& t, TFPoint X1, TFPoint X2) {
  TrimResult r = Unchanged(t);
  switch (t.State) {
    case 0:
      if (t.FootInside) {
        if (t.PickInside) {
          r.Start = X1;
          r.End = X2;
        } else {
          // Cut out the part inside the circle: the line keeps the near part.
          r.End = X1;
          r.Split = true;
          r.PartStart = X2;
          r.PartEnd = t.E;
        }
      } else if (FPointDistance(t.O, t.E) <= FPointDistance(t.O, t.S)) {
        r.End = X1;  // the end faces the circle: bring it onto the circle
      } else {
        r.Start = X2;
      }
      break;
    case 1:
      (t.PickInside ? r.End : r.Start) = X2;
      break;
    case 2:
      (t.PickInside ? r.Start : r.End) = X1;
      break;
    default:
      r.Start = X1;
      r.End = X2;
      break;
  }
  return r;
}

// Only the crossing X is on the arc.
TrimResult TrimAtOne(const TrimSituation& t, TFPoint X, TFPoint Pick) {
  TrimResult r = Unchanged(t);
  const bool wholeSide = t.State == 3 || (t.State == 0 && !t.FootInside);
  if (wholeSide) {
    // Nothing is cut off: the end nearer the crossing moves onto it.
    (FPointDistance(t.E, X) < FPointDistance(t.S, X) ? r.End : r.Start) = X;
  } else if (FPointDistance(t.S, Pick) >= FPointDistance(t.S, X)) {
    r.Start = X;  // the pick lies beyond the crossing: keep the part X..E
  } else {
    r.End = X;
  }
  return r;
}

// A line or part reduced to a point would vanish from the drawing while
// still being held by it; such a trim is not made.
bool HasLength(TFPoint A, TFPoint B) { return !(A == B); }

}  // namespace

std::unique_ptr<TMvkLine> TrimLineByCircle(TMvkLine& Line, const TMvkArc& Circle, TFPoint Pick) {
  if (Circle.Flatness != 1.0f) return nullptr;
  const TrimSituation t = Measure(Line, Circle, Pick);
  TFPoint X1 = t.S;
  TFPoint X2 = t.E;
  if (!LineCircleIntersection(X1, X2, t.O, t.R)) return nullptr;

  const bool on1 = OnArc(Circle, X1);
  const bool on2 = OnArc(Circle, X2);
  TrimResult r;
  if (on1 && on2) r = TrimAtTwo(t, X1, X2);
  else if (on1) r = TrimAtOne(t, X1, Pick);
  else if (on2) r = TrimAtOne(t, X2, Pick);
  else return nullptr;

  if (!HasLength(r.Start, r.End)) return nullptr;
  if (r.Split && !HasLength(r.PartStart, r.PartEnd)) return nullptr;
  std::unique_ptr<TMvkLine> part;
  if (r.Split) {
    part = std::make_unique<TMvkLine>(r.PartStart, 0, r.PartEnd, Line.LineType, Line.Color,
                                      Line.State, Line.Layer, Line.LayerGroup);
  }
  if (!(r.Start == t.S)) Line.SetPos(r.Start);
  if (!(r.End == t.E)) Line.SetEndPos(r.End);
  return part;
}

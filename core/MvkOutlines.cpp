// Measures of closed outlines: the inside test of a polyline and the area of
// a polygon of survey points.

#include <cmath>
#include <vector>

#include "core/MvkConstructions.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkServey.h"

namespace {

bool OnEdge(TFPoint A, TFPoint B, TFPoint P) {
  if (LineSide(A, B, P) != 0) return false;
  return std::fmin(A.X, B.X) <= P.X && P.X <= std::fmax(A.X, B.X) && std::fmin(A.Y, B.Y) <= P.Y &&
         P.Y <= std::fmax(A.Y, B.Y);
}

// Counts how the edges of an outline cross the ray from P to the left, each
// edge taken as half-open in Y so that a vertex on the ray counts once.
class EvenOddCounter {
 public:
  explicit EvenOddCounter(TFPoint P) : P_(P) {}

  void Edge(TFPoint A, TFPoint B) {
    if (OnOutline_) return;
    if (OnEdge(A, B, P_)) {
      OnOutline_ = true;
      return;
    }
    if ((A.Y > P_.Y) == (B.Y > P_.Y)) return;  // no crossing, or a level edge
    // The crossing lies left of P exactly when P lies on the outer side of
    // the edge as it runs: right of an upward edge, left of a downward one.
    const Extended side = LineSide(A, B, P_);
    if ((side < 0) == (B.Y > A.Y)) Inside_ = !Inside_;
  }

  bool Inside() const { return OnOutline_ || Inside_; }

 private:
  TFPoint P_;
  bool Inside_ = false;
  bool OnOutline_ = false;
};

// Twice the signed area of the ring of (X, Y) pairs by the coordinate
// method. Survey coordinates are kept to the millimetre: taken as whole
// millimetres and measured from the first point, every product and sum is
// exact, so an area cut to two decimals is cut from its true value however
// far the parcel lies from the origin (a double holds 6,808,993.123 only to
// a few 1e-10, enough to put an exact 1569.62 below its step).
template <class Points>
Extended TwiceArea(const Points& Ring) {
  const std::size_t n = Ring.size();
  if (n < 3) return 0;
  auto mm = [](double v) { return std::nearbyint(Extended(v) * 1000); };
  const Extended x0 = mm(Ring[0]->SurveyX);
  const Extended y0 = mm(Ring[0]->SurveyY);
  auto x = [&](std::size_t i) { return mm(Ring[i % n]->SurveyX) - x0; };
  auto y = [&](std::size_t i) { return mm(Ring[i % n]->SurveyY) - y0; };
  Extended sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += y(i) * (x(i + 1) - x(i + n - 1));
  return sum / 1000000;
}

}  // namespace

bool PointInsideCurve(TFPoint P, const TMvkCurve& Curve) {
  if (Curve.Segments.empty()) return false;
  EvenOddCounter counter(P);
  for (const auto& segment : Curve.Segments) counter.Edge(segment->GetPos(), segment->GetEndPos());
  // An outline left open is closed by its chord.
  const TFPoint first = Curve.Segments.front()->GetPos();
  const TFPoint last = Curve.Segments.back()->GetEndPos();
  if (!(first == last)) counter.Edge(last, first);
  return counter.Inside();
}

Extended SurveyPolygonArea(std::span<const TMvkServey* const> Points) {
  std::vector<const TMvkServey*> ring;
  ring.reserve(Points.size());
  for (const TMvkServey* point : Points) {
    if (point != nullptr) ring.push_back(point);
  }
  return std::fabs(TwiceArea(ring)) / 2;
}

std::optional<Extended> SurveyPolygonArea(std::span<const int32_t> Numbers,
                                          std::span<const std::unique_ptr<TMvkServey>> Lookup) {
  std::vector<const TMvkServey*> ring;
  ring.reserve(Numbers.size());
  for (const int32_t number : Numbers) {
    if (number < 0 || static_cast<std::size_t>(number) >= Lookup.size()) return std::nullopt;
    const TMvkServey* point = Lookup[static_cast<std::size_t>(number)].get();
    if (point == nullptr) return std::nullopt;
    ring.push_back(point);
  }
  return std::fabs(TwiceArea(ring)) / 2;
}

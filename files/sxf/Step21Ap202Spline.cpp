#include "files/sxf/Step21Ap202Spline.h"

#include <cmath>

namespace sxf {

namespace {

using step::TEntity;
using step::TValue;

// Above this a curve is taken as damaged: no drawing needs it, and the
// knot count checks below stay far from overflow.
constexpr double MaxDegree = 32;

const TValue* SplineParam(const TEntity* E, std::size_t i) {
  return E && i < E->Params.size() ? &E->Params[i] : nullptr;
}

bool Whole(const TValue* V, double Low, double High, int32_t& Out) {
  if (!V || !V->IsNumber() || V->Number != std::floor(V->Number) || V->Number < Low ||
      V->Number > High) {
    return false;
  }
  Out = static_cast<int32_t>(V->Number);
  return true;
}

bool ControlPoints(const step::TInstanceTable& Table, const TValue* List,
                   std::vector<TPoint2>& Points) {
  if (!List || List->Kind != TValue::List) return false;
  Points.clear();
  for (const TValue& V : List->Items) {
    const TEntity* P = V.Kind == TValue::Ref ? Table.Entity(V.Id, "CARTESIAN_POINT") : nullptr;
    const TValue* C = SplineParam(P, 1);
    if (!C || C->Kind != TValue::List || C->Items.size() < 2 || !C->Items[0].IsNumber() ||
        !C->Items[1].IsNumber()) {
      return false;
    }
    Points.push_back({C->Items[0].Number, C->Items[1].Number});
  }
  return true;
}

// Multiplicities and knots that fit Count control points of degree Degree.
bool KnotsFit(const TValue* Multiplicities, const TValue* Knots, std::size_t Count,
              int32_t Degree) {
  if (!Multiplicities || !Knots || Multiplicities->Kind != TValue::List ||
      Knots->Kind != TValue::List || Multiplicities->Items.size() != Knots->Items.size() ||
      Knots->Items.size() < 2) {
    return false;
  }
  std::size_t Sum = 0;
  for (std::size_t i = 0; i < Knots->Items.size(); ++i) {
    int32_t M = 0;
    if (!Whole(&Multiplicities->Items[i], 1, Degree + 1, M) || !Knots->Items[i].IsNumber()) {
      return false;
    }
    if (i > 0 && !(Knots->Items[i].Number > Knots->Items[i - 1].Number)) return false;
    Sum += static_cast<std::size_t>(M);
  }
  return Sum == Count + static_cast<std::size_t>(Degree) + 1;
}

}  // namespace

TBSplineRead ReadBSpline(const step::TInstanceTable& Table, const step::TInstance& I,
                         std::vector<TPoint2>& Points, bool& Closed) {
  // The curve's own attributes (degree, points, form, closed, self-
  // intersecting) follow the name in a simple instance; in a complex one
  // the name is the REPRESENTATION_ITEM's.
  const TEntity* Curve = nullptr;
  const TEntity* WithKnots = nullptr;
  std::size_t First = 1;
  if (I.Parts.size() == 1) {
    const std::string& N = I.Parts[0].Name;
    if (N != "B_SPLINE_CURVE_WITH_KNOTS" && N != "BEZIER_CURVE" && N != "UNIFORM_CURVE" &&
        N != "QUASI_UNIFORM_CURVE" && N != "B_SPLINE_CURVE") {
      return TBSplineRead::NotBSpline;
    }
    Curve = &I.Parts[0];
    if (N == "B_SPLINE_CURVE_WITH_KNOTS") WithKnots = Curve;
  } else {
    Curve = I.Part("B_SPLINE_CURVE");
    if (!Curve) return TBSplineRead::NotBSpline;
    First = 0;
    WithKnots = I.Part("B_SPLINE_CURVE_WITH_KNOTS");
  }
  int32_t Degree = 0;
  if (!Whole(SplineParam(Curve, First), 1, MaxDegree, Degree) ||
      !ControlPoints(Table, SplineParam(Curve, First + 1), Points) ||
      Points.size() < static_cast<std::size_t>(Degree) + 1) {
    return TBSplineRead::Damaged;
  }
  if (WithKnots) {
    // Simple: after the curve's five attributes; complex: its own part.
    const std::size_t K = WithKnots == Curve ? First + 5 : 0;
    if (!KnotsFit(SplineParam(WithKnots, K), SplineParam(WithKnots, K + 1), Points.size(), Degree)) {
      return TBSplineRead::Damaged;
    }
  }
  if (const TEntity* Rational = I.Part("RATIONAL_B_SPLINE_CURVE")) {
    // The weights are not kept (an SXF spline has none), but they must fit.
    const TValue* W = SplineParam(Rational, 0);
    if (!W || W->Kind != TValue::List || W->Items.size() != Points.size()) {
      return TBSplineRead::Damaged;
    }
  }
  const TValue* C = SplineParam(Curve, First + 3);
  Closed = C && C->Kind == TValue::Enum && C->Text == "T";
  return TBSplineRead::Read;
}

int32_t BSplineDegree(std::size_t Count) {
  return Count >= 4 ? 3 : static_cast<int32_t>(Count > 1 ? Count - 1 : 1);
}

TBSplineKnots ClampedUniformKnots(std::size_t Count, int32_t Degree) {
  TBSplineKnots K;
  const std::size_t Spans = Count > static_cast<std::size_t>(Degree) ? Count - Degree : 1;
  for (std::size_t i = 0; i <= Spans; ++i) {
    K.Values.push_back(static_cast<double>(i));
    K.Multiplicities.push_back(i == 0 || i == Spans ? Degree + 1 : 1);
  }
  return K;
}

}  // namespace sxf

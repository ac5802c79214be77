// Curves of the STEP AP202 form: points, placements, lines, polylines,
// circles, ellipses, their trimmed arcs and B-spline curves.

#include "files/sxf/Step21Ap202Reader.h"

#include <cmath>

#include "files/sxf/Step21Ap202Spline.h"

namespace sxf::ap202 {

// Turns curve geometry into SXF features by following references through the instance table. Curve
// is the way in: it tries the B-spline forms first, then polylines, whole circles and ellipses,
// and trimmed curves, with Conic serving both whole and trimmed conics. A feature is appended to
// Into only when the result is true; false means the curve is not mapped or does not resolve.
// Damaged is raised only for a B-spline that does not fit its own data.
bool TAp202Reader::Point(int64_t Id, TPoint2& P) const {
  const TEntity* E = Simple(Id, "CARTESIAN_POINT");
  const auto* C = ListOf(Param(E, 1));
  if (!C || C->size() < 2) return false;
  P = {NumberOf(&(*C)[0]), NumberOf(&(*C)[1])};
  return true;
}

// A missing or too short direction leaves the angle 0, so only the origin decides success.
bool TAp202Reader::Placement(int64_t Id, TPoint2& At, double& Angle) const {
  const TEntity* E = Simple(Id, "AXIS2_PLACEMENT_2D");
  if (!E || !Point(RefOf(Param(E, 1)), At)) return false;
  Angle = 0;
  if (const TEntity* D = Simple(RefOf(Param(E, 2)), "DIRECTION")) {
    const auto* R = ListOf(Param(D, 1));
    if (R && R->size() >= 2) Angle = std::atan2(NumberOf(&(*R)[1]), NumberOf(&(*R)[0]));
  }
  return true;
}

// A trim list may give a point, a parameter or both; the first PARAMETER_VALUE is taken and its
// place in the list does not matter.
bool TAp202Reader::TrimParameter(const TValue* V, double& T) {
  const auto* L = ListOf(V);
  if (!L) return false;
  for (const TValue& X : *L) {
    if (X.Kind == TValue::Typed && X.Text == "PARAMETER_VALUE") {
      T = NumberOf(&X);
      return true;
    }
  }
  return false;
}

bool TAp202Reader::TrimPoint(const TValue* V, TPoint2& P) const {
  const auto* L = ListOf(V);
  if (!L) return false;
  for (const TValue& X : *L) {
    if (X.Kind == TValue::Ref && Point(X.Id, P)) return true;
  }
  return false;
}

bool TAp202Reader::Curve(int64_t Id, const TLineStyle& St, std::vector<TFeature>& Into) const {
  const TInstance* I = Table.Find(Id);
  if (!I) return false;
  TSpline Spline{St, 1, {}};
  bool Closed = false;
  switch (ReadBSpline(Table, *I, Spline.Points, Closed)) {
    case TBSplineRead::Read:
      Spline.OpenClose = Closed ? 0 : 1;
      Into.push_back(std::move(Spline));
      return true;
    case TBSplineRead::Damaged:
      Damaged = true;
      return false;
    case TBSplineRead::NotBSpline:
      break;
  }
  // A complex instance is accepted only as a B-spline, so from here on a single part can be relied
  // on.
  if (I->Parts.size() != 1) return false;
  const TEntity& E = I->Parts[0];
  if (E.Name == "POLYLINE") {
    TPolyline P{St, {}};
    if (const auto* L = ListOf(Param(&E, 1))) {
      for (const TValue& V : *L) {
        TPoint2 Q;
        // A vertex that does not resolve is dropped and the rest are kept.
        if (Point(RefOf(&V), Q)) P.Points.push_back(Q);
      }
    }
    Into.push_back(std::move(P));
    return true;
  }
  if (E.Name == "CIRCLE" || E.Name == "ELLIPSE") return Conic(E, St, nullptr, Into);
  if (E.Name == "TRIMMED_CURVE") {
    const int64_t Basis = RefOf(Param(&E, 1));
    if (Simple(Basis, "LINE")) {
      TLine L{St, 0, 0, 0, 0};
      TPoint2 A, B;
      // Only the trim points fix the segment; a line trimmed by parameters alone is refused.
      if (!TrimPoint(Param(&E, 2), A) || !TrimPoint(Param(&E, 3), B)) return false;
      L.X1 = A.X;
      L.Y1 = A.Y;
      L.X2 = B.X;
      L.Y2 = B.Y;
      Into.push_back(L);
      return true;
    }
    const TInstance* B = Table.Find(Basis);
    if (B && B->Parts.size() == 1 &&
        (B->Parts[0].Name == "CIRCLE" || B->Parts[0].Name == "ELLIPSE")) {
      return Conic(B->Parts[0], St, &E, Into);
    }
  }
  return false;
}

bool TAp202Reader::Conic(const TEntity& C, const TLineStyle& St, const TEntity* Trim,
                         std::vector<TFeature>& Into) const {
  TPoint2 At;
  double Rotation = 0;
  if (!Placement(RefOf(Param(&C, 1)), At, Rotation)) return false;
  // A circle has no fourth parameter, so R2 falls back to R1.
  const double R1 = NumberOf(Param(&C, 2)), R2 = NumberOf(Param(&C, 3), R1);
  const bool Ellipse = C.Name == "ELLIPSE";
  if (!Trim) {
    if (Ellipse) {
      Into.push_back(TEllipse{St, At.X, At.Y, R1, R2, Rotation * RadToDeg});
    } else {
      Into.push_back(TCircle{St, At.X, At.Y, R1});
    }
    return true;
  }
  double T1 = 0, T2 = 0;
  if (!TrimParameter(Param(Trim, 2), T1) || !TrimParameter(Param(Trim, 3), T2)) return false;
  // Against the sense: the arc runs clockwise from the first trim.
  const TValue* Sense = Param(Trim, 4);
  const bool Ccw = !(Sense && Sense->Kind == TValue::Enum && Sense->Text == "F");
  // Swapping the ends states the same arc counterclockwise: trims 0 and 1.5708 with .F. become
  // Start 90 and End 0.
  const double Start = (Ccw ? T1 : T2) * RadToDeg, End = (Ccw ? T2 : T1) * RadToDeg;
  if (Ellipse) {
    Into.push_back(TEllipseArc{St, At.X, At.Y, R1, R2, 0, Rotation * RadToDeg, Start, End});
  } else {
    Into.push_back(TArc{St, At.X, At.Y, R1, 0, Start, End});
  }
  return true;
}

}  // namespace sxf::ap202

// Writing curves in the STEP AP202 form: placements, lines, polylines,
// circles, ellipses, their trimmed arcs and B-spline curves.

#include "files/sxf/Step21Ap202WriterParts.h"

#include <cmath>

#include "files/sxf/Step21Ap202Spline.h"

namespace sxf::ap202 {

// AngleRad is in radians, so callers that hold degrees multiply by DegToRad first. Without a
// direction the angle is ignored and the last attribute is written as $, which in Part 21 text
// marks an omitted value.
int64_t TAp202Writer::Axis(double X, double Y, double AngleRad, bool WithDirection) {
  const int64_t P = Point(X, Y);
  if (!WithDirection) return Add("AXIS2_PLACEMENT_2D(' '," + Ref(P) + ",$)");
  const int64_t D = Add("DIRECTION(' ',(" + R(std::cos(AngleRad)) + "," + R(std::sin(AngleRad)) + "))");
  return Add("AXIS2_PLACEMENT_2D(' '," + Ref(P) + "," + Ref(D) + ")");
}

int64_t TAp202Writer::LineItem(double X1, double Y1, double X2, double Y2) {
  const int64_t A = Point(X1, Y1), B = Point(X2, Y2);
  // The direction is the plain difference of the end points, not a unit vector: from (0,0) to
  // (3,4) it is (3.0,4.0). The length carries no meaning here because the curve is trimmed by the
  // two points, not by parameters.
  const int64_t D = Add("DIRECTION(' ',(" + R(X2 - X1) + "," + R(Y2 - Y1) + "))");
  const int64_t V = Add("VECTOR(' '," + Ref(D) + ",1.0)");
  const int64_t L = Add("LINE(' '," + Ref(A) + "," + Ref(V) + ")");
  return Add("TRIMMED_CURVE(' '," + Ref(L) + ",(" + Ref(A) + "),(" + Ref(B) + "),.T.,.CARTESIAN.)");
}

int64_t TAp202Writer::PolylineItem(const std::vector<TPoint2>& P) {
  std::vector<int64_t> Ids;
  for (const TPoint2& Q : P) Ids.push_back(Point(Q.X, Q.Y));
  return Add("POLYLINE(' '," + RefList(Ids) + ")");
}

// R2 and RotationDeg count only for an ellipse. Start and end come in degrees and are written in
// radians, the angle unit that Units declares, so 0 to 90 becomes 0.0 to about 1.5708.
int64_t TAp202Writer::ConicItem(double X, double Y, double R1, double R2, double RotationDeg, bool Ellipse,
                                bool Trimmed, double StartDeg, double EndDeg) {
  const int64_t A = Ellipse ? Axis(X, Y, RotationDeg * DegToRad) : Axis(X, Y, 0, false);
  const int64_t C = Ellipse ? Add("ELLIPSE(' '," + Ref(A) + "," + R(R1) + "," + R(R2) + ")")
                            : Add("CIRCLE(' '," + Ref(A) + "," + R(R1) + ")");
  if (!Trimmed) return C;
  return Add("TRIMMED_CURVE(' '," + Ref(C) + ",(PARAMETER_VALUE(" + R(StartDeg * DegToRad) +
             ")),(PARAMETER_VALUE(" + R(EndDeg * DegToRad) + ")),.T.,.PARAMETER.)");
}

int64_t TAp202Writer::SplineItem(const TSpline& Sp) {
  // This test stands before the first Add, so a spline that is given up leaves no unused points in
  // the file.
  if (Sp.Points.size() < 2) return 0;
  std::vector<int64_t> Ids;
  for (const TPoint2& Q : Sp.Points) Ids.push_back(Point(Q.X, Q.Y));
  const int32_t Degree = BSplineDegree(Sp.Points.size());
  const TBSplineKnots K = ClampedUniformKnots(Sp.Points.size(), Degree);
  std::string Multiplicities = "(", Knots = "(";
  // One multiplicity goes with each knot value, so both lists grow in step. Their closing
  // parentheses are added in the text below.
  for (std::size_t i = 0; i < K.Values.size(); ++i) {
    if (i) {
      Multiplicities += ',';
      Knots += ',';
    }
    Multiplicities += std::to_string(K.Multiplicities[i]);
    Knots += R(K.Values[i]);
  }
  return Add("B_SPLINE_CURVE_WITH_KNOTS(' '," + std::to_string(Degree) + "," + RefList(Ids) +
             ",.UNSPECIFIED.," + (Sp.OpenClose == 0 ? ".T." : ".F.") + ",.F.," + Multiplicities + ")," +
             Knots + "),.QUASI_UNIFORM_KNOTS.)");
}

// The final 0 sends Feature on to the other kinds, while Curves counts the feature as dropped.
// Every kind handled here must have a Style member, because Feature dereferences the result of
// StyleOf without a test once it has an item.
int64_t TAp202Writer::CurveItem(const TFeature& F) {
  if (const auto* L = std::get_if<TLine>(&F)) return LineItem(L->X1, L->Y1, L->X2, L->Y2);
  if (const auto* Sp = std::get_if<TSpline>(&F)) return SplineItem(*Sp);
  if (const auto* P = std::get_if<TPolyline>(&F)) return PolylineItem(P->Points);
  if (const auto* C = std::get_if<TCircle>(&F)) return ConicItem(C->X, C->Y, C->Radius, 0, 0, false, false, 0, 0);
  if (const auto* A = std::get_if<TArc>(&F)) return ConicItem(A->X, A->Y, A->Radius, 0, 0, false, true, A->Start, A->End);
  if (const auto* E = std::get_if<TEllipse>(&F)) {
    return ConicItem(E->X, E->Y, E->RadiusX, E->RadiusY, E->Rotation, true, false, 0, 0);
  }
  if (const auto* E = std::get_if<TEllipseArc>(&F)) {
    return ConicItem(E->X, E->Y, E->RadiusX, E->RadiusY, E->Rotation, true, true, E->Start, E->End);
  }
  return 0;
}

const TLineStyle* TAp202Writer::StyleOf(const TFeature& F) {
  return VisitFeature([](const auto& R) -> const TLineStyle* {
    // Decided at compile time for each feature type: one without a Style member gives nullptr. The
    // pointer leads into the feature itself, so it must not outlive F.
    if constexpr (requires { R.Style; }) return &R.Style;
    return nullptr;
  }, F);
}

int64_t TAp202Writer::VectorAt(double Length, double AngleDeg) {
  const double A = AngleDeg * DegToRad;
  // Here the direction is a unit vector and the length goes into the VECTOR: length 5 at 90
  // degrees gives almost exactly (0,1) with magnitude 5.0.
  const int64_t D = Add("DIRECTION(' ',(" + R(std::cos(A)) + "," + R(std::sin(A)) + "))");
  return Add("VECTOR(' '," + Ref(D) + "," + R(Length) + ")");
}

}  // namespace sxf::ap202

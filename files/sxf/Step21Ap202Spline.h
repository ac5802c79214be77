#pragma once
// B-spline curves of the STEP AP202 form, as SXF splines are exchanged:
// the spline's points are the curve's control points, and its open/closed
// flag 0 is a closed curve. Read from any B-spline form other programs
// write (with knots, Bezier, uniform, quasi-uniform, or a complex instance
// with a B_SPLINE_CURVE part, rational or not); written with knots, clamped
// and uniform.

#include <cstdint>
#include <vector>

#include "files/sxf/Step21.h"
#include "files/sxf/SxfModel.h"

namespace sxf {

enum class TBSplineRead : uint8_t {
  NotBSpline,  // the instance is no B-spline curve
  Damaged,     // it is one, but its degree, points or knots do not fit
  Read,
};

// The control points and closed flag of the curve instance I.
TBSplineRead ReadBSpline(const step::TInstanceTable& Table, const step::TInstance& I,
                         std::vector<TPoint2>& Points, bool& Closed);

// The degree written for Count control points (cubic when there are enough),
// and the knots of the clamped uniform curve: distinct values 0, 1, ...
// with their multiplicities.
int32_t BSplineDegree(std::size_t Count);
struct TBSplineKnots {
  std::vector<int32_t> Multiplicities;
  std::vector<double> Values;
};
TBSplineKnots ClampedUniformKnots(std::size_t Count, int32_t Degree);

}  // namespace sxf

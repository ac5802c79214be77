#pragma once
// Free geometry functions: distances, the three angle conventions, polar
// constructions, triangles, intersections, containment and the parametric
// cubic spline. All are reentrant and keep no state; they compute in
// extended precision and round only where a result is stored.
//
// Angle conventions (each function says which it takes or returns):
//   math angle  - counter-clockwise from +X, in (-pi, pi]
//   bearing     - clockwise from +Y, in [0, 2pi)
//   down-angle  - counter-clockwise from -Y, in [0, 2pi)

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/MvkTypes.h"

TFPoint MakeFPoint(float X, float Y);
inline TFPoint FPointPlus(TFPoint P, TFPoint D) { return TFPoint{P.X + D.X, P.Y + D.Y}; }
inline bool IsFinitePoint(TFPoint P) { return std::isfinite(P.X) && std::isfinite(P.Y); }
TDPoint MakeDPoint(double X, double Y);

Extended FPointDistance(TFPoint P, TFPoint Q);
Extended DPointDistance(TDPoint P, TDPoint Q);

// Mode 0 down-angle; 2 and 3 math angle; 1 and every other mode bearing.
// A point seen from itself gives 0 in every mode.
Extended FPointAngle(TFPoint P, TFPoint Q, uint8_t Mode);
Extended DPointAngle(TDPoint P, TDPoint Q, uint8_t Mode);
// Mode 2: vertex P1, signed difference of math angles in [-pi, pi];
// other modes: vertex P2, clockwise turn from P2->P1 to P2->P3 in [0, 2pi).
Extended VertexAngle(TFPoint P1, TFPoint P2, TFPoint P3, uint8_t Mode);

// An angle (radians) brought into [0, 2pi) as a single, as arcs keep
// theirs. Rounding a value just below 2pi to single can give 2pi itself,
// which is taken as 0; so is an angle that is not finite.
float FoldAngle(Extended A);

// Polar constructions.
void PolarPoint(TFPoint& P, Extended R, Extended A);
void PolarOffset(TFPoint P, TFPoint& Q, Extended R, Extended A);
void BearingOffset(TFPoint P, TFPoint& Q, Extended R, Extended A);
void PolarFromDirection(TFPoint P, TFPoint Q, TFPoint& Out, Extended R, Extended A);
void ParallelOffset(TFPoint P, TFPoint Q, TFPoint& P2, Extended R, Extended A, TFPoint& Q2);
void PointTowards(TFPoint P, TFPoint& Q, Extended D);
void ProjectByAngle(TFPoint P, TFPoint& Q, Extended A);
bool ProjectByAngleChecked(TFPoint P, TFPoint& Q, Extended A);
void SnapToAxisDirection(TFPoint& P, TFPoint Base, Extended Dist);
void RotatedRectCorners(TFPoint& C1, TFPoint& C2, TFPoint& C3, double Angle, TFPoint& C4);
void SortCorners(TFPoint P, TFPoint Q, float& X1, float& Y1, float& X2, float& Y2);

// Triangles and circles through points.
void TriangleSides(Extended& S1, Extended& S2, Extended& S3, TFPoint P1, TFPoint P2, TFPoint P3);
bool TriangleHeight(Extended& H, Extended Base, Extended Side2, Extended Side3);
Extended DistanceToLine(TFPoint P, TFPoint A, TFPoint B);
// The perpendicular distance from P to the line through A and B, from the
// cross product: exact enough for points nearly on the line, where the
// triangle rule above gives 0; the distance to A when A and B coincide.
Extended PerpendicularDistance(TFPoint P, TFPoint A, TFPoint B);
// The foot of P on the line through From in the direction Angle (radians,
// counter-clockwise from +X).
TFPoint FootOnLine(TFPoint From, TFPoint P, Extended Angle);
// Which side of the line A→B point P lies: > 0 left, < 0 right, 0 on it.
// Exact for drawing coordinates (the products of singles fit in extended
// precision), so a point drawn on the line is found on it.
Extended LineSide(TFPoint A, TFPoint B, TFPoint P);
// P inside the rectangle of corners C1 and C2 (either order), not on its edge.
bool StrictlyInsideRect(TFPoint P, TFPoint C1, TFPoint C2);
void PerpendicularFoot(TFPoint P, TFPoint A, TFPoint B, TFPoint& Foot);
uint8_t Circumcircle(TFPoint P1, TFPoint P2, TFPoint P3, Extended& Radius, TFPoint& Centre);

// Arcs and ellipses.
Extended ArcLengthOf(Extended Radius, Extended Angle);
Extended ArcAngleOf(Extended Radius, Extended Length);
void EllipsePoint(TFPoint Centre, TFPoint& P, Extended T, Extended Radius, Extended Tilt,
                  Extended Flatness);
void MakeArcBox(TFPoint Start, TFPoint Centre, float (&Box)[8], Extended Radius, Extended Tilt,
                Extended Flatness, Extended EndParam);

// Intersections. LineIntersection result codes: 0 on both segments, 1 outside
// both, 2 on A only, 3 on B only, 4 parallel, 5 collinear.
uint8_t LineIntersection(TFPoint& X, TFPoint A1, TFPoint A2, TFPoint B1, TFPoint B2);
int ClipSegmentToCircle(TFPoint& P1, TFPoint& P2, TFPoint Centre, Extended R);
bool LineCircleIntersection(TFPoint& P1, TFPoint& P2, TFPoint Centre, Extended R);
int LineEllipseIntersection(TFPoint& P1, TFPoint& P2, TFPoint Centre, Extended Radius,
                            Extended Flatness, Extended Tilt);
bool CircleCircleIntersection(TFPoint& P1, TFPoint& P2, TFPoint C1, TFPoint C2, Extended R1,
                              Extended R2);
bool CircleCircleIntersectionOrdered(TFPoint& P1, TFPoint& P2, TFPoint C1, TFPoint C2,
                                     Extended R1, Extended R2);

// Containment: the first four points are a rectangle's corners, counter-clockwise.
bool PointInPolygon(TFPoint P, std::span<const TFPoint> Points);

// Parametric natural cubic spline. Arrays are used from index 1 (index 0 is
// unused) and must hold at least N + 1 values (a larger N is cut down).
// SplineFit drops each point whose chord parameter would not rise above the
// previous one (repeated points), compacts X and Y, sets N to the points kept
// and resizes X, Y, T, ZX, ZY to N + 1. With fewer than two distinct points N
// becomes 0 or 1 and T, ZX, ZY hold zeros; SplinePoint then gives the single
// point for N = 1 and leaves P unchanged for N = 0.
void SplineFit(int& N, std::vector<double>& X, std::vector<double>& Y, std::vector<double>& T,
               std::vector<double>& ZX, std::vector<double>& ZY);
void SplinePoint(int N, const std::vector<double>& X, const std::vector<double>& Y,
                 const std::vector<double>& T, const std::vector<double>& ZX,
                 const std::vector<double>& ZY, double Param, TFPoint& P);

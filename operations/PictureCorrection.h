#pragma once
// The sums behind the picture corrections: four marks on the picture
// ("before") and four on the drawing ("after"), taken round a rectangle
// 1-2-3-4. The angle correction turns by the mean of the four sides' turns
// weighted by their lengths on the drawing; the rectangle correction scales
// by the mean side lengths after over before; the four-point correction
// does both. Every turn is first brought into (-pi, pi], so that sides
// turning by -0.5 and +0.5 degrees average to 0, not to 180 degrees.

#include <array>

#include "core/MvkTypes.h"

using TCorrectionMarks = std::array<TFPoint, 4>;

// Marks closer than this are one spot: no direction or length between them.
inline constexpr Extended kSameMark = 0.001;

// True when P lies on one of the first Count marks of Marks.
bool RepeatsMark(const TCorrectionMarks& Marks, int Count, TFPoint P);

// An angle brought into (-pi, pi].
Extended NormalizedTurn(Extended A);

// The turns of sides 1-2, 2-3, 4-3 and 1-4 from Before to After (clockwise
// bearings, normalised).
std::array<Extended, 4> SideTurns(const TCorrectionMarks& Before, const TCorrectionMarks& After);

// The angle correction: false when the after-marks have no length.
bool CorrectionAngle(const TCorrectionMarks& Before, const TCorrectionMarks& After, Extended& Angle);

// The rectangle correction's scales: mean width and height after over
// before; false when a length before is 0.
bool CorrectionScales(const TCorrectionMarks& Before, const TCorrectionMarks& After, Extended& ScaleX,
                      Extended& ScaleY);

// The four-point correction: (W'A1 + H'A2 + W'A3 + H'A4) / (2 (W' + H'))
// with the scales as the rectangle correction.
bool FourPointCorrection(const TCorrectionMarks& Before, const TCorrectionMarks& After, Extended& Angle,
                         Extended& ScaleX, Extended& ScaleY);

// The rectangle correction of a picture with corners C1 (upper left) and
// C2 (lower right): scaled about C1, then shifted by the mean miss of the
// scaled before-marks from the after-marks.
void RectangleCorrectedCorners(TFPoint& C1, TFPoint& C2, const TCorrectionMarks& Before,
                               const TCorrectionMarks& After, Extended ScaleX, Extended ScaleY);

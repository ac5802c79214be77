/*
 * Measures how four marks moved and turns that into an angle, two scales and shifted corners.
 * SideTurns and MeanSides supply the turns and lengths that the correction functions average, and
 * these return false when a length they divide by is not positive. RectangleCorrectedCorners takes
 * finished scales, so they must be worked out before it.
 */
#include "operations/PictureCorrection.h"

#include <cmath>
#include <numbers>

#include "core/MvkGeometry.h"

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;
constexpr uint8_t kBearing = 1;

Extended Dir(TFPoint A, TFPoint B) { return FPointAngle(A, B, kBearing); }

// Mean width (sides 1-2 and 3-4) and height (sides 2-3 and 1-4).
void MeanSides(const TCorrectionMarks& M, Extended& W, Extended& H) {
  W = (FPointDistance(M[0], M[1]) + FPointDistance(M[2], M[3])) / 2;
  H = (FPointDistance(M[1], M[2]) + FPointDistance(M[0], M[3])) / 2;
}

}  // namespace

bool RepeatsMark(const TCorrectionMarks& Marks, int Count, TFPoint P) {
  for (int i = 0; i < Count && i < 4; ++i) {
    if (FPointDistance(Marks[static_cast<std::size_t>(i)], P) < kSameMark) return true;
  }
  return false;
}

Extended NormalizedTurn(Extended A) {
  // NaN and infinity count as no turn. The remainder can be -pi as well as pi, so -pi is moved to
  // pi; 3.5 becomes 3.5 - 6.283 = -2.783.
  if (!std::isfinite(A)) return 0;
  A = std::remainder(A, 2 * kPi);
  return A <= -kPi ? A + 2 * kPi : A;
}

std::array<Extended, 4> SideTurns(const TCorrectionMarks& B, const TCorrectionMarks& C) {
  return {NormalizedTurn(Dir(C[0], C[1]) - Dir(B[0], B[1])), NormalizedTurn(Dir(C[1], C[2]) - Dir(B[1], B[2])),
          NormalizedTurn(Dir(C[3], C[2]) - Dir(B[3], B[2])), NormalizedTurn(Dir(C[0], C[3]) - Dir(B[0], B[3]))};
}

bool CorrectionAngle(const TCorrectionMarks& B, const TCorrectionMarks& C, Extended& Angle) {
  const std::array<Extended, 4> A = SideTurns(B, C);
  const Extended W[4] = {FPointDistance(C[0], C[1]), FPointDistance(C[1], C[2]), FPointDistance(C[2], C[3]),
                         FPointDistance(C[0], C[3])};
  const Extended Sum = W[0] + W[1] + W[2] + W[3];
  // Written this way round the test also refuses a NaN sum; Angle then keeps the caller's value.
  if (!(Sum > 0)) return false;
  Angle = (W[0] * A[0] + W[1] * A[1] + W[2] * A[2] + W[3] * A[3]) / Sum;
  return true;
}

bool CorrectionScales(const TCorrectionMarks& B, const TCorrectionMarks& C, Extended& ScaleX, Extended& ScaleY) {
  Extended W = 0, H = 0, W2 = 0, H2 = 0;
  MeanSides(B, W, H);
  MeanSides(C, W2, H2);
  if (!(W > 0) || !(H > 0)) return false;
  ScaleX = W2 / W;
  ScaleY = H2 / H;
  return true;
}

bool FourPointCorrection(const TCorrectionMarks& B, const TCorrectionMarks& C, Extended& Angle, Extended& ScaleX,
                         Extended& ScaleY) {
  if (!CorrectionScales(B, C, ScaleX, ScaleY)) return false;
  Extended W2 = 0, H2 = 0;
  MeanSides(C, W2, H2);
  // The scales are already written here, so a false return can leave them changed.
  if (!(W2 + H2 > 0)) return false;
  const std::array<Extended, 4> A = SideTurns(B, C);
  Angle = (W2 * A[0] + H2 * A[1] + W2 * A[2] + H2 * A[3]) / (2 * (W2 + H2));
  return true;
}

void RectangleCorrectedCorners(TFPoint& C1, TFPoint& C2, const TCorrectionMarks& B, const TCorrectionMarks& C,
                               Extended ScaleX, Extended ScaleY) {
  Extended DX = 0, DY = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Scaled by 2 about C1.X = 0, a mark at 10 lands on 20; if its after-mark is at 23 the miss is
    // -3, and subtracting it moves the picture by +3.
    DX += C1.X + ScaleX * (B[i].X - C1.X) - C[i].X;
    DY += C1.Y - ScaleY * (C1.Y - B[i].Y) - C[i].Y;
  }
  DX /= 4;
  DY /= 4;
  // C2 is still scaled about the old C1, so the new corner waits in First.
  const TFPoint First{static_cast<float>(C1.X - DX), static_cast<float>(C1.Y - DY)};
  C2 = {static_cast<float>(C1.X + ScaleX * (C2.X - C1.X) - DX), static_cast<float>(C1.Y - ScaleY * (C1.Y - C2.Y) - DY)};
  C1 = First;
}

#pragma once
// Rounding of pixel coordinates that are defined in extended precision but
// worked out in double for speed. A double result lies within a known
// error of the extended one; where no half lies within that error of it,
// both round to the same whole pixel, and the double result decides.

#include <cmath>
#include <cstdint>

namespace mvk {

// V rounded half away from zero into Out, when every value within Error of
// V rounds the same way and fits an int with room to spare; false (Out
// untouched) when the caller must round the exact value itself.
inline bool RoundHalfAwayIfClear(double V, double Error, int& Out) {
  if (!(std::fabs(V) < 1e9)) return false;  // NaN too
  // Toward zero; the difference is exact.
  const double Whole = static_cast<double>(static_cast<int64_t>(V));
  const double Fraction = std::fabs(V - Whole);
  if (!(std::fabs(Fraction - 0.5) > Error)) return false;
  // Worked out without branches: whether a coordinate rounds up or down is
  // as good as random, and a mispredicted branch costs more than the sum.
  const int Away = static_cast<int>(Fraction > 0.5);
  const int Sign = static_cast<int>(V > 0) - static_cast<int>(V < 0);
  Out = static_cast<int>(Whole) + Away * Sign;
  return true;
}

// The pixel coordinate (X + Drag - Origin) x Zoom rounded half away from
// zero, worked out in double, when that gives what the extended computation
// gives. The double result differs from the extended one by a few units in
// its last place of the terms' size; the bound allowed for is several times
// that.
inline bool PixelCoordIfClear(float X, float Drag, float Origin, double Zoom, int& Out) {
  const double V = (static_cast<double>(X) + Drag - Origin) * Zoom;
  const double Error =
      ((std::fabs(X) + std::fabs(Drag) + std::fabs(Origin)) * std::fabs(Zoom) + std::fabs(V)) *
      0x1p-48;
  return RoundHalfAwayIfClear(V, Error, Out);
}

}  // namespace mvk

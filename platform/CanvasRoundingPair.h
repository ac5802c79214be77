#pragma once
// PixelCoordIfClear for the two ends of a segment along one axis at once.
// A line's four coordinates are the hottest arithmetic of a paint of many
// lines; in pairs they take one lane each of the same instructions, and the
// lanes compute exactly what the scalar function computes.

#include <cstdint>

namespace mvk {

namespace detail {
using TDoublePair = double __attribute__((vector_size(16)));
using TLongPair = int64_t __attribute__((vector_size(16)));

inline TDoublePair Abs(TDoublePair V) {
  const TLongPair NoSign{INT64_MAX, INT64_MAX};
  return reinterpret_cast<TDoublePair>(reinterpret_cast<TLongPair>(V) & NoSign);
}

inline TDoublePair Both(double V) { return TDoublePair{V, V}; }
}  // namespace detail

// Out0 and Out1 as PixelCoordIfClear (X0, Drag, Origin, Zoom) and
// PixelCoordIfClear (X1, ...) give them, when both give one; false (both
// untouched) when either leaves the rounding to the caller.
inline bool PixelPairIfClear(float X0, float X1, float Drag, float Origin, double Zoom, int& Out0,
                             int& Out1) {
  using detail::Abs;
  using detail::Both;
  using detail::TDoublePair;
  using detail::TLongPair;
  const TDoublePair X{static_cast<double>(X0), static_cast<double>(X1)};
  const TDoublePair D = Both(Drag), O = Both(Origin), Z = Both(Zoom);
  const TDoublePair V = (X + D - O) * Z;
  const TDoublePair Error = ((Abs(X) + Abs(D) + Abs(O)) * Abs(Z) + Abs(V)) * Both(0x1p-48);
  // Every lane compared true is all ones; NaN compares false.
  const TLongPair Fits = Abs(V) < Both(1e9);
  if ((Fits[0] & Fits[1]) == 0) return false;
  // Toward zero (the values fit an int); the difference is exact.
  const TLongPair Truncated = __builtin_convertvector(V, TLongPair);
  const TDoublePair Whole = __builtin_convertvector(Truncated, TDoublePair);
  const TDoublePair Fraction = Abs(V - Whole);
  const TLongPair Clear = Abs(Fraction - Both(0.5)) > Error;
  if ((Clear[0] & Clear[1]) == 0) return false;
  // Masks are -1 where true: away from zero by one where the fraction is
  // over a half, in the direction of V's sign.
  const TLongPair Away = -(Fraction > Both(0.5));
  const TLongPair Sign = (V < Both(0.0)) - (V > Both(0.0));
  const TLongPair Out = Truncated + Away * Sign;
  Out0 = static_cast<int>(Out[0]);
  Out1 = static_cast<int>(Out[1]);
  return true;
}

}  // namespace mvk

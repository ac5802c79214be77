#pragma once
// Basic types shared by the whole drawing model.

#include <algorithm>
#include <cstdint>

// Extended precision as the geometry and numbers compute in (80-bit on x86-64).
using Extended = long double;

// A world point in millimetres of paper, X to the right and Y upwards.
struct TFPoint {
  float X = 0.0f;
  float Y = 0.0f;
  friend bool operator==(const TFPoint&, const TFPoint&) = default;
};

// A rectangle of four singles: an extent or a selection window.
struct TFRect {
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  friend bool operator==(const TFRect&, const TFRect&) = default;
};

// A box of the world from its lower-left corner Low to High, as the
// questions of a list's grid ask about.
struct TMvkBox {
  TFPoint Low, High;
};

// Grows R (x1, y1 the lower corner) to take in P or Box.
inline void WidenRect(TFRect& R, TFPoint P) {
  R.x1 = std::min(R.x1, P.X);
  R.y1 = std::min(R.y1, P.Y);
  R.x2 = std::max(R.x2, P.X);
  R.y2 = std::max(R.y2, P.Y);
}
inline void WidenRect(TFRect& R, const TFRect& Box) {
  R.x1 = std::min(R.x1, Box.x1);
  R.y1 = std::min(R.y1, Box.y1);
  R.x2 = std::max(R.x2, Box.x2);
  R.y2 = std::max(R.y2, Box.y2);
}

// A survey point: X the northing and Y the easting when it holds a stored
// survey pair, X easting and Y northing when drawing-oriented.
struct TDPoint {
  double X = 0.0;
  double Y = 0.0;
  friend bool operator==(const TDPoint&, const TDPoint&) = default;
};

inline constexpr Extended TwoPi = 6.283185307179586476925286766559L;
inline constexpr Extended HalfPi = 1.5707963267948966192313216916398L;
inline constexpr Extended QuarterPi = 0.78539816339744830961566084581988L;
inline constexpr Extended PiExt = 3.1415926535897932384626433832795L;
inline constexpr Extended RadiansPerDegree = PiExt / 180;
// Half an arc-second: the tolerance for equal directions and the threshold
// below which a snapped value counts as zero.
inline constexpr Extended AngleTolerance = PiExt / 1296000.0L;

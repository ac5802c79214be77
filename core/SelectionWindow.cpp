/*
 * Turns two opposite corners, given in either order, into a closed five-point outline.
 */
#include "core/SelectionWindow.h"

#include <algorithm>

#include "core/MvkGeometry.h"

std::array<TFPoint, 5> SelectionWindowPolygon(TFPoint P1, TFPoint P2, Extended Angle) {
  if (Angle == 0) {
    // Sorting fixes the order: (5,1) and (2,4) give (2,4), (2,1), (5,1), (5,4), (2,4).
    const float X1 = std::min(P1.X, P2.X), X2 = std::max(P1.X, P2.X);
    const float Y1 = std::min(P1.Y, P2.Y), Y2 = std::max(P1.Y, P2.Y);
    return {TFPoint{X1, Y2}, TFPoint{X1, Y1}, TFPoint{X2, Y1}, TFPoint{X2, Y2}, TFPoint{X1, Y2}};
  }
  TFPoint C3, C4;
  RotatedRectCorners(P1, P2, C3, static_cast<double>(Angle), C4);
  return {P1, C3, P2, C4, P1};
}

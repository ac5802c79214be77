/*
 * Tests points and segments against the window's four sides by the sign of a cross product.
 * Multiplying by Orientation makes a value of 0 or more mean inside in either turning sense, so
 * InsideWindow and InsideSpan share one rule. SegmentRelation needs InsideSpan only when both ends
 * lie outside.
 */
#include "operations/WindowClip.h"

#include <algorithm>

#include "core/MvkData.h"

namespace {

Extended Cross(TFPoint A, TFPoint B, TFPoint P) {
  return (static_cast<Extended>(B.X) - A.X) * (static_cast<Extended>(P.Y) - A.Y) -
         (static_cast<Extended>(B.Y) - A.Y) * (static_cast<Extended>(P.X) - A.X);
}

// The turning sense of the window: 1 counter-clockwise, -1 clockwise.
Extended Orientation(const TWindow& W) {
  Extended Area = 0;
  for (int i = 0; i < 4; ++i) {
    Area += static_cast<Extended>(W[i].X) * W[i + 1].Y - static_cast<Extended>(W[i + 1].X) * W[i].Y;
  }
  return Area >= 0 ? 1 : -1;
}

}  // namespace

bool InsideWindow(const TWindow& W, TFPoint P) {
  const Extended O = Orientation(W);
  for (int i = 0; i < 4; ++i) {
    if (O * Cross(W[i], W[i + 1], P) < 0) return false;
  }
  return true;
}

bool InsideSpan(const TWindow& W, TFPoint A, TFPoint B, TSpan& In) {
  const Extended O = Orientation(W);
  In = {0, 1};
  for (int i = 0; i < 4; ++i) {
    const Extended FA = O * Cross(W[i], W[i + 1], A);
    const Extended FB = O * Cross(W[i], W[i + 1], B);
    if (FA < 0 && FB < 0) return false;
    if (FA >= 0 && FB >= 0) continue;
    // Exactly one of FA and FB is negative here, so the divisor is not 0. With FA -2 and FB 6, T
    // is -2 / -8 = 0.25 and the segment enters there.
    const Extended T = FA / (FA - FB);
    if (FA < 0) {
      In.From = std::max(In.From, T);
    } else {
      In.To = std::min(In.To, T);
    }
  }
  return In.From < In.To;
}

uint8_t SegmentRelation(const TWindow& W, TFPoint A, TFPoint B) {
  const bool AIn = InsideWindow(W, A);
  const bool BIn = InsideWindow(W, B);
  if (AIn && BIn) return prInside;
  if (AIn) return prFirstInside;
  if (BIn) return prSecondInside;
  TSpan In;
  return InsideSpan(W, A, B, In) ? prCrossing : prOutside;
}

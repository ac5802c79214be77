#pragma once
// Straight segments against a convex four-sided window (WindowPolygon's
// corners and the first again, in either turning sense): which points lie
// inside, and which stretch of a segment.

#include <array>

#include "core/MvkTypes.h"

using TWindow = std::array<TFPoint, 5>;

// A stretch of a segment in its parameters 0 (start) to 1 (end).
struct TSpan {
  Extended From;
  Extended To;
};

// P inside the window or on its border.
bool InsideWindow(const TWindow& W, TFPoint P);
// The stretch of segment A-B inside the window (Cyrus-Beck); false when no
// stretch of positive length is.
bool InsideSpan(const TWindow& W, TFPoint A, TFPoint B, TSpan& In);
// The relation of segment A-B to the window as PolygonRelation gives it:
// 0 inside, 1 only A inside, 2 only B inside, 3 crossing, 4 outside;
// right for turned windows too.
uint8_t SegmentRelation(const TWindow& W, TFPoint A, TFPoint B);

#pragma once
// The selection window as the polygon every inside test and clip copy takes:
// the two corners the user gave, sides turned by Angle, as five points
// upper-left, lower-left, lower-right, upper-right for an upright window,
// else the turned corners counter-clockwise, and the first corner again.
// The turning sense matters: the entities' polygon tests find nothing
// inside a window given the other way round.

#include <array>

#include "core/MvkTypes.h"

std::array<TFPoint, 5> SelectionWindowPolygon(TFPoint P1, TFPoint P2, Extended Angle);

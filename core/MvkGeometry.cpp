#include "core/MvkGeometry.h"

TFPoint MakeFPoint(float X, float Y) { return TFPoint{X, Y}; }

TDPoint MakeDPoint(double X, double Y) { return TDPoint{X, Y}; }

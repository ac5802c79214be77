#pragma once
// Random points inside an outline: the Wichmann-Hill generator seeded with
// the pixel of the click that ran the command, points drawn over the hatch
// working area and kept where their pixel lies inside the outline as the
// screen shows it.

#include <QPoint>
#include <functional>
#include <vector>

#include "core/MvkTypes.h"

// Applied Statistics algorithm AS 183 with three integer seeds.
class TWichmannHill {
 public:
  TWichmannHill(int32_t X, int32_t Y, int32_t Z) : X(X), Y(Y), Z(Z) {}
  // The next value in [0, 1).
  Extended Next();

 private:
  int32_t X, Y, Z;
};

// Up to Count points inside, drawn from Generator over Area; Inside tells
// whether a point counts. An outline with little or no inside would never
// end the draw: after MaxTries draws the points found so far are returned
// (fewer than Count).
std::vector<TFPoint> DrawRandomPoints(TWichmannHill& Generator, const TFRect& Area, int32_t Count,
                                      const std::function<bool(TFPoint)>& Inside, int64_t MaxTries);

// The draws allowed for Count points.
int64_t RandomPointTries(int32_t Count);

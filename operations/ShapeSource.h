#pragma once
// The shape chosen in the shape browser, kept as the browser gave it. Every
// rebuild of the floating copy starts again from these entities, so quarter
// turns, scales and angles never pile up rounding: the copy is the source
// turned by the axis angle, scaled along the axes, then turned by the
// placement angle. Only the mirror changes the source itself, so that it
// stays for every later placement of the shape.

#include <array>

#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkTypes.h"

class TShapeSource {
 public:
  // The browser's lists (by list kind) become the source, without the
  // entities that make no shape (MakesShape); returns how many were left out.
  int Take(std::array<TMvkItems, 10> Lists);
  void Clear();
  bool Empty() const;
  // Mirrors every entity of the source about the shape's Y axis (X
  // becomes -X).
  void MirrorX();
  // The floating copy (copy lists 1 to 8, each entity in state 1 in its own
  // group and layer) rebuilt from the source at the given scale and angle
  // (degrees), the axis angle of Canvas applied first.
  void FillFloatingCopy(TMvkCanvasModel& Canvas, TFPoint Scale, Extended AngleDegrees) const;

 private:
  std::array<TMvkItems, 10> Lists;
};

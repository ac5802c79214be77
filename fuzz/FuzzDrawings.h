#pragma once
// Drawings the fuzz targets read into.

#include <cstdint>
#include <memory>

#include "core/MvkLine.h"
#include "core/MvkWorkData.h"

// A drawing with groups 0 to 2 in use and group 1 active, for the reader
// modes that add to an open drawing.
inline std::unique_ptr<TMvkWorkData> OpenDrawing() {
  auto Doc = std::make_unique<TMvkWorkData>("open.mvk", "/tmp/open.mvk");
  for (uint8_t g = 0; g < 3; ++g) {
    Doc->Lists[lkLines]->AppendInLayer(
        g, 0, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, 0, 0, g));
  }
  Doc->GroupStates[1] = 3;
  return Doc;
}

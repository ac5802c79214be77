#pragma once
// A line that counts its instances, to see which entities a document or its
// undo log frees.

#include <cstdint>

#include "core/MvkLine.h"

inline int AliveLines = 0;

class TCountedLine : public TMvkLine {
 public:
  explicit TCountedLine(float X, uint8_t Layer = 0, uint8_t Group = 0, uint8_t State = 0)
      : TMvkLine({X, 0.0f}, 0, {X, 10.0f}, 1, 1, State, Layer, Group) {
    ++AliveLines;
  }
  ~TCountedLine() override { --AliveLines; }
};

#pragma once
// The data clean-up: straight lines that duplicate an earlier line are
// deleted, and data of chosen kinds, colours, line types and text kinds is
// moved from source layers of one group to a write layer. Both log every
// change in the current undo step, which the caller closes; what they
// choose is marked in their own lists, so no state of the drawing (a
// deleted or hidden entity, a selection) is taken for theirs.

#include <array>
#include <cstdint>
#include <functional>

#include "core/MvkCanvasModel.h"
#include "operations/WindowSelect.h"

struct TDuplicateLineConditions {
  bool AllLines = false;        // lines of hidden and unsearchable layers too
  bool OtherColours = true;     // lines of different colours can be duplicates
  bool OtherLineTypes = false;  // lines of different line types can be duplicates
  int LayerScope = 0;           // 0 same group and layer, 1 same group, 2 any
};

// Coordinates closer than this are the same.
inline constexpr double kDuplicateTolerance = 9.999999974752427e-07;

// Deletes each line of the current document that duplicates an earlier line
// of the list (the same ends in either direction) under Conditions; the
// earlier line stays. Lines in state 4 (deleted or hidden) are never
// compared. Searchable tells the layers a duplicate must lie in unless
// Conditions.AllLines. Progress gets each line's index and the count;
// Counted each new total. Returns the number deleted.
int DeleteDuplicateLines(TMvkCanvasModel& Canvas, const TDuplicateLineConditions& Conditions,
                         const TLayerFilter& Searchable, const std::function<void(int Index, int Total)>& Progress,
                         const std::function<void(int Deleted)>& Counted);

struct TLayerArrangeChoice {
  std::array<bool, 9> Kinds{};  // list kinds 1..8
  uint8_t LineColour = 1;       // lines, polylines and arcs
  uint8_t LineType = 1;
  uint8_t DotColour = 1;             // points
  std::array<bool, 11> TextKinds{};  // text kinds 1..10
  bool AllTexts = false;
};

// Moves the data of group Group on the layers Sources names (but not
// WriteLayer itself) that Choice takes to (Group, WriteLayer), each as a
// deletion and an addition in normal state. Returns how many per list kind.
std::array<int, 10> MoveToWriteLayer(TMvkCanvasModel& Canvas, int Group, const std::array<bool, 16>& Sources,
                                     int WriteLayer, const TLayerArrangeChoice& Choice);

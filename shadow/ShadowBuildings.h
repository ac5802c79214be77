#pragma once
// The buildings of a sun-shadow diagram: outline lines (straight lines of
// sub-kind 4) closed on the write layer, a height label (a text of sub-kind
// 4 reading "H=" and metres, at an outline corner) at every corner, one
// building per layer of the write group. The checks refuse with a beep and
// a message and leave the drawing as it was.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/MvkTypes.h"

#include "core/MvkCanvasModel.h"
class TMvkData;
class TMvkText;

inline constexpr uint8_t kShadowSubKind = 4;
inline constexpr uint8_t kTrueNorthSubKind = 5;
// Two points closer than this (paper mm) are the same point.
inline constexpr Extended kShadowPointTolerance = 0.001L;

// One outline line with the heights of its ends (metres).
struct TShadowLine {
  TFPoint P1, P2;
  float H1 = 0, H2 = 0;
  uint8_t Group = 0, Layer = 0;
  uint8_t State = 0;  // 2: the building stays below the plane
};
// One height label.
struct TShadowLabel {
  TFPoint At;
  float Height = 0;
  uint8_t Group = 0, Layer = 0;
  uint8_t State = 0;
};
struct TShadowData {
  std::vector<TShadowLine> Lines;
  std::vector<TShadowLabel> Labels;
};

// The height of a label's text "H=…" (CP932): the number after the first
// two characters, the whole rest being a number; nothing otherwise.
std::optional<double> HeightOfLabel(const std::string& Text);
// The label's text for a height in metres.
std::string HeightLabelText(double Metres);
bool SamePoint(TFPoint A, TFPoint B);

// The selected lines of the write layer form closed outlines all reached
// from the first one: they become outline lines (sub-kind 4). False after
// the message otherwise.
bool CheckShadowOutline(TMvkCanvasModel& Canvas);
// Every outline line of the write layer has a label at both ends.
bool CheckShadowHeights(TMvkCanvasModel& Canvas);
// The buildings of the write group: outline lines selected and drawn, their
// heights from the labels. False after the message when there is no label
// or a corner has none, or a label is not a number.
bool CollectShadowData(TMvkCanvasModel& Canvas, TShadowData& Data);
// Buildings wholly at or below the plane get state 2; true while one rises
// above it.
bool MarkLowBuildings(TShadowData& Data, double PlaneHeight);

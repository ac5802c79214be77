#pragma once
// Command modes, input option flags and gesture codes that more than one
// command file uses. The mode tells the canvas which rubber band to draw and
// what the next click means; keeping the shared values here gives each one
// a single definition (the command files are compiled together in batches).

#include <cstdint>

// TCommandState::CmdMode values.
inline constexpr int32_t kSteppedMode = 7;     // orthogonal or chain line under way
inline constexpr int32_t kEndBandMode = 8;     // an end point being dragged to its new place
inline constexpr int32_t kRectangleMode = 10;
inline constexpr int32_t kCircleMode = 17;
inline constexpr int32_t kPickedMode = 28;     // a first entity held, waiting for the second pick
inline constexpr int32_t kAngleBandMode = 32;
inline constexpr int32_t kReferenceMode = 33;  // a reference point for the next shape
inline constexpr int32_t kRangeBandMode = 35;  // the selection window of erase, move and copy

// TCommandState::InputOptionFlags bits.
inline constexpr uint8_t kFixedSize = 0x01;    // rectangle: typed width and height
inline constexpr uint8_t kFixedRadius = 0x01;  // circle: typed radius
inline constexpr uint8_t kFixedAngle = 0x02;   // rectangle: typed angle
inline constexpr uint8_t kConstrained = 0x02;  // orthogonal line: steps held to the axes

// The right-drag gesture that moves an end point (a canvas cursor code) and
// the overlay mode of a batch of extends started by a gesture.
inline constexpr int kEndMoveGesture = 17;
inline constexpr uint8_t kGestureBatch = 37;

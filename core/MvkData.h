#pragma once
// The entity base class. Every drawing entity derives from TMvkData, which
// holds the shared attributes and the nineteen virtual operations through
// which lists, the undo log, the files and the commands move, test and copy
// entities without knowing their class. Drawing and streaming are not entity
// operations: the canvas draws each class and the file component streams it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/MvkTypes.h"

namespace mvk {
class TRegion;
}

// Display and selection states.
enum : uint8_t {
  stNormal = 0,
  stSelected = 1,
  stFiltered = 2,
  stRemembered = 3,
  stDeleted = 4,
  stGrey = 5,
  stDragStart = 6,
  stDragEnd = 7,
  stPartlyInside = 8,
  stJustInserted = 9,
};

// Whether State is one a command holds an entity in: shown selected or
// marked for its next step.
constexpr bool IsHeldState(uint8_t State) {
  return State == stSelected || State == stDragStart || State == stDragEnd || State == stPartlyInside;
}

// An entity's display state, read and written as the byte it is. Every
// entity in a held state is counted as the state is written, so "does the
// drawing hold anything" costs nothing when nothing anywhere is held; only
// then does it need a walk over the drawing (after an undo of a large
// drawing that walk was most of the step). The count can only run high
// (an entity held outside any drawing), which costs the walk, never the
// answer.
class TEntityState {
 public:
  TEntityState() = default;
  TEntityState(uint8_t V) : Value(V) { Count(V, +1); }
  TEntityState(const TEntityState&) = delete;
  ~TEntityState() { Count(Value, -1); }
  TEntityState& operator=(const TEntityState& Other) { return *this = Other.Value; }
  TEntityState& operator=(uint8_t V) {
    Count(V, +1);
    Count(Value, -1);
    Value = V;
    return *this;
  }
  operator uint8_t() const { return Value; }

  // Whether no entity anywhere is in a held state.
  static bool NoneHeld() { return Held.load(std::memory_order_relaxed) == 0; }

 private:
  static void Count(uint8_t V, std::ptrdiff_t By) {
    if (IsHeldState(V)) Held.fetch_add(By, std::memory_order_relaxed);
  }
  uint8_t Value = 0;
  static std::atomic<std::ptrdiff_t> Held;
};

// Origin marks (SubKind).
enum : uint8_t {
  skOrdinary = 0,
  skHatching = 1,
  skShape = 2,
  skSymbol = 3,
  skElevationLabel = 4,
  skReference = 5,
};

// PolygonRelation results.
enum : uint8_t {
  prInside = 0,
  prFirstInside = 1,
  prSecondInside = 2,
  prCrossing = 3,
  prOutside = 4,
};

class TMvkData {
 public:
  // Group and layer of 16 or more are stored as 15.
  TMvkData(TFPoint P, uint8_t State, uint8_t Layer, uint8_t Group);
  virtual ~TMvkData();

  TMvkData(const TMvkData&) = delete;
  TMvkData& operator=(const TMvkData&) = delete;

  // Fields, in the order of the record.
  TFPoint Pos;             // first point, unscaled
  uint8_t Color = 0;       // colour number 0..10
  uint8_t LineType = 0;    // 0..9; arrows 10, dimensions 1
  uint8_t Layer = 0;       // 0..15
  uint8_t LayerGroup = 0;  // 0..15
  TEntityState State;
  uint8_t SubKind = 0;
  uint8_t Mark = 0;          // work byte of the commands
  float ScaleFactor = 1.0f;  // applied when coordinates are read
  int16_t DataTag = 0;

  // The nineteen virtual operations, in slot order.
  virtual void SetPos(TFPoint P);                                                   // 0
  virtual void SetEndPos(TFPoint P);                                                // 1
  virtual void GetEndPos(TFPoint& P) const;                                         // 2
  virtual void Scale(Extended SX, Extended SY);                                     // 3
  virtual void Move(TFPoint D);                                                     // 4
  virtual void Mirror(TFPoint A, TFPoint B);                                        // 5
  virtual void Rotate(Extended Angle);                                              // 6
  virtual bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const;  // 7
  // Points holds the outline; its last index is the Pascal "High".
  virtual uint8_t PolygonRelation(std::span<const TFPoint> Points) const;  // 8
  virtual bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                        TFPoint Offset) const;                       // 9
  virtual void GetExtent(TFRect& R) const;                           // 10
  virtual int GetLeft() const;                                       // 11
  virtual int GetTop() const;                                        // 12
  virtual int GetWidth() const;                                      // 13
  virtual int GetHeight() const;                                     // 14
  virtual void SetBounds(int Left, int Top, int Width, int Height);  // 15
  virtual void ShowGrips(bool Show);                                 // 16
  // A new entity of the same class, or null where the class makes no copy.
  virtual std::unique_ptr<TMvkData> Clone() const;  // 17
  virtual void Assign(const TMvkData& Source);      // 18

  // Scaled readers and unscaled writers of the first point.
  float GetCoord(int Axis) const;  // Axis 1: X, any other: Y
  void GetPos(TFPoint& P) const;
  TFPoint GetPos() const;
  void SetCoord(int Axis, float Value);  // 1: X, 2: Y, otherwise nothing
  // Scaled X (Axis 1) or Y of the second point of classes that keep one.
  // Reads GetEndPos, so a class whose GetEndPos is that point needs nothing
  // more; the others give 0.
  virtual float GetEndCoord(int Axis) const;

  void SetState(uint8_t NewState) { State = NewState; }
  void SetSubKind(uint8_t Value) { SubKind = Value; }
  // Ignored unless Value > 0; composite entities pass it on to their parts.
  virtual void SetScaleFactor(float Value);

  // The point rules shared by the classes that mirror, turn or hit-test more
  // than their first point, so that every point of an entity moves alike.
  // Reflects P about the line A-B; false (P untouched) when P lies on it,
  // so points on the axis never drift by rounding.
  static bool MirrorPoint(TFPoint& P, TFPoint A, TFPoint B);
  // P turned counter-clockwise about the world origin by Angle radians.
  static TFPoint RotatePoint(TFPoint P, Extended Angle);
  // Whether the pixel of world point P (plus Offset) lies in Region.
  static bool PointInRegion(const mvk::TRegion& Region, TFPoint P, int Height, Extended Zoom,
                            TFPoint Offset);
};

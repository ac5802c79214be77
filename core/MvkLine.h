#pragma once
// Straight segments. TMvkLine is also the segment inside polylines, paint
// boundaries and dimensions; TMvkHLine carries the two heights that the
// sun-shadow analysis gives the outline lines of a building.

#include <cstdint>
#include <memory>

#include "core/MvkData.h"
#include "platform/CanvasTypes.h"

class TMvkLine : public TMvkData {
 public:
  // A line type of 10 or more is stored as 9 (auxiliary), a colour of 10 or
  // more as 0: a plain line never takes the arrow or dimension values.
  TMvkLine(TFPoint P1, int16_t Tag, TFPoint P2, uint8_t LineType, uint8_t Colour, uint8_t State,
           uint8_t Layer, uint8_t Group);

  TFPoint EndPos;  // second point, unscaled

  void SetEndCoord(int Axis, float Value);  // Axis 1: X, any other: Y; unscaled
  TPenStyle GetPenStyle() const;
  Extended GetLength() const;
  // Direction from the first point to the end, counter-clockwise from +X.
  Extended GetAngle() const;

  void SetEndPos(TFPoint P) override;
  void GetEndPos(TFPoint& P) const override;
  // In state 6 (start point dragged) only the first point follows, in state 7
  // (end point dragged) only the end; otherwise both.
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  // Mode 0: both ends strictly inside, corners in any order. Other modes:
  // the segment touches C1 (lower-left) .. C2 (upper-right).
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  // Points: upper-left, lower-left, lower-right, upper-right corner.
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  void GetExtent(TFRect& R) const override;
  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;

  TFPoint GetEndPos() const;
};

class TMvkHLine : public TMvkLine {
 public:
  TMvkHLine(TFPoint P1, TFPoint P2, uint8_t LineType, uint8_t Colour, uint8_t State, uint8_t Layer,
            uint8_t Group);

  float StartHeight = 0.0f;  // metres at the first point
  float EndHeight = 0.0f;    // metres at the end

  // Copies stay TMvkHLine and keep both heights.
  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;
};

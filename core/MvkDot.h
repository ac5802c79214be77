#pragma once
// Points and arrows. An arrow is a point with two head strokes, used alone
// and as the end mark of dimensions; its direction is a bearing (clockwise
// from +Y) like every point direction.

#include <cstdint>
#include <memory>

#include "core/MvkData.h"

class TMvkDot : public TMvkData {
 public:
  // The colour is stored as given (9 marks an auxiliary point).
  TMvkDot(TFPoint P, int16_t Tag, uint8_t Colour, uint8_t State, uint8_t Layer, uint8_t Group);

  // Mode 0: strictly inside, corners in any order; other modes: on or inside
  // C1 (lower-left) .. C2 (upper-right).
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  // A point's box is the point itself.
  void GetExtent(TFRect& R) const override;
  std::unique_ptr<TMvkData> Clone() const override;
};

class TMvkArrow : public TMvkDot {
 public:
  // Line type 10 and tag 0; the heads follow from the scaled point.
  TMvkArrow(TFPoint P, float Direction, float Spread, float Length, uint8_t Colour, uint8_t State,
            uint8_t Layer, uint8_t Group);

  float HeadLength = 0.0f;  // length of each head stroke, mm
  float HeadSpread = 0.0f;  // angle between the direction and each stroke
  float Direction = 0.0f;   // bearing of the arrow
  TFPoint Head1;            // end of the stroke at Direction + HeadSpread
  TFPoint Head2;            // end of the stroke at Direction - HeadSpread

  // 1 HeadLength, 2 HeadSpread, any other Direction; the heads follow.
  void SetAttr(int Which, float Value);
  // Leaves the heads as they are: the caller brings them into line (SetPos,
  // SetAttr or any transform) before the arrow is drawn.
  void SetDirection(float NewDirection, float Length);
  // Head1 (Side 1) or Head2 (any other side), scaled.
  void GetHeadPoint(int Side, TFPoint& P) const;

  void SetPos(TFPoint P) override;
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  // The box of the point and both head ends.
  void GetExtent(TFRect& R) const override;
  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;

 private:
  void UpdateHeads();
};

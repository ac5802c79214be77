#pragma once
// Circles, circular arcs, full ellipses and elliptic arcs in one class. Every
// outline point comes from EllipsePoint on the scaled centre, GetRadius, Tilt
// and Flatness. Angles are radians counter-clockwise from +X; for a circle
// (Tilt 0, Flatness 1) StartAngle and EndAngle are world directions, for an
// ellipse they are parameters measured from the tilted axis. The
// transformations keep StartAngle, EndAngle and Tilt in [0, 2pi).

#include <cstdint>
#include <memory>

#include "core/MvkData.h"
#include "platform/CanvasTypes.h"

class TMvkArc : public TMvkData {
 public:
  // Every value is stored as given; Reversed starts at 0.
  TMvkArc(TFPoint Centre, int16_t Tag, float Tilt, float EndAngle, float StartAngle, float Flatness,
          float Radius, uint8_t LineType, uint8_t Colour, uint8_t State, uint8_t Layer,
          uint8_t Group);

  float Radius = 0.0f;    // semi-axis along the tilt direction, unscaled
  float Flatness = 1.0f;  // other semi-axis / Radius; exactly 1 for a circle
  float StartAngle = 0.0f;
  float EndAngle = 0.0f;  // the arc runs counter-clockwise from StartAngle
  float Tilt = 0.0f;
  uint8_t Reversed = 0;  // 1: a paint outline walks it from EndAngle back

  // 1 Radius, 2 Flatness, 3 StartAngle, 4 EndAngle, 5 Tilt; others ignored.
  void SetField(int Which, float Value);
  TPenStyle GetPenStyle() const;
  float GetRadius() const;
  // False for a full circle or ellipse (sweep 0 or 2pi within half an arc-second).
  bool IsOpenArc() const;
  void GetStartPoint(TFPoint& P) const;
  void GetEndPoint(TFPoint& P) const;
  // Parameter span from StartAngle to EndAngle, EndAngle taken one turn on
  // when it is not greater than StartAngle.
  Extended Sweep() const;

  Extended GetLength() const;
  // The outline parameter whose point lies on the ray from the centre at Angle.
  Extended ParamAngle(Extended Angle) const;
  // Outline length from direction A1 counter-clockwise to direction A2.
  Extended LengthBetween(Extended A1, Extended A2) const;
  // The outline point Length along the outline from direction From; P is left
  // alone when the walk runs out first.
  void PointAtLength(TFPoint& P, Extended Length, Extended From) const;

  void Scale(Extended SX, Extended SY) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  void GetExtent(TFRect& R) const override;
  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;

  // The outline point at parameter T.
  TFPoint PointAt(Extended T) const;
  // The parameter of the sample InRect's touch walk takes nearest to T
  // (the start left out), worked out as that walk adds it up; false when
  // the walk takes none. A renderer tests that one point before the walk.
  bool TouchSampleNear(Extended T, Extended& Sample) const;

 private:
  bool IsPlainCircle() const { return Flatness == 1.0f && Tilt == 0.0f; }
};

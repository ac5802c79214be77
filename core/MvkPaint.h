#pragma once
// A filled region: a brush style, a fill colour and an owned boundary of
// lines, polylines and arcs in the order in which the outline was picked.
// The geometry is the boundary; the second point is only kept and copied.
// Each arc's Reversed flag says which way the fill walks it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/MvkData.h"
#include "platform/CanvasTypes.h"

class TMvkPaint : public TMvkData {
 public:
  // Starts with an empty boundary.
  TMvkPaint(TFPoint P, int16_t Tag, TFPoint P2, uint8_t BrushStyle, TColor FillColor, uint8_t State,
            uint8_t Layer, uint8_t Group);

  TFPoint EndPos;          // second point, unscaled
  uint8_t BrushStyle = 0;  // the platform's brush style number
  TColor FillColor = 0;
  // Owned TMvkLine, TMvkCurve or TMvkArc parts, never null.
  std::vector<std::unique_ptr<TMvkData>> Boundary;

  int Count() const { return static_cast<int>(Boundary.size()); }
  // The part at Index, or null when Index is out of range.
  TMvkData* GetItem(int Index) const;
  // Appends Part after choosing the walking direction of the arcs where it
  // joins the outline. A null part is ignored.
  void AddBoundary(std::unique_ptr<TMvkData> Part);
  // Appends Part as it is, for parts whose arc directions are already known.
  void AppendBoundary(std::unique_ptr<TMvkData> Part);
  // Takes the last part out and gives it to the caller; null when empty.
  std::unique_ptr<TMvkData> RemoveLastBoundary();

  void SetEndPos(TFPoint P) override;
  void GetEndPos(TFPoint& P) const override;
  // The first point as for every entity, then each boundary part in order;
  // the second point stays where it is.
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  // Whatever Mode and Offset: every boundary part wholly inside the window
  // as it lies (an empty paint is inside).
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  // Every boundary part in the region (an empty paint is).
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  // The box over every boundary part; an empty paint gives its first point.
  void GetExtent(TFRect& R) const override;
  // The copy keeps both points, the brush and the colour, and starts with an
  // empty boundary.
  std::unique_ptr<TMvkData> Clone() const override;
  // The shared fields, the second point, the brush and the colour; the own
  // boundary stays as it is.
  void Assign(const TMvkData& Source) override;
  void SetScaleFactor(float Value) override;

  TFPoint GetEndPos() const;
};

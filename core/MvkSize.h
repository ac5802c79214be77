#pragma once
// The dimension: two definition points and up to seven parts that the
// command or reader making it builds (two extension lines, a dimension line
// or arc in one or two parts, two end marks, the value label). The class
// keeps the parts together as one entity: it transforms, tests, copies and
// frees them, but never computes the dimension's geometry or text itself.

#include <array>
#include <cstdint>
#include <memory>

#include "core/MvkData.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"

class TMvkSize : public TMvkData {
 public:
  // A colour of 10 or more is stored as 0; the line type is always 1. Every
  // part starts absent: the builder creates them afterwards.
  TMvkSize(TFPoint P1, int16_t Tag, uint8_t DimOption, uint8_t DimKind, TFPoint P2, uint8_t Colour,
           uint8_t State, uint8_t Layer, uint8_t Group);
  ~TMvkSize() override;

  TFPoint EndPos;         // second definition point, unscaled
  uint8_t DimKind = 0;    // given by the builder; stored and copied only
  uint8_t DimOption = 0;  // given by the builder; stored and copied only
  // The parts, owned. A built dimension has DimLine1 and Label; any other
  // part may be absent. Each part keeps its own colour, line type, state
  // and layer.
  std::unique_ptr<TMvkLine> ExtLine1;
  std::unique_ptr<TMvkLine> ExtLine2;
  std::unique_ptr<TMvkData> DimLine1;  // TMvkLine or TMvkArc
  std::unique_ptr<TMvkData> DimLine2;  // TMvkLine or TMvkArc
  std::unique_ptr<TMvkDot> Mark1;      // TMvkDot or TMvkArrow
  std::unique_ptr<TMvkDot> Mark2;      // TMvkDot or TMvkArrow
  std::unique_ptr<TMvkText> Label;

  static constexpr std::size_t PartCount = 7;
  // Every part slot in the order the operations visit them: ExtLine1,
  // ExtLine2, DimLine1, DimLine2, Mark1, Mark2, Label; null where absent.
  std::array<TMvkData*, PartCount> Parts();
  std::array<const TMvkData*, PartCount> Parts() const;

  // The factor goes to every present part as well, so that the parts read
  // their points at the same scale as the definition points.
  void SetScaleFactor(float Value) override;

  void SetEndPos(TFPoint P) override { EndPos = P; }
  void GetEndPos(TFPoint& P) const override;
  TFPoint GetEndPos() const;
  // The definition points follow the dimension's own rule whatever its
  // state; each part then applies the same call by its own rules (a part
  // line whose state marks a dragged end stretches only that end).
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  // Mode 0: every present part (label included) wholly inside; a dimension
  // without parts counts as inside. Other modes: any part touches.
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  // 0 both sides inside, 1 only the first side, 2 only the second, 4
  // neither; each side is its extension line, dimension-line part and mark,
  // tested wholly inside the box of Points[0] and Points[2]. The label does
  // not count. An outline of fewer than three points encloses nothing.
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  // Every present part except the label lies in the region.
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  // The union of the boxes of the present parts; a dimension without parts
  // gives the box of its two definition points.
  void GetExtent(TFRect& R) const override;
  // Deep: each present part is cloned into the same slot of the copy.
  std::unique_ptr<TMvkData> Clone() const override;
  // Replaces this dimension's parts by clones of the source's; from an
  // entity of another class only the shared fields are taken.
  void Assign(const TMvkData& Source) override;
};

#pragma once
// The polyline: a first point and a list of straight segments that form one
// entity. The polyline owns its segments and hands nearly every operation on
// to them, in list order; its own LineType and Colour are kept as given, the
// segments carry their own.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkLine.h"
#include "platform/CanvasTypes.h"

class TMvkCurve : public TMvkData {
 public:
  // Starts with no segments; any line type and colour value is kept.
  TMvkCurve(TFPoint P, int16_t Tag, uint8_t LineType, uint8_t Colour, uint8_t State, uint8_t Layer,
            uint8_t Group);

  std::vector<std::unique_ptr<TMvkLine>> Segments;  // owned, never null

  int Count() const { return static_cast<int>(Segments.size()); }
  // The segment at Index, or null when Index is out of range.
  TMvkLine* GetItem(int Index) const;
  // Takes ownership; a null segment is ignored.
  void Add(std::unique_ptr<TMvkLine> Segment);
  // Takes the segment at Index out of the list and gives it to the caller;
  // null when Index is out of range.
  std::unique_ptr<TMvkLine> Extract(int Index);
  void SetCapacity(int N);
  TPenStyle GetPenStyle() const;

  // The scaled end of the last segment; P is left alone when there is none.
  void GetEndPos(TFPoint& P) const override;
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  // Mode 0: every segment wholly inside (an empty polyline is inside). Other
  // modes: any segment touches. The segments are tested where they lie:
  // Offset is not applied.
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  // Every segment in the region (an empty polyline is).
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  // The box over all segments; R is left alone when there is none.
  void GetExtent(TFRect& R) const override;
  // The copy owns clones of every segment.
  std::unique_ptr<TMvkData> Clone() const override;
  // Replaces the own segments by clones of a polyline source's segments.
  void Assign(const TMvkData& Source) override;
  void SetScaleFactor(float Value) override;
};

// The polyline through Points in the pen LineType and Colour, on Layer of
// Group, each of its segments one the drawing file keeps (MakesLine): a
// point too near the last one kept is passed over, and the last point ends
// the polyline, taking the place of the points kept before it that lie too
// near it. Null without such a segment (fewer than two points, or all of
// them that near one another).
std::unique_ptr<TMvkCurve> KeptPolylineThrough(std::span<const TFPoint> Points, uint8_t LineType, uint8_t Colour,
                                               uint8_t Layer, uint8_t Group);

// Relation of a composite entity to a selection outline from its parts'
// relations: 4 with no part; 3 as soon as one part crosses or the parts
// disagree; otherwise what they all share (0 inside, 4 outside). A part
// with only one end inside counts as crossing.
template <class Parts>
uint8_t CombinedRelation(const Parts& List, std::span<const TFPoint> Points) {
  bool First = true;
  uint8_t Result = prOutside;
  for (const auto& Part : List) {
    uint8_t R = Part->PolygonRelation(Points);
    if (R == prFirstInside || R == prSecondInside) R = prCrossing;
    if (First) {
      Result = R;
      First = false;
    } else if (R == prCrossing || R != Result) {
      return prCrossing;
    }
  }
  return Result;
}

// The box over every part's extent, each part's box seeded with its own
// first point so that a part without an extent of its own (an empty
// polyline) still counts where it stands. False, R untouched, without parts.
template <class Parts>
bool CombinedExtent(const Parts& List, TFRect& R) {
  bool Any = false;
  for (const auto& Part : List) {
    const TFPoint P = Part->GetPos();
    TFRect PartR{P.X, P.Y, P.X, P.Y};
    Part->GetExtent(PartR);
    if (!Any) {
      R = PartR;
      Any = true;
      continue;
    }
    WidenRect(R, PartR);
  }
  return Any;
}

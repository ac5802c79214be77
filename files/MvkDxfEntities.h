#pragma once
// Turning DXF entity records into drawing entities. One builder serves the
// ENTITIES section and every expanded block alike: it maps coordinates
// through its affine map, takes the layer from each entity (or, inside a
// block, the inserting entity's layer for all of them) and expands INSERT
// and DIMENSION entities through the blocks they name.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/MvkTypes.h"
#include "files/MvkDxfReadState.h"
#include "files/MvkDxfTransform.h"

// A polyline vertex as the file gives it: in the entity's own coordinates,
// with the bulge of the segment that starts at it.
struct TDxfVertex {
  double X = 0, Y = 0, Bulge = 0;
};

// What the entities of a block take from the entity that inserts it: its
// layer name (for their layer-"0" BYLAYER look-ups), its colour number
// (for BYBLOCK colours) and its line type name (for BYBLOCK line types).
struct TDxfInherited {
  std::string_view Layer;
  int32_t Colour = 7;
  std::string_view LineType;
};

class TOwnValues;

class TDxfEntityBuilder {
 public:
  // FixedLayer: the layer of every entity, or -1 to take each entity's own.
  // IsDimension: the block of a dimension, whose first two points are its
  // definition points and are passed over.
  TDxfEntityBuilder(TDxfReadState& State, const TDxfAffine& Map, int FixedLayer, bool IsDimension,
                    int Depth, const TDxfInherited& Inherited = {});

  // One entity record. VERTEX and SEQEND records continue the POLYLINE
  // before them.
  void Add(const TDxfRecord& R);
  // Ends the records: a polyline left without its SEQEND is made as it is.
  void Finish();

 private:
  struct TCommon;
  struct TOpenPolyline {
    bool Open = false;
    bool Skip = false;  // meshes and polyface meshes are not kept
    bool Closed = false;
    bool Wide = false;  // a start, end or constant width that is not 0
    uint8_t Layer = 0;
    uint8_t LineType = 1;
    uint8_t Colour = 1;
    uint8_t SubKind = 0;
    TDxfAffine Map;
    std::vector<TDxfVertex> Points;
  };

  TDxfReadState& State;
  TDxfAffine Map;
  int FixedLayer;
  bool IsDimension;
  int Depth;
  int DefinitionPointsLeft;
  TDxfInherited Inherited;
  TOpenPolyline Polyline;
  std::string MTextBuffer;  // reused for the pieces of MTEXT strings

  uint8_t LayerOf(const TCommon& C) const;
  // The entity's colour and line type with BYLAYER and BYBLOCK resolved.
  std::string_view LayerNameOf(const TCommon& C) const;
  int32_t ColourNumberOf(const TCommon& C) const;
  std::string_view LineTypeNameOf(const TCommon& C) const;
  uint8_t ColourOf(const TCommon& C);
  uint8_t LineTypeOf(const TCommon& C) const;
  TDxfAffine MapOf(const TCommon& C) const;

  void Point(const TDxfRecord& R);
  void Line(const TDxfRecord& R);
  void PolylineStart(const TDxfRecord& R);
  void Vertex(const TDxfRecord& R);
  void PolylineEnd();
  void LwPolyline(const TDxfRecord& R);
  void Circle(const TDxfRecord& R, bool IsArc);
  void Text(const TDxfRecord& R);
  void MText(const TDxfRecord& R);
  void Insert(const TDxfRecord& R);
  void Dimension(const TDxfRecord& R);

  // The polyline through Vertices, mapped by M: straight runs as polylines,
  // segments with a bulge as arcs.
  void MakeCurve(const TDxfAffine& M, const std::vector<TDxfVertex>& Vertices, bool Closed,
                 uint8_t LineType, uint8_t Colour, uint8_t Layer, bool Wide = false);
  void MakeStraightCurve(const std::vector<TFPoint>& Points, uint8_t LineType, uint8_t Colour,
                         uint8_t Layer);
  // The arc of the segment A-B when A has a bulge; false for a straight one.
  bool BulgeArc(const TDxfAffine& M, const TDxfVertex& A, const TDxfVertex& B, uint8_t LineType,
                uint8_t Colour, uint8_t Layer);
  // A circle (Full) or the arc from Start to End (radians, counter-clockwise)
  // of the given centre and radius in the coordinates M maps.
  void MakeArc(const TDxfAffine& M, double X, double Y, double Radius, double Start, double End,
               bool Full, uint8_t LineType, uint8_t Colour, uint8_t Layer);
  // One text of Kind along Angle (radians, already mapped) whose anchor
  // point Anchor (as TMvkText::SetAnchor numbers them; 1 the start of the
  // baseline) is P.
  void MakeText(TFPoint P, double Angle, uint8_t Kind, bool Vertical, const std::string& Text,
                uint8_t Layer, uint8_t Anchor = 1);
  // A text of this program's own file, whose extended data gives all of
  // it but the first point P and the string; false when the data holds
  // values the drawing cannot (the record is then read as any other text).
  bool OwnText(TOwnValues& Own, TFPoint P, const std::string& Text, uint8_t Layer);
};

// Expands the block named Name through Map (which already holds the
// insert's placement and the block's base point) into State's entities.
// Returns false when the block is not expanded: unknown, already being
// expanded further up (a block that inserts itself), nested too deep, or
// past the read's expansion budget.
bool ExpandDxfBlock(TDxfReadState& State, std::string_view Name, const TDxfAffine& Map,
                    uint8_t Layer, bool IsDimension, int Depth, const TDxfInherited& Inherited = {});

// Calls Visit for each record of Pairs (pairs split at code 0).
template <class TVisit>
void ForEachDxfRecord(const std::vector<TDxfPair>& Pairs, TVisit Visit) {
  std::size_t i = 0;
  while (i < Pairs.size()) {
    if (Pairs[i].Code != 0) {  // pairs before the first entity belong to none
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < Pairs.size() && Pairs[j].Code != 0) ++j;
    TDxfRecord R{Pairs[i].Value, Pairs[i].Line, Pairs.data() + i + 1, Pairs.data() + j};
    Visit(R);
    i = j;
  }
}

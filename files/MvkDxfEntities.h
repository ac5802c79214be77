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
#include "files/MvkDxfText.h"
#include "files/MvkDxfTransform.h"

// A polyline vertex as the file gives it: in the entity's own coordinates,
// with the bulge of the segment that starts at it.
struct TDxfVertex {
  double X = 0, Y = 0, Bulge = 0;
};

// What the entities of a block take from the entity that inserts it: its
// layer (for their layer-"0" BYLAYER look-ups), its colour number (for
// BYBLOCK colours) and its line type name (for BYBLOCK line types).
struct TDxfInherited {
  TDxfReadState::TLayer* Layer = nullptr;
  int32_t Colour = 7;
  bool ColourApproximate = false;  // the nearest indexed colour of a true colour
  std::string_view LineType;
  int32_t Weight = -3;  // line weight in 1/100 mm, below 0 none
};

// Whether a record of Type is an entity of its own that may draw: not a
// polyline's vertex, an insert's attribute or their end, nor a viewport
// or attribute definition.
bool DxfIsFigureRecord(std::string_view Type);

// Whether a block of this name holds a layout of paper space.
bool DxfIsPaperSpaceBlock(std::string_view Name);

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
  // What of an entity's look the drawing holds only approximately.
  struct TApproximations {
    bool TrueColour = false;  // read as the nearest indexed colour
    bool Weight = false;      // a line weight, which the drawing's lines take from their pen
  };
  struct TOpenPolyline {
    bool Open = false;
    bool Skip = false;  // meshes and polyface meshes are not kept
    bool Closed = false;
    bool Wide = false;  // a start, end or constant width that is not 0
    TApproximations Approximations;
    uint8_t Layer = 0;
    uint8_t LineType = 1;
    uint8_t Colour = 1;
    uint8_t SubKind = 0;
    TDxfAffine Map;
    std::vector<TDxfVertex> Points;
  };

  // An entity whose numbers a single cannot hold (a point beyond its
  // range, an arc's sweep below its spacing): counted, never made.
  void LeaveOutUnheld() { ++State.UnheldBySingles; }

  TDxfReadState& State;
  TDxfAffine Map;
  int FixedLayer;
  bool IsDimension;
  int Depth;
  int DefinitionPointsLeft;
  TDxfInherited Inherited;
  TOpenPolyline Polyline;
  std::string MTextBuffer;  // reused for the pieces of MTEXT strings
  // The last entity of the ENTITIES section lies in paper space: its
  // vertices and attributes are left out with it.
  bool InPaperSpace = false;

  // Whether the entity lies on the layer "Defpoints" outside a dimension.
  bool OnDefpoints(const TCommon& C) const;
  // The place (group x 16 + layer) of the entity's layer: inside a block
  // the inserting entity's place.
  uint8_t LayerOf(TCommon& C);
  // The layer whose look the entity takes BYLAYER: its own, or inside a
  // block for layer "0" the inserting entity's. Looked up once an entity.
  TDxfReadState::TLayer& Look(TCommon& C);
  // The entity's colour and line type with BYLAYER and BYBLOCK resolved.
  int32_t ColourNumberOf(TCommon& C, bool* Approximate = nullptr);
  std::string_view LineTypeNameOf(TCommon& C);
  // The line weight (1/100 mm), below 0 when the entity has none.
  int32_t WeightOf(TCommon& C);
  uint8_t ColourOf(TCommon& C);
  uint8_t LineTypeOf(TCommon& C);
  TDxfAffine MapOf(const TCommon& C) const;
  TDxfInherited InheritedFrom(TCommon& C);
  TApproximations ApproximationsOf(TCommon& C);
  // Counts the approximations of an entity that made something.
  void Tally(const TApproximations& A);

  // The entity of Type into C and the drawing; false for a kind the
  // drawing cannot hold.
  bool Dispatch(std::string_view Type, const TDxfRecord& R, TCommon& C);
  void Point(const TDxfRecord& R, TCommon& C);
  void Line(const TDxfRecord& R, TCommon& C);
  void PolylineStart(const TDxfRecord& R, TCommon& C);
  void Vertex(const TDxfRecord& R);
  void PolylineEnd();
  void LwPolyline(const TDxfRecord& R, TCommon& C);
  void Circle(const TDxfRecord& R, TCommon& C, bool IsArc);
  void Ellipse(const TDxfRecord& R, TCommon& C);
  void Text(const TDxfRecord& R, TCommon& C);
  void MText(const TDxfRecord& R, TCommon& C);
  void Insert(const TDxfRecord& R, TCommon& C);
  void Dimension(const TDxfRecord& R, TCommon& C);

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
  // The look of a text as read: its kind (for its height and width), its
  // own colour, its style (TMvkText::FontStyle) and writing direction.
  struct TTextLook {
    uint8_t Kind = 5;
    uint8_t Colour = 1;
    uint8_t FontStyle = 0;
    bool Vertical = false;
  };
  // One text along Angle (radians, already mapped) whose anchor point
  // Anchor (as TMvkText::SetAnchor numbers them; 1 the start of the
  // baseline) is P; with End, a text whose baseline runs from P to End.
  // False when the drawing cannot hold it.
  bool MakeText(TFPoint P, double Angle, const TTextLook& Look, const std::string& Text, uint8_t Layer,
                uint8_t Anchor = 1, const TFPoint* End = nullptr);
  // An MTEXT's lines as CP932 bytes in runs of one look (Base the look of
  // the entity's own height and colour); Runs gives up its texts as they
  // become bytes.
  struct TMTextRunLook;
  struct TMTextPieceRun;
  struct TMTextLine;
  struct TMTextLayout {
    std::string Text;  // the bytes of every line, one after the other
    std::vector<TMTextRunLook> Looks;
    std::vector<TMTextLine> Lines;
  };
  TMTextLayout LayOutMText(TDxfMTextRuns&& Runs, const TTextLook& Base, double Across);
  // The pieces of a layout as its program draws them: wrapped at the box
  // width Box (mm; 0 none) where a space or a double-byte character
  // allows, a word wider than the box cut at it, and every piece of at
  // most Piece bytes; Step the height of an empty line; lines stand
  // 5/3 of their height apart. Fn(Advance, Spans, Count) is given each
  // piece's step down from the baseline above (from the top for the first)
  // and its spans of one look; the height of them all is returned.
  template <typename TPieceFn>
  double WalkMText(const TMTextLayout& Layout, double Box, std::size_t Piece, double Step, TPieceFn&& Fn);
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

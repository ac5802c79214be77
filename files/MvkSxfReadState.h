#pragma once
// The working state of one SXF read: the layer and colour tables of the
// file, the slots that map SXF layers and colours onto the document's
// layers and pens, and the placement of the composite figure being
// replayed (group, angle, origin, scales). The feature handlers
// (MvkSxfHandlers.h) build entities through it.

#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/MvkGeometry.h"
#include "core/MvkTypes.h"
#include "files/sxf/SxfFeatureSource.h"
#include "files/sxf/SxfModel.h"
#include "platform/CanvasTypes.h"

class TMvkData;
class TMvkWorkData;

class TSxfReadState {
 public:
  TSxfReadState(const sxf::TDrawing& Drawing, const sxf::TFeatureSource& Features, TMvkWorkData& Doc);

  const sxf::TDrawing& Drawing;
  // The features of its figures and sheets.
  const sxf::TFeatureSource& Features;
  TMvkWorkData& Doc;

  // ---- placement
  uint8_t G = 0;         // the layer group features go to
  double Theta = 0;      // placement angle, radians
  double OX = 0, OY = 0; // placement origin
  double S1 = 1, S2 = 1; // placement scale, nested scale
  double NX = 0, NY = 0; // nested offset
  uint8_t PlacementLayer = 0;

  // Whether this program wrote the file (its layers, groups and pens then
  // come back as they were written).
  bool OwnFile() const { return Own; }
  // The group that the layer of Feature names in a file this program
  // wrote ("<group>-<layer><name>"); Fallback for any other layer.
  uint8_t OwnLayerGroup(const sxf::TFeature& Feature, uint8_t Fallback) const;
  // The layer (0..15) of group G for SXF layer Number; a new SXF layer
  // takes the group's first free slot and names the document's layer.
  uint8_t MapLayer(int32_t Number);
  // The pen (1..6) for SXF colour Number: a predefined colour a pen shows
  // takes that pen, others the first six pens free (those the file's
  // colours leave unused first); later ones share pen 1.
  uint8_t MapColour(int32_t Number);
  uint8_t MapLineType(int32_t Number) const;
  // The RGB colour of SXF colour Number; false when the file has no such
  // colour.
  bool ColourValue(int32_t Number, TColor& Colour) const;
  // Clears the layer slots of every group (start of the read).
  void ClearLayerSlots();
  // What the read put together or cut, one line each for the user: the
  // layers beyond a group's sixteen that went to its layer 0, the colours
  // beyond six that went to pen 1, the layer names cut to 8 bytes. Empty
  // when it kept every layer, colour and name apart.
  QStringList MergeNotes() const;
  // Texts longer than a text holds, kept up to their last whole character.
  int32_t LongTexts = 0;
  // Placements of figures left out: nested deeper than the read follows
  // (taken for a loop), or at a ratio of no size.
  int32_t DeepPlacements = 0;
  int32_t SizelessPlacements = 0;

  // A figure point: scaled and moved by the nested placement.
  TFPoint FigurePoint(double X, double Y) const;
  // A figure point turned and moved by the whole placement.
  TFPoint DimensionPoint(double X, double Y) const;
  double Scale() const { return S1 * S2; }
  // Turns an entity by the placement angle and moves it to the origin.
  void Place(TMvkData& Entity) const;
  // Puts Entity first in its bucket (its own group and layer) of List.
  void Insert(int List, std::unique_ptr<TMvkData> Entity);

  // The lists the read put entities into (bit per list).
  uint16_t ListsUsed = 0;
  // Entities the read may still make; at 0 further ones are dropped.
  int64_t Room = 0;
  bool Full() const { return Room <= 0; }
  // Clipping a pattern line tests it against every boundary segment: a long
  // or open boundary under a fine pattern costs far more in tests than in
  // the lines it makes. Every TestsPerEntity tests take one entity's room,
  // so that a small file cannot keep the read busy for minutes. Counts N
  // tests about to be made; false when the room is used up (nothing then
  // is tested).
  static constexpr int64_t TestsPerEntity = 64;
  bool ChargeTests(int64_t N);
  // Boundary tests counted so far.
  int64_t Tested = 0;
  // The first composite curve of the file with this id, null when none.
  const sxf::TCompositeCurve* CurveById(int32_t Id);

 private:
  std::array<TColor, 256> Colours{};
  int32_t UserColourCount = 0;
  std::array<std::array<int32_t, 16>, 16> LayerSlots{};
  // The layers that the own layers of a file of this program name.
  std::array<std::array<bool, 16>, 16> Claimed{};
  std::array<int32_t, 6> ColourSlots{};
  std::array<bool, 6> Reserved{};  // pens whose predefined colour the file uses
  int32_t AuxLineType = 0;  // the SXF number of this program's auxiliary line type, 0 none
  // For the notes: the (group, SXF layer) pairs merged into layer 0, the
  // SXF colours merged into pen 1, and the SXF layers whose names were cut,
  // each once, in the order met.
  std::vector<std::pair<int, int32_t>> MergedLayers;
  std::vector<int32_t> MergedColours;
  std::vector<int32_t> CutNames;
  bool Own = false;
  int64_t UnchargedTests = 0;  // fewer than TestsPerEntity, not yet taken from Room
  // Curves by id, made at the first look-up: a file of many fills would
  // otherwise search every curve for each of them.
  std::unordered_map<int32_t, const sxf::TCompositeCurve*> Curves;
  bool CurvesIndexed = false;
  // The layer of group G that SXF layer Number takes.
  int OwnSlot(int32_t Number) const;
  // Names the document's layers after the layers of a file this program wrote.
  void NameOwnLayers();
};

// The group and layer that a layer name of this program's own files
// ("<group>-<layer><name>") gives, with the name after them; false for a
// name without that prefix.
bool SplitOwnSxfLayerName(const std::string& Full, int& Group, int& Layer, std::string& Name);
// The layer name this program writes for layer Layer of group Group named
// Name: "0-3N", or "0-1 1F" when the name begins with a digit (or a
// blank), so that its digits never run into the layer's number.
std::string OwnSxfLayerName(int Group, int Layer, const std::string& Name);
// The composite figure that holds group Group: "ZU3", with the group's
// name after a colon when it has one ("ZU3:SITE").
std::string OwnSxfFigureName(int Group, const std::string& GroupName);
// The group (0..15) of such a figure name with the name after it; -1 for
// any other name.
int SplitOwnSxfFigureName(const std::string& Full, std::string& GroupName);

inline constexpr double SxfPi = 3.14159265358979323846;
inline constexpr double SxfDegToRad = SxfPi / 180;

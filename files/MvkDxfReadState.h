#pragma once
// What one DXF read keeps while it runs: the header's origin and factor,
// the layer and colour tables, the text kinds handed out, the blocks, the
// text decoder and the entities made so far. The entities are collected
// here and given to the document only when the whole file has been read,
// so that a failing read leaves the document as it was.

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QStringList>

#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfText.h"
#include "files/MvkDxfTokenizer.h"
#include "files/MvkDxfTransform.h"
#include "platform/MappedPages.h"

struct TDxfReadContext;

// The layer of an entity as the reader carries it: group x 16 + layer. A
// file of another program has group 0 only; a file of this program names
// each layer by its group and layer.
inline uint8_t BucketLayer(uint8_t Slot) { return Slot & 15; }
inline uint8_t BucketGroup(uint8_t Slot) { return static_cast<uint8_t>(Slot >> 4); }

// This program's layer names: "LAY" group "_" layer, then "_" and the
// layer's own name when it has one, every byte outside letters, digits,
// "-", "_" and double-byte characters written as "$" and two hex digits.
std::string OwnDxfLayerName(int Group, int Layer, const std::string& Name);
// The group, layer and own name (CP932) of such a name; false for others.
bool SplitOwnDxfLayerName(std::string_view Full, int& Group, int& Layer, std::string& Name);

// The display states of every group and layer as this program's files
// carry them (the extended data of the first layer): a string of the 16
// group states, then for each group one of its 16 layer states, each state
// a digit 0..3.
inline constexpr std::size_t DxfStateStringCount = 17;
std::vector<std::string> DxfStateStrings(const TMvkWorkData& Doc);
// The same of any states: a registered layer-state pattern's.
std::vector<std::string> DxfStateStrings(const std::array<uint8_t, 16>& Groups, const T16x16<uint8_t>& Layers);
// The states such strings give; false, with nothing taken, unless they are
// DxfStateStringCount strings of 16 digits 0..3.
bool ParseDxfStateStrings(const std::vector<std::string_view>& Strings, std::array<uint8_t, 16>& Groups,
                          T16x16<uint8_t>& Layers);

// A block of the BLOCKS section: its base point and its entities' pairs.
struct TDxfBlock {
  std::string_view Name;
  double BaseX = 0;
  double BaseY = 0;
  std::vector<TDxfPair> Pairs;
};

// One entity as read: its type (the code-0 value) and the pairs after it.
struct TDxfRecord {
  std::string_view Type;
  int32_t Line = 0;
  const TDxfPair* Begin = nullptr;
  const TDxfPair* End = nullptr;
  const TDxfPair* begin() const { return Begin; }
  const TDxfPair* end() const { return End; }
};

class TDxfReadState {
 public:
  static constexpr int MaxLayerNames = 15;
  static constexpr int MaxHeights = 9;
  static constexpr int MaxColours = 5;
  // Inserts nest at most this deep; deeper ones (and a block met again
  // inside itself) are not expanded.
  static constexpr int MaxInsertDepth = 32;

  TDxfReadState(TMvkWorkData& Doc, TDxfReadContext& Ctx);

  TMvkWorkData& Doc;
  TDxfReadContext& Ctx;
  TDxfTextDecoder Decoder;

  // From the header.
  double OriginX = 0;
  double OriginY = 0;
  double Factor = 1;         // paper mm per drawing unit
  long double NewScale = 0;  // group 0's scale from $EXTMAX, 0 when not set
  int NewPaper = -1;         // the paper size the header names, -1 when none
  // The origin and factor were chosen before the read (from the entities'
  // extents of a first pass): the header does not change them.
  bool Preset = false;
  // The header gave no usable extents: the caller may choose the scale and
  // origin from the entities'.
  bool NoExtents = true;

  // A file this program wrote (its first pair is the writer's comment):
  // its colour numbers and line types are this program's own.
  bool Own = false;

  // The layers in the order they come: those of the LAYER table, then
  // those that entities name without the table declaring them (many
  // writers leave them out). Raw names as the file spells them.
  std::vector<std::string_view> LayerNames;
  // Layers beyond the first 15, which share layer 15.
  std::vector<std::string_view> MergedLayerNames;
  std::unordered_set<std::string_view> MergedLayerSet;
  // Gives Name the next layer, or merges it into layer 15 when the first
  // 15 are taken; nothing when it has one.
  void AddLayerName(std::string_view Name);
  // A LAYER table entry: its colour (BYLAYER entities take it), whether it
  // is off or frozen, its line type and its line weight (1/100 mm; below
  // 0 none of its own).
  struct TLayerDef {
    int32_t Colour = 7;
    bool ColourApproximate = false;  // the nearest indexed colour of a true colour
    bool Hidden = false;
    std::string_view LineType;
    int32_t Weight = -3;
  };
  std::unordered_map<std::string_view, TLayerDef> LayerDefs;
  // The colour number of layer Name (7 for a layer the table leaves out).
  int32_t LayerColour(std::string_view Name) const;
  const TLayerDef* LayerDef(std::string_view Name) const;
  std::string_view LayerLineType(std::string_view Name) const;
  std::unordered_set<std::string_view> VerticalStyles;

  std::vector<TDxfBlock> Blocks;
  std::unordered_map<std::string_view, std::size_t> BlockIndex;
  std::vector<std::string_view> ActiveBlocks;  // the inserts being expanded
  int64_t ExpandedEntities = 0;
  int64_t InsertsVisited = 0;
  int64_t ExpansionBudget = 0;  // see DxfExpansionBudget
  // Whether block expansion may go on; false (and the read told so) once
  // the entities made or the inserts visited reach the budget.
  bool MayExpand();
  // Polylines read without the width the file gives them.
  int32_t WidePolylines = 0;
  // Entities of paper space (layouts) left out.
  int32_t PaperSpaceEntities = 0;
  // Entities read with the nearest indexed colour of their true colour,
  // and without their line weight; texts of an oblique angle read as
  // italic, and mirrored texts read the right way round in their place.
  int32_t TrueColourEntities = 0;
  int32_t WeightedEntities = 0;
  int32_t ObliqueTexts = 0;
  int32_t MirroredTexts = 0;
  // Entities made so far, in all lists.
  std::size_t MadeCount() const;
  // Entity kinds passed over, by name, with how often they occurred.
  std::map<std::string_view, int32_t> SkippedKinds;
  std::size_t ReportedBytes = 0;  // the last position reported to the gauge
  bool GaugeDone = false;         // a second pass: the gauge has been through the file
  // The file's mapping, when it is read from one: passed pages are given back.
  mvk::TMappedPages* Pages = nullptr;

  // Entities made so far, by list kind, in file order.
  std::array<TMvkItems, TMvkWorkData::ListCount> Items;

  // The first conversion fault; reading stops at it.
  TDxfSyntaxError Fault;
  bool Failed() const { return Fault.Fault != TDxfSyntaxFault::None; }
  // The value of Pair as a number; on failure records the fault and gives 0.
  double Number(const TDxfPair& Pair);
  int32_t Integer(const TDxfPair& Pair);

  // The map of the ENTITIES section: (value - origin) x factor.
  TDxfAffine TopLevelMap() const;

  // The layers of a file of this program: the slot (group x 16 + layer)
  // and the layer's own name of each layer-table name.
  struct TOwnLayer {
    uint8_t Slot = 0;
    std::string Name;
  };
  std::unordered_map<std::string_view, TOwnLayer> OwnLayers;
  // The name and scale (x 100) of each group, from the extended data of
  // its layers in a file of this program.
  struct TOwnGroup {
    bool Set = false;
    std::string_view Name;
    int32_t Scale = 0;
  };
  std::array<TOwnGroup, 16> OwnGroups{};
  // The drawing's memo of a file of this program.
  std::string_view Memo;
  bool HasMemo = false;
  // The display states of a file of this program that carries them.
  bool HasStates = false;
  std::array<uint8_t, 16> GroupStates{};
  T16x16<uint8_t> LayerStates{};
  // The registered layer-state patterns of a file of this program that
  // carries them: each a caption and its DxfStateStringCount strings.
  bool HasPatterns = false;
  std::vector<std::string_view> PatternStrings;
  // The header's current layer ($CLAYER), empty when it names none.
  std::string_view CurrentLayer;
  // Takes a LAYER table name of a file of this program; false when it is
  // not one of this program's names (it is then mapped as any other).
  bool TakeOwnLayer(std::string_view Name);

  // Layer 0..14 of a layer name, 15 beyond the first 15 names; in a file
  // of this program the slot (group x 16 + layer) its name gives. A name
  // met for the first time takes the next layer.
  uint8_t LayerOf(std::string_view Name);
  // Colour 1..5 of a DXF colour number by order of first use, 6 beyond;
  // in a file of this program the number is the colour.
  uint8_t ColourOf(int32_t Number);
  // Line type of a DXF line type name: the nearest line type that prints
  // (auxiliary lines only from this program's own files).
  uint8_t LineTypeOf(std::string_view Name) const;
  // The slot (group x 16 + layer) of a layer the LAYER table names, -1
  // for any other name.
  int KnownLayer(std::string_view Name) const;
  // What the read merged for want of room, one line each.
  QStringList MergeNotes();
  // Text kind 1..9 of a height in mm by order of first use, 10 beyond.
  // A text kind holds one height and one character width: texts of one
  // height and another width factor (code 41) get a kind of their own.
  uint8_t TextKindOf(double HeightMM, double WidthFactor = 1);
  // The look of text kind 1..10 as this read leaves it (0.1 mm).
  int KindHeight(uint8_t Kind) const;
  int KindWidth(uint8_t Kind) const;
  int KindSpacing(uint8_t Kind) const;
  uint8_t KindColour(uint8_t Kind) const;

  // The look of text kind Kind (1..11) that a text of this program's own
  // file gives; the document's kind takes it.
  void TakeOwnKind(uint8_t Kind, int32_t Height, int32_t Width, int32_t Spacing);

  void Add(uint8_t ListKind, std::unique_ptr<TMvkData> Data);
  // Gives the entities, the layer names, group 0's scale and the text kinds
  // to the document.
  void Commit();

 private:
  std::vector<int32_t> ColourTable;
  std::vector<int32_t> MergedColours;  // DXF colours that share colour 6
  std::vector<int> MergedHeights;      // heights (0.1 mm) that share kind 10
  std::vector<int> HeightTable;  // 0.1 mm, kind i + 1 for entry i
  std::vector<int> WidthTable;   // 0.1 mm, the character width of the same kinds
  struct TKindLook {
    bool Set = false;
    int16_t Height = 0, Width = 0, Spacing = 0;
  };
  std::array<TKindLook, 12> OwnKinds{};  // by kind, from this program's own texts
  // The display states the file gives (or its current layer), into Doc.
  void TakeStates();
  // The registered layer-state patterns the file gives, into Doc.
  void TakeLayerPatterns();
};

#pragma once
// What one DXF read keeps while it runs: the header's origin and factor,
// the layer and colour tables, the text kinds handed out, the blocks, the
// text decoder and the entities made so far. The entities are collected
// here and given to the document only when the whole file has been read,
// so that a failing read leaves the document as it was.

#include <array>
#include <deque>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QStringList>

#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfNames.h"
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
  // The file's drawing unit ($INSUNITS): its code, and millimetres of one
  // unit when the read takes it (1 otherwise: a unitless drawing, or a unit
  // too large for any sheet, is read as millimetres).
  int32_t UnitsCode = 0;
  bool UnitsTaken = false;
  // The value of a $INSUNITS that is no integer code ("abc", empty, beyond
  // any code): read as millimetres.
  bool UnitsUnread = false;
  std::string_view UnitsText;
  double Units = 1;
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

  // A layer of the file, under every spelling of its name. Its look is
  // the LAYER table's; a layer the table leaves out (many writers do)
  // has the defaults.
  struct TLayerDef {
    int32_t Colour = 7;
    bool ColourApproximate = false;  // the nearest indexed colour of a true colour
    bool Hidden = false;             // off or frozen
    bool Locked = false;             // shown, not to be edited
    std::string_view LineType;
    int32_t Weight = -3;  // 1/100 mm; below 0 none of its own
  };
  struct TLayer {
    std::string_view Name;  // as first spelt (the table's spelling when it has one)
    bool Declared = false;  // in the LAYER table
    TLayerDef Def;
    // Group x 16 + layer, once the layer has its place; -1 before.
    int Slot = -1;
    // A layer of this program's own naming: the layer's own name.
    bool OwnNamed = false;
    std::string OwnName;
    int LineTypeNumber = -1;  // of Def.LineType, once asked
  };
  // The layer of Name (any spelling), given the next place when it is
  // met for the first time: the table's layers, then those that entities
  // name, take layers 0..14 in the order they come, the rest share layer
  // 15 (in a file of this program, the place its name gives). The layers
  // of the spellings met last are remembered.
  TLayer& PlaceLayer(std::string_view Name);
  // The layer of Name for its look only (nothing is placed): a layer
  // neither the table nor an entity has named has the defaults.
  TLayer& LookLayer(std::string_view Name);
  // A LAYER table entry: the first entry of a name counts. In a file of
  // this program a layer of its own naming keeps the group and layer it
  // names (true); any other takes the next place.
  bool DeclareLayer(std::string_view Name, const TLayerDef& Def);
  // The slot of the layer of Name, its own spelling or another, -1 for a
  // name no layer has or one that shares layer 15 with others.
  int KnownLayer(std::string_view Name);
  // Line type 1..9 of a layer's line type (1 when it has none).
  uint8_t LayerLineTypeOf(TLayer& Layer);
  // The text styles that write vertically, by any spelling of their names.
  void DeclareVerticalStyle(std::string_view Name);
  bool IsVerticalStyle(std::string_view Name);

  // The blocks by number, and the numbers of their names.
  std::vector<TDxfBlock> Blocks;
  TDxfNameIndex BlockIndex{Decoder};
  std::vector<int> ActiveBlocks;  // the inserts being expanded
  int64_t ExpandedEntities = 0;
  int64_t InsertsVisited = 0;
  int64_t ExpansionBudget = 0;  // see DxfExpansionBudget
  // Whether block expansion may go on; false (and the read told so) once
  // the entities made or the inserts visited reach the budget.
  bool MayExpand();
  // Inserts not expanded: of a block the file does not define, of a block
  // within itself (at any depth), and nested deeper than MaxInsertDepth.
  int32_t MissingBlockInserts = 0;
  int32_t SelfInserts = 0;
  int32_t DeepInserts = 0;
  // Polylines read without the width the file gives them.
  int32_t WidePolylines = 0;
  // Entities of paper space (layouts) left out.
  int32_t PaperSpaceEntities = 0;
  // Entities left out unmade because a single cannot hold their numbers.
  int32_t UnheldBySingles = 0;
  // Entities read with the nearest indexed colour of their true colour,
  // and without their line weight; texts of an oblique angle read as
  // italic, and mirrored texts read the right way round in their place.
  int32_t TrueColourEntities = 0;
  int32_t WeightedEntities = 0;
  int32_t ObliqueTexts = 0;
  int32_t MirroredTexts = 0;
  // Texts read without a look their codes give (overline, strike-through,
  // an underline of part of them), with a character code of no character
  // (kept as written), and MTEXTs read without a layout of their codes
  // (tracking, alignment within a line, paragraph indents).
  int32_t LostTextLooks = 0;
  int32_t UnknownCharacterCodes = 0;
  int32_t LostTextLayouts = 0;
  // Texts longer than a text holds, kept up to its last whole character.
  int32_t LongTexts = 0;
  // Entities made so far, in all lists: a count that only grows, which the
  // builders compare before and after a record.
  std::size_t MadeCount() const { return Made; }
  // Entity kinds passed over, by name, with how often they occurred.
  std::map<std::string_view, int32_t> SkippedKinds;
  std::size_t ReportedBytes = 0;  // the last position reported to the gauge
  bool GaugeDone = false;         // a second pass: the gauge has been through the file
  // The file's mapping, when it is read from one: passed pages are given back.
  mvk::TMappedPages* Pages = nullptr;

  // Entities made so far, by list kind, in file order.
  std::array<TMvkItems, TMvkWorkData::ListCount> Items;

  // The first line taken as a value where a group code belonged (the
  // tokenizer's Salvaged), named once.
  bool Salvaged = false;
  QString SalvagedText;

  // The first conversion fault; reading stops at it.
  TDxfSyntaxError Fault;
  bool Failed() const { return Fault.Fault != TDxfSyntaxFault::None; }
  // The value of Pair as a number; on failure records the fault and gives 0.
  double Number(const TDxfPair& Pair);
  int32_t Integer(const TDxfPair& Pair);

  // The map of the ENTITIES section: (value - origin) x factor.
  TDxfAffine TopLevelMap() const;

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
  // Colour 1..5 of a DXF colour number by order of first use, 6 beyond;
  // in a file of this program the number is the colour.
  uint8_t ColourOf(int32_t Number);
  // Line type of a DXF line type name: the nearest line type that prints
  // (auxiliary lines only from this program's own files).
  uint8_t LineTypeOf(std::string_view Name);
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
  // Text kind Kind (1..11) whole, as a text style of this program's own
  // file carries it: pen, sizes and font. Values the drawing cannot hold
  // leave the kind as the rest of the file gives it.
  void TakeKindTable(int32_t Kind, int32_t Pen, int32_t Height, int32_t Width, int32_t Spacing,
                     std::string_view Font);

  void Add(uint8_t ListKind, std::unique_ptr<TMvkData> Data);
  // Gives the entities, the layer names, group 0's scale and the text kinds
  // to the document.
  void Commit();

 private:
  std::size_t Made = 0;
  TDxfNameIndex LayerIndex{Decoder};
  std::deque<TLayer> Layers;  // by number: references to them stay valid
  TLayer Undeclared;          // the look of a layer no one names
  // The layers of the spellings met last, by a cheap mix of their bytes:
  // entities come in runs of a few layers, and a spelling found here is
  // neither hashed whole nor folded again.
  struct TSpelling {
    std::string_view Name;
    TLayer* Layer = nullptr;
  };
  std::array<TSpelling, 64> RecentSpellings{};
  TSpelling& RecentSpelling(std::string_view Name);
  // The layers in the order of their places (0..14), and those beyond.
  std::vector<const TLayer*> Placed;
  std::vector<const TLayer*> Merged;
  // Gives Layer the next place, or layer 15 with the others beyond it.
  void Place(TLayer& Layer);
  TDxfNameIndex StyleIndex{Decoder};
  std::vector<bool> VerticalStyles;  // by style number
  // Line types of the names met, and the last asked for.
  std::unordered_map<std::string_view, uint8_t> LineTypes;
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
  std::array<bool, 12> TableKindSet{};     // by kind, from this program's own text styles
  std::array<TCharSet, 12> TableKinds{};
  // The display states the file gives (or its current layer), into Doc.
  void TakeStates();
  // The registered layer-state patterns the file gives, into Doc.
  void TakeLayerPatterns();
};

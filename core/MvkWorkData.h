#pragma once
// One open drawing: its file name and path, its ten entity lists, survey
// points, parcels, erased entities and undo log, and every setting that
// belongs to a drawing. The main window keeps one per tab; while a document
// is current the canvas refers to its lists and the window holds working
// copies of its settings, stored back here when another document becomes
// current. One more document, the settings template, holds the environment
// file's settings, which every new document copies with Assign.
//
// The document owns everything it holds; freeing it frees each object once.
// It is neither copied nor moved, because the canvas and the undo log refer
// to its lists by address.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkCharSet.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkTypes.h"
#include "core/MvkUndoLog.h"
#include "core/MvkViewState.h"
#include "platform/CanvasTypes.h"

template <class T>
using T16x16 = std::array<std::array<T, 16>, 16>;

// Grid display and reading.
struct TGridSettings {
  uint8_t Display = 0;  // 0 off; 1..3 shown at the pitch divided by this
  uint8_t Reading = 0;  // 0 display only, 1 intersections, 2 also for double lines
  float PitchX = 0.0f;  // at full scale
  float PitchY = 0.0f;
  float OriginX = 0.0f;  // at full scale
  float OriginY = 0.0f;
  uint8_t LineType = 0;  // 0 auxiliary style, 1 solid, 2 dotted
  TColor Color = 0;
  friend bool operator==(const TGridSettings&, const TGridSettings&) = default;
};

// The dimension defaults, field for field as the 28-byte record stores them.
struct TDimensionSettings {
  float TextGap = 0.0f;        // between text and dimension line, mm
  float ExtensionOver = 0.0f;  // protrusion of the extension line, mm
  float ArrowLength = 0.0f;
  float ArrowAngle = 0.0f;  // inner angle, degrees
  uint8_t TextKind = 0;     // 1..10; other values not set
  uint8_t Pen = 0;          // 1..6; other values not set
  uint8_t SecondPen = 0;
  uint8_t DiameterMark = 0;  // 0 none, 1 before the value, 2 after it
  uint8_t ThousandsComma = 0;
  uint8_t UnitShown = 0;
  uint8_t EndMark = 0;  // 0 dot, 1 arrow
  uint8_t Unit = 0;     // 0 mm, 1 m
  uint8_t Decimals = 0;
  uint8_t Rounding = 0;  // 0 half up, 1 truncate, 2 up
  uint8_t FullWidthDigits = 0;
  uint8_t TrailingZeros = 0;
  friend bool operator==(const TDimensionSettings&, const TDimensionSettings&) = default;
};

// Print line widths are stored as dots of a 600 dpi printer (1..50), the
// unit the drawing files have always held; they print that wide on paper
// whatever the device's resolution.
inline constexpr double PrintWidthDotsPerMm = 600.0 / 25.4;
inline double PrintWidthMm(int Dots) { return Dots / PrintWidthDotsPerMm; }
inline long PrintWidthDots(double Mm) { return std::lround(Mm * PrintWidthDotsPerMm); }

// One print setting: widths and point sizes of pens 1..6 and the dimension
// pen, print colours per group and pen, and the dash pitches (0.1 mm).
struct PrintSetting {
  std::array<uint8_t, 7> LineW{};
  std::array<uint8_t, 7> DotS{};
  std::array<TColor, 96> LColor{};  // group-major: group x 6 + pen - 1
  std::array<int16_t, 2> DotPich{};
  std::array<int16_t, 2> DashPich{};
  std::array<int16_t, 2> DashPich2{};
  std::array<int16_t, 3> DashDotPich{};
  std::array<int16_t, 3> DashDotPich2{};
  std::array<int16_t, 3> DashDotDotPich{};
  std::array<int16_t, 3> DashDotDotPich2{};
  friend bool operator==(const PrintSetting&, const PrintSetting&) = default;
};

// Settings of the random-point and line-hatching command; their meaning
// belongs to the command.
struct THatchValues {
  std::array<int32_t, 2> Leading{};
  std::array<uint8_t, 2> Options{};
  std::array<float, 6> Values{};
  int32_t Count = 0;
  friend bool operator==(const THatchValues&, const THatchValues&) = default;
};

// Further sun-shadow values kept per drawing.
struct TShadowValues {
  std::array<int32_t, 2> Values{};
  uint8_t Option = 0;
  friend bool operator==(const TShadowValues&, const TShadowValues&) = default;
};

// The axis angle and the command options that belong to a drawing.
struct TCommandValues {
  Extended AxisAngle = 0.0L;  // degrees
  std::array<uint8_t, 2> Options{};
  double Value = 0.0;
  friend bool operator==(const TCommandValues&, const TCommandValues&) = default;
};

// A registered layer-state pattern; an empty caption marks a free slot.
struct TLayerPattern {
  std::string Caption;
  std::array<uint8_t, 16> GroupStates{};
  T16x16<uint8_t> LayerStates{};
  friend bool operator==(const TLayerPattern&, const TLayerPattern&) = default;
};

// How a drawing goes onto the printer's sheet besides the frame's place:
// the base point (1..9, as the text base points) by which the print frame
// follows the pointer while the print range is moved, the print scale in
// per cent and the rotation (0, 90 or 180). These are the start values of
// every document, however it becomes current (made new, opened, read by a
// tool); a document keeps its own while it is open, and no file holds them.
// The frame's place is PrintFrameOrigin, always its lower-left corner.
struct TPrintPlacement {
  uint8_t Anchor = 1;
  int32_t Scale = 100;
  int32_t Rotation = 0;
  friend bool operator==(const TPrintPlacement&, const TPrintPlacement&) = default;
};

class TMvkWorkData {
 public:
  static constexpr int ListCount = 10;
  static constexpr int32_t NewRefSize = 518;

  // Creates the ten lists (slot i of kind i) and empty survey, parcel, erased
  // and undo lists; every setting is zero until Assign or the window fills it.
  TMvkWorkData(const std::string& FileName, const std::string& Path);
  ~TMvkWorkData();

  TMvkWorkData(const TMvkWorkData&) = delete;
  TMvkWorkData& operator=(const TMvkWorkData&) = delete;

  // Copies the drawing settings of Source (normally the settings template):
  // everything but the names, memo, lists, views, scroll state, counts, undo
  // state, layer patterns, the print placement and the three flags.
  // AreaMemorize is cleared.
  void Assign(const TMvkWorkData& Source);
  // The first write group (state 3), 0 when there is none.
  int ActiveGroup() const;
  // The scale of the active group (its GroupScales entry / 100).
  Extended ActiveGroupScale() const;
  // The write layer of Group: its first layer of state 3, else its
  // GroupWriteLayers entry (the layer states are what the window stores).
  int WriteLayer(int Group) const;
  // Whether bucket (Group, Layer) holds a point, line, polyline, arc or text.
  bool LayerHasData(int Group, int Layer) const;

  // The undo position and step count travel with the log itself.
  int32_t UndoTop() const { return UndoList.UndoTop(); }
  int32_t UndoSteps() const { return UndoList.UndoSteps(); }

  std::string FileName;
  std::string FilePath;     // full path, or "無題" for an untitled drawing
  std::string DrawingMemo;  // at most 64 bytes
  std::array<std::unique_ptr<TMvkList>, ListCount> Lists;
  // Indexed by point number; null where no point has that number.
  std::vector<std::unique_ptr<TMvkServey>> SurveyPoints;
  std::vector<std::unique_ptr<TMvkKakuti>> Parcels;
  // Entities thrown away with the trash, state 4, newest last.
  std::vector<std::unique_ptr<TMvkData>> ErasedList;
  TMvkUndoLog UndoList;
  std::array<TViewState, 4> Views{};  // View, BackView, SwapView, FixedView
  std::array<int32_t, 4> ScrollState{};
  std::array<int32_t, ListCount> KindCounts{};
  uint8_t PaperSizeIndex = 0;  // 0..8: A0, A1, A2, A3, A4, 2A, 3A, 4A, 5A
  uint8_t CurColorNo = 0;
  uint8_t CurLineType = 0;
  uint8_t CharTypeIndex = 0;  // 0 is text kind 1
  std::string UndoHint;

  std::array<std::string, 16> GroupNames;
  std::array<uint8_t, 16> GroupStates{};  // 0 hidden .. 3 the write group
  std::array<int32_t, 16> GroupScales{};  // scale denominator x 100
  std::array<uint8_t, 16> GroupWriteLayers{};
  T16x16<uint8_t> LayerStates{};   // [group][layer], 3 the write layer
  T16x16<std::string> LayerNames;  // at most 8 bytes each
  // Environment settings: they reach a document only through Assign.
  T16x16<uint8_t> LayerColors{};     // pen 1..6, 99 not set
  T16x16<uint8_t> LayerLineTypes{};  // 1..9, 99 not set
  T16x16<uint8_t> LayerCommands{};   // 0..27, 99 not set
  std::array<std::array<uint8_t, 54>, 16> SwitchTables{};
  std::array<std::array<uint8_t, 4>, 16> CommandWriteLayers{};  // hatch, shape, text, dimension

  std::array<int16_t, 18> PrintSetMasks{};  // bit j = group j; two further values
  std::array<std::string, 16> PrintSetNames;
  int32_t PrintSetValue = 0;
  TGridSettings Grid;
  std::array<TCharSet, 12> CharSets{};  // 1..10 the text kinds, 11 dimensions
  uint8_t TextAnchor = 0;               // base point 1..9
  std::array<int16_t, 6> TextAnchorOffsets{};
  uint8_t LeaderType = 0;  // 0 arrow, 1 dot
  std::array<int16_t, 3> LeaderOffsets{};
  std::array<uint8_t, 2> LeaderColors{};
  uint8_t LeaderAngleStep = 0;
  TDimensionSettings DimensionSettings;
  std::array<int32_t, 4> DimLineSettings{};  // DS0, LS0, DS1, LS1
  ::PrintSetting PrintSetting;
  TFPoint PrintFrameOrigin;  // the print frame's lower-left corner on the paper
  uint8_t PrintFrameSize = 0;  // kept as the file has it
  TPrintPlacement PrintPlacement;  // not a setting: Assign leaves it

  std::array<uint8_t, 4> SurveyLabelShown{};
  std::array<uint8_t, 10> SurveyKindShown{};
  std::array<uint8_t, 4> SurveyLabelKind{};
  uint8_t SurveyMarkColor = 0;
  std::array<std::string, 10> SurveyKindNames;
  std::array<uint8_t, 4> ParcelLabelShown{};
  std::array<uint8_t, 4> ParcelLabelKind{};
  uint8_t SurveyLabelFill = 0;
  TFPoint SurveyOriginPoint;
  double SurveyOriginX = 0.0;
  double SurveyOriginY = 0.0;
  float SurveyAxisAngle = 0.0f;
  uint8_t SurveyGroup = 0;  // 0 none, else group + 1

  THatchValues HatchValues;
  double ShadowLatitude = 0.0;
  double ShadowDeclination = 0.0;
  double ShadowPlaneHeight = 0.0;
  TColor ShadowColor = 0;
  TShadowValues ShadowValues;
  uint8_t AxisAngleOn = 0;
  TCommandValues CommandValues;
  uint8_t AreaMemorize = 0;
  std::array<TLayerPattern, 10> LayerPatterns;
  int32_t RefSize = NewRefSize;  // Jw_cad unit divisor
  // The point, in the drawing units of a DXF file read into the document,
  // that the read put at the sheet's (0, 0); the DXF writer adds it back,
  // so that a drawing in real coordinates keeps them. (0, 0) otherwise.
  double DxfOriginX = 0.0;
  double DxfOriginY = 0.0;
  uint8_t PrintMark = 0;         // chosen in the batch printing dialog
  uint8_t Modified = 0;
  uint8_t AutoSaved = 1;  // the backup is up to date
  // The number in an untitled drawing's backup name, given at its first
  // backup and kept while the document is open; -1 until then.
  int32_t BackupNumber = -1;

 private:
  TDocLists ListPointers() const;
};

// The print setting of a new installation: pen widths 1 to 6 (the seventh
// 2), point sizes alike (the seventh 4), the standard dash pitches, every
// print colour black.
PrintSetting StandardPrintSetting();

/*
 * Builds a drawing document, fills its settings from another one and answers which group and layer
 * are being written to. The constructor creates the lists first and then passes their raw
 * addresses to the undo log, so a list must not be replaced while the document lives. Assign
 * copies member by member, so a setting added to the class reaches other documents only once it is
 * added there too. The group and layer queries read the state tables on each call and cache
 * nothing.
 */
#include "core/MvkWorkData.h"

#include <algorithm>

#include "core/MvkNumbers.h"

namespace {

// Write states of groups and layers.
constexpr uint8_t WriteState = 3;

// Lists whose entities count as data on a layer: points, lines, polylines,
// arcs and texts.
constexpr uint8_t DataListKinds[] = {1, 2, 3, 4, 7};

// Slot and kind must stay in step, because LayerHasData uses a kind number directly as an index
// into this array.
std::array<std::unique_ptr<TMvkList>, TMvkWorkData::ListCount> MakeLists() {
  std::array<std::unique_ptr<TMvkList>, TMvkWorkData::ListCount> Lists;
  for (uint8_t i = 0; i < TMvkWorkData::ListCount; ++i) {
    Lists[i] = std::make_unique<TMvkList>(ListKindOfIndex(i));
  }
  return Lists;
}

}  // namespace

// Members are built in the order the class declares them. Lists must stay declared before
// UndoList, or ListPointers would read slots that do not exist yet.
TMvkWorkData::TMvkWorkData(const std::string& Name, const std::string& Path)
    : FileName(Name), FilePath(Path), Lists(MakeLists()), UndoList(ListPointers()) {}

// The undo log is declared after the lists and so goes first; it frees only
// what it holds and never reaches into the lists while it goes.
TMvkWorkData::~TMvkWorkData() = default;

// Hands out plain addresses; ownership stays with Lists.
TDocLists TMvkWorkData::ListPointers() const {
  TDocLists Pointers{};
  for (std::size_t i = 0; i < Lists.size(); ++i) Pointers[i] = Lists[i].get();
  return Pointers;
}

void TMvkWorkData::Assign(const TMvkWorkData& S) {
  if (&S == this) return;
  PaperSizeIndex = S.PaperSizeIndex;
  CurColorNo = S.CurColorNo;
  CurLineType = S.CurLineType;
  CharTypeIndex = S.CharTypeIndex;

  GroupNames = S.GroupNames;
  GroupStates = S.GroupStates;
  GroupScales = S.GroupScales;
  GroupWriteLayers = S.GroupWriteLayers;
  LayerStates = S.LayerStates;
  LayerNames = S.LayerNames;
  LayerColors = S.LayerColors;
  LayerLineTypes = S.LayerLineTypes;
  LayerCommands = S.LayerCommands;
  SwitchTables = S.SwitchTables;
  CommandWriteLayers = S.CommandWriteLayers;

  PrintSetMasks = S.PrintSetMasks;
  PrintSetNames = S.PrintSetNames;
  PrintSetValue = S.PrintSetValue;
  Grid = S.Grid;
  CharSets = S.CharSets;
  TextAnchor = S.TextAnchor;
  TextAnchorOffsets = S.TextAnchorOffsets;
  LeaderType = S.LeaderType;
  LeaderOffsets = S.LeaderOffsets;
  LeaderColors = S.LeaderColors;
  LeaderAngleStep = S.LeaderAngleStep;
  DimensionSettings = S.DimensionSettings;
  DimLineSettings = S.DimLineSettings;
  PrintSetting = S.PrintSetting;
  PrintFrameOrigin = S.PrintFrameOrigin;
  PrintFrameSize = S.PrintFrameSize;

  SurveyLabelShown = S.SurveyLabelShown;
  SurveyKindShown = S.SurveyKindShown;
  SurveyLabelKind = S.SurveyLabelKind;
  SurveyMarkColor = S.SurveyMarkColor;
  SurveyKindNames = S.SurveyKindNames;
  ParcelLabelShown = S.ParcelLabelShown;
  ParcelLabelKind = S.ParcelLabelKind;
  SurveyLabelFill = S.SurveyLabelFill;
  SurveyOriginPoint = S.SurveyOriginPoint;
  SurveyOriginX = S.SurveyOriginX;
  SurveyOriginY = S.SurveyOriginY;
  SurveyAxisAngle = S.SurveyAxisAngle;
  SurveyGroup = S.SurveyGroup;

  HatchValues = S.HatchValues;
  ShadowLatitude = S.ShadowLatitude;
  ShadowDeclination = S.ShadowDeclination;
  ShadowPlaneHeight = S.ShadowPlaneHeight;
  ShadowColor = S.ShadowColor;
  ShadowValues = S.ShadowValues;
  AxisAngleOn = S.AxisAngleOn;
  CommandValues = S.CommandValues;
  RefSize = S.RefSize;
  DxfOriginX = S.DxfOriginX;
  DxfOriginY = S.DxfOriginY;
  // A document always starts with the fixed view off.
  AreaMemorize = 0;
}

// A result of 0 can mean either that group 0 is the write group or that no group is.
int TMvkWorkData::ActiveGroup() const {
  for (int g = 0; g < 16; ++g) {
    if (GroupStates[g] == WriteState) return g;
  }
  return 0;
}

// The mask keeps both the index and the fallback within 0..15, so group 17 is read as group 1.
int TMvkWorkData::WriteLayer(int Group) const {
  const auto& Layers = LayerStates[static_cast<std::size_t>(Group & 15)];
  for (int l = 0; l < 16; ++l) {
    if (Layers[static_cast<std::size_t>(l)] == WriteState) return l;
  }
  return GroupWriteLayers[static_cast<std::size_t>(Group & 15)] & 15;
}

// An entry of 5000 gives 50, for a scale of 1:50. An entry still at zero gives 0, so check before
// dividing by it.
Extended TMvkWorkData::ActiveGroupScale() const {
  return static_cast<Extended>(GroupScales[ActiveGroup()]) / 100.0L;
}

// Entities of other kinds do not count, so a layer holding only those is reported as having no
// data.
bool TMvkWorkData::LayerHasData(int Group, int Layer) const {
  for (uint8_t Kind : DataListKinds) {
    if (Lists[Kind]->LayerCount(Group, Layer) > 0) return true;
  }
  return false;
}

PrintSetting StandardPrintSetting() {
  PrintSetting P;
  P.LineW = {1, 2, 3, 4, 5, 6, 2};
  P.DotS = {1, 2, 3, 4, 5, 6, 4};
  P.LColor.fill(0);
  // In units of 0.1 mm, so 5 and 10 stand for 0.5 mm and 1 mm.
  P.DotPich = {5, 10};
  P.DashPich = {30, 10};
  P.DashPich2 = {60, 15};
  P.DashDotPich = {40, 10, 5};
  P.DashDotPich2 = {80, 15, 5};
  P.DashDotDotPich = {40, 10, 5};
  P.DashDotDotPich2 = {80, 15, 5};
  return P;
}

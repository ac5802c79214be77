#include "mainwindow/MvkEnvFileDefaults.h"

#include <cmath>

#include "platform/Cp932.h"

namespace {

constexpr uint8_t kNotSet = 99;
constexpr int32_t kScale100 = 10000;  // 1:100, scale denominator x 100
constexpr float kGridPitch = 910.0f;  // one ken module at full scale
constexpr TColor kGridColor = 0x808080;
constexpr int16_t kTextHeights[10] = {20, 25, 30, 35, 40, 50, 60, 70, 80, 100};
constexpr uint8_t kTextPens[10] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4};
constexpr int16_t kDimensionTextHeight = 25;

const char* const kSurveyKindNames[10] = {"基準点", "多角点", "境界点", "引照点", "補助点",
                                         "中心点", "用地点", "幅杭",   "水準点", "その他"};

TCharSet TextKind(uint8_t pen, int16_t height) {
  TCharSet kind;
  kind.Color = pen;
  kind.Height = height;
  kind.Width = height;
  kind.Spacing = 0;
  kind.FontName = mvk::Utf8ToCp932("ＭＳ ゴシック");
  return kind;
}

void SetGroupsAndLayers(TMvkWorkData& Doc) {
  for (auto& name : Doc.GroupNames) name.clear();
  Doc.GroupScales.fill(kScale100);
  // As the reader leaves them: every group and layer shown and pickable,
  // group 0 and its layer 0 the write group and layer.
  Doc.GroupStates.fill(2);
  Doc.GroupStates[0] = 3;
  for (auto& row : Doc.LayerStates) row.fill(2);
  Doc.LayerStates[0][0] = 3;
  for (auto& row : Doc.LayerNames) {
    for (auto& name : row) name.clear();
  }
  for (auto& row : Doc.LayerColors) row.fill(kNotSet);
  for (auto& row : Doc.LayerLineTypes) row.fill(kNotSet);
  for (auto& row : Doc.LayerCommands) row.fill(kNotSet);
  for (auto& row : Doc.SwitchTables) row.fill(kNotSet);
  for (auto& row : Doc.CommandWriteLayers) row.fill(kNotSet);
}

void SetGrid(TMvkWorkData& Doc) {
  Doc.Grid = TGridSettings{};
  Doc.Grid.PitchX = kGridPitch;
  Doc.Grid.PitchY = kGridPitch;
  Doc.Grid.Color = kGridColor;
}

void SetTextsAndLeaders(TMvkWorkData& Doc) {
  for (int k = 1; k <= 10; ++k) Doc.CharSets[k] = TextKind(kTextPens[k - 1], kTextHeights[k - 1]);
  Doc.CharSets[11] = TextKind(7, kDimensionTextHeight);
  Doc.TextAnchor = 1;
  Doc.TextAnchorOffsets.fill(0);
  Doc.LeaderType = 0;
  Doc.LeaderOffsets = {20, 20, 25};
  Doc.LeaderColors = {1, 1};
}

void SetDimensions(TMvkWorkData& Doc) {
  TDimensionSettings& d = Doc.DimensionSettings;
  d = TDimensionSettings{};
  d.TextGap = 1.0f;
  d.ExtensionOver = 2.0f;
  d.ArrowLength = 2.5f;
  d.ArrowAngle = 15.0f;
  d.DiameterMark = 1;  // before the value
  d.EndMark = 1;       // arrows
}

void SetPrintSetting(TMvkWorkData& Doc) {
  PrintSetting& p = Doc.PrintSetting;
  p.LineW = {1, 2, 3, 4, 5, 6, 2};
  p.DotS = {1, 2, 3, 4, 5, 6, 4};
  p.LColor.fill(0);
  p.DotPich = {5, 10};
  p.DashPich = {30, 10};
  p.DashPich2 = {60, 15};
  p.DashDotPich = {40, 10, 5};
  p.DashDotPich2 = {80, 15, 5};
  p.DashDotDotPich = {40, 10, 5};
  p.DashDotDotPich2 = {80, 15, 5};
}

void SetSurvey(TMvkWorkData& Doc) {
  Doc.SurveyKindShown.fill(1);
  Doc.SurveyMarkColor = 1;
  Doc.SurveyLabelShown = {1, 1, 0, 0};
  Doc.SurveyLabelKind.fill(2);
  for (int i = 0; i < 10; ++i) Doc.SurveyKindNames[i] = mvk::Utf8ToCp932(kSurveyKindNames[i]);
  Doc.ParcelLabelShown.fill(1);
  Doc.ParcelLabelKind.fill(2);
  Doc.SurveyOriginPoint = TFPoint{};
  Doc.SurveyOriginX = 0.0;
  Doc.SurveyOriginY = 0.0;
  Doc.SurveyGroup = 0;
  Doc.SurveyLabelFill = 1;
}

// --- Repair -------------------------------------------------------------------

bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

template <class T>
void KeepInRange(T& value, int lo, int hi, T fallback) {
  if (!InRange(value, lo, hi)) value = fallback;
}

// Layer numbers, and the other tables' entries, either in range or not set.
template <class TTable>
void KeepOrNotSet(TTable& table, int lo, int hi) {
  for (auto& row : table) {
    for (uint8_t& value : row) {
      if (value != kNotSet && !InRange(value, lo, hi)) value = kNotSet;
    }
  }
}

void KeepPositive(float& value, float fallback) {
  if (!std::isfinite(value) || value <= 0.0f) value = fallback;
}

void KeepFinite(float& value, float fallback) {
  if (!std::isfinite(value)) value = fallback;
}

void KeepNonNegative(float& value, float fallback) {
  if (!std::isfinite(value) || value < 0.0f) value = fallback;
}

void RepairGroupsAndLayers(TMvkWorkData& Doc, const TMvkWorkData& Def) {
  for (int g = 0; g < 16; ++g) {
    if (Doc.GroupScales[g] <= 0) Doc.GroupScales[g] = Def.GroupScales[g];
  }
  KeepOrNotSet(Doc.LayerColors, 1, 6);
  KeepOrNotSet(Doc.LayerLineTypes, 1, 9);
  KeepOrNotSet(Doc.LayerCommands, 0, 27);
  KeepOrNotSet(Doc.SwitchTables, 0, 15);
  KeepOrNotSet(Doc.CommandWriteLayers, 0, 15);
}

void RepairGrid(TGridSettings& g, const TGridSettings& def) {
  KeepInRange(g.Display, 0, 3, def.Display);
  KeepInRange(g.Reading, 0, 2, def.Reading);
  KeepInRange(g.LineType, 0, 2, def.LineType);
  KeepPositive(g.PitchX, def.PitchX);
  KeepPositive(g.PitchY, def.PitchY);
  KeepFinite(g.OriginX, def.OriginX);
  KeepFinite(g.OriginY, def.OriginY);
}

void RepairTexts(TMvkWorkData& Doc, const TMvkWorkData& Def) {
  for (int k = 1; k <= 10; ++k) KeepInRange(Doc.CharSets[k].Color, 0, 6, Def.CharSets[k].Color);
  Doc.CharSets[11].Color = 7;
  KeepInRange(Doc.TextAnchor, 1, 9, Def.TextAnchor);
  KeepInRange(Doc.LeaderType, 0, 1, Def.LeaderType);
  for (int i = 0; i < 2; ++i) KeepInRange(Doc.LeaderColors[i], 1, 6, Def.LeaderColors[i]);
}

void RepairDimensions(TDimensionSettings& d, const TDimensionSettings& def) {
  KeepNonNegative(d.TextGap, def.TextGap);
  KeepNonNegative(d.ExtensionOver, def.ExtensionOver);
  KeepNonNegative(d.ArrowLength, def.ArrowLength);
  KeepNonNegative(d.ArrowAngle, def.ArrowAngle);
  // Option bytes beyond their lists read as the first option.
  KeepInRange(d.DiameterMark, 0, 2, uint8_t{0});
  KeepInRange(d.ThousandsComma, 0, 1, uint8_t{0});
  KeepInRange(d.UnitShown, 0, 1, uint8_t{0});
  KeepInRange(d.EndMark, 0, 1, uint8_t{0});
  KeepInRange(d.Unit, 0, 1, uint8_t{0});
  KeepInRange(d.Decimals, 0, 3, uint8_t{0});
  KeepInRange(d.Rounding, 0, 2, uint8_t{0});
  KeepInRange(d.FullWidthDigits, 0, 1, uint8_t{0});
  KeepInRange(d.TrailingZeros, 0, 1, uint8_t{0});
}

template <class TArray>
void RepairEach(TArray& values, const TArray& def, int lo, int hi) {
  for (std::size_t i = 0; i < values.size(); ++i) KeepInRange(values[i], lo, hi, def[i]);
}

void RepairPrintSetting(PrintSetting& p, const PrintSetting& def) {
  RepairEach(p.LineW, def.LineW, 1, 50);
  RepairEach(p.DotS, def.DotS, 1, 50);
  RepairEach(p.DotPich, def.DotPich, 1, 999);
  RepairEach(p.DashPich, def.DashPich, 1, 999);
  RepairEach(p.DashPich2, def.DashPich2, 1, 999);
  RepairEach(p.DashDotPich, def.DashDotPich, 1, 999);
  RepairEach(p.DashDotPich2, def.DashDotPich2, 1, 999);
  RepairEach(p.DashDotDotPich, def.DashDotDotPich, 1, 999);
  RepairEach(p.DashDotDotPich2, def.DashDotDotPich2, 1, 999);
}

void RepairSurvey(TMvkWorkData& Doc, const TMvkWorkData& Def) {
  KeepInRange(Doc.SurveyMarkColor, 1, 6, Def.SurveyMarkColor);
  RepairEach(Doc.SurveyLabelKind, Def.SurveyLabelKind, 0, 10);
  RepairEach(Doc.ParcelLabelKind, Def.ParcelLabelKind, 0, 10);
  KeepInRange(Doc.SurveyGroup, 0, 16, Def.SurveyGroup);
  KeepInRange(Doc.SurveyLabelFill, 0, 1, Def.SurveyLabelFill);
}

}  // namespace

void SetBuiltInEnvironment(TMvkWorkData& Doc) {
  SetGroupsAndLayers(Doc);
  SetGrid(Doc);
  SetTextsAndLeaders(Doc);
  SetDimensions(Doc);
  SetPrintSetting(Doc);
  SetSurvey(Doc);
}

void RepairEnvironmentSettings(TMvkWorkData& Doc) {
  TMvkWorkData Def("", "");
  SetBuiltInEnvironment(Def);
  RepairGroupsAndLayers(Doc, Def);
  RepairGrid(Doc.Grid, Def.Grid);
  RepairTexts(Doc, Def);
  RepairDimensions(Doc.DimensionSettings, Def.DimensionSettings);
  RepairPrintSetting(Doc.PrintSetting, Def.PrintSetting);
  RepairSurvey(Doc, Def);
}

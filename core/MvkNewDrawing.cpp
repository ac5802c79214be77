/*
 * Gives a drawing its settings when no file has supplied them. NewDrawing either copies a template
 * whole or builds the document from the constants here, first the environment, then the start
 * values and the layer states. A drawing whose group states are all zero can be completed
 * afterwards, which replaces its states but fills pens and print setting only where they are
 * blank.
 */
#include "core/MvkNewDrawing.h"

#include <algorithm>

#include "platform/Cp932.h"

namespace {

constexpr uint8_t kNotSet = 99;
constexpr int32_t kScale100 = 10000;  // 1:100, scale denominator x 100
constexpr float kGridPitch = 910.0f;  // one ken module at full scale
constexpr TColor kGridColor = 0x808080;
// Heights and pens are read side by side, entry k - 1 for text kind k: kind 5 gets height 40 and
// pen 2.
constexpr int16_t kTextHeights[10] = {20, 25, 30, 35, 40, 50, 60, 70, 80, 100};
constexpr uint8_t kTextPens[10] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4};
constexpr int16_t kDimensionTextHeight = 25;

const char* const kSurveyKindNames[10] = {"なし",   "非表示", "現況点", "筆界点", "引照点",
                                         "図上点", "三角点", "図根点", "中心杭", "幅杭"};

TCharSet TextKind(uint8_t pen, int16_t height) {
  TCharSet kind;
  kind.Color = pen;
  kind.Height = height;
  kind.Width = height;
  kind.Spacing = 0;
  // The literal is UTF-8 while the font name is kept in CP932, so it is converted here, as the
  // survey kind names are.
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
  // Starting from a fresh value drops whatever the document held before; only pitch and colour
  // then differ from the defaults.
  Doc.Grid = TGridSettings{};
  Doc.Grid.PitchX = kGridPitch;
  Doc.Grid.PitchY = kGridPitch;
  Doc.Grid.Color = kGridColor;
}

void SetTextsAndLeaders(TMvkWorkData& Doc) {
  // Kinds count from 1 and the tables from 0. Slot 11, past the ten numbered kinds, takes the
  // dimension text height.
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
  // d is a reference, so this resets the document's own settings before the fields below are
  // filled in.
  d = TDimensionSettings{};
  d.TextGap = 1.0f;
  d.ExtensionOver = 2.0f;
  d.ArrowLength = 2.5f;
  d.ArrowAngle = 15.0f;
  d.DiameterMark = 1;  // before the value
  d.EndMark = 1;       // arrows
}

void SetPrintSetting(TMvkWorkData& Doc) { Doc.PrintSetting = StandardPrintSetting(); }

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

}  // namespace

void SetBuiltInEnvironment(TMvkWorkData& Doc) {
  SetGroupsAndLayers(Doc);
  SetGrid(Doc);
  SetTextsAndLeaders(Doc);
  SetDimensions(Doc);
  SetPrintSetting(Doc);
  SetSurvey(Doc);
}

// Unlike SetGroupsAndLayers, which gives only group 0 a write layer, this puts layer 0 of every
// group in state 3, and GroupWriteLayers names the same layer 0. The two must agree.
void SetNewDrawingStates(TMvkWorkData& Doc) {
  Doc.GroupStates.fill(2);
  Doc.GroupStates[0] = 3;
  for (auto& Row : Doc.LayerStates) {
    Row.fill(2);
    Row[0] = 3;
  }
  Doc.GroupWriteLayers.fill(0);
}

bool GiveStatesToStatelessDrawing(TMvkWorkData& Doc) {
  // One group state other than 0 means the drawing brought its own states, and it is left wholly
  // untouched.
  if (std::any_of(Doc.GroupStates.begin(), Doc.GroupStates.end(), [](uint8_t S) { return S != 0; })) return false;
  SetNewDrawingStates(Doc);
  for (int k = 1; k <= 10; ++k) {
    // Only a pen of 0 is replaced; a kind's height, width and font stay as they were.
    if (Doc.CharSets[k].Color == 0) Doc.CharSets[k].Color = kTextPens[k - 1];
  }
  // Without it every pen would print 0 wide.
  if (Doc.PrintSetting == PrintSetting{}) Doc.PrintSetting = StandardPrintSetting();
  return true;
}

std::unique_ptr<TMvkWorkData> NewDrawing(const std::string& FileName, const std::string& Path,
                                         const TMvkWorkData* Template) {
  auto Doc = std::make_unique<TMvkWorkData>(FileName, Path);
  // A template settles everything: none of the built-in values below are laid over it.
  if (Template) {
    Doc->Assign(*Template);
    return Doc;
  }
  SetBuiltInEnvironment(*Doc);
  SetDrawingStartValues(*Doc);
  // Has to follow SetBuiltInEnvironment, which would set the layer 0 of groups 1 and up back to
  // state 2.
  SetNewDrawingStates(*Doc);
  Doc->PaperSizeIndex = NewDrawingPaper;
  Doc->DimLineSettings = NewDrawingDimLineSettings;
  Doc->CharTypeIndex = 1;
  return Doc;
}

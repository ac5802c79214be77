#pragma once
// The values that always describe the current document and that the
// commands, picks, printing, macros and automation read directly. They are
// loaded from a document when it becomes current (TMainForm::
// LoadDocumentState) and stored back before another one does
// (TMainForm::SaveDocumentState); nothing else should keep a copy.

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GroupScale.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkWorkData.h"

// The name and path of a drawing that was never saved.
inline const QString kUntitledName = QStringLiteral("無題");
// A path that names no file yet: an untitled drawing's.
inline bool IsUntitledPath(const QString& Path) { return Path.isEmpty() || Path == kUntitledName; }

// Per (group, layer), entry [group][layer]; the 17th byte of a row is spare,
// as in the tables other parts index by group x 17 + layer.
using TLayerFlags = std::array<std::array<uint8_t, 17>, 16>;

struct TCurrentDocValues {
  TMvkWorkData* CurrentDoc = nullptr;
  QString CurrentFileName;  // without folder; also the tab caption
  QString CurrentFilePath;  // the full path, or "無題" for an untitled drawing
  std::string DrawingMemo;  // CP932, at most 64 bytes
  bool Modified = false;
  QString UndoHint;

  // The current lists: CurAuxPoints .. CurOleObjects by list kind, and the
  // survey points.
  TDocLists CurLists{};
  TSurveyPointList* CurSurveyPoints = nullptr;

  // Group states as the group dialog's grid shows them: 0 hidden, 1 shown,
  // 2 shown and pickable, 3 the write group.
  std::array<uint8_t, 16> GroupStates{};
  std::array<std::string, 16> GroupNames;  // CP932
  std::array<int32_t, 16> GroupScales{};   // scale denominator x 100
  std::array<uint8_t, 16> GroupWriteLayers{};
  TLayerFlags LayerVisible{};     // shown
  TLayerFlags LayerSearchable{};  // shown and pickable
  T16x16<std::string> LayerNameTable;  // CP932, at most 8 bytes
  Extended InvScale = 1.0L;

  TGridSettings Grid;
  uint8_t CharTypeIndex = 1;  // the text kind box; 0 is text kind 1
  TFPoint SurveyOriginPoint;
  double SurveyOriginX = 0.0;
  double SurveyOriginY = 0.0;
  float SurveyAxisAngle = 0.0f;
  uint8_t SurveyGroup = 0;  // 0 none, else group + 1

  bool GroupShown(int Group) const { return GroupStates[Group & 15] >= 1; }
  bool GroupPickable(int Group) const { return GroupStates[Group & 15] >= 2; }
  // The first write group; 0 when none is marked.
  int WriteGroup() const;
};

// Tables of the environment file that hold for every document, whichever is
// current; they are set from the environment file only.
struct TEnvironmentTables {
  T16x16<uint8_t> LayerColors{};
  T16x16<uint8_t> LayerLineTypes{};
  T16x16<uint8_t> LayerCommands{};
  std::array<std::array<uint8_t, 54>, 16> SwitchTables{};
  std::array<std::array<uint8_t, 4>, 16> CommandWriteLayers{};
};

// The window's working copies of per-drawing values whose panels, dialogs
// and commands belong to other parts (the text tools, dimensions, printing,
// survey tables, hatching, sun-shadow, the command engine, the layer
// patterns). They are exchanged with the current document like the values
// above.
struct TDrawingValues {
  uint8_t TextAnchor = 0;
  std::array<int16_t, 6> TextAnchorOffsets{};
  uint8_t LeaderType = 0;
  std::array<int16_t, 3> LeaderOffsets{};
  std::array<uint8_t, 2> LeaderColors{};
  uint8_t LeaderAngleStep = 0;
  TDimensionSettings DimensionSettings;
  // The drawing's own print setting (print setting index 0); PC settings 1
  // and 2 belong to the installation (TMvkSettings::Print).
  ::PrintSetting PrintSetting;
  TFPoint PrintFrameOrigin;
  uint8_t PrintFrameSize = 0;
  TPrintPlacement PrintPlacement;
  std::array<std::string, 16> PrintSetNames;
  std::array<int16_t, 18> PrintSetMasks{};
  int32_t PrintSetValue = 0;
  std::array<std::string, 10> SurveyKindNames;
  THatchValues HatchValues;
  double ShadowLatitude = 0.0;
  double ShadowDeclination = 0.0;
  double ShadowPlaneHeight = 0.0;
  TColor ShadowColor = 0;
  TShadowValues ShadowValues;
  bool AxisAngleOn = false;  // the axis-angle check box
  TCommandValues CommandValues;
  std::array<TLayerPattern, 10> LayerPatterns;
};

inline int TCurrentDocValues::WriteGroup() const {
  for (int g = 0; g < 16; ++g) {
    if (GroupStates[g] == 3) return g;
  }
  return 0;
}

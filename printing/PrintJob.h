#pragma once
// Everything one printed page of a drawing depends on, gathered by the
// caller (the print command, group and batch printing, mvkprint, automation)
// so that the renderer reads no window and no global state.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/MvkCharSet.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"

struct TPrintJob {
  // The drawing: its ten lists by list kind, its survey points and its
  // parcels. The renderer only reads them.
  TDocLists Lists{};
  const std::vector<std::unique_ptr<TMvkServey>>* SurveyPoints = nullptr;
  const std::vector<std::unique_ptr<TMvkKakuti>>* Parcels = nullptr;

  // The active print setting (pen widths, point sizes, colours, pitches).
  PrintSetting Setting;
  // Text kinds 1..11 as the canvas has them; entry 0 is filled per text.
  std::array<TCharSet, 12> TextKinds{};

  // What is shown: groups of the group grid and layers (LayerVisible).
  std::array<bool, 16> GroupShown{};
  std::array<std::array<bool, 16>, 16> LayerVisible{};
  bool PrintPaints = false;  // the tool-button dialog's paint switch reads "On"
  uint8_t SurveyGroup = 0;   // 0 none, else group + 1
  // The survey display, as the screen shows survey points and parcels:
  // the kinds and labels shown, the labels' text kinds and fill.
  std::array<uint8_t, 10> SurveyKindShown{};
  std::array<uint8_t, 4> SurveyLabelShown{};
  std::array<uint8_t, 4> SurveyLabelKind{1, 1, 1, 1};
  std::array<uint8_t, 4> ParcelLabelShown{};
  std::array<uint8_t, 4> ParcelLabelKind{1, 1, 1, 1};
  uint8_t SurveyLabelFill = 0;

  // The page: the paper's long side (mm), the rotation (0, 90, 180), the
  // printable-area and paper frames (first point top-left, second point
  // bottom-right), the printer's top margin (mm) and the print scale (%).
  int PaperLength = 420;
  int Rotation = 0;
  struct TFrame {
    TFPoint TopLeft, BottomRight;
  };
  TFrame AreaFrame, PaperFrame;
  float OffsetY = 0.0f;
  float Scale = 100.0f;

  // Printer metrics (device pixels per mm and the sheet's height).
  double PixelsPerMmX = 0.0;
  double PixelsPerMmY = 0.0;
  int PageHeight = 0;

  QString Title;  // the print job's name (the main window's caption)
  // The date and time that date fields in texts print.
  std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
  // Progress, 0..GaugeMax; called after each step.
  std::function<void(int)> OnGauge;
  static constexpr int GaugeMax = 1074;

  // Frames placed as the whole sheet (both frames the paper), which is how
  // a drawing prints without a printer set-up (mvkprint, automation).
  void SetWholeSheetFrames(float Width, float Height);
  // Groups and layers shown as the document's own states say (not 0).
  void ShowAsDocument(const TMvkWorkData& Doc);
};

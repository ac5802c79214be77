#pragma once
// The window around the command engine, without a window: a canvas model
// 400 x 300 pixels at 8 pixels per mm with the world origin at the lower
// left (world (x, y) is pixel (8x, 300 - 8y)) and its own lists and undo
// log; operations whose picks and snaps a test scripts; and a record of
// what the engine asked of the window.

#include <QColor>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MvkServices.h"
#include "platform/Cp932.h"

// Picks answer from a table of (list kind -> index); the snap answers with
// a fixed point or misses. Misses report as the real operations do.
class TScriptedOperations : public TOperationService {
 public:
  int PickInLayers(QPoint Pixel, int ListKind, bool ReportMiss, int& Part) override {
    PickPixels.push_back(Pixel);
    Part = 0;
    if (const auto It = Picks.find(ListKind); It != Picks.end()) return It->second;
    return TOperationService::PickInLayers(Pixel, ListKind, ReportMiss, Part);
  }
  bool SnapPoint(TFPoint& P, QPoint Pixel, bool ReportMiss) override {
    SnapPixels.push_back(Pixel);
    if (Snap) {
      P = *Snap;
      return true;
    }
    return TOperationService::SnapPoint(P, Pixel, ReportMiss);
  }
  bool RunOffsetDialog(float& X, float& Y) override {
    ++OffsetDialogs;
    if (!Offset) return false;
    X = Offset->X;
    Y = Offset->Y;
    return true;
  }
  void EndCommandMode(TCommandState& State) override { EndedModes.push_back(State.CmdMode); }
  void AngleInput(TCommandContext&, int32_t Index) override { AngleInputs.push_back(Index); }

  std::map<int, int> Picks;
  std::optional<TFPoint> Snap;
  std::optional<TFPoint> Offset;
  int OffsetDialogs = 0;
  std::vector<QPoint> PickPixels;
  std::vector<QPoint> SnapPixels;
  std::vector<int32_t> EndedModes;
  std::vector<int32_t> AngleInputs;
};

class TFakeCommandHost : public TCommandHost {
 public:
  TFakeCommandHost() {
    Model.SetSize(400, 300);
    Model.View.Zoom = 8;
    Model.View.Origin = TFPoint{0, 0};
    Model.UpdateViewCorners();
    Model.Screen.fill(QColor(0, 0, 0));
  }

  TMvkList& Doc(int Kind) { return *Model.DocLists[static_cast<std::size_t>(Kind)]; }
  TMvkLine* PutLine(TFPoint A, TFPoint B) {
    auto Line = std::make_unique<TMvkLine>(A, 0, B, 1, 1, 0, 0, 0);
    TMvkLine* Raw = Line.get();
    Doc(lkLines).InsertInLayer(0, 0, std::move(Line));
    return Raw;
  }
  // The user's own earlier step: a line drawn and closed with Label.
  void UserStep(const QString& Label) {
    TMvkLine* Line = PutLine({1, 1}, {2, 2});
    Model.LogChange(Line, ckAdded, lkLines);
    CommitUndo(Label);
  }

  TMvkCanvasModel& Canvas() override { return Model; }
  TOperationService& Operations() override { return RealOps != nullptr ? *RealOps : Ops; }
  Extended InvScale() const override { return Inv; }
  bool CommitUndo(const QString& Label) override { return CloseStep(Label, false); }
  bool CommitUndoEvenEmpty(const QString& Label) override { return CloseStep(Label, true); }
  bool CloseStep(const QString& Label, bool EvenEmpty) {
    if (!Model.CloseUndoStep(mvk::QStringToCp932(Label), EvenEmpty)) return false;
    Labels.push_back(Label);
    return true;
  }
  // As the window's: the entities the step gives back or takes out are
  // counted on the counters, and the command must not count them again.
  void UndoStep(bool Deselect) override {
    int Counts[10] = {};
    std::string Caption;
    if (!Model.Undo(Counts, Caption, Deselect)) return;
    ++Undos;
    for (int Kind = 0; Kind < 10; ++Kind) {
      if (Counts[Kind] != 0) Counters[Kind] += Counts[Kind];
    }
  }
  void UpdateCounters(int Delta, int Kind) override { Counters[Kind] += Delta; }
  void NudgeCursor() override { ++Nudges; }
  void ShowCalculatorInput(int Mode) override { Calculators.push_back(Mode); }
  int32_t* ArrowSizeSetting() override { return ArrowSetting ? &*ArrowSetting : nullptr; }
  // The window's markers are XOR circles: one drawn again at its place is taken off.
  void DrawPointMarker(QPoint P) override {
    if (const auto It = std::find(Markers.begin(), Markers.end(), P); It != Markers.end()) {
      Markers.erase(It);
    } else {
      Markers.push_back(P);
    }
  }
  void ClearPointMarkers() override { Markers.clear(); }
  void ShowSnapPopup(QPoint P) override { Popups.push_back(P); }
  int OffsetSwitchTag() const override { return OffsetTag; }
  void ClickOffsetSwitch() override { OffsetTag = (OffsetTag + 1) % 3; }
  void DimensionDistances(int32_t& L, int32_t& T) const override { L = 5, T = 15; }
  uint8_t LeaderType() const override { return 0; }
  uint8_t LeaderAngleStep() const override { return 0; }
  void CloseCommandWindows() override { ++WindowsClosed; }
  void ShowCategoryPanels(int Category) override { Panels.push_back(Category); }
  int ApplyWriteLayer(int Layer) override {
    AppliedLayers.push_back(Layer);
    const auto It = LayerCommands.find(Layer);
    return It != LayerCommands.end() ? It->second : -1;
  }
  int CommandWriteLayer(int Slot) const override { return WriteLayers[static_cast<std::size_t>(Slot)]; }
  void SelectCategory(int Category) override { Selected.push_back(Category); }
  void SetCategoryCursor(int Category) override { Cursors.push_back(Category); }
  int ToolTextKind() const override { return 3; }
  void ShowTextPopupItems(bool Shown) override { TextItems = Shown; }
  void RaiseAutoDrawEnd() override { ++AutoDrawEnds; }
  int AutoDrawEnds = 0;
  void ShowPointPen(bool Points) override { PointPen = Points; }
  void RunPendingAutoSave() override { ++AutoSaves; }
  void SetPenCursor() override { Cursors.push_back(kPenCursor); }
  void ShowPaints() override { PaintsShown = true; }
  void ShowStepMenu(QPoint P) override { StepMenus.push_back(P); }
  void RefreshGroupMarks() override { ++GroupMarkRefreshes; }
  void RefreshLayerGrid() override { ++LayerGridRefreshes; }
  TMvkList* CollectedPoints() override { return &Collected; }
  TDimensionSettings DimensionSettings() const override { return Dimensions; }
  bool RunUtilityDialog(int Mode) override {
    UtilityDialogs.push_back(Mode);
    return UtilityDialogAnswer;
  }

  TMvkCanvasModel Model;
  TScriptedOperations Ops;
  // The real operations over this host's canvas, where a test wants them.
  TOperationService* RealOps = nullptr;
  TDimensionSettings Dimensions;
  Extended Inv = 1;
  int OffsetTag = 0;
  std::vector<QString> Labels;
  int Undos = 0;
  std::map<int, int> Counters;
  bool PointPen = false;  // the pen panel offers point colours
  int Nudges = 0;
  std::optional<int32_t> ArrowSetting;  // the user's arrow size, when the host keeps one
  std::vector<int> Calculators;  // every offer (1, 2) and withdrawal (0)
  std::vector<QPoint> Markers;  // the markers shown
  std::vector<QPoint> Popups;
  int WindowsClosed = 0;
  std::vector<int> Panels;
  std::vector<int> AppliedLayers;
  std::map<int, int> LayerCommands;  // layer -> preset command
  std::array<int, 4> WriteLayers{0, 1, 2, 3};
  std::vector<int> Selected;
  static constexpr int kPenCursor = -1;  // SetPenCursor, among the categories' cursors
  std::vector<int> Cursors;
  bool PaintsShown = false;
  std::vector<QPoint> StepMenus;
  int GroupMarkRefreshes = 0;
  int LayerGridRefreshes = 0;
  TMvkList Collected{11};
  bool TextItems = false;
  std::vector<int> UtilityDialogs;  // the modes asked, in order
  bool UtilityDialogAnswer = true;  // OK
  int AutoSaves = 0;
};

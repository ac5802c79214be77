/*
 * Declares the adapter through which commands reach the main form without depending on its class.
 * A command calls the TCommandHost interface, and each override turns the call into work on the
 * one form given at construction. Some methods hand out pointers or references to live objects of
 * the form instead of copies, so what a command writes there takes effect directly.
 */
#pragma once
// The main window as the command engine sees it (TCommandHost).

#include "mainwindow/CommandHost.h"

// A forward declaration is enough, since only a reference is held here; the methods that use the
// form are defined where its full class is known.
class TMainForm;

class TMainFormCommandHost : public TCommandHost {
 public:
  // Only binds the reference and calls nothing on the form, so the host can be made while the form
  // is still being built.
  explicit TMainFormCommandHost(TMainForm& Form) : Form(Form) {}

  TMvkCanvasModel& Canvas() override;
  TOperationService& Operations() override;
  Extended InvScale() const override;
  bool CommitUndo(const QString& Label) override;
  bool CommitUndoEvenEmpty(const QString& Label) override;
  void UndoStep(bool Deselect) override;
  void UpdateCounters(int Delta, int Kind) override;
  void SetCounterMessage(int Line, const QString& Text) override;
  void NudgeCursor() override;
  int32_t* ArrowSizeSetting() override;
  void ShowCalculatorInput(int Mode) override;
  void DrawPointMarker(QPoint P) override;
  void ClearPointMarkers() override;
  void ShowSnapPopup(QPoint P) override;
  int OffsetSwitchTag() const override;
  void ClickOffsetSwitch() override;
  void DimensionDistances(int32_t& LineDistance, int32_t& TextDistance) const override;
  uint8_t LeaderType() const override;
  uint8_t LeaderAngleStep() const override;
  // Untyped, so it serves to compare documents by identity, not to work on them.
  const void* CurrentDocument() const override;
  void KeepCopySourceRange() override;
  QString DataFolder() const override;
  bool RunUtilityDialog(int Mode) override;
  TDigitizerService* Digitizer() override;
  bool ChooseShape(bool JwcSymbols, std::array<TMvkItems, 10>& Lists) override;
  QString ChooseShapeFile(const QString& Folder) override;
  Extended AxisAngle() const override;
  void SetAxisAngle(Extended Degrees) override;
  void HideGridPanel() override;
  void CloseCommandWindows() override;
  void ShowCategoryPanels(int Category) override;
  int ApplyWriteLayer(int Layer) override;
  int CommandWriteLayer(int Slot) const override;
  void SelectCategory(int Category) override;
  void SetCategoryCursor(int Category) override;
  int ToolTextKind() const override;
  void ShowTextPopupItems(bool Shown) override;
  void ShowPointPen(bool Points) override;
  void RunPendingAutoSave() override;
  void UpdateCalculatorGoButton() override;
  void RaiseAutoDrawEnd() override;
  TLineOptions* LineOptions() override;
  void ShowLineOptions() override;
  Extended DimensionArrowAngle() const override;
  TDimensionSettings DimensionSettings() const override;
  void SetPenCursor() override;
  void RefreshGroupMarks() override;
  void RefreshLayerGrid() override;
  TMvkList* CollectedPoints() override;
  void PutCursorAt(TFPoint World) override;
  void ShowPaints() override;
  void ShowStepMenu(QPoint P) override;

 private:
  // Not owned: the form must outlive this host.
  TMainForm& Form;
};

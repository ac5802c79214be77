#pragma once
// What the command engine asks of the main window around its steps: the
// canvas the current document is attached to, the drawing operations, the
// undo step, the counters, the cursor, the snap popup and offset dialog,
// and the window pieces that the category switch shows, hides or applies.
// The window implements it (MainFormCommandHost); tests give the engine a
// fake, so every step is tested without a window.

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkWorkData.h"

class TMvkList;
class TOperationService;
class TDigitizerService;
struct TLineOptions;

class TCommandHost {
 public:
  virtual ~TCommandHost() = default;

  // ---- the canvas and the operations ----
  virtual TMvkCanvasModel& Canvas() = 0;
  virtual TOperationService& Operations() = 0;
  // The current group's 1 / scale: typed real lengths become paper lengths.
  virtual Extended InvScale() const = 0;

  // ---- undo and counters ----
  // Closes the undo step with Label; false when nothing was logged.
  virtual bool CommitUndo(const QString& Label) = 0;
  // Closes the undo step with Label even when nothing was logged.
  virtual bool CommitUndoEvenEmpty(const QString& Label) = 0;
  virtual void UndoStep(bool Deselect) = 0;
  // Adds Delta to the counter of list kind Kind and refreshes the marks.
  virtual void UpdateCounters(int Delta, int Kind) = 0;
  // Line Line (0..2) of the counter panel's messages: the values a command
  // holds fixed ("寸法 =", "角度 =", "軸角 ="); an empty text clears it.
  virtual void SetCounterMessage(int /*Line*/, const QString& /*Text*/) {}

  // ---- documents ----
  // The current document as an identity only (the copy command notes in
  // which drawing its range was taken); null where there are none.
  virtual const void* CurrentDocument() const { return nullptr; }
  // A copy went into another drawing: the source drawing's selection
  // becomes its remembered range and the source is forgotten.
  virtual void KeepCopySourceRange() {}
  // The program's writable data folder (the copy data file lives there);
  // empty where there is none.
  virtual QString DataFolder() const { return QString(); }

  // ---- the utility dialog ----
  // Asks the utility dialog's question Mode and carries out the answer; true
  // when the user confirmed. Mode 3 copies the screen rectangle from
  // State.BitmapCopyCorner to the mouse pixel to the clipboard as a bitmap.
  virtual bool RunUtilityDialog(int /*Mode*/) { return false; }

  // ---- the shape library ----
  // The shape browser: a Jw_cad symbol (JwcSymbols) or a shape file chosen,
  // its entities by list kind into Lists; false when cancelled.
  virtual bool ChooseShape(bool /*JwcSymbols*/, std::array<TMvkItems, 10>& /*Lists*/) { return false; }
  // The save dialog for a new shape file, opened in Folder; the chosen
  // path (which the utility dialog's shape registration then writes), or
  // empty when cancelled.
  virtual QString ChooseShapeFile(const QString& /*Folder*/) { return QString(); }

  // ---- the pointer and the snap ----
  // A mouse move at the current point, so that the band is drawn at once.
  virtual void NudgeCursor() = 0;
  // The pointer put on the canvas at World, and a mouse move there.
  virtual void PutCursorAt(TFPoint /*World*/) {}
  // The user's arrow size setting (tenths of a millimetre) the arrow
  // commands read and change; null where the host keeps none.
  virtual int32_t* ArrowSizeSetting() { return nullptr; }
  // Offers the calculator for a number field: 1 one number, 2 two numbers;
  // 0 takes away one that was offered.
  virtual void ShowCalculatorInput(int /*Mode*/) {}
  // The small XOR circle of the snap at canvas pixel P.
  virtual void DrawPointMarker(QPoint P) = 0;
  // Every such circle taken off the canvas.
  virtual void ClearPointMarkers() {}
  // The snap popup (線上点, 中間点, ...) at canvas pixel P.
  virtual void ShowSnapPopup(QPoint P) = 0;
  // The offset switch's tag: 0 off, 1 one point, 2 resident.
  virtual int OffsetSwitchTag() const = 0;
  // One click on the offset switch (OFF -> ON -> 常駐 -> OFF).
  virtual void ClickOffsetSwitch() = 0;

  // ---- drawing values the point input reads ----
  // The dimension settings' dimension-line and text distances (tenths of
  // millimetres as the settings keep them).
  virtual void DimensionDistances(int32_t& LineDistance, int32_t& TextDistance) const = 0;
  // The leader's end (0 arrow, 1 dot) and angle step (0 none, 1 30 degrees).
  virtual uint8_t LeaderType() const = 0;
  virtual uint8_t LeaderAngleStep() const = 0;

  // ---- the axis angle ----
  // The axis angle in degrees.
  virtual Extended AxisAngle() const { return 0; }
  // Sets the axis angle and applies it: the display shows it, the check box
  // is on exactly when it is not 0, the crosshair turns and the counter
  // panel's line shows "軸角 =" (or is cleared).
  virtual void SetAxisAngle(Extended /*Degrees*/) {}
  // Hides the grid panel that holds the axis-angle display.
  virtual void HideGridPanel() {}

  // The window's digitizer; null where the host does not hand it out.
  virtual TDigitizerService* Digitizer() { return nullptr; }

  // ---- the category switch ----
  // Closes the auxiliary windows of commands (memo pad, tables, digitizer,
  // property panel, ...) and the floating panels the switch hides.
  virtual void CloseCommandWindows() = 0;
  // The panels and the pen mode that belong to Category (line options in
  // 3 and 5, the hatch panel in 9, dimension 27, measurement 29).
  virtual void ShowCategoryPanels(int Category) = 0;
  // Makes Layer the write layer of the current group as a click on the
  // layer grid would, applying its preset colour and line type; returns the
  // layer's preset command category, or -1 when it has none.
  virtual int ApplyWriteLayer(int Layer) = 0;
  // The command write layer of the current group for slot Slot (0 hatch,
  // 1 shape, 2 text, 3 dimension), 0..15.
  virtual int CommandWriteLayer(int Slot) const = 0;
  // Selects Category on the command pad without raising its event.
  virtual void SelectCategory(int Category) = 0;
  // The tool cursor of Category (the drawn cross-hair in 0, 1 and 18).
  virtual void SetCategoryCursor(int Category) = 0;
  // The text kind chosen in the tool-button dialog (1..).
  virtual int ToolTextKind() const = 0;
  // The text popup items "任意位置文字" and "引出文字".
  virtual void ShowTextPopupItems(bool Shown) = 0;
  // The pen panel offers point colours (the point colour shown, a click
  // choosing the colour of new points) or line colours and types.
  virtual void ShowPointPen(bool Points) = 0;
  // Runs a backup that fell due while a command ran.
  virtual void RunPendingAutoSave() = 0;
  // The calculator's "寸法ﾍ" follows the category chosen (when it exists).
  virtual void UpdateCalculatorGoButton() {}
  // A drawing step that interrupted another command is finished: an
  // automation client that started it is told.
  virtual void RaiseAutoDrawEnd() {}
  // The line options panel's choices that new lines of categories 3 and 5
  // take (end marks, length text), or none; shown again after a one-time
  // choice was used up.
  virtual TLineOptions* LineOptions() { return nullptr; }
  virtual void ShowLineOptions() {}
  // The arrow angle of the drawing's dimension settings (degrees), which
  // the arrows of the line commands take.
  virtual Extended DimensionArrowAngle() const { return 15; }
  // The drawing's dimension settings, which the dimensions the commands
  // build follow.
  virtual TDimensionSettings DimensionSettings() const { return {}; }

  // ---- the erase command's window pieces ----
  // The pen colour's cursor on the canvas (the cross-hair stays when the
  // user's settings ask for it).
  virtual void SetPenCursor() {}
  // The tool window's paint switch reads "On": paints are drawn from now on.
  virtual void ShowPaints() {}
  // The step popup, filled from the menu panel's items, opened above
  // canvas pixel P.
  virtual void ShowStepMenu(QPoint /*P*/) {}
  // The group panel after a command changed which groups and layers hold
  // data: its group marks, and the layer grid of the current group.
  virtual void RefreshGroupMarks() {}
  virtual void RefreshLayerGrid() {}
  // The outline a command collects point by point (temporary lines drawn in
  // XOR, which the repaint draws again in the outline modes), or none.
  virtual TMvkList* CollectedPoints() { return nullptr; }
};

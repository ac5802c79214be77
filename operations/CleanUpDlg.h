#pragma once
// The two clean-up dialogs. TDoubleLineDelDlg ("重複線整理（直線のみ）")
// deletes straight lines that duplicate an earlier line under four
// conditions, once per press of "開始" until a condition changes.
// TLayerArrangeDlg ("レイヤ整理") moves data of chosen kinds, colours, line
// types and text kinds from the searchable layers of its grid to its write
// layer, in the canvas's current group. Each run is one undo step, closed
// by the opener through OnChanged.

#include <QDialog>
#include <array>
#include <functional>

#include "operations/CleanUpData.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TBtnsPanel;
#include "core/MvkCanvasModel.h"
class TMvkGrid;

class TDoubleLineDelDlg : public QDialog {
 public:
  TDoubleLineDelDlg(TMvkCanvasModel& Canvas, TLayerFilter Searchable, QWidget* Parent = nullptr);

  // A run deleted Deleted lines (not called for none).
  std::function<void(int Deleted)> OnChanged;

  QButtonGroup* DispStateRG = nullptr;
  QButtonGroup* LColorStateRG = nullptr;
  QButtonGroup* LTypeStateRG = nullptr;
  QButtonGroup* LayerStateRG = nullptr;
  QPushButton* StartBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* DelCountLabel = nullptr;
  // Lines deleted since the dialog opened.
  int DeletedCount() const { return Count; }

  void DispStateRGClick();
  void StartBtnClick();
  TDuplicateLineConditions Conditions() const;

 private:
  QButtonGroup* AddRadioGroup(const QString& Title, const std::vector<QString>& Items, int Default);
  TMvkCanvasModel& Canvas;
  TLayerFilter Searchable;
  int Count = 0;
};

// What TLayerArrangeDlg starts from: the current group's layer flags and
// write layer, and the canvas colour table for its pen panels.
struct TLayerArrangeSetup {
  uint16_t Shown = 0xFFFF;
  uint16_t Searchable = 0xFFFF;
  int WriteLayer = 0;
};

class TLayerArrangeDlg : public QDialog {
 public:
  TLayerArrangeDlg(TMvkCanvasModel& Canvas, const TLayerArrangeSetup& Setup, QWidget* Parent = nullptr);

  // A run moved Moved entities per list kind (not called for none).
  std::function<void(const std::array<int, 10>& Moved)> OnChanged;

  TMvkGrid* LayerGrid = nullptr;
  std::array<QCheckBox*, 9> KindChecks{};  // list kinds 1..8
  TBtnsPanel* PenBtnsP = nullptr;
  TBtnsPanel* DBtnsP = nullptr;
  std::array<QCheckBox*, 11> TextKindChecks{};  // text kinds 1..10
  QCheckBox* AllCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  void OKBtnClick();
  TLayerArrangeChoice Choice() const;

 private:
  // The grid's shape, text and paint marks from what the group's layers
  // hold now: a run moves data between them.
  void MarkContent();
  TMvkCanvasModel& Canvas;
};

#pragma once
// TDataLimterDlg ("データ限定"): the floating panel that narrows a range
// selection by layer, by kind of data and by pen colour and line type.
// Every change filters the selection at once (TMvkCanvas::FilterSelection):
// what fails becomes state 2 and shows unselected, what passes again is
// selected once more. The settings last as long as the panel.

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

#include "core/MvkCanvasModel.h"

class QButtonGroup;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TLTypeColorDlg;

class TDataLimterDlg : public QDialog {
 public:
  explicit TDataLimterDlg(TMvkCanvasModel& Canvas, QWidget* Parent = nullptr);
  ~TDataLimterDlg() override;

  uint8_t LayerMode = 0;  // 0 制限なし, 1 書込ﾚｲﾔのみ, 2 書込ﾚｲﾔ除外
  uint8_t DataMode = 0;   // 0 限定なし, 1..6 only hatch, shapes, symbols, points, paints, dimensions
  std::array<bool, 6> ExcludeFlags{};
  std::array<bool, 6> ColorFlags{true, true, true, true, true, true};
  std::array<bool, 9> LineTypeFlags{true, true, true, true, true, true, true, true, true};

  void LayerRGClick(int Item);
  void DtLimtRGClick(int Item);
  // The exclusion ticks changed: the data mode goes back to "限定なし".
  void DtOutCLBClickCheck();
  // The colour and line-type dialog; its ticks are taken on OK.
  void LTypeColorBtnClick();

  // The panel is worked by the mouse only: it takes no keyboard focus, hands
  // the activation back to Window whenever it gets it, and passes on to
  // Window any key that still reaches it.
  void LeaveKeysTo(QWidget* Window);

  QButtonGroup* LayerRG = nullptr;
  QButtonGroup* DtLimtRG = nullptr;
  QListWidget* DtOutCLB = nullptr;
  QPushButton* LTypeColorBtn = nullptr;

 protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

 private:
  void Filter();
  // Sends a key on to the window the keys are left to; false when none.
  bool PassKey(const QKeyEvent& Event);
  QPointer<QWidget> KeysTo;
  TMvkCanvasModel& Canvas;
  std::unique_ptr<TLTypeColorDlg> LTypeColorDlg;
  bool Updating = false;      // the ticks are being cleared by the panel itself
  bool ClickHandled = false;  // the click fell on an item's box
};

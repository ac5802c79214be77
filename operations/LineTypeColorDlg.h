#pragma once
// TLTypeColorDlg ("対象の線種・線色の限定"): which pen colours (1 to 6) and
// line types (1 to 9) the restriction panel lets through. "全切替" clears
// its group on the first press and ticks it again on the next.

#include <QDialog>
#include <array>

#include "core/MvkCanvasModel.h"

class QCheckBox;

class TLTypeColorDlg : public QDialog {
 public:
  explicit TLTypeColorDlg(QWidget* Parent = nullptr);

  std::array<QCheckBox*, 6> ColorChecks{};
  std::array<QCheckBox*, 9> LineTypeChecks{};
  // "全切替" of the colours (Group 0) or the line types (Group 1).
  void ToggleAll(int Group);
  // The ticks: colours 1 to 6, line types 1 to 9.
  std::array<bool, 6> Colours() const;
  std::array<bool, 9> LineTypes() const;

 private:
  std::array<int, 2> ToggleTags{1, 1};
};

// The colours and line types passed to the canvas's selection filter:
// colours without a tick box (7 to 10) always pass.
std::array<bool, 10> FilterColours(const std::array<bool, 6>& Ticked);

// Asks which pen colours and line types a range command's selection keeps
// (all ticked at first) and, on OK, narrows the selection to them; false
// when the dialog was cancelled.
bool NarrowSelectionByLineTypeAndColour(TMvkCanvasModel& Canvas);

#pragma once
// TLTypeColorDlg ("対象の線種・線色の限定"): which pen colours (1 to 6) and
// line types (1 to 9) the restriction panel lets through. "全切替" clears
// its group on the first press and ticks it again on the next.

#include <QDialog>
#include <array>

class QCheckBox;

class TLTypeColorDlg : public QDialog {
 public:
  explicit TLTypeColorDlg(QWidget* Parent = nullptr);

  std::array<QCheckBox*, 6> ColorChecks{};
  std::array<QCheckBox*, 9> LineTypeChecks{};
  // "全切替" of the colours (Group 0) or the line types (Group 1).
  void ToggleAll(int Group);

 private:
  std::array<int, 2> ToggleTags{1, 1};
};

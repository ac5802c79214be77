#pragma once
// TGridPanel (GridP): the panel that covers the counters while the mouse is
// over them: the guide grid's division (Off, 1/1, 1/2, 1/3), the link to
// the grid settings, and the axis angle with its switch.

#include <QFrame>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;

class TGridPanel : public QFrame {
 public:
  explicit TGridPanel(QWidget* Parent = nullptr);
  // Checks the button of grid display Display (1..3, else Off); a button
  // that was not checked runs OnDivision.
  void CheckDivision(int Display);

  QLabel* GridPLabel1 = nullptr;  // "グリッド"
  std::array<QRadioButton*, 4> GridRB{};
  QLabel* JikukakuST = nullptr;
  QCheckBox* JikuKakuCB = nullptr;

  std::function<void(int Division)> OnDivision;
  std::function<void()> OnSettings;
  std::function<void()> OnAxisAngleInput;
  std::function<void(bool Checked)> OnAxisSwitch;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

#pragma once
// TPropertyP ("　プロパティ"): the small stay-on-top window that shows the
// entity picked by Ctrl+click: its group and layer, its pen and, by class,
// the length and angle of a line, the radius and circumference of an arc,
// or the string and angle of a text. The panel only shows; every change the
// user makes goes to the owner through the events, because the entity lives
// in a list the panel does not know (a group change moves it between the
// list's buckets) and may leave that list while the panel is open.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBtnsPanel;
class TMvkData;

class TPropertyP : public QWidget {
 public:
  explicit TPropertyP(QWidget* Parent = nullptr);

  // The entity shown; the owner sets it before ShowEntity.
  TMvkData* Data = nullptr;
  // 0 after ShowEntity; 1 once the group or the layer box was changed.
  uint8_t Changed = 0;
  // The scale of each group (the group's scale denominator), by which
  // lengths and radii are shown.
  std::array<float, 16> GroupScale{};

  // Fills the boxes from Data.
  void ShowEntity();
  // The layer chosen in the layer box (applied by the owner on closing).
  int ChosenLayer() const;

  QLabel* Label6 = nullptr;  // "グループ"
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label7 = nullptr;  // "レイヤ"
  QComboBox* ComboBox2 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit3 = nullptr;
  TBtnsPanel* BtnsPanel1 = nullptr;
  QPushButton* Button1 = nullptr;  // "閉じる"
  QPushButton* Button2 = nullptr;  // "ﾚｲﾔ切替"
  QPushButton* Button3 = nullptr;  // "フォント変更"

  // A group chosen in the group box: the owner moves the entity there.
  std::function<void(int Group)> OnGroupChange;
  // A colour or a line type chosen on the pen panel.
  std::function<void(int Color)> OnColorChange;
  std::function<void(int LineType)> OnLineTypeChange;

 protected:
  // Without border icons the window manager may still close the window:
  // that is the close button.
  void closeEvent(QCloseEvent* Event) override;

 private:
  void ComboBox1Change(int Index);
  void ComboBox2Change(int Index);
  void ShowMeasures(const QString& Caption2, const QString& Text2, const QString& Caption3, const QString& Text3);
  void EnableMeasures(bool Enabled);
  void ShowPen(bool Shown);
  bool Filling = false;  // ShowEntity is setting the boxes
};

#pragma once
// THachP: the strip over the canvas that sets the hatching kind and its
// values (spacing, pitch, angle, point count), and that the parallel-line
// command turns into a row of six distance-preset buttons.
//
// The values live in the drawing's THatchValues: Values[0] the angle,
// [1] the pitch, [2] the line spacing, [3] the inner angle, [4] and [5] the
// vertical and horizontal spacings, Count the point count, Options[0] the
// kind.

#include <QFrame>
#include <array>
#include <functional>
#include <span>

#include "core/MvkTypes.h"
#include "core/MvkWorkData.h"

class QLabel;
class QLineEdit;
class QToolButton;

enum THatchValue { hvAngle = 0, hvPitch = 1, hvLineSpacing = 2, hvInnerAngle = 3, hvVSpacing = 4, hvHSpacing = 5 };

class THachP : public QFrame {
 public:
  THachP(THatchValues& Values, QWidget* Parent = nullptr);

  // The captions of the six buttons (Values holds six).
  void ShowValues(std::span<const Extended> Values);
  void ShowPresets(std::span<const Extended> Values);
  // A press of kind button Tag (0..5).
  void SpeedButton2Click(int Tag);
  // Takes the typed value of a box; false (with the message, the focus
  // back in the box) when it is refused and the setting stays.
  bool EditExit(QLineEdit* Edit);
  int HatchKind() const { return Values.Options[0] <= 5 ? Values.Options[0] : 0; }
  bool IsPresetRow() const { return PresetRow; }

  std::array<QToolButton*, 6> Buttons{};
  QLabel* HachLabel1 = nullptr;
  QLabel* HachLabel2 = nullptr;
  QLabel* HachLabel3 = nullptr;
  QLineEdit* HachLineDEdit = nullptr;
  QLineEdit* HachPichEdit = nullptr;
  QLineEdit* HachAngleEdit = nullptr;

  std::function<void(int Preset)> OnPresetClick;
  std::function<void()> OnReturnFocus;

 protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool FilterKey(QLineEdit* Edit, const QKeyEvent* Event);
  void ReturnFocus();
  // Widens each kind button and caption to its longest text at the font in
  // use and moves the controls after it along; the strip grows with them.
  void FitRow();
  THatchValues& Values;
  bool SkipNextClick = false;
  bool PresetRow = false;
  // Set while the box is judged already: the loss of the focus that a
  // refusal's message box or a taken Enter causes does not judge it again.
  bool Refusing = false;
};

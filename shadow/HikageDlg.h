#pragma once
// The sun-shadow panel "MORVEK日影計算": the conditions of the calculation
// (season, latitude, measuring-plane height, time span and step, shadow
// colour) and, in its animation layout, the play buttons and the time bar.
// The animation runs on the panel's own timer, so closing the panel ends it.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/CanvasTypes.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

class THiKageDlg : public QWidget {
 public:
  explicit THiKageDlg(QWidget* Parent = nullptr);
  ~THiKageDlg() override;

  // 0 closed (not used here), 1 the full panel, 2 the first row only,
  // 3 the animation layout.
  void SetLayoutKind(int Kind);
  void SetShadowParams(TColor Colour, double Declination, double Latitude, double PlaneHeight);
  bool GetShadowParams(double& Declination, double& Latitude, double& StartAngle, double& EndAngle,
                       double& StepAngle, double& PlaneHeight, TColor& Colour, int& HokkaidoFlag);
  bool GetBaseHeight(double& PlaneHeight);

  // ---- the animation ----
  // Frames 0 .. Frames - 1; DrawFrame draws (or, drawn again, takes off)
  // one; Alive says whether the drawing the frames belong to is still shown.
  void SetAnimation(int Frames, std::function<void(int Frame)> DrawFrame, std::function<bool()> Alive);
  // The speed buttons by their tag: 0 play, 1 pause, 2 step forward,
  // 3 step back.
  void PlayButtonClick(int Tag);
  int Frame() const { return ShownFrame; }
  bool Playing() const { return Timer.isActive(); }
  // One tick of the timer (public for the tests, which step it by hand).
  void Tick();
  int TimeBarPosition() const;

  QComboBox* KisetuCB = nullptr;
  QLineEdit* IdoME = nullptr;
  QPushButton* CtyBtn = nullptr;
  QLineEdit* BaseHEdit = nullptr;
  QWidget* JikanGB = nullptr;
  QComboBox* STimeCB = nullptr;
  QComboBox* ETimeCB = nullptr;
  QComboBox* TimePitchCB = nullptr;
  QPushButton* ColorP = nullptr;
  QWidget* ShumiGB = nullptr;
  QPushButton* HPlaySB = nullptr;
  QPushButton* HPauseSB = nullptr;
  QPushButton* PlayPSB = nullptr;
  QPushButton* PlayBSB = nullptr;
  QSlider* HikageTB = nullptr;
  // The colour chooser ColorP opens; true with Colour on OK.
  std::function<bool(TColor& Colour)> ChooseColour;

 private:
  void BuildFirstRow();
  void BuildTimeRow();
  void BuildAnimationRow();
  void BaseHEditExit();
  // The number in BaseHEdit, or nullopt after saying that it is none.
  std::optional<double> TypedBaseHeight();
  // The latitude typed, or nothing after saying why it is none (a mask
  // left incomplete, or degrees outside 25..46).
  std::optional<double> TypedLatitude();
  void ColorPClick();
  void CtyBtnClick();
  void SetColour(TColor Colour, int Tag);
  void StopTimer();
  bool Usable() const;
  void ShowFrame(int Frame);

  // What SetShadowParams showed, and the values behind it.
  struct TKept {
    QString LatitudeText;
    std::optional<double> Latitude;
    QString HeightText;
    std::optional<double> Height;
  } Kept;
  TColor ShadowColour = 0xFFFFFF;
  int ColourTag = 0;
  QTimer Timer;
  int Frames = 0;
  int ShownFrame = -1;
  std::function<void(int)> DrawFrame;
  std::function<bool()> Alive;
};

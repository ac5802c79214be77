#pragma once
// TInfoP: the measurement strip laid over the canvas while a measuring
// command runs. It formats what the command measured (distances and an
// angle, coordinates and an area, a stake-out point, or a running length
// and a height from a slope) in the chosen unit, decimals and rounding.

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

#include "core/MvkTypes.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// One measured point or section.
struct TSurveyValue {
  TFPoint Point;
  QString Name;
  Extended Value1 = 0;
  Extended Value2 = 0;
};

// What the measuring commands write and the panel reads; lengths in paper
// millimetres. The panel settings survive the panel being freed.
struct TMeasureState {
  std::vector<TSurveyValue> MeasureValues;
  std::vector<TSurveyValue> ScratchList;  // arc bulges: radius, central angle (radians)
  TSurveyValue MeasureResult;
  Extended MeasureTotal = 0;
  double MeasureOffsetX = 0;
  double MeasureOffsetY = 0;
  double MeasureBaseHeight = 0;
  int16_t MeasureSlope = 10;  // tenths of a percent
  int32_t MeasureUnit = 0;       // 0 mm, 1 cm, 2 m
  int32_t MeasureRounding = 0;   // 0 half away, 1 down, 2 up
  int32_t MeasureAngleDisplay = 0;
  int32_t MeasureDecimals = 0;
  // The survey point numbers of the running inverse traverse, -1 for none.
  int32_t StakeOutStation = -1;
  int32_t StakeOutBackSight = -1;
};

// The area between an arc of radius R and central angle Theta and its chord.
Extended SegmentArea(Extended R, Extended Theta);
// A length in the panel's "n" format: thousands separated, Decimals places.
QString MeasureText(Extended Value, int Decimals);

class TInfoP : public QFrame {
 public:
  // Mode: the command state's panel mode; InvScale: the current group's
  // inverse scale; both are read at every re-format.
  TInfoP(TMeasureState& State, int32_t& Mode, const Extended& InvScale, QWidget* Parent = nullptr);

  void SetMode(int Mode);
  void TaniChange();
  Extended MeasureArea() const;
  void AddArcSegments(Extended& Area) const;
  // The slope typed into the mode-4 box: false (beep and message, the old
  // slope kept) when it is no number.
  bool TakeSlopeText(const QString& Text);

  QComboBox* Tani = nullptr;
  QSpinBox* ShousuUD = nullptr;
  QComboBox* Marume = nullptr;
  QComboBox* KakudoShu = nullptr;
  QLabel* KakuLabel = nullptr;
  QLabel* RuikeiLabel = nullptr;
  QLabel* KyoriLabel = nullptr;
  QLabel* KakudoLabel = nullptr;
  QLabel* Ruikei = nullptr;
  QLabel* ChokuKyori = nullptr;
  QLabel* Kakudo = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* HyouBtn = nullptr;

  std::function<void(QLabel* Value)> OnValueClick;
  std::function<void()> OnClear;
  std::function<void()> OnTable;
  std::function<void()> OnReturnFocus;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PlaceButtons();
  void StoreSettings();
  void RecomputeHeights();
  Extended Rounded(Extended Value) const;
  // Rounded for a value measured on the sheet's points, Paper being its
  // size on the sheet: within what those singles hold of a whole unit (or,
  // rounding half away, of a half) it is that unit or half.
  Extended RoundedMeasure(Extended Value, Extended Paper) const;
  int SlopeTag = 0;  // 1 being typed, 2 a new slope was entered
  bool Loading = false;
  TMeasureState& S;
  int32_t& ModeValue;
  const Extended& InvScaleValue;
};

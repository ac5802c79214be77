#pragma once
// TSunpouP ("既定の引出線属性"): the strip with the default dimension
// settings: two pairs of line and text offsets (the defaults and the pair
// for cumulative dimensions), the unit, the decimals, the text direction
// and the end mark.

#include <QFrame>
#include <array>
#include <cstdint>
#include <functional>

#include "core/MvkTypes.h"

class QComboBox;
class QPushButton;
class QSpinBox;

// What the panel edits, held by the window.
struct TDimensionDefaults {
  int32_t* DimD[2];   // pair 1 and pair 2: line offset, mm
  int32_t* DimL[2];   // text offset, mm
  std::array<Extended, 2>* DimOffsets;  // the pair in use
  uint8_t* EndMark;   // 0 dot, 1 arrow
  uint8_t* Unit;      // 0 mm, 1 m
  uint8_t* Decimals;  // 0..3
  uint8_t* TextDirection;  // 0 常に上向, 1 測定方向
};

class TSunpouP : public QFrame {
 public:
  TSunpouP(const TDimensionDefaults& Defaults, QWidget* Parent = nullptr);
  void LoadChoices();
  // "既定値" (1) and "累積用" (2): the pair becomes the one in use and the
  // dimension command restarts from a measured point with it.
  void UsePair(int Pair);
  // True once after a pair button was clicked: the command that starts
  // then begins with the preset's prompt.
  bool TakePresetStart();

  std::array<QSpinBox*, 4> Edits{};  // DEdit1, LEdit1, DEdit2, LEdit2
  QComboBox* Tani = nullptr;
  QComboBox* SKeta = nullptr;
  QComboBox* TextAType = nullptr;
  QComboBox* EndMark = nullptr;
  QPushButton* KBtn1 = nullptr;
  QPushButton* KBtn2 = nullptr;
  QPushButton* SetBtn = nullptr;
  std::function<void(int Pair)> OnPairButton;
  std::function<void()> OnDetails;

 private:
  void EditChange(int Tag);
  TDimensionDefaults D;
  bool Loading = false;
  bool PresetStart = false;
};

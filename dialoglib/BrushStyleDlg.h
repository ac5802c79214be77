#pragma once
// TBrushStyleDlg ("パターン設定"): seven hatch samples in the caller's
// colour; the chosen one is drawn as a circle, the others as squares.

#include <QDialog>
#include <array>
#include <cstdint>

#include "dialoglib/Mvk32Support.h"

class TBrushSample;

class TBrushStyleDlg : public QDialog, public mvk32::TScriptable {
 public:
  static constexpr int SampleCount = 7;
  // Brush styles as the callers number them: 0 solid, 1 clear, 2
  // horizontal, 3 vertical, 4 forward diagonal, 5 backward diagonal, 6
  // cross, 7 diagonal cross.
  static int SampleOfStyle(int Style);
  static uint8_t StyleOfSample(int Sample);

  TBrushStyleDlg(uint32_t Color, int Style, QWidget* Parent = nullptr);
  int Chosen() const { return ChosenValue; }
  uint8_t ChosenStyle() const { return StyleOfSample(ChosenValue); }
  void Choose(int Sample);
  // "choose N": sample N (0..6) is pressed.
  bool ScriptStep(const QString& Verb, const QStringList& Args) override;

 private:
  std::array<TBrushSample*, SampleCount> Samples{};
  int ChosenValue = 0;
};

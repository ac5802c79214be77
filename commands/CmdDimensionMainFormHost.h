#pragma once
// The dimension command's window: the text direction, whether a preset
// button of the dimension panel started the command, and the colours of
// decomposed dimensions.

#include "commands/CmdDimension.h"

class TMainForm;

class TCmdDimensionMainFormHost : public TDimensionWindow {
 public:
  explicit TCmdDimensionMainFormHost(TMainForm& Form) : Form(Form) {}
  uint8_t TextDirection() const override;
  bool TakePresetStart() override;
  // The decomposition dialog "要素分解設定" with the canvas colours.
  bool AskDecomposeColours(TDecomposeColours& Colours) override;

 private:
  TMainForm& Form;
};

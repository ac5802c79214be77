#pragma once
// The text edit command's host over the real main window: the drawing's
// base-point settings and their dialog.

#include "commands/CmdTextEdit.h"

class TMainForm;

class TCmdTextEditMainFormHost : public TTextEditHost {
 public:
  explicit TCmdTextEditMainFormHost(TMainForm& Form) : Form(Form) {}

  int TextAnchor() const override;
  std::array<int16_t, 6> TextAnchorOffsets() const override;
  void EnvironmentSettings(int Page) override;

 private:
  TMainForm& Form;
};

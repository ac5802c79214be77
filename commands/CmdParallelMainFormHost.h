#pragma once
// The parallel command's distance presets in the real main window: the
// settings' six distances and the preset panel that shows them.

#include "commands/CmdParallel.h"

class TMainForm;

class TCmdParallelMainFormHost : public TDistancePresets {
 public:
  explicit TCmdParallelMainFormHost(TMainForm& Form) : Form(Form) {}

  std::array<Extended, 6>& Values() override;
  void Show() override;

 private:
  TMainForm& Form;
};

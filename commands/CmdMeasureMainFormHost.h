#pragma once
// The measurement command's host over the real main window: the window's
// measurement state and its floating panel.

#include "commands/CmdMeasure.h"

class TMainForm;

class TCmdMeasureMainFormHost : public TMeasureCommandHost {
 public:
  explicit TCmdMeasureMainFormHost(TMainForm& Form) : Form(Form) {}

  TMeasureState& Measure() override;
  void SetPanelMode(TCommandState& State, int Mode) override;
  void RefreshPanel() override;
  void SetPanelClear(std::function<void(TCommandContext&)> Clear) override;

 private:
  TMainForm& Form;
};

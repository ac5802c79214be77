#pragma once
// Category 26's window: the settings and options dialogs, the file
// association, the automation server's registration and the grid origin.

#include "commands/CmdOptions.h"

class TMainForm;

class TCmdOptionsMainFormHost : public TOptionsWindow {
 public:
  // Also makes the settings dialog the window's EnvironmentSettings.
  explicit TCmdOptionsMainFormHost(TMainForm& Form);
  void EnvironmentSettings(int Page) override;
  void OptionsDialog() override;
  void AssociateJwcFiles(bool Register) override;
  bool RegisterAutomation(bool Register) override;
  void SetGridOrigin(TFPoint P) override;

 private:
  TMainForm& Form;
};

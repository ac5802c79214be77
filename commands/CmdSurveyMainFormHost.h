#pragma once
// The survey command's host over the real main window: the dialogs come
// from the window's survey service.

#include "commands/CmdSurvey.h"

class TMainForm;

class TCmdSurveyMainFormHost : public TSurveyCommandHost {
 public:
  explicit TCmdSurveyMainFormHost(TMainForm& Form) : Form(Form) {}

  void SurveyListDialog(int Mode, int Station, int BackSight) override;

 private:
  TMainForm& Form;
};

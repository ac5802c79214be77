#pragma once
// The survey service of the main window: the survey point table and the
// radial traverse sheet over the current drawing's survey points, installed
// in place of the window's stand-in.

#include "mainwindow/MvkServices.h"

class TMainForm;
class TMvkServey;

class TMvkSurveyService : public TSurveyService {
 public:
  explicit TMvkSurveyService(TMainForm& Form) : Form(Form) {}

  void SurveyListDialog(int Mode, int Station, int BackSight) override;

 private:
  void PointTable();
  void RadialTraverse(int Station, int BackSight);
  const TMvkServey* Point(int Number) const;

  TMainForm& Form;
};

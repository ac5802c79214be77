#pragma once
// The survey service of the main window: the survey point table and the
// radial traverse sheet over the current drawing's survey points, and the
// result-table window, installed in place of the window's stand-in.

#include <memory>

#include "mainwindow/MvkServices.h"

class TMainForm;
class TMvkServey;
namespace survey {
class TSurveyGridDlg;
}

class TMvkSurveyService : public TSurveyService {
 public:
  explicit TMvkSurveyService(TMainForm& Form);
  ~TMvkSurveyService() override;

  void SurveyListDialog(int Mode, int Station, int BackSight) override;
  bool RunSimpleTable(QPoint Size) override;
  bool ShowResultTableAgain() override;
  const TMvkStringGrid* ResultTableGrid() const override;
  void FreeResultTable() override;

 private:
  void PointTable();
  void RadialTraverse(int Station, int BackSight);
  const TMvkServey* Point(int Number) const;

  // The kept window shown modally: true on "図面に書込み", else it is freed.
  bool ShowResultTable();

  TMainForm& Form;
  // The one result-table window, kept from "図面に書込み" until the paste
  // is done with it.
  std::unique_ptr<survey::TSurveyGridDlg> SurveyGridDlg;
};

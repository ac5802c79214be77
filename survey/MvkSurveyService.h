#pragma once
// The survey service of the main window: the survey point table and the
// radial traverse sheet over the current drawing's survey points, and the
// result-table window, installed in place of the window's stand-in.

#include <memory>
#include <vector>

#include "mainwindow/MvkServices.h"
#include "survey/SurveyPlacement.h"

class TMainForm;
class TMvkServey;
namespace survey {
class TSurveyGridDlg;
class TKyuSekiHyoDlg;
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

  // Survey points on the drawing (SurveyPointService.cpp). Every change is
  // logged and closed as one undo step, which marks the drawing modified;
  // points are placed with the survey group's scale throughout.
  void RepositionSurveyPoints() override;
  int SurveyPointsOffPaper(TFPoint OriginPoint, double X, double Y, float AxisAngle) const override;
  void StartSurveyMeasure() override;
  int MakeSurveyPoint(TFPoint P, const QString& Prefix) override;
  bool EditSurveyPoint(int Number, int Mode) override;
  void SelectAllSurveyPoints(bool Select) override;
  bool SelectSurveyPointsByName() override;
  bool SelectSurveyPointsByAttribute() override;
  bool EditSurveyPointAttributes() override;

  // Parcels and labels (MvkSurveyServiceParcels.cpp), each change one undo
  // step that marks the drawing modified.
  int SurveyLabelsToTexts() override;
  bool ShowParcelAreaTable(int Index) override;
  bool RegisterParcel(const std::vector<int>& Numbers, int Index) override;

  // The measurement panel's "一覧表": the result table of panel mode Mode
  // (0 to 4) over the window's measurement records, the inverse traverse
  // with the survey points numbered Station and BackSight. True on
  // "図面に書込み", with the window kept for the table paste (its heading
  // row and number column pasted with it).
  bool ShowMeasureTable(int Mode, int Station = -1, int BackSight = -1) override;
  // The sun-shadow tables (Tags 5 and 6) in a fresh window, kept on
  // "図面に書込み" with its heading row and number column pasted with it.
  bool ShowShadowTable(int Tag, const std::vector<std::vector<QString>>& Rows) override;

 private:
  void PointTable();
  void RadialTraverse(int Station, int BackSight);
  const TMvkServey* Point(int Number) const;

  // The current drawing's survey point list with its coordinate system,
  // label style and undo log; false when the canvas has no list.
  bool Placement(std::unique_ptr<survey::TSurveyPlacement>& Place) const;
  // Closes the logged changes as one step named Caption and repaints.
  void Commit(const QString& Caption);
  // Each shown point (empty slots and hidden kinds skipped).
  void ForShownPoints(const std::function<void(int Number, TMvkServey& Point)>& Action);
  void Redraw(TMvkServey& Point, uint8_t State);
  // Takes the point MakeSurveyPoint made last into the undo log, or away.
  void KeepMadePoint();
  void DropMadePoint();

  // The kept window shown modally: true on "図面に書込み", else it is freed.
  bool ShowResultTable();

  TMainForm& Form;
  // The one result-table window, kept from "図面に書込み" until the paste
  // is done with it.
  std::unique_ptr<survey::TSurveyGridDlg> SurveyGridDlg;
  // The area table's pattern dialog, asked once until the category switch.
  std::unique_ptr<survey::TKyuSekiHyoDlg> PatternDlg;
  // The point MakeSurveyPoint made, not yet logged, and the list's count
  // before it; -1 when none waits for its dialog.
  int MadeNumber = -1;
  int CountBeforeMade = 0;
};

#pragma once
// The survey command's host over the real main window: the survey points'
// changes and dialogs come from the window's survey service, the
// coordinate system and the measurement panel from the window itself.

#include "commands/CmdSurvey.h"

class TMainForm;

class TCmdSurveyMainFormHost : public TSurveyCommandHost {
 public:
  explicit TCmdSurveyMainFormHost(TMainForm& Form) : Form(Form) {}

  void SurveyListDialog(int Mode, int Station, int BackSight) override;
  int MakeSurveyPoint(TFPoint P, const QString& Prefix) override;
  bool EditSurveyPoint(int Number, int Mode) override;
  void SelectAllSurveyPoints(bool Select) override;
  bool SelectSurveyPointsByName() override;
  bool SelectSurveyPointsByAttribute() override;
  bool EditSurveyPointAttributes() override;
  float SurveyAxisAngle() const override;
  void SetSurveyAxisAngle(float Degrees) override;
  void ShowOriginGuide(TFPoint P, bool Shown) override;
  void ShowStakeOutPanel(int Station, int BackSight) override;
  void AddStakeOut(int Number, const QString& Name, Extended Distance, Extended Degrees) override;
  void CommitSurveyChange(const QString& Caption) override;
  bool SurveyMarksToEntities() override;
  bool SurveyLabelsToTexts() override;
  bool RegisterParcel(const std::vector<int>& Numbers, int Index) override;
  bool ShowParcelAreaTable(int Index) override;
  TGridTable AreaTableToPaste() const override;
  TTextBlockStyle AreaTableStyle(const TCommandState& S) const override;

 private:
  TMainForm& Form;
};

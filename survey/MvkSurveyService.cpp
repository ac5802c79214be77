#include "survey/MvkSurveyService.h"

#include <QFileInfo>
#include <algorithm>

#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/UiServices.h"
#include "survey/SurveyGridDlg.h"
#include "survey/SurveyTableEntry.h"

namespace {

// What the dialogs confirm is not yet turned back into survey point
// entities: the user is told rather than left to believe the drawing took it.
const QString kNotStored = QStringLiteral("測点の図面への反映はまだ使用できません");

QString DrawingPath(const TMainForm& Form) {
  const TMvkWorkData* Doc = Form.Current().CurrentDoc;
  return Doc ? QString::fromStdString(Doc->FilePath) : QString();
}

QString FolderOf(const QString& Path) {
  const QFileInfo Info(Path);
  return Info.isAbsolute() ? Info.absolutePath() : QString();
}

}  // namespace

TMvkSurveyService::TMvkSurveyService(TMainForm& Form) : Form(Form) {}

TMvkSurveyService::~TMvkSurveyService() = default;

bool TMvkSurveyService::RunSimpleTable(QPoint Size) {
  if (!SurveyGridDlg) SurveyGridDlg = std::make_unique<survey::TSurveyGridDlg>(&Form);
  SurveyGridDlg->SetupSimpleTable(Size);
  return ShowResultTable();
}

bool TMvkSurveyService::ShowResultTableAgain() { return SurveyGridDlg && ShowResultTable(); }

bool TMvkSurveyService::ShowResultTable() {
  if (mvk::Ui().ShowModal(SurveyGridDlg.get()) == mvk::mrOk) return true;
  SurveyGridDlg.reset();
  return false;
}

const TMvkStringGrid* TMvkSurveyService::ResultTableGrid() const {
  return SurveyGridDlg ? SurveyGridDlg->SurveyGrid : nullptr;
}

void TMvkSurveyService::FreeResultTable() { SurveyGridDlg.reset(); }

void TMvkSurveyService::SurveyListDialog(int Mode, int Station, int BackSight) {
  if (Mode == 0) {
    PointTable();
  } else {
    RadialTraverse(Station, BackSight);
  }
}

const TMvkServey* TMvkSurveyService::Point(int Number) const {
  const TSurveyPointList* Points = Form.CanvasP->SurveyPoints;
  if (Points == nullptr || Number < 0 || Number >= static_cast<int>(Points->size())) return nullptr;
  return (*Points)[static_cast<std::size_t>(Number)].get();
}

void TMvkSurveyService::PointTable() {
  survey::TSurveyTableRequest Request;
  Request.DrawingFileName = DrawingPath(Form);
  Request.Folder = FolderOf(Request.DrawingFileName);
  Request.KindNames = Form.DrawingValues.SurveyKindNames;
  Request.Parent = &Form;
  static const TSurveyPointList kNone;
  const TSurveyPointList* Points = Form.CanvasP->SurveyPoints;
  if (survey::RunSurveyPointTable(Points ? *Points : kNone, Request)) mvk::SetStatusText(1, kNotStored);
}

void TMvkSurveyService::RadialTraverse(int Station, int BackSight) {
  survey::TRadialTraverseRequest Request;
  Request.Station = Point(Station);
  Request.BackSight = Point(BackSight);
  if (Request.Station == nullptr) return;
  const TSurveyPointList* Points = Form.CanvasP->SurveyPoints;
  // The list's count is the next free number (index 0 is never a point).
  Request.NextFreeNumber = Points ? std::max<int>(1, static_cast<int>(Points->size())) : 1;
  Request.DrawingFileName = DrawingPath(Form);
  Request.Folder = FolderOf(Request.DrawingFileName);
  Request.Parent = &Form;
  if (survey::RunRadialTraverse(Request)) mvk::SetStatusText(1, kNotStored);
}

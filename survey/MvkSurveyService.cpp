#include "survey/MvkSurveyService.h"

#include <QFileInfo>
#include <algorithm>

#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/KyuSekiHyoDlg.h"
#include "survey/SurveyGridDlg.h"
#include "survey/SurveyTableEntry.h"

namespace {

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

void TMvkSurveyService::FreeResultTable() {
  SurveyGridDlg.reset();
  PatternDlg.reset();
}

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
  const auto Table = survey::RunSurveyPointTable(Points ? *Points : kNone, Request);
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Table || !Placement(Place)) return;
  survey::ApplySurveyTable(*Place, *Table, survey::TTableApply{});
  Commit(QStringLiteral("測点一覧表"));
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
  const auto Outcome = survey::RunRadialTraverse(Request);
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Outcome || !Placement(Place)) return;
  survey::TTableApply How;
  How.Traverse = true;
  How.FirstNumber = Outcome->FirstNumber;
  How.Station = Station;
  // A computed point never silently takes an existing number, and never
  // the station's, from which it was measured.
  How.MayReplace = [](int Number, const TMvkServey& Old) {
    const QString Name = Old.Labels[1] ? mvk::Cp932ToQString(Old.Labels[1]->Text) : QString();
    return mvk::Ui().MessageBox(QStringLiteral("測点%1（%2）は既に存在します。置き換えますか？").arg(Number).arg(Name),
                                QString(), mvk::TMsgButtons::YesNo, mvk::TMsgIcon::Question) == mvk::mrYes;
  };
  How.StationRefused = [](int Number) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("測点%1は器械点のため置き換えられません").arg(Number));
  };
  survey::ApplySurveyTable(*Place, Outcome->Results, How);
  Commit(QStringLiteral("放射トラバース計算"));
}

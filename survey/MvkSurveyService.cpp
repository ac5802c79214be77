/*
 * Runs the survey dialogs over the current drawing and writes their results back. The point table
 * and the radial traverse follow one path: fill a request, run the dialog, obtain a placement,
 * apply the table through it, then commit a single undo step and report the skipped rows. The
 * result tables share one window, which stays alive after OK so that its grid can be pasted, and
 * is freed on cancel or by FreeResultTable. A set window pointer therefore means that a table is
 * available.
 */
#include "survey/MvkSurveyService.h"

#include <QFileInfo>
#include <algorithm>

#include "core/MvkGeometry.h"
#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "dialoglib/MvkStringGrid.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/SkippedShapes.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/KyuSekiHyoDlg.h"
#include "survey/ParcelRegistration.h"
#include "survey/SurveyGridDlg.h"
#include "survey/SurveyResultTables.h"
#include "survey/SurveyTableEntry.h"

namespace {

QString DrawingPath(const TMainForm& Form) {
  const TMvkWorkData* Doc = Form.Current().CurrentDoc;
  return Doc ? QString::fromStdString(Doc->FilePath) : QString();
}

// An empty or relative path gives an empty string; absolutePath would otherwise resolve it against
// the working directory.
QString FolderOf(const QString& Path) {
  const QFileInfo Info(Path);
  return Info.isAbsolute() ? Info.absolutePath() : QString();
}

}  // namespace

TMvkSurveyService::TMvkSurveyService(TMainForm& Form) : Form(Form) {}

TMvkSurveyService::~TMvkSurveyService() = default;

// A window still kept from an earlier table is set up again here, whereas the measure and shadow
// tables replace it with a new one.
bool TMvkSurveyService::RunSimpleTable(QPoint Size) {
  if (!SurveyGridDlg) SurveyGridDlg = std::make_unique<survey::TSurveyGridDlg>(&Form);
  SurveyGridDlg->SetupSimpleTable(Size);
  return ShowResultTable();
}

bool TMvkSurveyService::ShowResultTableAgain() { return SurveyGridDlg && ShowResultTable(); }

// The window must exist before the call. After false it has been destroyed, so callers may touch
// SurveyGridDlg only when this returns true.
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

// Mode 0 ignores both point numbers; every other value runs the traverse.
void TMvkSurveyService::SurveyListDialog(int Mode, int Station, int BackSight) {
  if (Mode == 0) {
    PointTable();
  } else {
    RadialTraverse(Station, BackSight);
  }
}

// The number is the direct index into the list. Null comes back for a missing list, a number out
// of range and an empty slot alike, so callers need one test only.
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
  // Nothing has been changed up to here, so a cancelled table or a drawing without a point list
  // leaves no undo step.
  if (!Table || !Placement(Place)) return;
  // Counted before the table is applied, because applying it can change the list and Renumbering
  // needs the count as it was loaded.
  const int LoadedCount = Points ? static_cast<int>(Points->size()) : 0;
  int Skipped = 0;
  survey::TTableApply How;
  How.Skipped = &Skipped;
  survey::ApplySurveyTable(*Place, *Table, How);
  // The parcels follow points that "削除" renumbered; a parcel cannot stand
  // without its points: one that lost a point goes, in the same undo step
  // as the points.
  if (Form.CanvasP->Parcels && Form.CanvasP->SurveyPoints) {
    // Renumbering comes first, so that the removal looks up the new numbers in the updated list;
    // with the old ones a parcel would be checked against the wrong points.
    survey::RenumberParcels(*Form.CanvasP->Parcels, Table->Renumbering(LoadedCount), Place->Log);
    survey::RemoveParcelsWithoutPoints(*Form.CanvasP->Parcels, *Form.CanvasP->SurveyPoints, Place->Log);
  }
  Commit(QStringLiteral("測点一覧表"));
  ReportSkippedRows(Skipped);
}

// The station is required and its absence ends the call; a missing back sight is passed on as
// null.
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
  int Skipped = 0;
  How.Skipped = &Skipped;
  survey::ApplySurveyTable(*Place, Outcome->Results, How);
  Commit(QStringLiteral("放射トラバース計算"));
  ReportSkippedRows(Skipped);
}

bool TMvkSurveyService::ShowMeasureTable(int Mode, int Station, int BackSight) {
  if (Mode < 0 || Mode > 4) return false;
  const TMeasureState& M = Form.Measure;
  survey::TResultTableSettings Settings;
  Settings.Unit = M.MeasureUnit;
  Settings.Decimals = M.MeasureDecimals;
  Settings.Rounding = M.MeasureRounding;
  Settings.Axis = M.MeasureAngleDisplay;
  Settings.InvScale = Form.Current().InvScale;
  // The stake-out table is always in metres with three decimals.
  if (Mode == 3) {
    Settings.Unit = 2;
    Settings.Decimals = 3;
    Settings.Axis = 1;
  }
  const Extended Divisor = survey::UnitDivisor(Settings.Unit);
  Extended OffsetX = 0;
  Extended OffsetY = 0;
  // The offsets are converted to the table's unit: with a divisor of 1000, 2500 becomes 2.5. Mode
  // 4 uses the Y offset for the base height, and modes 0 and 3 keep both at zero.
  if (Mode == 1 || Mode == 2) {
    OffsetX = M.MeasureOffsetX / Divisor;
    OffsetY = M.MeasureOffsetY / Divisor;
  } else if (Mode == 4) {
    OffsetY = M.MeasureBaseHeight / Divisor;
  }
  survey::TTraverseRows Traverse;
  // The panel's button names no points: the running traverse's are taken.
  const TMvkServey* K = Point(Station >= 0 ? Station : M.StakeOutStation);
  const TMvkServey* B = Point(BackSight >= 0 ? BackSight : M.StakeOutBackSight);
  const auto NameOf = [](const TMvkServey* P) {
    return P && P->Labels[1] ? mvk::Cp932ToQString(P->Labels[1]->Text) : QString();
  };
  Traverse.StationName = NameOf(K);
  Traverse.BackSightName = NameOf(B);
  if (K) {
    Traverse.StationX = K->SurveyX;
    Traverse.StationY = K->SurveyY;
  }
  if (B) {
    Traverse.BackSightX = B->SurveyX;
    Traverse.BackSightY = B->SurveyY;
  }
  if (K && B) Traverse.Distance = FPointDistance(K->GetPos(), B->GetPos());
  Traverse.PointXY = [this](int Number) -> std::optional<std::pair<Extended, Extended>> {
    const TMvkServey* P = Point(Number);
    if (P == nullptr) return std::nullopt;
    return std::pair<Extended, Extended>(P->SurveyX, P->SurveyY);
  };
  SurveyGridDlg = std::make_unique<survey::TSurveyGridDlg>(&Form);
  SurveyGridDlg->Tag = Mode;
  SurveyGridDlg->OffsetX = OffsetX;
  SurveyGridDlg->OffsetY = OffsetY;
  SurveyGridDlg->FillResultTable(survey::BuildResultTable(Mode, M, Settings, OffsetX, OffsetY, &Traverse));
  if (Mode == 1 || Mode == 2) {
    // This callback stays in the window after the function returns, so Settings and Mode are
    // copied, while M refers to the main window's own record. Traverse is a local and must not be
    // captured; null is passed in its place.
    SurveyGridDlg->Refill = [&M, Settings, Mode](Extended X, Extended Y) {
      return survey::BuildResultTable(Mode, M, Settings, X, Y, nullptr);
    };
  }
  // On cancel the window is already freed, so the flag below may be set only past this test.
  if (!ShowResultTable()) return false;
  SurveyGridDlg->SurveyGrid->IncludeFixed = true;
  return true;
}

// A wrong tag is refused before the window is replaced, so a table kept earlier survives the call.
bool TMvkSurveyService::ShowShadowTable(int Tag, const std::vector<std::vector<QString>>& Rows) {
  if (Tag != 5 && Tag != 6) return false;
  SurveyGridDlg = std::make_unique<survey::TSurveyGridDlg>(&Form);
  SurveyGridDlg->FillShadowTable(Tag, Rows);
  if (!ShowResultTable()) return false;
  SurveyGridDlg->SurveyGrid->IncludeFixed = true;
  return true;
}

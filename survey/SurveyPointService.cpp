// The survey service's side of the survey points on the drawing: points
// made from the paper and edited one by one, moved with the coordinate
// system, selected by all, name or attributes and edited in bulk, and the
// measurement's start.

#include <QScreen>

#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/MvkSurveyService.h"
#include "survey/ServeyEditDlg.h"
#include "survey/SurveyWindowPlacement.h"
#include "survey/ServeyPtDlg.h"
#include "survey/ServeyQuery1Dlg.h"
#include "survey/ServeyQueryDlg.h"

namespace {

constexpr int MeasureCategory = 29;

// A kind number past the end of the visibility table counts as hidden, so the size is tested
// before the table is read.
bool KindShown(const TMvkCanvas& Canvas, const TMvkServey& Point) {
  return Point.PointKind < Canvas.SurveyKindShown.size() && Canvas.SurveyKindShown[Point.PointKind] != 0;
}

// A point without a label in slot 1 takes part in name queries with an empty name.
std::string NameOf(const TMvkServey& Point) { return Point.Labels[1] ? Point.Labels[1]->Text : std::string(); }

// The dialog's top-left 10 pixels right of and below the mouse, or above
// and to the left of it where it would leave the window.
void PlaceNearMouse(QDialog& Dialog, const TMainForm& Form, QPoint MousePixel) {
  // The dialog has not been shown yet, so it is given its final size here; the edge tests below
  // measure its width and height.
  Dialog.adjustSize();
  const QPoint Mouse = Form.CanvasP->GlobalPointOf(MousePixel);
  const QRect Window = Form.frameGeometry();
  QPoint At = Mouse + QPoint(10, 10);
  // Each axis flips on its own. With the window's bottom at 1000, the mouse at 900 and a dialog
  // 200 high, 910 + 200 passes the edge, so the top becomes 900 - 200 - 10 = 690.
  if (At.y() + Dialog.height() > Window.bottom()) At.setY(Mouse.y() - Dialog.height() - 10);
  if (At.x() + Dialog.width() > Window.right()) At.setX(Mouse.x() - Dialog.width() - 6);
  Dialog.move(At);
}

}  // namespace

// Doubles as the guard of its callers: once it returns true, the canvas and its point list exist
// and may be used without another test. On false Place stays as it was passed in.
bool TMvkSurveyService::Placement(std::unique_ptr<survey::TSurveyPlacement>& Place) const {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (Canvas == nullptr || Canvas->SurveyPoints == nullptr) return false;
  Place = std::make_unique<survey::TSurveyPlacement>(
      survey::WindowSurveyPlacement(Form, *Canvas->SurveyPoints, Canvas->UndoList));
  return true;
}

// Closes an edit whose changes are already in the undo log, then repaints the canvas. It uses the
// canvas untested, so callers come here only after Placement has succeeded.
void TMvkSurveyService::Commit(const QString& Caption) {
  Form.CommitUndo(Caption);
  Form.CanvasP->Invalidate();
}

// Visits the list from slot 1 upward, passing over empty slots and points of hidden kinds. Number
// is the slot itself, which is what the undo log needs to name the point.
void TMvkSurveyService::ForShownPoints(const std::function<void(int Number, TMvkServey& Point)>& Action) {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (Canvas == nullptr || Canvas->SurveyPoints == nullptr) return;
  TSurveyPointList& Points = *Canvas->SurveyPoints;
  for (std::size_t n = 1; n < Points.size(); ++n) {
    if (Points[n] && KindShown(*Canvas, *Points[n])) Action(static_cast<int>(n), *Points[n]);
  }
}

// The state is set first because the drawing shows it. ScreenChanged is left to the caller, so
// that a loop over many points reports the screen once at its end.
void TMvkSurveyService::Redraw(TMvkServey& Point, uint8_t State) {
  Point.SetState(State);
  Form.CanvasP->DrawSurveyPoint(Point, dmNormal);
}

void TMvkSurveyService::RepositionSurveyPoints() {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Placement(Place)) return;
  // The qualifier matters: without it the call would find this method instead of the function in
  // the survey namespace.
  survey::RepositionSurveyPoints(*Place);
  Commit(QStringLiteral("座標系設定"));
}

// Tries a coordinate system before it is adopted: the proposed origin and angle replace those of
// the placement frame, and the points are only tested against it, not moved. Points of hidden
// kinds count too. The result is 0 when all lie on the paper and also when there is no point list.
int TMvkSurveyService::SurveyPointsOffPaper(TFPoint OriginPoint, double X, double Y, float AxisAngle) const {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Placement(Place)) return 0;
  Place->Frame.OriginPoint = OriginPoint;
  Place->Frame.OriginX = X;
  Place->Frame.OriginY = Y;
  Place->Frame.AxisAngle = AxisAngle;
  int Off = 0;
  for (const auto& Point : Place->Points) {
    if (Point && !survey::SurveyPointOnPaper(Place->Frame, Point->SurveyX, Point->SurveyY)) ++Off;
  }
  return Off;
}

// Starts the life of a provisional point. MadeNumber and CountBeforeMade remember it until
// KeepMadePoint logs it or DropMadePoint removes it; a negative MadeNumber means none is pending.
int TMvkSurveyService::MakeSurveyPoint(TFPoint P, const QString& Prefix) {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Placement(Place)) return -1;
  // A point made before without its dialog (the digitizer's) stays.
  KeepMadePoint();
  // Logged only once its dialog is confirmed: a cancelled point leaves no step.
  Place->Log = nullptr;
  // Taken after the earlier point is settled, which still needs the old count, and before the new
  // one can lengthen the list. If 5 slots become 6, the later comparison shows the growth; an
  // equal size means that an existing slot was used.
  CountBeforeMade = static_cast<int>(Place->Points.size());
  MadeNumber = survey::MakeSurveyPoint(*Place, P, mvk::QStringToCp932(Prefix));
  return MadeNumber;
}

// Writes the log entries held back when the point was made, but does not commit them; that is left
// to the caller. Clearing MadeNumber makes a second call do nothing.
void TMvkSurveyService::KeepMadePoint() {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (MadeNumber < 0 || Canvas == nullptr || Canvas->SurveyPoints == nullptr || Canvas->UndoList == nullptr) return;
  TSurveyPointList& Points = *Canvas->SurveyPoints;
  // The former length is logged ahead of the point, and only if the list grew.
  if (static_cast<int>(Points.size()) != CountBeforeMade) Canvas->UndoList->LogSurveyCount(Points, CountBeforeMade);
  Canvas->UndoList->LogSurveyChange(Points, MadeNumber, ckAdded);
  MadeNumber = -1;
}

// Takes the provisional point back without touching the undo log, since nothing was logged for it.
void TMvkSurveyService::DropMadePoint() {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (MadeNumber < 0 || Canvas == nullptr || Canvas->SurveyPoints == nullptr) return;
  TSurveyPointList& Points = *Canvas->SurveyPoints;
  if (MadeNumber < static_cast<int>(Points.size()) && Points[static_cast<std::size_t>(MadeNumber)]) {
    // The point must be erased from the screen while it still exists; after the reset there is
    // nothing left to draw from.
    Canvas->DrawSurveyPoint(*Points[static_cast<std::size_t>(MadeNumber)], dmErase);
    Points[static_cast<std::size_t>(MadeNumber)].reset();
  }
  // Cutting back to the former length removes the slot added for the point. A point that used an
  // existing slot leaves that slot empty.
  if (static_cast<int>(Points.size()) > CountBeforeMade) Points.resize(static_cast<std::size_t>(CountBeforeMade));
  MadeNumber = -1;
}

// Returns true only when the dialog was confirmed. Mode 1 counts as a new point only if Number is
// the provisional one; otherwise the edit is treated as a change to an existing point.
bool TMvkSurveyService::EditSurveyPoint(int Number, int Mode) {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (Number < 0 || !Placement(Place)) return false;
  TMvkServey* Point = survey::SurveyPointAt(Place->Points, Number);
  if (Point == nullptr) return false;
  const bool New = Mode == 1 && Number == MadeNumber;
  Redraw(*Point, stSelected);
  // The highlight has to reach the screen before the modal dialog opens.
  Form.CanvasP->ScreenChanged();
  survey::TServeyPtDlg Dialog(Form.DrawingValues.SurveyKindNames, &Form);
  Dialog.LoadPoint(*Point);
  PlaceNearMouse(Dialog, Form, Form.Command().MousePixel);
  const bool Ok = mvk::Ui().ShowModal(&Dialog) == mvk::mrOk;
  // Erased on both paths while the point still holds its old values, so the image goes from where
  // it was drawn.
  Form.CanvasP->DrawSurveyPoint(*Point, dmErase);
  if (!Ok) {
    if (New) {
      // This destroys the object behind Point, so the pointer must not be used after it.
      DropMadePoint();
    } else {
      // The point comes back unselected even if it was selected before the dialog.
      Redraw(*Point, stNormal);
    }
    Form.CanvasP->ScreenChanged();
    return false;
  }
  // The highlight of the dialog is no part of the change: undo gives the
  // point back unselected.
  Point->SetState(stNormal);
  // Logging has to come before the rows are stored, while the point still has the values undo must
  // restore. A new point is logged as added, an existing one as modified.
  if (New) {
    KeepMadePoint();
  } else if (Place->Log) {
    Place->Log->LogSurveyChange(Place->Points, Number, ckModified);
  }
  int BadRow = 0;
  survey::StorePointRows(Dialog.Rows(), static_cast<int>(Form.DrawingValues.SurveyKindNames.size()), *Point, BadRow);
  // Placed after the rows are stored, so that the frame is applied to the coordinates just
  // entered. The repaint in Commit then shows the point.
  survey::PlaceSurveyPoint(Place->Frame, *Point);
  Commit(New ? QStringLiteral("測点入力") : QStringLiteral("測点の属性"));
  return true;
}

// Selection only changes states and redraws; it writes no undo step.
void TMvkSurveyService::SelectAllSurveyPoints(bool Select) {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (Canvas == nullptr || Canvas->SurveyPoints == nullptr) return;
  if (Select) {
    ForShownPoints([this](int, TMvkServey& Point) { Redraw(Point, stSelected); });
  } else {
    // Deselecting reaches the points of hidden kinds as well.
    TSurveyPointList& Points = *Canvas->SurveyPoints;
    for (std::size_t n = 1; n < Points.size(); ++n) {
      // Only selected points are reset, so points in another state keep it.
      if (Points[n] && Points[n]->State == stSelected) Redraw(*Points[n], stNormal);
    }
  }
  Canvas->ScreenChanged();
}

bool TMvkSurveyService::SelectSurveyPointsByName() {
  survey::TServeyQueryDlg Dialog(&Form);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  const survey::TNameQuery Query = Dialog.Query();
  ForShownPoints([this, &Query](int, TMvkServey& Point) {
    // A match is selected or deselected according to Add, and other points keep their state, so
    // successive queries can build up or narrow a selection.
    if (survey::NameQueryActs(Query, NameOf(Point))) Redraw(Point, Query.Add ? stSelected : stNormal);
  });
  Form.CanvasP->ScreenChanged();
  return true;
}

bool TMvkSurveyService::SelectSurveyPointsByAttribute() {
  QStringList Kinds;
  // The dialog takes the kinds as one comma-separated string, in the order of the kind table.
  for (const std::string& Name : Form.DrawingValues.SurveyKindNames) Kinds << mvk::Cp932ToQString(Name);
  survey::TServeyQuery1Dlg Dialog(Kinds.join(QLatin1Char(',')), &Form);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  const survey::TAttributeQuery Query = Dialog.Query();
  ForShownPoints([this, &Query](int, TMvkServey& Point) {
    if (survey::AttributeQueryActs(Query, Point)) Redraw(Point, Query.Add ? stSelected : stNormal);
  });
  Form.CanvasP->ScreenChanged();
  return true;
}

// Changes points that are both selected and shown; a selected point of a hidden kind is left
// alone. The edited points stay selected, ready for another edit.
bool TMvkSurveyService::EditSurveyPointAttributes() {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Placement(Place)) return false;
  survey::TServeyEditDlg Dialog(Form.DrawingValues.SurveyKindNames, &Form);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  const survey::TBulkEdit Edit = Dialog.Edit();
  // OK with nothing chosen leaves the points and the undo list as they were.
  if (Edit.Empty()) return true;
  ForShownPoints([this, &Place, &Edit](int Number, TMvkServey& Point) {
    if (Point.State != stSelected) return;
    // The order counts: erase the old image, log the old values, apply the edit, then draw the new
    // image.
    Form.CanvasP->DrawSurveyPoint(Point, dmErase);
    if (Place->Log) Place->Log->LogSurveyChange(Place->Points, Number, ckModified);
    survey::ApplyBulkEdit(Edit, Place->Labels, Point);
    Form.CanvasP->DrawSurveyPoint(Point, dmNormal);
  });
  Commit(QStringLiteral("測点属性の一括編集"));
  return true;
}

// Clears the last measurement, then sets up the command state and the prompt for the panel's
// current mode.
void TMvkSurveyService::StartSurveyMeasure() {
  TMeasureState& M = Form.Measure;
  if (M.MeasureValues.empty()) M.MeasureValues.emplace_back();
  // One record always remains as entry 0, the base of the measurement; the tables of distances,
  // coordinates, traverse and slopes take their measured rows from entry 1 on.
  M.MeasureValues.resize(1);
  M.MeasureValues.front().Point = TFPoint{0, 0};
  M.MeasureTotal = 0;
  if (Form.InfoP) Form.InfoP->TaniChange();
  if (Form.CollectedPoints) Form.CollectedPoints->FreeAll();
  Form.CanvasP->Invalidate();
  // Without the panel the old measurement is cleared and repainted, but no command state or menu
  // is set.
  if (Form.InfoP == nullptr) return;
  TCommandState& S = Form.Command();
  S.CmdMode = 0;
  S.GestureCodes[1] = 0;
  const int Mode = S.MeasurePanelMode;
  if (Mode == 3) {
    // No station or back sight of an earlier inverse traverse stays marked.
    if (TSurveyPointList* Points = Form.CanvasP->SurveyPoints) {
      for (auto& Point : *Points) {
        if (!Point) continue;
        Point->SetState(stNormal);
        Point->Mark = 0;
      }
    }
  }
  // Indexed by the mode; the empty entry 0 only keeps the numbers aligned, as mode 0 takes the
  // default branch below.
  static const std::array<const char*, 5> Prompts{
      "",
      "◆面積測定◆開始測点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝",
      "◆座標測定◆原点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝",
      "◆逆トラバース計算◆　後視点ﾏｳｽ指示",
      "◆勾配高低計算◆起点ﾏｳｽ指示　 任意(L) / 読取(R)　起点高＝",
  };
  const std::vector<QString> Items{QString(), QString()};
  switch (Mode) {
    // Both modes start from the stored origin offset, which is handed to the menu as its two
    // values.
    case 1: case 2:
      Form.MenuP->SetMenu(Items, true, QString::fromUtf8(Prompts[static_cast<std::size_t>(Mode)]),
                          {M.MeasureOffsetX, M.MeasureOffsetY}, Mode == 1 ? 4 : 5);
      break;
    case 3:
      Form.MenuP->SetMenu(Items, true, QString::fromUtf8(Prompts[3]), {0, 0, 0}, 5);
      break;
    case 4:
      Form.MenuP->SetMenu(Items, true, QString::fromUtf8(Prompts[4]), {M.MeasureBaseHeight}, 6);
      break;
    default:
      Form.MenuP->SetCommandMenu(MeasureCategory);
      break;
  }
  // The scratch list holds the arcs of an area measurement; left over, they would be added to or
  // taken from the next area.
  if (Mode == 1) M.ScratchList.clear();
}

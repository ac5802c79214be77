// What the user does on the viewer: the wheel zooms, the freehand pen draws
// on the screen only, the right button opens the menu of file loading, the
// version box and the display settings.

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QWheelEvent>

#include "browsers/BrowsDlg.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/RegularFile.h"
#include "platform/UiServices.h"
#include "viewercontrol/GrpDlgUnit.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"

bool TMORVEKcontrol::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == CanvasP && Event->type() == QEvent::Wheel) {
    auto* Wheel = static_cast<QWheelEvent*>(Event);
    const int Delta = Wheel->angleDelta().y();
    if (Delta != 0) FormMouseWheel(Delta, Wheel->globalPosition().toPoint());
    // Left unhandled, as the host may want the wheel too.
    Wheel->ignore();
  }
  return QWidget::eventFilter(Watched, Event);
}

// Towards the user the view zooms in about the mouse point, which comes to
// the canvas's centre with the pointer; away from the user it zooms out
// about the centre.
void TMORVEKcontrol::FormMouseWheel(int WheelDelta, QPoint MousePos) {
  if (WheelDelta < 0) {
    QPoint Centre;
    CanvasP->PanToPoint(CanvasP->mapFromGlobal(MousePos), Centre);
    CanvasP->ZoomInStep(true);
    QCursor::setPos(CanvasP->mapToGlobal(Centre));
  } else {
    CanvasP->ZoomOutStep(true);
  }
  CanvasP->Invalidate();
}

void TMORVEKcontrol::CanvasPMouseDown(int Button, int X, int Y, bool LeftHeld) {
  if (Button == mbLeft && LeftHeld && UsesPen) CanvasP->Canvas.MoveTo(X, Y);
}

void TMORVEKcontrol::CanvasPMouseMove(int X, int Y, bool LeftHeld) {
  if (!LeftHeld || !UsesPen) return;
  mvk::TCanvas& C = CanvasP->Canvas;
  C.Pen.Color = PenColor;
  C.Pen.Width = PenWidth;
  C.Pen.Mode = pmCopy;
  C.Pen.Style = psSolid;
  C.LineTo(X, Y);
  CanvasP->ScreenChanged();
}

void TMORVEKcontrol::CanvasPMouseUp(int Button, int X, int Y) {
  if (Button == mbRight) PopupMenu1->popup(CanvasP->mapToGlobal(QPoint(X, Y)));
  if (UsesPen) CanvasP->Canvas.Pen.Width = 1;
}

// The browser's registered folders live in the per-user data folder, never
// in the host's folder; browsing starts in the host's folder.
void TMORVEKcontrol::MenuReadFileClick() {
  QDir().mkpath(DataFolder);
  TBrows Dlg;
  Dlg.SetDataDir(DataFolder);
  Dlg.SetPenColors(CanvasP->Colors.data(), 10);
  Dlg.SetMode(bmOpenNew, 1, ViewerStartFolder + QLatin1Char('/'), QString(), QString());
  Dlg.MemoED->setEnabled(false);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  const QString Chosen = Dlg.FileNames.value(0);
  if (LoadDrawing(Chosen)) FileName = Chosen;
}

void TMORVEKcontrol::MenuAboutBoxClick() { AboutBox(); }

void TMORVEKcontrol::N1Click() {
  GrpDlg->UsesPenCB->setChecked(UsesPen);
  GrpDlg->ChoosePenColor(PenColor);
  GrpDlg->PenSizeTB->setValue(PenWidth);
  GrpDlg->UpdatePenControls();
  for (std::size_t k = 0; k < GrpDlg->Lists.size(); ++k) GrpDlg->Lists[k] = CanvasP->DocLists[k];
  const int Result = mvk::Ui().ShowModal(GrpDlg);
  // Group and layer choices show either way: the paint reads the dialog.
  CanvasP->Invalidate();
  if (Result != mvk::mrOk) return;
  TViewerSurveySettings S;
  GrpDlg->StoreSettings(S);
  CanvasP->SurveyLabelShown = S.SurveyLabelShown;
  CanvasP->SurveyLabelKind = S.SurveyLabelKind;
  CanvasP->ParcelLabelShown = S.ParcelLabelShown;
  CanvasP->ParcelLabelKind = S.ParcelLabelKind;
  CanvasP->SurveyKindShown = S.KindShown;
  CanvasP->SurveyLabelFill = S.LabelFill;
  SurveyKindNames = S.KindNames;
  CanvasP->SurveyPlainLabels = GrpDlg->DispMarkSizeCB->isChecked() ? 1 : 0;
  UsesPen = GrpDlg->UsesPenCB->isChecked();
  PenColor = GrpDlg->ChosenPenColor();
  PenWidth = GrpDlg->PenSizeTB->value();
}

QImage TMORVEKcontrol::Snapshot() {
  SyncCanvasSize();
  CanvasP->Invalidate();
  CanvasP->PaintNow();
  return CanvasP->Screen.copy();
}

bool TMORVEKcontrol::SaveShot(const QString& Path, QString& Reason) {
  return mvk::SaveImageFile(grab().toImage(), Path, "PNG", Reason);
}

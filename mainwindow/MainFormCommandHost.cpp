/*
 * Answers the requests of a running command by passing them on to the main form, its canvas, its
 * panels and its services. Nothing is kept here: pens, angles, options and collected points are
 * read from and written to the form, so a change made through one method shows in the next read.
 * Windows and menu items that may not exist, such as the calculator or the group dialog, are
 * tested for null first. The canvas, the grid and pen panels and the services used directly are
 * not tested, so they must exist before a command runs.
 */
#include "mainwindow/MainFormCommandHost.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/PointMarkerOverlay.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/CalcDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/GridPanel.h"

TMvkCanvasModel& TMainFormCommandHost::Canvas() { return *Form.CanvasP; }
TOperationService& TMainFormCommandHost::Operations() { return *Form.Services().Operations; }
Extended TMainFormCommandHost::InvScale() const { return Form.Current().InvScale; }
bool TMainFormCommandHost::CommitUndo(const QString& Label) { return Form.CommitUndo(Label); }
// Takes the same path through the form as CommitUndo and differs only in the second argument.
bool TMainFormCommandHost::CommitUndoEvenEmpty(const QString& Label) { return Form.CommitUndo(Label, true); }
// The window's undo step paints the canvas again whole.
void TMainFormCommandHost::UndoStep(bool Deselect) { Form.TakeBackCommandStep(Deselect); }
void TMainFormCommandHost::UpdateCounters(int Delta, int Kind) { Form.UpdateCounters(Delta, Kind); }
// A Line outside the array is dropped silently. The test for negative values must come before the
// cast, which would turn -1 into a huge index.
void TMainFormCommandHost::SetCounterMessage(int Line, const QString& Text) {
  if (Line >= 0 && Line < static_cast<int>(Form.CounterMessages.size())) {
    Form.CounterMessages[static_cast<std::size_t>(Line)] = Text;
  }
}
void TMainFormCommandHost::NudgeCursor() { Form.NudgeCursor(); }
// Points into the settings record itself, so a write through it changes the setting at once.
int32_t* TMainFormCommandHost::ArrowSizeSetting() { return &Form.SettingsRecord().FreeArrowSize; }
void TMainFormCommandHost::ShowCalculatorInput(int Mode) { Form.ShowCalculatorInput(Mode, false); }
void TMainFormCommandHost::DrawPointMarker(QPoint P) { Form.DrawPointMarker(P); }
void TMainFormCommandHost::ClearPointMarkers() { TPointMarkerOverlay::Of(*Form.CanvasP).Clear(); }
void TMainFormCommandHost::ShowSnapPopup(QPoint P) { Form.ShowSnapPopup(P); }
int TMainFormCommandHost::OffsetSwitchTag() const { return Form.OffsetSwitchTag(); }
void TMainFormCommandHost::ClickOffsetSwitch() { Form.OffsetSwitchClick(); }

// The two settings differ by one letter in their names: DS0 feeds the line distance, LS0 the text
// distance.
void TMainFormCommandHost::DimensionDistances(int32_t& LineDistance, int32_t& TextDistance) const {
  LineDistance = Form.SettingsRecord().SunpouLineDS0;
  TextDistance = Form.SettingsRecord().SunpouLineLS0;
}

uint8_t TMainFormCommandHost::LeaderType() const { return Form.DrawingValues.LeaderType; }
uint8_t TMainFormCommandHost::LeaderAngleStep() const { return Form.DrawingValues.LeaderAngleStep; }

const void* TMainFormCommandHost::CurrentDocument() const { return Form.Current().CurrentDoc; }

void TMainFormCommandHost::KeepCopySourceRange() { Form.KeepCopySourceRange(); }

QString TMainFormCommandHost::DataFolder() const { return Form.DataDir(); }

bool TMainFormCommandHost::RunUtilityDialog(int Mode) { return Form.RunUtilityDialog(Mode); }

Extended TMainFormCommandHost::AxisAngle() const { return Form.DrawingValues.CommandValues.AxisAngle; }

// The value is stored before the controls change, so that whatever reacts to them already reads
// the new angle. An angle of 30 shows as "30.0000" padded to nine characters and ticks the box; 0
// clears it. The click handler is called by hand because setChecked emits no clicked signal.
void TMainFormCommandHost::SetAxisAngle(Extended Degrees) {
  Form.DrawingValues.CommandValues.AxisAngle = Degrees;
  Form.GridP->JikukakuST->setText(QString::asprintf("%9.4f", static_cast<double>(Degrees)));
  Form.GridP->JikuKakuCB->setChecked(Degrees != 0);
  Form.JikuKakuCBClick(Degrees != 0);
}

void TMainFormCommandHost::HideGridPanel() { Form.GridP->hide(); }

void TMainFormCommandHost::CloseCommandWindows() {
  // The command's temporaries (outline points) go; the entities it picked
  // belong to the drawing and are only forgotten.
  const TMvkItems Dropped = Form.CollectedPoints->Reset();
  // They were shown in XOR (the spline's legs, the measured path): a
  // repaint takes them off the screen.
  if (!Dropped.empty()) Form.CanvasP->Invalidate();
  // These services are ended whichever command was running, so each call has to be harmless when
  // its service is idle.
  Form.Services().Printing->EndPrintMode();
  Form.Services().TextEntry->ShowPhraseList(false);
  Form.Services().Survey->FreeResultTable();
  // Readings of a digitizer left running would go on making points.
  Form.Services().Digitizer->Close();
  // The messages are cleared last, so that a text set while the services close does not stay
  // behind.
  Form.Services().Shadow->CommandEnded();
  Form.ClearCommandMessages();
}

void TMainFormCommandHost::ShowCategoryPanels(int Category) {
  Form.Services().Operations->ShowRestrictionPanel(false);
  Form.ShowCategoryPanels(Category);
}

int TMainFormCommandHost::ApplyWriteLayer(int Layer) { return Form.ApplyWriteLayer(Layer); }

// A Slot outside 0 to 3 gives 0, which is also a valid layer, so a caller cannot tell the two
// apart. Masking with 15 keeps both the group index and the result within 0 to 15: a stored 18
// comes back as 2.
int TMainFormCommandHost::CommandWriteLayer(int Slot) const {
  if (Slot < 0 || Slot > 3) return 0;
  const int Group = Form.CanvasP->CurGroup & 15;
  return Form.EnvTables.CommandWriteLayers[static_cast<std::size_t>(Group)][static_cast<std::size_t>(Slot)] & 15;
}

void TMainFormCommandHost::SelectCategory(int Category) { Form.MenuBtns->SelectQuietly(Category); }

// With the cross cursor setting on, the cursor is left alone. Otherwise categories 0, 1 and 18 get
// the crosshair and the rest a cursor chosen by the current pen colour: category 5 passes
// CurColor.
void TMainFormCommandHost::SetCategoryCursor(int Category) {
  if (Form.SettingsRecord().CrossCursor) return;
  const bool Crosshair = Category == 0 || Category == 1 || Category == 18;
  Form.CanvasP->SetToolCursor(Crosshair ? CrosshairCursorMode : Form.CanvasP->CurColor);
}

int TMainFormCommandHost::ToolTextKind() const { return Form.ToolTextKind; }
TLineOptions* TMainFormCommandHost::LineOptions() { return &Form.LineOptions; }
void TMainFormCommandHost::ShowLineOptions() { Form.ShowLineOptions(); }
Extended TMainFormCommandHost::DimensionArrowAngle() const {
  return Form.DrawingValues.DimensionSettings.ArrowAngle;
}

TDimensionSettings TMainFormCommandHost::DimensionSettings() const {
  return Form.DrawingValues.DimensionSettings;
}

void TMainFormCommandHost::ShowTextPopupItems(bool Shown) {
  if (Form.MvMojiItem != nullptr) Form.MvMojiItem->setVisible(Shown);
  if (Form.HikiMojiItem != nullptr) Form.HikiMojiItem->setVisible(Shown);
}

void TMainFormCommandHost::RaiseAutoDrawEnd() {
  if (Form.OnAutoDrawEnd) Form.OnAutoDrawEnd();
}

// Calls the timer's handler directly instead of waiting for the timer, and only while the tag is
// 0.
void TMainFormCommandHost::RunPendingAutoSave() {
  if (Form.SaveTimerTag == 0) Form.SaveTimerTimer();
}

void TMainFormCommandHost::UpdateCalculatorGoButton() {
  if (Form.CalcDlg != nullptr) Form.CalcDlg->UpdateGoButton();
}

void TMainFormCommandHost::SetPenCursor() {
  if (!Form.SettingsRecord().CrossCursor) Form.CanvasP->SetToolCursor(Form.CanvasP->CurColor);
}

// The switch is recorded even when there is no tool dialog; only the caption depends on one.
void TMainFormCommandHost::ShowPaints() {
  Form.PaintSwitchOn = true;
  if (Form.ToolDialog != nullptr && Form.ToolDialog->PaintSwitch != nullptr) {
    Form.ToolDialog->PaintSwitch->setText(QStringLiteral("On"));
  }
}

void TMainFormCommandHost::ShowStepMenu(QPoint P) { Form.ShowStepMenu(P); }

void TMainFormCommandHost::RefreshGroupMarks() {
  if (Form.GroupDialog != nullptr) Form.GroupDialog->RefreshGroupMarks();
}

void TMainFormCommandHost::RefreshLayerGrid() {
  if (Form.GroupDialog != nullptr) Form.GroupDialog->RefreshLayerGrid();
}

// The form keeps ownership. CloseCommandWindows empties this same list, so entries must not be
// relied on after it.
TMvkList* TMainFormCommandHost::CollectedPoints() { return Form.CollectedPoints.get(); }

void TMainFormCommandHost::PutCursorAt(TFPoint World) {
  const QPoint Pixel = Form.CanvasP->WorldToScreen(World);
  // Where the system does not let a program move the pointer (Wayland),
  // the command still goes on from the point.
  QCursor::setPos(Form.CanvasP->GlobalPointOf(Pixel));
  // The canvas is told of the move in its own pixels, while setPos needs global ones. Where the
  // pointer does move, the system may report the same position again.
  Form.CanvasP->MouseMove(0, Pixel.x(), Pixel.y());
}

// Shows the point colour with the dot mode or the line colour with the line mode; the canvas's own
// colours stay as they are.
void TMainFormCommandHost::ShowPointPen(bool Points) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  Form.PenPanel->SetColorAndMode(Points ? bmDot : bmLine, Points ? Canvas.CurDotColor : Canvas.CurColor);
}

// Without a browser service the answer is false and Lists stays untouched.
bool TMainFormCommandHost::ChooseShape(bool JwcSymbols, std::array<TMvkItems, 10>& Lists) {
  TBrowserService* Browsers = Form.Services().Browsers.get();
  return Browsers != nullptr && Browsers->ChooseShape(JwcSymbols, Lists);
}

// Cancelling returns an empty string and leaves the form's remembered file name as it was.
// MayReplace is not set, so the dialog asks its standard question before an existing file is
// replaced.
QString TMainFormCommandHost::ChooseShapeFile(const QString& Folder) {
  TFileDialogRequest Request;
  Request.Save = true;
  Request.Filter = QStringLiteral("図形ファイル (*.mvz)");
  // The first registration of a run offers the shape library's folder.
  Request.Folder = Folder.isEmpty() ? Form.SettingsRecord().MvkZukeiDir : Folder;
  const QStringList Files = RunFileDialog(Request);
  if (Files.isEmpty()) return QString();
  Form.SaveDialogFileName = Files.first();
  return Files.first();
}

TDigitizerService* TMainFormCommandHost::Digitizer() { return Form.Services().Digitizer.get(); }

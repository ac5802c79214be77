/*
 * Carries out the print command's requests on the main window: its canvas, documents, drawing
 * values, status bar and gauge. CurrentJob gathers a print job from the window's present state, so
 * a document or group change made through MakeCurrent or SetGroupStates shows up in the next job.
 * The job and the screen preview both take their widths and colours from ActiveSetting.
 */
#include "printing/MainFormPrintHost.h"

#include <QApplication>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MorvekMain.h"
#include "printing/CanvasPrintJob.h"

namespace {

// LColor is flat with six colours per group, starting at colour 1: colour 3 of group 2 comes from
// entry 2 * 6 + 3 - 1 = 14.
TPrintColorTable ColorTableOf(const PrintSetting& S) {
  TPrintColorTable T;
  for (std::size_t i = 0; i < S.LineW.size(); ++i) T.Widths[i] = S.LineW[i];
  for (int g = 0; g < 16; ++g) {
    for (int c = 1; c <= 6; ++c) T.Colors[PrintColorSlot(c, g)] = S.LColor[static_cast<std::size_t>(g * 6 + c - 1)];
  }
  return T;
}

}  // namespace

// PrintSetIndex 1 or 2 picks entry 0 or 1 of the settings record; with any other value the
// drawing's own setting applies.
const PrintSetting& TMainFormPrintHost::ActiveSetting() const {
  const int Index = Form.PrintSetIndex;
  if (Index >= 1 && Index <= 2) return Form.SettingsRecord().Print.Sets[static_cast<std::size_t>(Index - 1)];
  return Form.DrawingValues.PrintSetting;
}

// Starts from what the canvas supplies and adds the setting, the group and layer visibility and
// the title. It is built anew for each page, after the groups or the document have been switched.
TPrintJob TMainFormPrintHost::CurrentJob() {
  TMvkCanvas& C = *Form.CanvasP;
  const TCurrentDocValues& V = Form.Current();
  TPrintJob Job = CanvasPrintJob(C);
  Job.Setting = ActiveSetting();
  for (int g = 0; g < 16; ++g) {
    Job.GroupShown[g] = V.GroupShown(g);
    for (int l = 0; l < 16; ++l) Job.LayerVisible[g][l] = V.LayerVisible[g][l] != 0;
  }
  Job.PrintPaints = Form.PaintSwitchOn;
  Job.SurveyGroup = V.SurveyGroup;
  Job.Title = Form.windowTitle();
  return Job;
}

int TMainFormPrintHost::PaperLength() { return Form.CanvasP->PaperLength; }

void TMainFormPrintHost::DrawFrames(const TPrintFrames& Frames) {
  const TFRect Boxes[2] = {TFRect{Frames.PaperTopLeft.X, Frames.PaperTopLeft.Y, Frames.PaperBottomRight.X,
                                  Frames.PaperBottomRight.Y},
                           TFRect{Frames.AreaTopLeft.X, Frames.AreaTopLeft.Y, Frames.AreaBottomRight.X,
                                  Frames.AreaBottomRight.Y}};
  // The XOR pen makes a second call with the same frames take them off again, which
  // TPrintCommand::DrawPrintFrame relies on.
  Form.CanvasP->DrawBoxOutlines(Boxes, 1, pmNotXor);
  Form.CanvasP->ScreenChanged();
}

void TMainFormPrintHost::SetPrintPreviewWidths(bool On) {
  TMvkCanvas& C = *Form.CanvasP;
  // The preview line width is limited to 1 to 10 before the narrowing cast: a stored 0 is passed
  // as 1, a 300 as 10 and not as 44.
  C.SetPrintColorMode(On, ColorTableOf(ActiveSetting()),
                      static_cast<uint8_t>(std::clamp(Form.SettingsRecord().PrnPrevLW, 1, 10)));
  if (Form.CanvasBackP) {
    // Read after the mode switch, so that the widget behind the canvas takes the background the
    // canvas has now.
    const TColor Back = C.Colors[0];
    Form.CanvasBackP->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                                        .arg(ColorRed(Back))
                                        .arg(ColorGreen(Back))
                                        .arg(ColorBlue(Back)));
  }
  C.Invalidate();
}

void TMainFormPrintHost::ResetView() {
  const QPoint Mouse = Form.Command().MousePixel;
  Form.CanvasP->ResetView(Mouse.x(), Mouse.y());
}

void TMainFormPrintHost::Repaint() { Form.CanvasP->Invalidate(); }

// Without Snap this succeeds for any pointer position. With Snap it passes on whether a point was
// found, and on false the command stays in its range step.
bool TMainFormPrintHost::MousePoint(bool Snap, TFPoint& P) {
  const QPoint Pixel = Form.Command().MousePixel;
  if (Snap) return Form.Services().Operations->SnapPoint(P, Pixel, true);
  P = Form.CanvasP->ScreenToWorld(Pixel);
  return true;
}

bool TMainFormPrintHost::CommitRectangle(TFPoint TopLeft, TFPoint BottomRight, const QString& Label) {
  TFPoint Size;
  Form.CanvasP->RectangleTool(TopLeft, BottomRight, Size, 3, false, 0.0f, 0.0f, 0.0L);
  return Form.CommitUndo(Label);
}

// The window's counters also refresh the group dialog's layer and group marks.
void TMainFormPrintHost::UpdateCounters(int Delta, int Kind) { Form.UpdateCounters(Delta, Kind); }

void TMainFormPrintHost::SetPrintFrames(TFPoint PaperTL, TFPoint PaperBR, TFPoint AreaTL, TFPoint AreaBR) {
  // The comma operator keeps both assignments under the one if; split into two statements they
  // would need braces.
  if (Form.PaperFrame) Form.PaperFrame->Pos = PaperTL, Form.PaperFrame->EndPos = PaperBR;
  if (Form.PrintAreaFrame) Form.PrintAreaFrame->Pos = AreaTL, Form.PrintAreaFrame->EndPos = AreaBR;
}

TFPoint& TMainFormPrintHost::PrintFrameOrigin() { return Form.DrawingValues.PrintFrameOrigin; }

TPrintPlacement& TMainFormPrintHost::PrintPlacement() { return Form.DrawingValues.PrintPlacement; }

void TMainFormPrintHost::ShowGauge(bool Shown) {
  if (Form.Gauge) Form.Gauge->setVisible(Shown);
}

// In the status bar's message panel, which a repaint of the canvas clears:
// the print menus put the note back with the frames after every paint.
void TMainFormPrintHost::ShowPrintNote(const QString& Text) {
  if (!Text.isEmpty()) {
    // The panel is emptied if it still shows the note put there last, so a message written by
    // something else in the meantime stays.
    Form.SetStatusPanel(1, Text);
  } else if (!ShownNote.isEmpty() && Form.StatusPanelText(1) == ShownNote) {
    Form.SetStatusPanel(1, QString());
  }
  ShownNote = Text;
}

void TMainFormPrintHost::SetGauge(int Position, int Maximum) {
  if (!Form.Gauge) return;
  // The maximum goes first, because a progress bar ignores a value outside its range. The repaint
  // shows the step at once, without waiting for the event loop.
  Form.Gauge->setMaximum(Maximum);
  Form.Gauge->setValue(Position);
  Form.Gauge->repaint();
}

void TMainFormPrintHost::SelectFileCategory() { Form.MenuBtns->SetSelection(TMvkMenuBtn::FileCategory); }

void TMainFormPrintHost::EnvironmentSettings(int Page) { Form.EnvironmentSettings(Page); }

// The index in the result is the tab number. The pointers are borrowed from the window's list and
// hold as long as the documents stay open.
std::vector<TMvkWorkData*> TMainFormPrintHost::Documents() {
  std::vector<TMvkWorkData*> Out;
  for (const auto& Doc : Form.Documents()) Out.push_back(Doc.get());
  return Out;
}

// Falls back to tab 0 when the current document is not in the list.
int TMainFormPrintHost::CurrentTab() {
  const auto& Docs = Form.Documents();
  for (std::size_t i = 0; i < Docs.size(); ++i) {
    if (Docs[i].get() == Form.Current().CurrentDoc) return static_cast<int>(i);
  }
  return 0;
}

void TMainFormPrintHost::SaveDocumentState() {
  if (Form.Current().CurrentDoc) Form.SaveDocumentState();
}

// Not through the tab's change handler: that is a category switch, which
// would end the print command the batch runs in.
void TMainFormPrintHost::MakeCurrent(int Tab) {
  const auto& Docs = Form.Documents();
  if (Tab < 0 || Tab >= static_cast<int>(Docs.size())) return;
  // The outgoing document's state has to be saved before CurrentDoc changes and the new state
  // loaded after it; otherwise one document's values would land in the other.
  Form.SaveDocumentState();
  Form.Current().CurrentDoc = Docs[static_cast<std::size_t>(Tab)].get();
  Form.LoadDocumentState(true);
  const QSignalBlocker Quiet(Form.FilesTC);
  Form.FilesTC->setCurrentIndex(Tab);
}

std::array<uint8_t, 16> TMainFormPrintHost::GroupStates() { return Form.Current().GroupStates; }

// The canvas's write group is derived from the states, so they are replaced first. The pending
// paint is then processed with user input held back, so that no click reaches the print command
// halfway through a group change.
void TMainFormPrintHost::SetGroupStates(const std::array<uint8_t, 16>& States) {
  Form.Current().GroupStates = States;
  Form.CanvasP->CurGroup = static_cast<uint8_t>(Form.Current().WriteGroup());
  Form.CanvasP->Invalidate();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::array<std::string, 16> TMainFormPrintHost::GroupNames() { return Form.Current().GroupNames; }

// Hands out a copy; changes take effect through SetGroupPrintSets, which writes back all three
// parts, including the saved group states in mask slots 16 and 17.
TGroupPrintSetData TMainFormPrintHost::GroupPrintSets() {
  TGroupPrintSetData Sets;
  Sets.Masks = Form.DrawingValues.PrintSetMasks;
  Sets.Names = Form.DrawingValues.PrintSetNames;
  Sets.Count = Form.DrawingValues.PrintSetValue;
  return Sets;
}

void TMainFormPrintHost::SetGroupPrintSets(const TGroupPrintSetData& Sets) {
  Form.DrawingValues.PrintSetMasks = Sets.Masks;
  Form.DrawingValues.PrintSetNames = Sets.Names;
  Form.DrawingValues.PrintSetValue = Sets.Count;
}

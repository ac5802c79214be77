/*
 * Shows the browser dialogs modally for the main window and copies their answers out. Each method
 * builds its dialog on the stack, feeds it the form's data folder and, when a canvas exists, the
 * canvas settings, then reads the results before the dialog is destroyed on return.
 */
#include "browsers/MvkBrowserService.h"

#include <QLineEdit>

#include "browsers/BrowsDlg.h"
#include "browsers/ZukeiDlg.h"
#include "core/MvkData.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/UiServices.h"

bool TMvkBrowserService::Browse(const TBrowseRequest& Request, TBrowseResult& Result) {
  TBrows Dlg(&Form);
  Dlg.SetDataDir(Form.DataDir());
  if (Form.CanvasP) Dlg.SetPenColors(Form.CanvasP->Colors.data(), 10);
  Dlg.SetMode(Request.Mode, Request.ViewType, Request.Folder, Request.Memo, Request.FileName);
  const int Answer = mvk::Ui().ShowModal(&Dlg);
  // Handed back on cancel too, so Result can change although the method returns false; Files and
  // Memo are written only after OK.
  Result.ViewMode = Dlg.GetViewMode();
  if (Answer != mvk::mrOk) return false;
  Result.Files = Dlg.FileNames;
  Result.Memo = Dlg.MemoED->text();
  return true;
}

bool TMvkBrowserService::ChooseShape(bool JwcSymbols, std::array<TMvkItems, 10>& Lists) {
  TZukeiDlg Dlg(Form.DataDir(), &Form);
  if (Form.CanvasP) {
    Dlg.MainCharSets = Form.CanvasP->CharSets;
    Dlg.MainDrawScale = Form.CanvasP->DrawScale;
  }
  // Shape files come from the folder the browser remembers.
  if (!JwcSymbols) Dlg.SetShapeReadMode(QString());
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return false;
  Lists = std::move(Dlg.ChosenLists);
  // The reference point the preview marks the shape's origin with is no
  // part of the shape: every entity of the shape is marked as one.
  TMvkItems& Dots = Lists[lkDots];
  // Null entries go as well, and are tested first so that SubKind is not read through a null
  // pointer.
  std::erase_if(Dots, [](const std::unique_ptr<TMvkData>& D) { return !D || D->SubKind != skShape; });
  return true;
}

bool TMvkBrowserService::ChooseLineSymbol(QString& Name, QStringList& Lines, int& SelectCount) {
  TZukeiDlg Dlg(Form.DataDir(), &Form);
  if (Form.CanvasP) {
    Dlg.MainCharSets = Form.CanvasP->CharSets;
    Dlg.MainDrawScale = Form.CanvasP->DrawScale;
  }
  Dlg.SetTransformMode();
  // OK without any lines counts as a cancel: the three outputs stay as the caller set them.
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk || Dlg.ChosenLines.isEmpty()) return false;
  Name = Dlg.ChosenName;
  Lines = Dlg.ChosenLines;
  SelectCount = Dlg.ChosenSelectCount;
  return true;
}

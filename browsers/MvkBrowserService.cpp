#include "browsers/MvkBrowserService.h"

#include <QLineEdit>

#include "browsers/BrowsDlg.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/UiServices.h"

bool TMvkBrowserService::Browse(const TBrowseRequest& Request, TBrowseResult& Result) {
  TBrows Dlg(&Form);
  Dlg.SetDataDir(Form.DataDir());
  if (Form.CanvasP) Dlg.SetPenColors(Form.CanvasP->Colors.data(), 10);
  Dlg.SetMode(Request.Mode, Request.ViewType, Request.Folder, Request.Memo, Request.FileName);
  const int Answer = mvk::Ui().ShowModal(&Dlg);
  Result.ViewMode = Dlg.GetViewMode();
  if (Answer != mvk::mrOk) return false;
  Result.Files = Dlg.FileNames;
  Result.Memo = Dlg.MemoED->text();
  return true;
}

/*
 * Answers the picture command's two questions from the main window: a multi-select file dialog
 * supplies the paths, and the form's canvas its current width.
 */
#include "commands/CmdPictureMainFormHost.h"

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MorvekMain.h"

QStringList TCmdPictureMainFormHost::ChoosePictureFiles() {
  TFileDialogRequest Request;
  Request.MultiSelect = true;
  Request.Filter = QStringLiteral(
      "全てのｲﾒｰｼﾞ(*.bmp;*.jpg;*.wmf)|*.bmp;*.jpg;*.wmf|ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|Jpeg (*.jpg)|*.Jpg|"
      "ﾒﾀﾌｧｲﾙ (*.wmf)|*.wmf");
  return RunFileDialog(Request);
}

int TCmdPictureMainFormHost::CanvasWidth() const { return Form.CanvasP->width(); }

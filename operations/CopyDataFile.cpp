/*
 * Connects the canvas's copy lists with the copy file routines and turns their failures into
 * messages for the user.
 */
#include "operations/CopyDataFile.h"

#include <QDir>

#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "files/MvkCopyFile.h"
#include "mainwindow/SkippedShapes.h"
#include "platform/UiServices.h"

QString CopyDataFilePath(const QString& Folder) {
  // The length is passed explicitly, so the conversion does not rely on a terminating null.
  return QDir(Folder).filePath(QString::fromUtf8(CopyDataFileName.data(),
                                                 static_cast<qsizetype>(CopyDataFileName.size())));
}

bool CopyToClipFile(TMvkCanvasModel& Canvas, const QString& FileName, bool CopyMode,
                    bool RealSize) {
  const float Scale = RealSize ? static_cast<float>(Canvas.DrawScale) : 0.0f;
  QString Error;
  if (WriteCopyFile(FileName, Canvas.CopyLists, CopyMode, Scale, Error)) return true;
  mvk::ShowError(Error);
  return false;
}

bool PasteFromClipFile(TMvkCanvasModel& Canvas, const QString& FileName) {
  // Emptied before the file is opened, so a failed load does not bring the former copy back.
  Canvas.ClearCopyLists(lkDots);
  QString Error;
  const int Result = LoadCopyFile(FileName, Canvas.CharSets, Canvas.CopyLists, Error);
  if (Result == CopyFileOk) {
    // The file may come from another drawing or another program: what makes
    // no shape is left out, and said.
    int Skipped = 0;
    for (const auto& List : Canvas.CopyLists) {
      // A slot may hold no list, hence the test.
      if (List) Skipped += DropShapeless(*List);
    }
    ReportSkippedShapes(Skipped);
    return true;
  }
  // A missing file gets a beep and a plain message; other failures go to the error box.
  if (Result == CopyFileMissing) {
    mvk::Beep();
    mvk::ShowMessage(Error);
  } else {
    mvk::ShowError(Error);
  }
  return false;
}

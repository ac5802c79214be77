#include "operations/CopyDataFile.h"

#include <QDir>

#include "files/MvkCopyFile.h"
#include "platform/UiServices.h"

QString CopyDataFilePath(const QString& Folder) {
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
  Canvas.ClearCopyLists(lkDots);
  QString Error;
  const int Result = LoadCopyFile(FileName, Canvas.CharSets, Canvas.CopyLists, Error);
  if (Result == CopyFileOk) return true;
  if (Result == CopyFileMissing) {
    mvk::Beep();
    mvk::ShowMessage(Error);
  } else {
    mvk::ShowError(Error);
  }
  return false;
}

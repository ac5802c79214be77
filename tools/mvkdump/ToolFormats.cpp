/*
 * Gives the tools their file formats and a way to read a drawing without a window.
 * RegisterToolFormats has to run before ReadToolDrawing meets a file in one of those formats.
 */
#include "tools/mvkdump/ToolFormats.h"

#include <QFileInfo>
#include <cstdio>
#include <string>

#include "core/MvkNewDrawing.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfFile.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkJwcFile.h"
#include "files/MvkSxfFile.h"
#include "tools/mvkdump/MvkDump.h"

void RegisterToolFormats() {
  RegisterJwcDrawingFormat();
  RegisterDxfDrawingFormat();
  RegisterSxfDrawingFormats();
}

std::unique_ptr<TMvkWorkData> ReadToolDrawing(const QString& File, const char* Tool,
                                              std::optional<QSize> OleParent) {
  const auto Error = [Tool](const QString& Text) {
    std::fprintf(stderr, "%s: %s\n", Tool, Text.toUtf8().constData());
  };
  TMvkFileCtrl Ctrl;
  Ctrl.OnPictureMissing = [&Error](TMvkFileCtrl*, const QString& Folder, const QString& Name) {
    Error(QStringLiteral("見つからない画像: ") + Folder + Name);
    return int{pcKeepAsStored};
  };
  Ctrl.OleParent = OleParent;
  const QFileInfo Info(File);
  // The window's new drawing: a DXF or SXF read keeps its states (but for
  // the layers the file hides) and its text kinds.
  auto Doc = NewDrawing(Info.fileName().toStdString(), Info.absoluteFilePath().toStdString());
  QString Path;
  if (!Ctrl.ReadFile(File, rmOpen, Path, *Doc)) {
    // The partly read document is dropped here, so callers have to test for null.
    Error(Ctrl.LastError());
    return nullptr;
  }
  // A picture that fails to load is only reported and the drawing is still returned. The joined
  // prefix is a temporary that lives until the call ends.
  LoadDocumentPictures(*Doc, (std::string(Tool) + ": 読み込めない画像: ").c_str());
  ShowGroupsAndLayersOfStatelessDrawing(*Doc);
  return Doc;
}


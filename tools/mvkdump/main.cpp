// mvkdump [--quiet] FILE [--write OUT]
// Reads a drawing of any format the file component reads and prints it as
// text (tools/mvkdump/MvkDump.h); with --write, then writes it through the
// writer of OUT's extension, naming on standard error ("保存されないもの: ")
// what that format leaves out; --quiet prints nothing of the drawing. The
// file is read into a new drawing as the window makes one (NewDrawing), so
// that a drawing of a format without group and layer states or text kinds
// (DXF, SXF) gets those the program gives it on opening.
// Exit code 0 on success, 1 when the read or the write fails (the reason
// on standard error), 2 for a wrong command line.
// Nothing is ever asked: messages go to standard error, in Japanese as
// the program says them.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <string>

#include "core/MvkNewDrawing.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "platform/Cp932.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkdump/StderrUi.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

void PrintError(const QString& Text) {
  std::fprintf(stderr, "mvkdump: %s\n", Text.toUtf8().constData());
}

int Usage() {
  std::fprintf(stderr, "usage: mvkdump [--quiet] FILE [--write OUT]\n");
  return 2;
}

// A tool shows the drawing as it is: a missing picture is named and kept.
void Prepare(TMvkFileCtrl& Ctrl) {
  Ctrl.OnPictureMissing = [](TMvkFileCtrl*, const QString& Folder, const QString& Name) {
    PrintError(QStringLiteral("見つからない画像（記録されたまま残します）: ") + Folder + Name);
    return int{pcKeepAsStored};
  };
  Ctrl.OnMvkReadError = [](TMvkFileCtrl*, int32_t Code) {
    PrintError(QStringLiteral("読み込みエラー %1").arg(Code));
  };
  // OLE objects are kept (no frames are made without a panel size).
  Ctrl.OleParent = QSize();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  QStringList Args = App.arguments().mid(1);
  const bool Quiet = Args.removeAll(QStringLiteral("--quiet")) > 0;
  if (Args.size() != 1 && !(Args.size() == 3 && Args[1] == QLatin1String("--write"))) return Usage();

  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);
  RegisterToolFormats();
  TMvkFileCtrl Ctrl;
  Prepare(Ctrl);

  const QString FileName = Args[0];
  const QFileInfo Info(FileName);
  // The window's new drawing: a DXF or SXF read keeps its states (but for
  // the layers the file hides) and its text kinds.
  const std::unique_ptr<TMvkWorkData> Read = NewDrawing(Info.fileName().toStdString(), Info.absoluteFilePath().toStdString());
  TMvkWorkData& Doc = *Read;
  QString Path;
  if (!Ctrl.ReadFile(FileName, rmOpen, Path, Doc)) {
    PrintError(Ctrl.LastError());
    return 1;
  }
  ShowGroupsAndLayersOfStatelessDrawing(Doc);
  if (!Quiet) {
    const std::string Text = DumpDocument(Doc);
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fflush(stdout);
  }

  // What the other format leaves out, as the save's question names it.
  if (Args.size() == 3) {
    const TDrawingFormat* Format = FindDrawingFormat(Args[2]);
    for (const QString& Line : Format && Format->Losses ? Format->Losses(Doc) : QStringList())
      PrintError(QStringLiteral("保存されないもの: ") + Line);
  }
  if (Args.size() == 3 && !Ctrl.WriteFile(Args[2], true, Doc)) {
    PrintError(Ctrl.LastError());
    return 1;
  }
  return 0;
}

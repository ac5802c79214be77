// mvksamples DIR: writes the sample drawings (SampleDrawings.h) into DIR as
// NAME.mvk through the native writer; the fuzz runs take them as their seed
// corpus. Exit code 1 when a file cannot be written.

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "tools/mvkdump/SampleDrawings.h"
#include "tools/mvkdump/StderrUi.h"

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  const QStringList Args = App.arguments().mid(1);
  if (Args.size() != 1) {
    std::fprintf(stderr, "usage: mvksamples DIR\n");
    return 2;
  }
  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);
  const QDir Dir(Args[0]);
  if (!QDir().mkpath(Dir.path())) return 1;
  TMvkFileCtrl Ctrl;
  for (const auto& [Name, Doc] : SampleDrawings()) {
    if (!Ctrl.WriteDrawing(Dir.filePath(QString::fromStdString(Name) + ".mvk"), true, *Doc)) {
      std::fprintf(stderr, "mvksamples: %s\n", Ctrl.LastError().toUtf8().constData());
      return 1;
    }
  }
  return 0;
}

#pragma once
// The real main window for the benchmarks that drive it: offscreen, with
// settings of its own, every service installed as the program installs
// them. Needs MORVEK_PROGRAM_FOLDER (the program's read-only data).

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <memory>

#include "mainwindow/MorvekMain.h"
#include "mainwindow/app/ProgramServices.h"

namespace bench {

// Before the application is made: a settings store of the benchmark's own
// in the temporary folder under NAME, in which the file-type question was
// answered, so that nothing waits for a user; offscreen unless told.
inline void UseOwnSettings(const QString& Name) {
  const QString Work = QDir(QDir::tempPath()).filePath(Name);
  QDir().mkpath(Work);
  const QString Registry = QDir(Work).filePath(QStringLiteral("registry.ini"));
  if (QFile Store(Registry); Store.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Store.write("MORVEK REGISTRY 1\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings\\FileTypeSet]\n"
                "END\n");
  }
  qputenv("MORVEK_REGISTRY", Registry.toLocal8Bit());
  qputenv("XDG_DATA_HOME", QDir(Work).filePath(QStringLiteral("data")).toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The window as the program starts it, shown at W x H with its untitled
// drawing; null when it did not start.
inline std::unique_ptr<TMainForm> StartWindow(int W, int H) {
  auto Form = std::make_unique<TMainForm>();
  InstallProgramServices(*Form);
  TStartupOptions Options;
  Options.ProgramFolder = QStringLiteral(MORVEK_PROGRAM_FOLDER);
  Options.DataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(Options.DataFolder);
  if (!Form->FormCreate(Options).Continue) return nullptr;
  Form->resize(W, H);
  Form->show();
  return Form;
}

}  // namespace bench

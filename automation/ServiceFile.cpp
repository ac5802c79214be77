/*
 * Writes or deletes the per-user file that lets the session bus start this program.
 * RegisterProgram picks one of the two steps and turns its bool and Error text into an exit code
 * and a Note. Both steps take the path from ServiceFilePath, so removal looks where writing put
 * the file.
 */
#include "automation/ServiceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QStandardPaths>

#include "mainwindow/MvkServices.h"
#include "platform/SafeSaveFile.h"

namespace automation {

namespace {

// The program's "REGSERVER" and "UNREGSERVER" switches run before any
// window exists, through the window's own stand-in; this server takes them
// over wherever it is linked in.
[[maybe_unused]] const bool kRegistrarInstalled = [] {
  // Runs during static initialisation, so it only stores the function; RegisterProgram itself
  // needs the application object.
  TAutomationService::Registrar() = RegisterProgram;
  return true;
}();

}  // namespace

QString ServiceFilePath() {
  const QString Data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(Data).filePath(QStringLiteral("dbus-1/services/org.morvek.Morvek.service"));
}

bool WriteServiceFile(const QString& Program, QString& Error) {
  const QString Path = ServiceFilePath();
  // mkpath also succeeds when the folder already exists, so registering again passes here.
  if (!QDir().mkpath(QFileInfo(Path).absolutePath())) {
    Error = QStringLiteral("cannot make the folder of ") + Path;
    return false;
  }
  // The bus splits Exec at blanks; a quoted path keeps a folder with blanks whole.
  const QString Text = QStringLiteral("[D-BUS Service]\nName=org.morvek.Morvek\nExec=\"%1\"\n").arg(Program);
  mvk::TSafeSaveFile File(Path);
  if (!File.Open()) {
    Error = File.ErrorString();
    return false;
  }
  const QByteArray Bytes = Text.toUtf8();
  // A short write skips Commit, as || stops at the first failure.
  if (File.Device().write(Bytes) != Bytes.size() || !File.Commit()) {
    Error = File.ErrorString().isEmpty() ? Path + QStringLiteral(": cannot be written") : File.ErrorString();
    return false;
  }
  return true;
}

bool RemoveServiceFile(QString& Error) {
  const QString Path = ServiceFilePath();
  // QFile::remove fails on a missing file, so existence is tested first and unregistering twice
  // still succeeds.
  if (!QFileInfo::exists(Path) || QFile::remove(Path)) return true;
  Error = Path + QStringLiteral(": cannot be removed");
  return false;
}

int RegisterProgram(bool Register, QString& Note) {
  QString Error;
  if (Register) {
    // The file records this absolute path, so a program moved elsewhere must be registered again.
    const QString Program = QCoreApplication::applicationFilePath();
    if (!WriteServiceFile(Program, Error)) {
      Note = QStringLiteral("MORVEK: the automation server could not be registered: ") + Error;
      return 1;
    }
    Note = QStringLiteral("MORVEK: the automation server is registered in ") + ServiceFilePath();
    return 0;
  }
  if (!RemoveServiceFile(Error)) {
    Note = QStringLiteral("MORVEK: the automation server could not be unregistered: ") + Error;
    return 1;
  }
  Note = QStringLiteral("MORVEK: the automation server is unregistered.");
  return 0;
}

}  // namespace automation

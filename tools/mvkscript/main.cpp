// mvkscript [--open FILE] [--zoom N] SCRIPT
// Starts the real main window offscreen as Morvek starts it (settings from
// MORVEK_REGISTRY, which must be set), opens FILE as the program opens it
// (a drawing or work group from the command line; DXF, SXF and backups
// through the file menu), shows the whole sheet at N whole pixels per
// millimetre (4 when not given) and runs SCRIPT, one step a line, as user
// input (ScriptLineHelp() lists the lines; the usage prints them). At the
// end it prints the current drawing as mvkdump does (after a `tab` line
// every open drawing, the current one first), then the status text, the
// menu prompt, the undo hint and the counters; after a script that ended
// the program, "window closed" and what was left open. Exit code 0 when
// every line ran and every expectation held, 1 otherwise (each failure as
// FILE:LINE: what on standard error), 2 for a wrong command line.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

struct TArguments {
  QString OpenFile;
  int Zoom = 4;
  QString Script;
};

void PrintError(const QString& Text) {
  std::fprintf(stderr, "mvkscript: %s\n", Text.toUtf8().constData());
}

int Usage() {
  std::fprintf(stderr,
               "usage: mvkscript [--open FILE] [--zoom N] SCRIPT\n"
               "FILE: a drawing (.mvk, .jwc) or work group (.mvg), opened as from the command line;\n"
               "a DXF (.dxf) or SXF (.sfc, .p21) file or a backup (.$vk), opened through the file menu\n"
               "SCRIPT holds one step a line (X Y: a point in paper millimetres; \"#\" starts a comment):\n%s",
               ScriptLineHelp());
  return 2;
}

bool ParseArguments(const QStringList& Args, TArguments& Out) {
  for (int i = 0; i < Args.size(); ++i) {
    const QString& A = Args[i];
    const bool HasValue = i + 1 < Args.size();
    if (A == QLatin1String("--open") && HasValue) {
      Out.OpenFile = Args[++i];
    } else if (A == QLatin1String("--zoom") && HasValue) {
      bool Ok = false;
      Out.Zoom = Args[++i].toInt(&Ok);
      if (!Ok || Out.Zoom < 1 || Out.Zoom > 16) return false;
    } else if (!A.startsWith(QLatin1String("--")) && Out.Script.isEmpty()) {
      Out.Script = A;
    } else {
      return false;
    }
  }
  return !Out.Script.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  // The window is never shown on a screen, whatever display there is.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  TArguments Args;
  if (!ParseArguments(QApplication::arguments().mid(1), Args)) return Usage();
  // A script must never change the user's own settings.
  if (qEnvironmentVariableIsEmpty("MORVEK_REGISTRY")) {
    PrintError(QStringLiteral("MORVEK_REGISTRY must name the settings file to use"));
    return 2;
  }
  // Nor the user's desktop: the data and configuration folders (desktop
  // entries, MIME defaults, the program's remembered folders) are those the
  // caller names, else temporary ones that go with the run.
  QTemporaryDir OwnFolders;
  for (const char* Name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
    if (!qEnvironmentVariableIsEmpty(Name)) continue;
    if (!OwnFolders.isValid()) {
      PrintError(QStringLiteral("no temporary folder for the run: ") + OwnFolders.errorString());
      return 2;
    }
    qputenv(Name, OwnFolders.filePath(QString::fromLatin1(Name)).toLocal8Bit());
  }
  // A script written by hand is far smaller.
  constexpr qint64 MaxScriptBytes = qint64{16} << 20;
  QByteArray ScriptBytes;
  QString Refused;
  if (!mvk::ReadBoundedFile(Args.Script, MaxScriptBytes, ScriptBytes, Refused)) {
    PrintError(Args.Script + QStringLiteral(": ") + Refused);
    return 2;
  }
  const QString Script = QString::fromUtf8(ScriptBytes);

  TScriptSession Session(Args.Zoom, QStringLiteral(MORVEK_PROGRAM_FOLDER));
  QString Error;
  const bool Started = Session.Start(Args.OpenFile, Error);
  for (const QString& Note : Session.StartupNotes()) PrintError(QStringLiteral("while starting: ") + Note);
  if (!Started) {
    PrintError(Error);
    return 1;
  }
  const bool Passed = Session.Run(Script, Args.Script);
  const QByteArray Report = Session.Report().toUtf8();
  std::fwrite(Report.constData(), 1, static_cast<std::size_t>(Report.size()), stdout);
  std::fflush(stdout);
  for (const QString& Failure : Session.Failures()) PrintError(Failure);
  return Passed ? 0 : 1;
}

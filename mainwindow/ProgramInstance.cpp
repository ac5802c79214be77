// The starter of another program instance.

#include "mainwindow/ProgramInstance.h"

#include <QProcess>
#include <utility>

namespace {

// Holds the one starter that SetInstanceStarter swaps and StartProgramInstance consults; while it
// is empty, as at first, QProcess starts the program detached, and true then means only that the
// start succeeded.
TInstanceStarter& InstalledStarter() {
  static TInstanceStarter Starter;
  return Starter;
}

}  // namespace

TInstanceStarter SetInstanceStarter(TInstanceStarter Starter) {
  return std::exchange(InstalledStarter(), std::move(Starter));
}

bool StartProgramInstance(const QString& Program, const QStringList& Arguments, const QString& Folder) {
  if (const TInstanceStarter& Starter = InstalledStarter()) return Starter(Program, Arguments, Folder);
  return QProcess::startDetached(Program, Arguments, Folder);
}

/*
 * Sorts the arguments into one kind of start-up request, looking for the server switches first and
 * then judging the path by its extension.
 */
#include "mainwindow/MorvekMainCommandLine.h"

namespace {

// A switch after "/" or "-", compared without regard to case.
bool HasSwitch(const QStringList& Arguments, const QString& Name) {
  for (const QString& A : Arguments) {
    // The whole rest must match, so "/UNREGSERVER" is not taken for REGSERVER.
    if ((A.startsWith(QLatin1Char('/')) || A.startsWith(QLatin1Char('-'))) &&
        A.mid(1).compare(Name, Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

bool HasExtension(const QString& Path, const char* Extension) {
  return Path.endsWith(QLatin1String(Extension), Qt::CaseInsensitive);
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& Arguments) {
  TCommandLine Result;
  // A switch counts at any position and wins over a path; Path then stays empty.
  if (HasSwitch(Arguments, QStringLiteral("REGSERVER"))) {
    Result.Kind = TCommandLine::RegServer;
    return Result;
  }
  if (HasSwitch(Arguments, QStringLiteral("UNREGSERVER"))) {
    Result.Kind = TCommandLine::UnRegServer;
    return Result;
  }
  if (Arguments.isEmpty()) return Result;
  // For example "my", "new", "plan.mvk" become "my new plan.mvk", a Drawing.
  Result.Path = Arguments.size() == 1 ? Arguments.front() : Arguments.mid(0, 3).join(QLatin1Char(' '));
  if (HasExtension(Result.Path, ".mvk") || HasExtension(Result.Path, ".jwc")) {
    Result.Kind = TCommandLine::Drawing;
  } else if (HasExtension(Result.Path, ".mvg")) {
    Result.Kind = TCommandLine::WorkGroup;
  } else {
    Result.Kind = TCommandLine::Ignored;
  }
  return Result;
}

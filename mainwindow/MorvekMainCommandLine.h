#pragma once
// The program's command line: the automation server's switches, or the
// drawing or work group to open at start-up.

#include <QString>
#include <QStringList>

struct TCommandLine {
  enum TKind {
    None,         // nothing to open
    RegServer,    // "/REGSERVER" or "-REGSERVER", any case
    UnRegServer,  // "/UNREGSERVER" or "-UNREGSERVER", any case
    Drawing,      // a .mvk or .jwc path: opened as a new document
    WorkGroup,    // a .mvg path
    Ignored,      // a path of any other extension
  };
  TKind Kind = None;
  QString Path;
};

// ARGUMENTS are the program's arguments without the program name. A single
// argument is the path as it is, blanks and all; several arguments are the
// pieces of a path that the shell split at its blanks, so the first three
// are joined with single blanks (any further ones are dropped).
TCommandLine ParseCommandLine(const QStringList& Arguments);

#pragma once
// The outside program of an external transform, run to its end without
// holding the window: a program that ends at once is waited for briefly;
// one that runs on is waited for behind a window that says so and lets the
// user stop it (its button or Esc), while the main window goes on painting.

#include <QString>
#include <QStringList>

struct TProgramEnd {
  enum TKind {
    Exited,      // ended by itself; ExitCode its status
    NotStarted,  // could not be started; Error says why
    Crashed,     // ended by a signal
    Stopped,     // the user stopped it
    TimedOut,    // ran longer than it was allowed
  };
  TKind Kind = NotStarted;
  int ExitCode = 0;
  QString Error;
};

// Runs Program with Arguments (no shell) in Folder, its output and input
// those of this program. TimeoutMs: how long it may run, -1 no limit.
TProgramEnd RunExternalProgram(const QString& Program, const QStringList& Arguments, const QString& Folder,
                               int TimeoutMs);

// The message for a program that did not end well, or that ended without
// writing a result (NoResult); empty when there is nothing to say.
QString ProgramEndText(const TProgramEnd& End, bool NoResult);

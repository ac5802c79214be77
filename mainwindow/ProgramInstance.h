#pragma once
// Starting another copy of the program (the file category's "別に開く"):
// the program's own executable with an argument list, never through a
// shell, so a path with blanks, quotes or semicolons arrives as one
// argument exactly as it was chosen.
//
// Tests replace the starter to see what would be started without starting it.

#include <QString>
#include <QStringList>
#include <functional>

using TInstanceStarter =
    std::function<bool(const QString& Program, const QStringList& Arguments, const QString& Folder)>;

// Installs Starter and returns the previous one; an empty starter brings
// back the system's (a detached process).
TInstanceStarter SetInstanceStarter(TInstanceStarter Starter);

// Starts Program with Arguments in the working folder Folder; false when it
// could not be started.
bool StartProgramInstance(const QString& Program, const QStringList& Arguments, const QString& Folder);

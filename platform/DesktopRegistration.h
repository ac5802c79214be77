#pragma once
// The file associations of this desktop (freedesktop.org): a desktop entry
// for the program and MIME types for its drawings (.mvk), Jw_cad drawings
// (.jwc) and work groups (.mvg), registered for the user in the XDG data
// folder and made known with the XDG tools (update-mime-database,
// update-desktop-database, xdg-mime) where they are installed.

#include <QString>
#include <QStringList>
#include <functional>

namespace mvk {

struct TDesktopRegistration {
  bool Ok = true;
  QStringList Files;         // the files written or removed
  QStringList MissingTools;  // XDG tools not installed, so not run
  QString Error;             // why a file could not be written
};

// Registers Program (the executable's full path) for the three types.
TDesktopRegistration RegisterDesktopAssociation(const QString& Program);
// Removes what RegisterDesktopAssociation wrote.
TDesktopRegistration UnregisterDesktopAssociation();

// Runs one XDG tool with its arguments (never through a shell); returns its
// exit code, or -1 when it is not installed. Tests replace it; an empty
// runner restores the system's. Returns the previous runner.
using TDesktopToolRunner = std::function<int(const QString& Tool, const QStringList& Arguments)>;
TDesktopToolRunner SetDesktopToolRunner(TDesktopToolRunner Runner);

// The MIME types registered, in the order .mvk, .jwc, .mvg.
QStringList DesktopMimeTypes();

}  // namespace mvk

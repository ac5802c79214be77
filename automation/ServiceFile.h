#pragma once
// The session bus's service file of the automation server
// ($XDG_DATA_HOME/dbus-1/services/org.morvek.Morvek.service), through which
// the bus starts the program when a client calls it while it is not running.

#include <QString>

namespace automation {

QString ServiceFilePath();
// Writes the file naming Program; false with Error when it cannot be written.
bool WriteServiceFile(const QString& Program, QString& Error);
// Removes the file; true when it is gone (also when it was never there).
bool RemoveServiceFile(QString& Error);

// The "REGSERVER" (Register) and "UNREGSERVER" switches: the program's exit
// code, 0 only when the file was written or removed, and a line for the user.
int RegisterProgram(bool Register, QString& Note);

}  // namespace automation

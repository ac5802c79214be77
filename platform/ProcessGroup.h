#pragma once
// An outside program started in a process group of its own, so that ending
// it ends what it started as well: a batch file that runs a shell script
// leaves no program of its behind when the user stops it.

class QProcess;

namespace mvk {

// Makes the process, before it is started, lead a new process group.
void StartInOwnGroup(QProcess& Process);
// Ends the running process and every process of its group at once.
void KillProcessGroup(QProcess& Process);

}  // namespace mvk

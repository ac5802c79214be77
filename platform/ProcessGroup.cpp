/*
 * On Unix the child moves itself into a new group before its program starts, so its process id,
 * negated, names the whole group to kill.
 */
#include "platform/ProcessGroup.h"

#include <QProcess>

#if defined(__unix__)
#include <signal.h>
#include <unistd.h>
#endif

namespace mvk {

void StartInOwnGroup(QProcess& Process) {
#if defined(__unix__)
  Process.setChildProcessModifier([] { setpgid(0, 0); });
#else
  (void)Process;
#endif
}

void KillProcessGroup(QProcess& Process) {
#if defined(__unix__)
  const qint64 Id = Process.processId();
  if (Id > 0) kill(-static_cast<pid_t>(Id), SIGKILL);
#endif
  Process.kill();
}

}  // namespace mvk

#include "automation/SessionBus.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace automation {

QString LocalSessionBusAddress(QString& Why) {
  QString Address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (Address.isEmpty()) {
    // The standard per-user bus socket, as the bus library itself would
    // find it, but never "autolaunch:".
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString Socket = Runtime.isEmpty() ? QString() : QDir(Runtime).filePath(QStringLiteral("bus"));
    if (Socket.isEmpty() || !QFileInfo(Socket).exists()) {
      Why = QStringLiteral("no session bus");
      return QString();
    }
    return QStringLiteral("unix:path=") + Socket;
  }
  // An address may list several transports, tried in order: every one must
  // be a local socket.
  for (const QString& Entry : Address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (!Entry.startsWith(QStringLiteral("unix:"))) {
      Why = QStringLiteral("the session bus address is not a local socket: ") + Entry;
      return QString();
    }
  }
  return Address;
}

}  // namespace automation

#pragma once
// The one bus the automation server talks on: the user's own session bus,
// reached through a local socket. A bus address that would reach over the
// network (tcp:, nonce-tcp:) is refused, and no bus is started on demand.

#include <QString>

namespace automation {

// The session bus address when it is the user's local one; empty, with
// Why, when there is none or it is not local.
QString LocalSessionBusAddress(QString& Why);

}  // namespace automation

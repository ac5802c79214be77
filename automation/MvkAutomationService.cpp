#include "automation/MvkAutomationService.h"

#include <QDBusConnectionInterface>
#include <QPointer>

#include "automation/MvkApp.h"
#include "automation/ServiceFile.h"
#include "automation/SessionBus.h"
#include "mainwindow/MorvekMain.h"

namespace {

// The connection's name within the program; the bus knows it by its address.
const QString kConnectionName = QStringLiteral("morvek-automation");

}  // namespace

TMvkAutomationService::TMvkAutomationService(TMainForm& Form)
    : AppObject(std::make_unique<TMvkApp>(Form)) {
  // The event goes to every client listening. The window may outlive this server (or be going away itself): the
  // event follows the object, never a freed one.
  Form.OnAutoDrawEnd = [App = QPointer<TMvkApp>(AppObject.get())] {
    if (App) emit App->OnOleAutoDrawEnd();
  };
  Serve();
}

TMvkAutomationService::~TMvkAutomationService() {
  if (Served) {
    QDBusConnection Bus(kConnectionName);
    Bus.unregisterObject(QString::fromLatin1(ObjectPath));
    Bus.unregisterService(QString::fromLatin1(ServiceName));
  }
  QDBusConnection::disconnectFromBus(kConnectionName);
}

void TMvkAutomationService::Serve() {
  const QString Address = automation::LocalSessionBusAddress(ProblemText);
  if (Address.isEmpty()) return;
  QDBusConnection Bus = QDBusConnection::connectToBus(Address, kConnectionName);
  if (!Bus.isConnected()) {
    ProblemText = Bus.lastError().message();
    return;
  }
  // A connection reached by address is not registered with the bus yet
  // until it says hello; connectToBus does that for a bus address.
  if (!Bus.registerObject(QString::fromLatin1(ObjectPath), AppObject.get(),
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
    ProblemText = QStringLiteral("the automation object cannot be registered");
    return;
  }
  if (!Bus.registerService(QString::fromLatin1(ServiceName))) {
    // Another running program serves the name already.
    ProblemText = Bus.lastError().message();
    Bus.unregisterObject(QString::fromLatin1(ObjectPath));
    return;
  }
  Served = true;
}

int TMvkAutomationService::AutoClientCount() const { return AppObject->ClientCount(); }

int TMvkAutomationService::RegisterServer(bool Register, QString& Note) { return automation::RegisterProgram(Register, Note); }

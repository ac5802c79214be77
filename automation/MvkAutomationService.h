#pragma once
// The automation server of the running program: the automation object on
// the user's own session bus (service org.morvek.Morvek, object /MvkApp),
// its clients, and the event it sends when a drawing step a client started
// has been finished by the user.

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "mainwindow/MvkServices.h"

class TMainForm;
class TMvkApp;

class TMvkAutomationService : public TAutomationService {
 public:
  static constexpr const char* ServiceName = "org.morvek.Morvek";
  static constexpr const char* ObjectPath = "/MvkApp";
  static constexpr const char* InterfaceName = "org.morvek.MvkApp";

  explicit TMvkAutomationService(TMainForm& Form);
  ~TMvkAutomationService() override;

  int AutoClientCount() const override;
  int RegisterServer(bool Register, QString& Note) override;

  // True while the object is on the bus under the service name.
  bool Serving() const { return Served; }
  // Why it is not (no session bus, the name is taken).
  const QString& Problem() const { return ProblemText; }
  TMvkApp& App() { return *AppObject; }

 private:
  void Serve();

  std::unique_ptr<TMvkApp> AppObject;
  bool Served = false;
  QString ProblemText;
};

// mvkauto METHOD [ARG...]
// Calls METHOD of the running MORVEK's automation object (service
// org.morvek.Morvek, object /MvkApp, interface org.morvek.MvkApp) on the
// session bus with the arguments converted to the method's types, and prints
// each returned value on a line of its own (the Ret value first).
// mvkauto --wait-event SECONDS waits for OnOleAutoDrawEnd and prints it.
// mvkauto --list prints the methods with their arguments.
// mvkauto --repeat N METHOD [ARG...] makes the same call N times on one
// connection and prints the values of the last one.
// Exit code: 0 done, 1 bad use, 2 the server answered with an error (printed
// to stderr as "NAME: MESSAGE"), 3 no server or no bus.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <cstdio>

#include "tools/mvkauto/AutoCall.h"

namespace {

const QString kService = QStringLiteral("org.morvek.Morvek");
const QString kPath = QStringLiteral("/MvkApp");
const QString kInterface = QStringLiteral("org.morvek.MvkApp");

void Print(FILE* Stream, const QString& Text) {
  std::fprintf(Stream, "%s\n", Text.toUtf8().constData());
}

int Usage() {
  Print(stderr, QStringLiteral("usage: mvkauto METHOD [ARG...] | --repeat N METHOD [ARG...] | --list | "
                               "--wait-event SECONDS"));
  return 1;
}

bool Introspect(QDBusConnection& Bus, QList<mvkauto::TMethod>& Methods) {
  QDBusMessage Call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                     QStringLiteral("Introspect"));
  const QDBusMessage Reply = Bus.call(Call, QDBus::Block, 30000);
  if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty()) {
    Print(stderr, QStringLiteral("mvkauto: no automation server: ") + Reply.errorMessage());
    return false;
  }
  Methods = mvkauto::ParseMethods(Reply.arguments().constFirst().toString(), kInterface);
  return true;
}

class TEventWaiter : public QObject {
  Q_OBJECT
 public Q_SLOTS:
  void Received() {
    Print(stdout, QStringLiteral("OnOleAutoDrawEnd"));
    QCoreApplication::exit(0);
  }
};

int WaitEvent(QDBusConnection& Bus, int Seconds) {
  TEventWaiter Waiter;
  if (!Bus.connect(kService, kPath, kInterface, QStringLiteral("OnOleAutoDrawEnd"), &Waiter, SLOT(Received()))) {
    Print(stderr, QStringLiteral("mvkauto: cannot listen for OnOleAutoDrawEnd"));
    return 3;
  }
  // Ready to receive: a script starts the drawing step after this line.
  Print(stdout, QStringLiteral("waiting"));
  std::fflush(stdout);
  QTimer::singleShot(Seconds * 1000, [] { QCoreApplication::exit(4); });
  return QCoreApplication::exec();
}

int CallMethod(QDBusConnection& Bus, const QStringList& Args, int Times = 1) {
  QList<mvkauto::TMethod> Methods;
  if (!Introspect(Bus, Methods)) return 3;
  const QString Name = Args.first();
  for (const mvkauto::TMethod& M : Methods) {
    if (M.Name != Name) continue;
    if (Args.size() - 1 != M.In.size()) {
      Print(stderr, QStringLiteral("mvkauto: %1 takes %2 arguments").arg(Name).arg(M.In.size()));
      return 1;
    }
    QDBusMessage Call = QDBusMessage::createMethodCall(kService, kPath, kInterface, Name);
    QList<QVariant> Values;
    for (int i = 0; i < M.In.size(); ++i) {
      QVariant V;
      QString Error;
      if (!mvkauto::ConvertArgument(Args[i + 1], M.In[i].Type, V, Error)) {
        Print(stderr, QStringLiteral("mvkauto: %1: %2").arg(M.In[i].Name, Error));
        return 1;
      }
      Values.append(V);
    }
    Call.setArguments(Values);
    QDBusMessage Reply;
    for (int i = 0; i < Times; ++i) {
      Reply = Bus.call(Call, QDBus::Block, 120000);
      if (Reply.type() == QDBusMessage::ErrorMessage) {
        Print(stderr, Reply.errorName() + QStringLiteral(": ") + Reply.errorMessage());
        return 2;
      }
    }
    for (const QVariant& V : Reply.arguments()) Print(stdout, mvkauto::FormatValue(V));
    return 0;
  }
  Print(stderr, QStringLiteral("mvkauto: no method ") + Name);
  return 1;
}

int ListMethods(QDBusConnection& Bus) {
  QList<mvkauto::TMethod> Methods;
  if (!Introspect(Bus, Methods)) return 3;
  for (const mvkauto::TMethod& M : Methods) {
    QStringList In, Out;
    for (const auto& A : M.In) In << A.Name + QLatin1Char(':') + A.Type;
    for (const auto& A : M.Out) Out << A.Name + QLatin1Char(':') + A.Type;
    Print(stdout, M.Name + QLatin1Char('(') + In.join(QStringLiteral(", ")) + QLatin1Char(')') +
                      (Out.isEmpty() ? QString() : QStringLiteral(" -> ") + Out.join(QStringLiteral(", "))));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  const QStringList Args = QCoreApplication::arguments().mid(1);
  if (Args.isEmpty()) return Usage();
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) {
    Print(stderr, QStringLiteral("mvkauto: no session bus"));
    return 3;
  }
  if (Args.first() == QStringLiteral("--list")) return ListMethods(Bus);
  if (Args.first() == QStringLiteral("--wait-event")) {
    bool Ok = false;
    const int Seconds = Args.size() == 2 ? Args[1].toInt(&Ok) : 0;
    return Ok && Seconds > 0 ? WaitEvent(Bus, Seconds) : Usage();
  }
  if (Args.first() == QStringLiteral("--repeat")) {
    bool Ok = false;
    const int Times = Args.size() >= 3 ? Args[1].toInt(&Ok) : 0;
    return Ok && Times > 0 ? CallMethod(Bus, Args.mid(2), Times) : Usage();
  }
  return CallMethod(Bus, Args);
}

#include "main.moc"

// mvkview FILE [--shot OUT.png] [--size WxH]
// mvkview --register LIBRARY | --unregister
// The small host of the viewer control: a window holding one control that
// shows FILE. With --shot it saves what the control shows as a PNG and
// ends at once (for scripts and tests); without it the window stays until
// it is closed, with the control's menu, dialogs and boxes as windows.
// --size gives the control's size in pixels (1024x724 when not given).
// --register and --unregister write and remove the control's entry in the
// registry store.
// Exit code 0 on success, 1 when the drawing cannot be read or the shot
// cannot be written (the reason on standard error), 2 for a wrong command
// line.

#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "viewercontrol/MORVEKcontrolImpl1.h"
#include "viewercontrol/MorvekXcontrol.h"

namespace {

constexpr int MaxSide = 16384;

struct TOptions {
  QString File;
  QString Shot;
  int Width = 1024;
  int Height = 724;
};

int Usage() {
  std::fprintf(stderr,
               "usage: mvkview FILE [--shot OUT.png] [--size WxH]\n"
               "       mvkview --register LIBRARY | --unregister\n");
  return 2;
}

void PrintError(const QString& Text) { std::fprintf(stderr, "mvkview: %s\n", Text.toUtf8().constData()); }

bool ParseSize(const QString& Text, TOptions& O) {
  const QStringList Parts = Text.split(QLatin1Char('x'));
  if (Parts.size() != 2) return false;
  bool OkW = false, OkH = false;
  O.Width = Parts[0].toInt(&OkW);
  O.Height = Parts[1].toInt(&OkH);
  return OkW && OkH && O.Width > 0 && O.Height > 0 && O.Width <= MaxSide && O.Height <= MaxSide;
}

bool ParseArguments(const QStringList& Args, TOptions& O) {
  for (int i = 0; i < Args.size(); ++i) {
    const QString& A = Args[i];
    if (A == QLatin1String("--shot") && i + 1 < Args.size()) {
      O.Shot = Args[++i];
    } else if (A == QLatin1String("--size") && i + 1 < Args.size()) {
      if (!ParseSize(Args[++i], O)) return false;
    } else if (!A.startsWith(QLatin1String("--")) && O.File.isEmpty()) {
      O.File = A;
    } else {
      return false;
    }
  }
  return !O.File.isEmpty();
}

// The host's sink: read errors go to standard error.
class THostEvents final : public IMORVEKcontrolEvents {
 public:
  bool ReadFailed = false;
  void OnReadError(const QString& FileName, const QString& Reason) override {
    ReadFailed = true;
    PrintError(FileName + QStringLiteral(": ") + Reason);
  }
};

int Registration(const QStringList& Args) {
  if (Args[0] == QLatin1String("--unregister") && Args.size() == 1) {
    return DllUnregisterServer() == MORVEKX_S_OK ? 0 : 1;
  }
  if (Args.size() != 2) return Usage();
  return MorvekX_RegisterServer(Args[1].toUtf8().constData()) == MORVEKX_S_OK ? 0 : 1;
}

// A shot or a registration needs no screen: without one, Qt draws off
// screen. A window needs one.
void ChoosePlatform(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
  for (int i = 1; i < argc; ++i) {
    const QByteArray A(argv[i]);
    if (A == "--shot" || A == "--register" || A == "--unregister") qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QStringList Args;
  for (int i = 1; i < argc; ++i) Args << QString::fromLocal8Bit(argv[i]);
  const bool Registering =
      !Args.isEmpty() && (Args[0] == QLatin1String("--register") || Args[0] == QLatin1String("--unregister"));
  TOptions O;
  if (!Registering && !ParseArguments(Args, O)) return Usage();
  ChoosePlatform(argc, argv);
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("mvkview"));
  if (Registering) return Registration(Args);
  if (O.Shot.isEmpty()) MorvekX_UseWindowedUi();

  THostEvents Events;
  TMORVEKcontrol Control;
  Control.EventSinkChanged(&Events);
  Control.setWindowTitle(QStringLiteral("mvkview - ") + O.File);
  Control.resize(O.Width, O.Height);
  Control.show();
  QApplication::processEvents();
  Control.SetFileName(O.File);
  if (O.Shot.isEmpty()) {
    const int Code = QApplication::exec();
    Control.EventSinkChanged(nullptr);
    return Code;
  }
  QApplication::processEvents();
  Control.EventSinkChanged(nullptr);
  if (Events.ReadFailed) return 1;
  QString Reason;
  if (!Control.SaveShot(O.Shot, Reason)) {
    PrintError(O.Shot + QStringLiteral(": ") + Reason);
    return 1;
  }
  return 0;
}

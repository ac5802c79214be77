// The program block: the application object, the automation server's
// switches, the main window, and the message loop.
//
// MORVEK_QUIT_AFTER_PAINT=1 ends the program after the canvas was first
// painted, printing what was shown (the start-up smoke test).

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MorvekMainCommandLine.h"
#include "mainwindow/app/ProgramServices.h"
#include "platform/ui/QtUiHandler.h"

namespace {

// Pixels of the sheet that differ from the background: a drawing was drawn.
int DrawnPixels(const TMvkCanvas& Canvas) {
  const QImage& Screen = Canvas.Screen;
  const QRgb Background = Screen.pixel(0, Screen.height() - 1);
  int Count = 0;
  for (int y = 0; y < Screen.height(); ++y) {
    for (int x = 0; x < Screen.width(); ++x) {
      if (Screen.pixel(x, y) != Background) ++Count;
    }
  }
  return Count;
}

int EntityCount(const TMvkWorkData& Doc) {
  int Count = 0;
  for (const auto& List : Doc.Lists) Count += List->Count();
  return Count;
}

void QuitAfterFirstPaint(TMainForm& Form) {
  Form.OnPainted = [&Form] {
    Form.OnPainted = nullptr;
    const TMvkWorkData* Doc = Form.Current().CurrentDoc;
    std::printf("MORVEK painted: caption=\"%s\" tabs=%zu entities=%d pixels=%d\n",
                Form.windowTitle().toUtf8().constData(), Form.Documents().size(),
                Doc ? EntityCount(*Doc) : 0, DrawnPixels(*Form.CanvasP));
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  };
}

// The server's switches register or unregister and end the program. They
// need no window, so they run without a display (an installer's shell).
int RegisterServer(int argc, char** argv, bool Register) {
  QCoreApplication App(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("MORVEK"));
  TAutomationService Automation;
  QString Note;
  const int Code = Automation.RegisterServer(Register, Note);
  std::printf("%s\n", Note.toUtf8().constData());
  return Code;
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList Arguments;
  for (int i = 1; i < argc; ++i) Arguments << QString::fromLocal8Bit(argv[i]);
  return Arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const TCommandLine Line = ParseCommandLine(ArgumentsOf(argc, argv));
  if (Line.Kind == TCommandLine::RegServer || Line.Kind == TCommandLine::UnRegServer) {
    return RegisterServer(argc, argv, Line.Kind == TCommandLine::RegServer);
  }
  QApplication App(argc, argv);
  SetUpProgramApplication();
  const QStringList Arguments = QApplication::arguments().mid(1);

  auto Handler = std::make_unique<mvk::TQtUiHandler>();
  mvk::TQtUiHandler* Ui = Handler.get();
  mvk::SetUiHandler(std::move(Handler));

  TStartupOptions Options;
  Options.Arguments = Arguments;
  Options.ProgramFolder = QApplication::applicationDirPath();
  Options.DataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(Options.DataFolder);

  int ExitCode = 0;
  {
    TMainForm Form;
    Form.ConnectStatusSink(*Ui);
    InstallProgramServices(Form);
    if (qEnvironmentVariable("MORVEK_QUIT_AFTER_PAINT") == QLatin1String("1")) QuitAfterFirstPaint(Form);
    const TStartupResult Started = Form.FormCreate(Options);
    if (Started.Continue) {
      if (Form.StartMaximized()) {
        Form.showMaximized();
      } else {
        Form.show();
      }
      ExitCode = QApplication::exec();
    } else {
      ExitCode = Started.ExitCode;
    }
    Ui->SetStatusSink(nullptr);
  }
  mvk::SetUiHandler(nullptr);
  return ExitCode;
}

#include "commands/CmdOptionsMainFormHost.h"

#include <QDir>
#include <QProcess>

#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/OptionsDlg.h"

TCmdOptionsMainFormHost::TCmdOptionsMainFormHost(TMainForm& Form) : Form(Form) {}

void TCmdOptionsMainFormHost::EnvironmentSettings(int Page) { Form.EnvironmentSettings(Page); }

void TCmdOptionsMainFormHost::OptionsDialog() { RunOptionsDialog(Form); }

void TCmdOptionsMainFormHost::AssociateJwcFiles(bool Register) { Form.AssociateJwcFiles(Register); }

// The program registers the server in a run of its own; its exit code is
// the only trustworthy answer, so the run is awaited (a minute at most).
bool TCmdOptionsMainFormHost::RegisterAutomation(bool Register) {
  QProcess Program;
  Program.setWorkingDirectory(Form.AppDir());
  Program.start(QDir(Form.AppDir()).filePath(QStringLiteral("Morvek")),
                {Register ? QStringLiteral("/Regserver") : QStringLiteral("/UnRegserver")});
  if (!Program.waitForFinished(60000)) {
    Program.kill();
    return false;
  }
  return Program.exitStatus() == QProcess::NormalExit && Program.exitCode() == 0;
}

void TCmdOptionsMainFormHost::SetGridOrigin(TFPoint P) {
  Form.Current().Grid.OriginX = static_cast<float>(P.X);
  Form.Current().Grid.OriginY = static_cast<float>(P.Y);
}

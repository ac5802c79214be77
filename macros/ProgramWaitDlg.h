#pragma once
// The window shown while an external transform's program runs: it names the
// program, and its button or Esc stops it. It closes by itself (mrOk) when
// the program ends, and with mrAbort when the program's time is up.

#include <QDialog>

class QProcess;

class TProgramWaitDlg : public QDialog {
  Q_OBJECT

 public:
  // TimeoutMs: -1 waits as long as the program runs.
  TProgramWaitDlg(QProcess& Program, int TimeoutMs, QWidget* Parent = nullptr);
};

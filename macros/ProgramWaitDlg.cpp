/*
 * Keeps the application waiting in a modal window until an external process ends, the user cancels
 * or the time runs out. The dialog's result tells these apart; the process itself is not stopped
 * here.
 */
#include "macros/ProgramWaitDlg.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/UiServices.h"

TProgramWaitDlg::TProgramWaitDlg(QProcess& Program, int TimeoutMs, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("外部変形"));
  setWindowModality(Qt::ApplicationModal);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("外部プログラムの終了を待っています\n%1")
                                   .arg(QFileInfo(Program.program()).fileName()),
                               this));
  auto* Stop = new QPushButton(QStringLiteral("中止"), this);
  Stop->setDefault(true);
  Layout->addWidget(Stop, 0, Qt::AlignHCenter);
  connect(Stop, &QPushButton::clicked, this, &QDialog::reject);
  // With this as context, the connection goes when the dialog does.
  connect(&Program, &QProcess::finished, this, [this] { done(mvk::mrOk); });
  // Ended between the last look and this window.
  if (Program.state() == QProcess::NotRunning) QTimer::singleShot(0, this, [this] { done(mvk::mrOk); });
  // A negative TimeoutMs sets no limit.
  if (TimeoutMs >= 0) QTimer::singleShot(TimeoutMs, this, [this] { done(mvk::mrAbort); });
}

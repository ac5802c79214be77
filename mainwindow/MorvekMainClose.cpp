// Shut-down: the questions about modified drawings and the settings written.

#include <QCloseEvent>

#include "mainwindow/MorvekMain.h"

bool TMainForm::FormClose() { return true; }
void TMainForm::FormDestroy() {}
void TMainForm::closeEvent(QCloseEvent* Event) { Event->accept(); }

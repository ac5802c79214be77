// The auto-save: backups of changed drawings at a fixed interval.

#include "mainwindow/MorvekMain.h"

void TMainForm::SaveTimerTimer() {}
QString TMainForm::BackupFileName(const TMvkWorkData&) const { return QString(); }

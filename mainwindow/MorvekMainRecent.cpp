// The recent files and work groups in the settings and in FilesMenu, and
// the recent-file log.

#include "mainwindow/MorvekMain.h"

void TMainForm::LoadRecentFiles(bool) {}
void TMainForm::File0Click(int) {}
void TMainForm::Group0Click(int) {}
void TMainForm::AddRecentFile(const QString&, bool) {}
void TMainForm::AddRecentGroup(const QString&) {}
void TMainForm::AddToRecentLog(const QString&) {}
void TMainForm::CreateFilesMenu() {}

// The utility dialog run for its nine questions and what the main window
// does with the answers.

#include "mainwindow/MorvekMain.h"

bool TMainForm::RunUtilityDialog(int) { return false; }

// Work groups: saving and opening the .mvg list of open drawings.

#include "mainwindow/MorvekMain.h"

void TMainForm::N55Click() {}
void TMainForm::N57Click() {}

// Saving the current drawing under its own or a new name.

#include "mainwindow/MorvekMain.h"

bool TMainForm::SaveDrawing(bool, bool) { return false; }

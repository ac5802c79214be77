#pragma once
// Runs the settings dialog over the main window (TMainForm.EnvironmentSettings):
// fills it from the current drawing, and on OK puts the edited values back
// into the drawing, the canvas, the group panel, the texts and the registry.
// Page 0 is the start-up environment (with the group page); the others open
// the current drawing's settings on that page.

#include <array>

#include "mainwindow/dialogs/SettingsDlg.h"

class TMainForm;

void RunSettingsDialog(TMainForm& Form, int Page);
// The values the dialog opens with, and putting OK's values back; split
// from RunSettingsDialog for the tests.
TSettingsValues CurrentSettingsValues(TMainForm& Form, bool StartupMode);
void ApplySettingsValues(TMainForm& Form, const TSettingsValues& Values, const TTextKindChanges& Changes,
                         bool ChangeExisting, bool StartupMode);

#pragma once
// The settings an environment file holds, moved between the settings
// dialog's values and a document (whose environment fields the file's
// reader fills and its writer writes). The dialog's print setting 0 is the
// file's; PC settings 1 and 2, the print tab shown and the mark-size limit
// are not in the file and are left alone.

#include "core/MvkWorkData.h"
#include "mainwindow/dialogs/SettingsDlg.h"

void EnvironmentToSettings(const TMvkWorkData& Doc, TSettingsValues& Values);
void SettingsToEnvironment(const TSettingsValues& Values, TMvkWorkData& Doc);

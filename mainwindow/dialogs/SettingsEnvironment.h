#pragma once
// The settings an environment file holds, moved between the settings
// dialog's values and a document (whose environment fields the file's
// reader fills and its writer writes). The dialog's print setting 0 is the
// file's; PC settings 1 and 2, the print tab shown and the mark-size limit
// are not in the file and are left alone.

#include <QString>
#include <QStringList>

#include "core/MvkWorkData.h"
#include "mainwindow/dialogs/SettingsDlg.h"

void EnvironmentToSettings(const TMvkWorkData& Doc, TSettingsValues& Values);
void SettingsToEnvironment(const TSettingsValues& Values, TMvkWorkData& Doc);

// Values the dialog would refuse on OK, wherever they came from (a drawing
// of any format, an environment file, the registry), take their defaults
// before the dialog shows them: with GroupTables the group scales and layer
// tables too. Returns the names of those values; the message that names
// them to the user, empty when there are none.
QStringList BringIntoRange(TSettingsValues& Values, bool GroupTables);
QString OutOfRangeMessage(const QStringList& Names);

#include "commands/CmdParallelMainFormHost.h"

#include "mainwindow/MorvekMain.h"
#include "mainwindow/panels/HachPanel.h"

std::array<Extended, 6>& TCmdParallelMainFormHost::Values() { return Form.SettingsRecord().LDistances; }

// The panel is the window's: shown with the presets for this category, it
// is refreshed here only while it shows them.
void TCmdParallelMainFormHost::Show() {
  if (Form.HachP != nullptr && Form.HachP->IsPresetRow()) Form.HachP->ShowValues(Values());
}

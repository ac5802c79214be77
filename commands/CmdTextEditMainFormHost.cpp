#include "commands/CmdTextEditMainFormHost.h"

#include "mainwindow/MorvekMain.h"

int TCmdTextEditMainFormHost::TextAnchor() const { return Form.DrawingValues.TextAnchor; }

std::array<int16_t, 6> TCmdTextEditMainFormHost::TextAnchorOffsets() const {
  return Form.DrawingValues.TextAnchorOffsets;
}

void TCmdTextEditMainFormHost::EnvironmentSettings(int Page) { Form.EnvironmentSettings(Page); }

/*
 * Passes the measurement's requests to the main window's state and panel, doing without the panel
 * when there is none.
 */
#include "commands/CmdMeasureMainFormHost.h"

#include "mainwindow/MorvekMain.h"

TMeasureState& TCmdMeasureMainFormHost::Measure() { return Form.Measure; }

void TCmdMeasureMainFormHost::SetPanelMode(TCommandState& State, int Mode) {
  State.MeasurePanelMode = Mode;
  if (Form.InfoP != nullptr) Form.InfoP->SetMode(Mode);
}

void TCmdMeasureMainFormHost::RefreshPanel() {
  if (Form.InfoP != nullptr) Form.InfoP->TaniChange();
}

void TCmdMeasureMainFormHost::SetPanelClear(std::function<void(TCommandContext&)> Clear) {
  if (Form.InfoP == nullptr) return;
  // The handler captures this host, which must outlive it; the context is built anew at each call.
  Form.InfoP->OnClear = [this, Clear = std::move(Clear)] {
    TCommandContext Context = Form.CommandContext();
    Clear(Context);
  };
}

#include "commands/LinePlacement.h"

#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"

namespace {
constexpr int32_t kLineCategory = 5;
}  // namespace

void TLinePlacement::Begin(TCommandContext& Context) const {
  StartInterrupt(Context.MenuP, Context.State, Category);
  Context.State.LineModeState = LineModeState;
  // The line-drawing mode's guide would cover the placement's items.
  Context.MenuP.ShowModeMessage(false);
}

bool TLinePlacement::Running(const TCommandContext& Context) const {
  return Context.State.InterruptMode == Category && Context.State.LineModeState == LineModeState;
}

void TLinePlacement::End(TCommandContext& Context) const {
  TCommandState& S = Context.State;
  // The saved slot is given back before the line command's top menu
  // replaces what it restored.
  RestoreCommandState(Context.MenuP, S);
  S.CmdMode = S.CmdStep = 0;
  S.RubberMode = 1;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
  S.LineModeState = 0;
  S.InterruptMode = -1;
  Context.MenuP.DrawBasePointMark(10, false);
  if (ShowLineMenu) {
    ShowLineMenu(Context);
  } else {
    Context.MenuP.SetCommandMenu(kLineCategory);
  }
  Context.MenuP.ShowModeMessage(true);
}

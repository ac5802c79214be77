/*
 * Copies the command's mode, step and two points into the one saved slot of the state, together
 * with the menu's own save, and puts them back. A second save before the restore overwrites the
 * first.
 */
#include "mainwindow/CommandState.h"

#include "mainwindow/MenuPanel.h"

namespace {
constexpr int32_t kMeasuringBand = 31;
}  // namespace

void SaveCommandState(TMenuPanel& MenuP, TCommandState& State) {
  MenuP.SaveMenuState();
  State.SavedCmdMode = State.CmdMode;
  State.SavedCmdStep = State.CmdStep;
  State.SavedStartPoint = State.StartPoint;
  State.SavedSecondPoint = State.SecondPoint;
}

void StartInterrupt(TMenuPanel& MenuP, TCommandState& State, int32_t Category) {
  SaveCommandState(MenuP, State);
  State.InterruptMode = Category;
}

void RestoreCommandState(TMenuPanel& MenuP, TCommandState& State) {
  State.InterruptMode = -1;
  State.CmdMode = State.SavedCmdMode;
  State.CmdStep = State.SavedCmdStep;
  State.StartPoint = State.SavedStartPoint;
  // After any other saved mode, SecondPoint keeps what the interrupt left in it.
  if (State.SavedCmdMode == kMeasuringBand) State.SecondPoint = State.SavedSecondPoint;
  MenuP.RestoreMenuState();
  if (State.SavedCmdStep == 17 || State.SavedCmdStep == 2) MenuP.ShowPrompt(true, QString(), true);
}

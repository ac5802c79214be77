#pragma once
// The undo side of a command step. A command that made something closes
// the undo step with its label; only when a step was really closed does the
// command enter its "just created" state (CmdStep 5) and remember that step,
// so that Esc takes back exactly the command's own work and never a step the
// user made before the command started.

#include <QString>

#include "mainwindow/MvkServices.h"

inline constexpr int32_t kJustCreatedStep = 5;

// Closes the undo step with Label; true (the step remembered as the
// command's own, one more made) when something had been logged. A step that
// closed nothing leaves nothing for Esc: an older step is forgotten, so it
// is never taken back in the place of this one. CmdStep is left to the
// command (the move and copy command has steps of its own).
// EvenEmpty closes the step also when nothing was logged.
bool CloseCommandStep(TCommandContext& Context, const QString& Label, bool EvenEmpty = false);
// CloseCommandStep, and on success CmdStep 5.
bool CommitCommandStep(TCommandContext& Context, const QString& Label);
// Esc after a creation: takes back the step the command closed while it is
// still the newest one (Deselect: the entities it gives back come back
// normal, not selected); false (nothing undone) otherwise. The remembered
// step is forgotten either way. The window's undo gives the counters back
// what the step took or added, so the command counts nothing itself.
bool TakeBackCommittedStep(TCommandContext& Context, bool Deselect = true);
// A number field is shown: the calculator is offered for one or two
// numbers (where the user's setting asks for it).
void OfferCalculator(TCommandContext& Context, int Numbers);

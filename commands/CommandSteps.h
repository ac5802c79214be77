#pragma once
// The undo side of a command step. A command that made something closes
// the undo step with its label; only when a step was really closed does the
// command enter its "just created" state (CmdStep 5) and remember that step,
// so that Esc takes back exactly the command's own work and never a step the
// user made before the command started.

#include <QString>

#include "mainwindow/MvkServices.h"

inline constexpr int32_t kJustCreatedStep = 5;

// Closes the undo step with Label; true (and CmdStep 5, the step
// remembered, one more made) when something had been logged.
bool CommitCommandStep(TCommandContext& Context, const QString& Label);
// Esc after a creation: takes back the step the command closed while it is
// still the newest one; false (nothing undone) otherwise. The remembered
// step is forgotten either way.
bool TakeBackCommittedStep(TCommandContext& Context);
// A number field is shown: the calculator is offered for one or two
// numbers (where the user's setting asks for it).
void OfferCalculator(TCommandContext& Context, int Numbers);

/*
 * Ties a command to the undo step it closed through State.CommittedStepId: closing stores the
 * log's top id, and taking back compares it with the top again.
 */
#include "commands/CommandSteps.h"

#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"

namespace {

uint64_t TopStepId(TCommandContext& Context) {
  const TMvkUndoLog* Log = Context.Host != nullptr ? Context.Host->Canvas().UndoList : nullptr;
  // 0 stands for no step, both here and in CommittedStepId.
  return Log != nullptr ? Log->TopStepId() : 0;
}

}  // namespace

bool CloseCommandStep(TCommandContext& Context, const QString& Label, bool EvenEmpty) {
  // Cleared first, so each failing return below leaves no older step remembered.
  Context.State.CommittedStepId = 0;
  if (Context.Host == nullptr) return false;
  if (!(EvenEmpty ? Context.Host->CommitUndoEvenEmpty(Label) : Context.Host->CommitUndo(Label))) return false;
  Context.State.CommittedStepId = TopStepId(Context);
  ++Context.State.CommandMadeCount;
  return true;
}

bool CommitCommandStep(TCommandContext& Context, const QString& Label) {
  if (!CloseCommandStep(Context, Label)) return false;
  Context.State.CmdStep = kJustCreatedStep;
  return true;
}

bool TakeBackCommittedStep(TCommandContext& Context, bool Deselect) {
  const uint64_t Own = Context.State.CommittedStepId;
  Context.State.CommittedStepId = 0;
  // If the command closed step 12 and the top is now 13, nothing is undone and step 12 is
  // forgotten.
  if (Own == 0 || Context.Host == nullptr || TopStepId(Context) != Own) return false;
  Context.Host->UndoStep(Deselect);
  if (Context.State.CommandMadeCount > 0) --Context.State.CommandMadeCount;
  return true;
}

void OfferCalculator(TCommandContext& Context, int Numbers) {
  if (Context.Host != nullptr) Context.Host->ShowCalculatorInput(Numbers);
}

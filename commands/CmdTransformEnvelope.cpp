// The transform command's envelope: a range window whose lines are tidied
// into wall junctions, one undo step "包絡" per window. The range may also
// be started by a canvas gesture from another command, as an interrupt of
// this category, which then ends with the envelope.

#include <QString>

#include "commands/CmdMoveSteps.h"
#include "commands/CmdTransform.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "operations/EnvelopeTransform.h"
#include "operations/MvkOperations.h"

namespace {

// The interrupt a canvas gesture starts for the envelope's range.
constexpr int32_t kEnvelopeInterrupt = 2;

}  // namespace

bool TCmdTransform::EnvelopeStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 2:
      // The direction option of the parametric kind shares CmdOption; the
      // envelope knows only its two line-type choices.
      if (S.CmdOption > 1) S.CmdOption = 0;
      ShowEnvelopeMenu(Context, true);
      MouseCursor(Context);
      return true;
    case 23:
      S.CmdOption = (S.CmdOption + 1) % 2;
      ShowEnvelopeMenu(Context, true);
      return true;
    case 21:
    case 22: EnvelopeRangeStart(Context); return true;
    case -21: EscapeEnvelopeRange(Context); return true;
    case 211:
    case 212: EnvelopeRangeEnd(Context); return true;
    case -2: EscapeEnvelope(Context); return true;
    default: return false;
  }
}

void TCmdTransform::EnvelopeRangeStart(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdOption > 1) S.CmdOption = 0;
  S.CurrentAngle = 0;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  Context.MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆包絡変形範囲　終点ﾏｳｽ指示◆"), NoInputValues, 21);
}

void TCmdTransform::EnvelopeRangeEnd(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  Canvas.ClearSelection();
  TEnvelopeCounts Counts;
  const bool Changed =
      EnvelopeTransform(Canvas, S.RangeStart, S.RangeEnd, S.CmdOption != 0, SearchableLayers(Context), Counts);
  if (Changed) {
    Context.Host->UpdateCounters(-Counts.Removed, lkLines);
    Context.Host->UpdateCounters(Counts.Added, lkLines);
  }
  Canvas.ScreenChanged();
  if (S.InterruptMode == kEnvelopeInterrupt) {
    // The interrupted command's own step is no longer the newest, so its
    // Esc takes back neither that step nor this one.
    if (Changed) Context.Host->CommitUndo(QStringLiteral("包絡"));
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  if (Changed) {
    CloseCommandStep(Context, QStringLiteral("包絡"));
  } else {
    // Esc after a window that changed nothing takes nothing back.
    S.CommittedStepId = 0;
  }
  S.CmdMode = kSelectedMode;
  ShowEnvelopeMenu(Context, true);
  MouseCursor(Context);
}

void TCmdTransform::EscapeEnvelopeRange(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  if (S.InterruptMode == kEnvelopeInterrupt) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  S.CmdMode = 0;
  MouseCursor(Context);
  ShowEnvelopeMenu(Context, false);
}

void TCmdTransform::EscapeEnvelope(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdMode == 0) {
    ShowTop(Context);
    return;
  }
  // Only the envelope's own step: a window that changed nothing closed
  // none, and the user's earlier work stays.
  TakeBackCommittedStep(Context, true);
  Context.Host->Canvas().Invalidate();
  S.CmdMode = 0;
}

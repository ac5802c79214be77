#include "commands/CommandHolds.h"

#include <algorithm>

#include "core/MvkBucketWalk.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"

bool AnyHeld(TMvkCanvasModel& Canvas) {
  if (TEntityState::NoneHeld()) return false;
  // Every entity of a large drawing is read, scattered in memory: bucket by
  // bucket, each one's state asked for a few entities before it is read.
  constexpr std::size_t Ahead = BucketFetchDistance;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    for (int Bucket = 0; List != nullptr && Bucket < TMvkList::BucketCount * TMvkList::BucketCount; ++Bucket) {
      const TMvkSlots Items = List->LayerItems(Bucket / TMvkList::BucketCount, Bucket % TMvkList::BucketCount);
      for (std::size_t i = 0; i < std::min(Items.size(), Ahead); ++i) __builtin_prefetch(&Items[i]->State);
      for (std::size_t i = 0; i < Items.size(); ++i) {
        if (i + Ahead < Items.size()) __builtin_prefetch(&Items[i + Ahead]->State);
        if (IsHeldState(Items[i]->State)) return true;
      }
    }
  }
  return false;
}

bool CommandAtRest(TCommandContext& Context) {
  const TCommandState& S = Context.State;
  const TMenuPanel& Menu = Context.MenuP;
  if (Menu.MenuLevel != 0 || Menu.IsEscVisible() || Menu.PopupMode() != TPopupMode::pmNon) return false;
  if (S.CmdMode != 0 || S.InterruptMode != -1) return false;
  // A pick not shown selected is only where the next step starts: every
  // command checks that the drawing still has it before it acts on it.
  return Context.Host == nullptr || !AnyHeld(Context.Host->Canvas());
}

void SettleAtRest(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  const TMvkUndoLog* Log = Context.Host->Canvas().UndoList;
  // Redo steps the command held, or marks an undo took into the undone
  // steps and not yet let go.
  const bool ToGiveBack =
      Log != nullptr && Log->CanRedo() && (!S.TakenBackSteps.empty() || Log->HoldsUndoneMarks());
  // Esc, the [ESC] item, the undo button stepping the command back.
  const bool SteppedBack = Click.Index <= 0;
  // The walk over the drawing only when there is something to let go of.
  if (!ToGiveBack && !(SteppedBack && S.SnapMarkShown)) return;
  if (!CommandAtRest(Context)) return;
  if (SteppedBack) TakeOffReadMarkers(Context);
  if (!ToGiveBack) return;
  S.TakenBackSteps.clear();
  ReleaseUndoneMarks(Context);
}

void ReleaseUndoneMarks(TCommandContext& Context) {
  if (Context.Host == nullptr) return;
  if (TMvkUndoLog* Log = Context.Host->Canvas().UndoList) Log->ReleaseUndoneMarks();
}

void ShowReadMarker(TCommandContext& Context, QPoint Pixel) {
  TCommandState& S = Context.State;
  if (Context.Host == nullptr) return;
  if (S.SnapMarkShown) Context.Host->DrawPointMarker(S.SnapMarkPixel);
  S.SnapMarkShown = true;
  S.SnapMarkPixel = Pixel;
  Context.Host->DrawPointMarker(Pixel);
}

void TakeOffReadMarkers(TCommandContext& Context) {
  Context.State.SnapMarkShown = false;
  if (Context.Host != nullptr) Context.Host->ClearPointMarkers();
}

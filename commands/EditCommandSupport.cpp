/*
 * Shared helpers for the editing commands: they find entities under a pixel, show them held or
 * normal, report refusals and keep the command state in line with the drawing. Picks go through
 * the operation service and come back as a TPicked, which the callers test before touching its
 * Data. Changes of an entity's look pass through DrawEntity, which also tells the canvas that the
 * screen changed.
 */
#include "commands/EditCommandSupport.h"

#include "commands/CommandHolds.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "commands/PointInput.h"
#include "operations/CutLine.h"
#include "operations/MvkOperations.h"
#include "operations/Picking.h"
#include "platform/UiServices.h"

TOperationHost* OperationHostOf(TCommandContext& Context) {
  // The service may be another implementation than TMvkOperations; the result is then null and
  // callers need a fallback, as PickNearest has.
  auto* Real = dynamic_cast<TMvkOperations*>(&OperationsOf(Context));
  return Real != nullptr ? &Real->Host() : nullptr;
}

TMvkList* DocListOf(TCommandContext& Context, int Kind) {
  if (Context.Host == nullptr || Kind < 0 || Kind > lkObjects) return nullptr;
  return Context.Host->Canvas().DocLists[static_cast<std::size_t>(Kind)];
}

namespace {

TPicked Picked(TCommandContext& Context, int Kind, int Index, int Part) {
  // Kind, Index and Part are filled in only once the entity is found, so a miss returns a default
  // TPicked.
  TPicked P;
  TMvkList* List = DocListOf(Context, Kind);
  if (List == nullptr || Index < 0) return P;
  P.Data = List->Item(Index);
  if (P.Data == nullptr) return P;
  P.Kind = Kind;
  P.Index = Index;
  P.Part = Part;
  return P;
}

}  // namespace

TPicked PickAt(TCommandContext& Context, QPoint Pixel, int Kind) {
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(Pixel, Kind, false, Part);
  return Picked(Context, Kind, Index, Part);
}

TPicked PickFirst(TCommandContext& Context, QPoint Pixel, std::initializer_list<int> Kinds) {
  // The order of Kinds decides, not the distance: a hit in an earlier kind hides those in later
  // ones.
  for (const int Kind : Kinds) {
    if (TPicked P = PickAt(Context, Pixel, Kind)) return P;
  }
  return {};
}

TPicked PickNearest(TCommandContext& Context, QPoint Pixel, int Kind) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return PickAt(Context, Pixel, Kind);
  // This path reports part 0; only the fallback through PickAt delivers the part that was hit.
  return Picked(Context, Kind, PickNearestLine(*Host, Pixel, Kind, false), 0);
}

void Refuse(const QString& Text) {
  mvk::Beep();
  mvk::SetStatusText(1, Text);
}

void ReportNothingRead() { Refuse(QStringLiteral("読取可能データ無し")); }

void ShowHeld(TCommandContext& Context, TMvkData& Data, bool Held) {
  // The state is set before drawing, so that the entity is drawn in its new look.
  Data.State = Held ? stSelected : stNormal;
  DrawEntity(Context, Data, 0);
}

void ToggleAtPointer(TCommandContext& Context, bool Texts, bool StepMenuOnMiss) {
  const QPoint Pixel = Context.State.MousePixel;
  const TPicked P = Texts ? PickAt(Context, Pixel, lkTexts)
                          : PickFirst(Context, Pixel, {lkDots, lkLines, lkCurves, lkArcs, lkPaints, lkImages, lkSizes});
  if (P) {
    // A selected entity becomes normal; one in any other state becomes selected.
    ShowHeld(Context, *P.Data, P.Data->State != stSelected);
  } else if (Texts && StepMenuOnMiss) {
    Context.Host->ShowStepMenu(Pixel);
  } else {
    ReportNothingRead();
  }
}

void DrawEntity(TCommandContext& Context, TMvkData& Data, int Mode) {
  if (Context.Host == nullptr) return;
  Context.Host->Canvas().DrawData(Data, Mode);
  Context.Host->Canvas().ScreenChanged();
}

void ShowTopMenu(TCommandContext& Context, int Category, bool WithEsc) {
  Context.MenuP.SetCommandMenu(Category);
  // SetCommandMenu comes first, since the prompt shown again with [ESC] is the one it has just put
  // up.
  if (WithEsc) Context.MenuP.ShowPrompt(true, QString(Context.MenuP.Prompt()), true);
}

bool EndInterruptAfterChange(TCommandContext& Context) {
  // InterruptMode -1 means no interrupt is running; true tells the caller that the interrupted
  // command's state has been put back.
  if (Context.State.InterruptMode == -1) return false;
  RestoreCommandState(Context.MenuP, Context.State);
  return true;
}

void LetGoHeld(TCommandContext& Context, TMvkData* Data) {
  if (Data != nullptr) ShowHeld(Context, *Data, false);
  // Done even when Data is null, so the call also serves to end the mode with nothing held.
  Context.State.PickedEntity2 = nullptr;
  Context.State.CmdMode = 0;
}

bool ReadEndMoveTarget(TCommandContext& Context, bool Read, TFPoint& Q) {
  TCommandState& S = Context.State;
  if (!ReadPickedEntity(Context, Read, false, Q)) return false;
  // An end moved onto the start point would leave no length, so it is refused and SecondEndPoint
  // keeps its old value.
  if (Q == S.StartPoint) {
    Refuse(QStringLiteral("同一点です"));
    return false;
  }
  S.SecondEndPoint = Q;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  return true;
}

bool CutEntityAtClick(TCommandContext& Context) {
  if (Context.Host == nullptr) return false;
  const TPicked P = PickFirst(Context, Context.State.MousePixel, {lkLines, lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return false;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TFPoint Click = Canvas.ScreenToWorld(Context.State.MousePixel);
  TFPoint Cut;
  // P.Part tells the cut which part of the entity was hit, and Cut receives the point where it was
  // divided.
  if (!CutLineAt(Canvas, Click, P.Part, *P.Data, P.Kind, Cut)) {
    // A closed outline, or the click at or beyond an end.
    mvk::Beep();
    return false;
  }
  // The counter rises by one for the extra piece, and only if an undo step was really closed. The
  // marker and the true result follow in either case.
  if (CommitCommandStep(Context, QStringLiteral("線切断"))) Context.Host->UpdateCounters(1, P.Kind);
  ShowReadMarker(Context, Canvas.WorldToScreen(Cut));
  return true;
}

// Searches the drawing's lists for Data by address. A hit leaves everything as it is; without one
// the caller's pointer is set to null, so it must be tested after the call.
void ForgetIfGone(TCommandContext& Context, TMvkData*& Data) {
  if (Data == nullptr) return;
  // Data may be freed already (an undone addition dropped with the redo
  // steps): it is only compared, never read, until a list is found to hold
  // it.
  for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = DocListOf(Context, Kind);
    if (List == nullptr) continue;
    for (int i = 0; i < List->Count(); ++i) {
      if (List->Item(i) == Data) return;
    }
  }
  TCommandState& S = Context.State;
  if (S.PickedEntity2 == Data) S.PickedEntity2 = nullptr;
  if (S.PickedEntity == Data) S.PickedEntity = nullptr;
  Data = nullptr;
}

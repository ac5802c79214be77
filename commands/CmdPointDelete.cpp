// The point deletion of the point command: single points and all
// auxiliary points.
#include <QString>

#include "commands/CmdPoint.h"
#include "commands/CmdPointSupport.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"

bool TCmdPoint::DeleteStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 61: case 62: case 611: case 612: DeletePoint(Context, Index % 10 == 2); return true;
    case 63: case 613: DeleteAllAuxPoints(Context); return true;
    case -61:
      // Only the last deletion comes back; a second Esc leaves the deletion.
      TakeBackCommittedStep(Context);
      ShowLevel(Context, 6);
      return true;
    default: return false;
  }
}

void TCmdPoint::DeletePoint(TCommandContext& Context, bool Dot) {
  const TPicked P = PickReported(Context, Dot ? lkDots : lkAuxPoints);
  if (!P) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const bool Counted = P.Data->Color != kAuxPointColour;
  Canvas.DrawData(*P.Data, 4);
  Canvas.LogChange(P.Data, ckDeleted, static_cast<uint8_t>(P.Kind));
  Canvas.ScreenChanged();
  if (CloseCommandStep(Context, QStringLiteral("点削除")) && Counted) Context.Host->UpdateCounters(-1, lkDots);
  ShowLevel(Context, 61);
}

void TCmdPoint::DeleteAllAuxPoints(TCommandContext& Context) {
  TMvkList* Aux = DocListOf(Context, lkAuxPoints);
  if (Aux == nullptr || Aux->Empty()) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The undo log takes each point out of the list and keeps it.
  while (!Aux->Empty()) {
    TMvkData* Data = Aux->Item(Aux->Count() - 1);
    Canvas.DrawData(*Data, 4);
    Canvas.LogChange(Data, ckDeleted, lkAuxPoints);
    if (Aux->Count() > 0 && Aux->Item(Aux->Count() - 1) == Data) break;  // not taken out: never loop on it
  }
  Canvas.ScreenChanged();
  CloseCommandStep(Context, QStringLiteral("全仮点削除"));
  Context.State.CmdMode = 0;
  ShowTopMenu(Context, Category, false);
}

/*
 * Moves single entities between the drawing's lists and the canvas's ErasedList, which works as a
 * stack: a throw pushes at its back and a restore pops from there. Ownership travels along as a
 * unique_ptr, so an entity is held by one side at a time. Each completed move changes the counter
 * of the entity's kind by one, updates the screen and marks the drawing modified.
 */
#include "commands/CmdTrash.h"

#include <QString>
#include <array>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasRender.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkServices.h"
#include "platform/UiServices.h"

namespace {

// The lists the trash searches, in order; the first with a hit decides.
constexpr std::array<int, 6> kTrashLists{lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes};

}  // namespace

void TrashEntityAt(TMainForm& Form, TCommandContext& Context) {
  TOperationService& Operations = OperationsOf(Context);
  for (const int Kind : kTrashLists) {
    int Part = 0;
    const int Index = Operations.PickInLayers(Context.State.MousePixel, Kind, false, Part);
    TMvkList* List = Form.Current().CurLists[static_cast<std::size_t>(Kind)];
    // A miss, an absent list or an empty slot sends the search on to the next kind.
    if (Index < 0 || List == nullptr || List->Item(Index) == nullptr) continue;
    TMvkData& Hit = *List->Item(Index);
    // A selected hit ends the whole search; later kinds are not tried in its place.
    if (Hit.State == stSelected) {
      mvk::Beep();
      mvk::ShowMessage(QStringLiteral("選択状態のデータは捨てられません"));
      return;
    }
    TMvkCanvas& Canvas = *Form.CanvasP;
    Canvas.DrawData(Hit, dmErase);
    std::unique_ptr<TMvkData> Taken = List->Extract(Index);
    Taken->SetState(stDeleted);
    Canvas.ErasedList->push_back(std::move(Taken));
    Form.UpdateCounters(-1, Kind);
    Form.SetModified(true);
    return;
  }
  mvk::Beep();
  Form.SetStatusPanel(1, QStringLiteral("読取可能データ無し"));
}

void RestoreTrashedEntity(TMainForm& Form) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  TErasedList& Trash = *Canvas.ErasedList;
  if (Trash.empty()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("戻せるデータはありません"));
    return;
  }
  const int Kind = TMvkCanvas::ListKindOf(*Trash.back());
  TMvkList* List = Form.Current().CurLists[static_cast<std::size_t>(Kind)];
  // Checked before the pop, so an entity without a list to return to stays in the trash.
  if (List == nullptr) return;
  std::unique_ptr<TMvkData> Back = std::move(Trash.back());
  Trash.pop_back();
  // Entity refers to the object, not to Back, so it can still be drawn after Back has given up
  // ownership.
  TMvkData& Entity = *Back;
  Entity.SetState(stNormal);
  List->InsertInLayer(Entity.LayerGroup, Entity.Layer, std::move(Back));
  Form.UpdateCounters(1, Kind);
  Canvas.DrawData(Entity, dmNormal);
  Form.SetModified(true);
}

/*
 * Carries the small steps shared by the dimension commands: showing a menu level, turning the
 * pointer into a drawing point, erasing the band and committing a new dimension. The point readers
 * return false on failure, and their callers then stop before changing state.
 */
#include "commands/CmdDimensionSupport.h"

#include <vector>

#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"

namespace dimension_steps {

void ShowDimLevel(TCommandContext& Context, int32_t Level, const char* Prompt,
                  std::initializer_list<const char*> Items) {
  std::vector<QString> Captions;
  for (const char* Item : Items) Captions.push_back(QString::fromUtf8(Item));
  Context.MenuP.SetMenu(Captions, true, QString::fromUtf8(Prompt), NoInputValues, Level);
}

bool SnapAtPointer(TCommandContext& Context, TFPoint& P) {
  P = PointerPoint(Context);
  return OperationsOf(Context).SnapPoint(P, Context.State.MousePixel, true);
}

bool ReadAtPointer(TCommandContext& Context, int32_t Index, TFPoint& P) {
  P = PointerPoint(Context);
  // Only the last digit counts, so 20112 and a plain 2 both read an entity, while 20111 takes the
  // free point.
  return ReadPickedEntity(Context, Index % 10 == 2, false, P);
}

TFPoint PointerPoint(TCommandContext& Context) {
  return Context.Host->Canvas().ScreenToWorld(Context.State.MousePixel);
}

// The pointer is only compared and never followed, so it may belong to an object that no longer
// exists.
TMvkData* StillListed(TCommandContext& Context, TMvkData* Data, int Kind) {
  if (Data == nullptr) return nullptr;
  const TMvkList* List = DocListOf(Context, Kind);
  if (List == nullptr) return nullptr;
  for (int i = 0; i < List->Count(); ++i) {
    if (List->Item(i) == Data) return Data;
  }
  return nullptr;
}

TMvkSize* StillListed(TCommandContext& Context, TMvkSize* Dim) {
  return static_cast<TMvkSize*>(StillListed(Context, static_cast<TMvkData*>(Dim), lkSizes));
}

void TakeOffBand(TCommandContext& Context) {
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

bool CloseDimensionStep(TCommandContext& Context, const char* Label) {
  // A step that was not committed must not raise the counter.
  if (!CommitCommandStep(Context, QString::fromUtf8(Label))) return false;
  Context.Host->UpdateCounters(1, lkSizes);
  return true;
}

}  // namespace dimension_steps

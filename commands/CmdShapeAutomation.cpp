// Collections another program drew into the copy lists through the
// automation server are pasted with the shape command's own paste steps.
// The program is told once, after the first paste, that the user has
// placed the collection.
#include <memory>

#include "commands/CmdShape.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"

namespace {

constexpr int32_t kCollectionFloatingMode = 34;
constexpr int32_t kCollectionMouseAngleOff = 3;
constexpr int32_t kShapeFileLevel = 2;

// Stands in the shape category's route in front of the shape command and
// tells the host of the first paste after a collection. The shape command
// itself stays among the dispatcher's handlers, so its menus and remembered
// values are reached once, through it.
class TCollectionPasteWatch : public TCommandHandler {
 public:
  explicit TCollectionPasteWatch(TCmdShape& Shape) : Shape(Shape) {}

  TCmdShape& Watched() { return Shape; }

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override {
    const bool Interrupted = Context.State.InterruptMode != -1;
    const uint64_t StepBefore = Context.State.CommittedStepId;
    Shape.ItemClick(Context, Click);
    if (!Shape.CollectionPending || Interrupted || Context.Host == nullptr) return;
    const uint64_t Step = Context.State.CommittedStepId;
    const int32_t Level = Context.MenuP.MenuLevel;
    // A paste closes its own undo step and leaves the placed level.
    if (Step == 0 || Step == StepBefore || (Level != 20 && Level != 30)) return;
    Shape.CollectionPending = false;
    Context.Host->RaiseAutoDrawEnd();
  }
  void CategoryChosen(TCommandContext& Context, bool Again) override { Shape.CategoryChosen(Context, Again); }

 private:
  TCmdShape& Shape;
};

}  // namespace

void TCmdShape::PlaceCollection(TCommandContext& Context) {
  if (Context.Host == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  std::array<TMvkItems, 10> Lists;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList* Copies = Canvas.CopyLists[static_cast<std::size_t>(Kind)].get();
    if (Copies == nullptr) continue;
    for (int I = 0; I < Copies->Count(); ++I) {
      if (const TMvkData* Data = Copies->Item(I)) Lists[static_cast<std::size_t>(Kind)].push_back(Data->Clone());
    }
  }
  ReleaseLock(Context);
  Source.Take(std::move(Lists));
  // A new collection starts unturned and unscaled, as a new copy does.
  ShapeScale = {1, 1};
  ShapeAngle = 0;
  Rebuild(Context);
  TCommandState& S = Context.State;
  S.CmdMode = kCollectionFloatingMode;
  S.CmdOption = kCollectionMouseAngleOff;
  S.PickedIndex = kShapeFileLevel;
  S.RubberMode = 1;
  S.KeyPreview = true;
  ShowPastePrompt(Context);
  CollectionPending = true;
  Context.Host->NudgeCursor();
}

TCmdShape* ShapeCommandForCollections(TMvkCommandDispatcher& Dispatcher) {
  TCommandHandler* Route = Dispatcher.HandlerOf(TCmdShape::Category);
  if (auto* Watch = dynamic_cast<TCollectionPasteWatch*>(Route)) return &Watch->Watched();
  auto* Shape = dynamic_cast<TCmdShape*>(Route);
  if (Shape == nullptr) return nullptr;
  Dispatcher.AddHandler(std::make_unique<TCollectionPasteWatch>(*Shape), {TCmdShape::Category});
  return Shape;
}

// The category switch: choosing a command pad button ends whatever the
// running command left, loads the category's top menu, gestures, write
// layer and options, and resets the command state.

#include <QString>
#include <cmath>

#include "commands/CommandCategories.h"
#include "commands/CommandHolds.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "platform/UiServices.h"

namespace {

constexpr Extended kRightAngle = 1.5707963267948966L;
constexpr Extended kFifteenDegrees = 0.26179938779914941L;
constexpr int kPointCategory = 12;  // 点操作

// The command write layer slot of a category: 0 hatch, 1 shape, 2 text,
// 3 dimension; -1 for the categories that keep the layer.
int WriteLayerSlot(int Category) {
  switch (Category) {
    case 4: return 0;
    case 22: return 1;
    case 25: return 2;
    case 27: return 3;
    default: return -1;
  }
}

// The cut modes of the copy and erase categories: a second choice of the
// idle button toggles them, any other way in clears them.
void ApplyCutMode(TCommandContext& Context, uint8_t& Mode, bool Again, const char* Prompt) {
  Mode = Again ? static_cast<uint8_t>(Mode ^ 1) : 0;
  if (Mode == 1) {
    Context.MenuP.SetMenu({QString(), QString()}, false,
                          QString::fromUtf8(Prompt) + QStringLiteral("任意(L) / 読取(R)"), {0, 0, 0}, 0);
  }
}

void ApplyStepAngle(TCommandContext& Context, bool Again) {
  TCommandState& State = Context.State;
  if (Again) State.StepAngle = std::fabs(State.StepAngle - kRightAngle) < 1e-9 ? kFifteenDegrees : kRightAngle;
  const long Degrees = std::lround(static_cast<double>(State.StepAngle * 180.0L / 3.14159265358979323846L));
  Context.MenuP.SetItemCaption(4, QStringLiteral("１ｽﾃｯﾌﾟの角度【%1度】").arg(Degrees));
}

void ApplyCategoryOptions(TCommandContext& Context, int Category, bool Again) {
  TCommandState& State = Context.State;
  switch (Category) {
    case 0: State.CopyLayerMode = 1; break;
    case 1:
      State.CopyLayerMode = 0;
      ApplyCutMode(Context, State.CutCopyMode, Again, "◆切取複写（線類・文字）◆　範囲始点ﾏｳｽ指示　");
      break;
    case 3: ApplyStepAngle(Context, Again); break;
    case 18: ApplyCutMode(Context, State.CutEraseMode, Again, "◆切取消去（線類・文字）◆　範囲始点ﾏｳｽ指示　"); break;
    case 22: State.CopyLayerMode = 0; break;
    default: break;
  }
  State.GestureCodes = CommandCategory(Category).GestureCodes;
}

// Whether the current drawing still holds Data; a held pointer is compared,
// never followed, until it is found there.
bool InDrawing(TMvkCanvasModel& Canvas, const TMvkData* Data) {
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    for (int i = 0; List != nullptr && i < List->Count(); ++i) {
      if (List->Item(i) == Data) return true;
    }
  }
  return false;
}

void LetGo(TMvkCanvasModel& Canvas, TMvkData* Held) {
  if (Held == nullptr || !InDrawing(Canvas, Held) || Held->State != stSelected) return;
  Held->SetState(stNormal);
}

// Whatever the command held goes back: the entities it picked for its own
// steps are normal again, what it marked for its next step is unmarked,
// and what is still selected (a range the user chose) is kept as the
// previous range, as a range selection no step used any more is kept.
// Left selected, the next command would take it for its own selection and
// act on it. The screen is repainted: an entity drawn again on its own
// would cover or miss the end pixels of those that meet it.
void ReleaseCommandHolds(TCommandContext& Context) {
  TCommandState& State = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (!AnyHeld(Canvas)) return;
  for (TMvkData* Held : {State.PickedEntity, State.PickedEntity2, State.PickedArc,
                         static_cast<TMvkData*>(State.PickedText)}) {
    LetGo(Canvas, Held);
  }
  Canvas.RememberSelection(false);
  Canvas.ClearWorkingMarks();
  Canvas.Invalidate();
}

void ResetCommandState(TCommandContext& Context) {
  TCommandState& State = Context.State;
  State.CmdMode = 0;
  State.OverlayMode = 0;
  State.SavedCmdMode = 0;
  State.CmdStep = 0;
  State.RubberMode = 1;
  State.CmdOption = 0;
  State.InputOptionFlags = 0;
  State.TextMoveDirection = 0;
  State.AngleInputState = 5;
  State.CommandMadeCount = 0;
  State.CommittedStepId = 0;
  State.TakenBackSteps.clear();
  // Picks are the drawing's own entities, held only for the command.
  State.PickedEntity = nullptr;
  State.PickedEntity2 = nullptr;
  State.PickedArc = nullptr;
  State.PickedIndex = -1;
  State.PickedListKind = -1;
  State.CopySourceDoc = nullptr;
  if (Context.Host != nullptr) Context.Host->Canvas().ResetCommandState();
  mvk::SetStatusText(1, QString());
}

}  // namespace

void TMvkCommandDispatcher::MenuBtnsBtnClick(TCommandContext& Context) {
  if (SwitchDepth == 0) LeaveRunningCategories(Context);
  ++SwitchDepth;
  RunSwitch(Context);
  --SwitchDepth;
}

// The commands this switch ends: a running interrupt's and the command of
// the category chosen last, which the interrupt held.
void TMvkCommandDispatcher::LeaveRunningCategories(TCommandContext& Context) {
  TCommandHandler* Interrupt = HandlerOf(Context.State.InterruptMode);
  TCommandHandler* Running = HandlerOf(Context.State.PreviousCategory);
  if (Interrupt != nullptr && Interrupt != Running) Interrupt->CategoryLeft(Context);
  if (Running != nullptr) Running->CategoryLeft(Context);
}

void TMvkCommandDispatcher::RunSwitch(TCommandContext& Context) {
  TCommandState& State = Context.State;
  TMenuPanel& MenuP = Context.MenuP;
  TCommandHost* Host = Context.Host;
  const int Category = Context.Selection;
  const bool Again = State.PreviousCategory == Category && State.CmdMode == 0;

  MenuP.SetPopupMode(TPopupMode::pmNon);
  MenuP.SetMessageMode(false);
  State.LineModeState = 0;
  if (State.ParcelOutlines && Host != nullptr) {
    if (TParcelList* Parcels = Host->Canvas().Parcels) {
      for (auto& Parcel : *Parcels) {
        if (Parcel) Parcel->State = 0;
      }
    }
    Host->Canvas().Invalidate();
  }
  State.ParcelOutlines = false;
  // A switch during an interrupt ends it without giving the interrupted
  // command back: that command is over too.
  State.InterruptMode = -1;
  if (Host != nullptr) {
    Host->ShowTextPopupItems(Category == 25);
    // The point commands start with the point colours; every other
    // category with the line colours.
    Host->ShowPointPen(Category == kPointCategory);
    Host->CloseCommandWindows();
  }
  OperationsOf(Context).EndCommandMode(State);
  // The text being placed is erased in its own kind and at its own angle
  // before they go back to the category's defaults.
  if (Host != nullptr) State.CurrentTextKind = Host->ToolTextKind();
  State.TextAngle = 0;
  if (Host != nullptr) {
    ReleaseCommandHolds(Context);
    // What the command took back comes back, when redone, as the drawing's
    // own, not in the marks the command gave it.
    ReleaseUndoneMarks(Context);
    // A point the command read means nothing to the next one.
    TakeOffReadMarkers(Context);
    Host->Canvas().ScreenChanged();
  }
  MenuP.SetCommandMenu(Category);
  State.GestureCodes = {0, 0, 0, 0};
  if (Host != nullptr) Host->ShowCategoryPanels(Category);
  ApplyCategoryOptions(Context, Category, Again);

  const int Slot = WriteLayerSlot(Category);
  if (Host != nullptr && Slot >= 0) {
    const int Preset = Host->ApplyWriteLayer(Host->CommandWriteLayer(Slot));
    if (Preset >= 0 && Preset < 30 && Preset != Category && SwitchDepth == 1) {
      // The layer carries another command: that category's switch runs in
      // place of the rest of this one.
      Host->SelectCategory(Preset);
      TCommandContext Nested{MenuP, State, Preset, Host};
      ++SwitchDepth;
      RunSwitch(Nested);
      --SwitchDepth;
      return;
    }
  }

  if (Host != nullptr) Host->SetCategoryCursor(Category);
  ResetCommandState(Context);
  State.PreviousCategory = Category;
  if (Host != nullptr && State.AutoSavePending) Host->RunPendingAutoSave();
  if (Host != nullptr) Host->UpdateCalculatorGoButton();
  if (TCommandHandler* Handler = HandlerOf(Category)) Handler->CategoryChosen(Context, Again);
}

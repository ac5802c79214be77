#include "commands/MvkCommandDispatcher.h"

#include <QString>

#include "commands/CmdAttributePick.h"
#include "commands/CmdTrash.h"
#include "commands/CmdOptions.h"
#include "commands/CommandHolds.h"
#include "commands/CommandInputKinds.h"
#include "commands/CommandModes.h"
#include "mainwindow/CommandHost.h"
#include "operations/MvkOperations.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/SkippedShapes.h"
#include "mainwindow/dialogs/Z16Dlg.h"
#include "platform/UiServices.h"

namespace {

// The clean-up menu's item that opens the layer arrangement.
constexpr int kLayerArrangeItem = 11;

// The thumbnails' "レイヤ整理" runs the options command's layer arrangement,
// so that both are one dialog with one undo step.
void RunLayerArrange(TMainForm& Form) {
  auto* Engine = dynamic_cast<TMvkCommandDispatcher*>(Form.Services().Commands.get());
  TCommandHandler* Options = Engine != nullptr ? Engine->HandlerOf(TCmdOptions::Category) : nullptr;
  if (Options == nullptr) return;
  TCommandContext Context = Form.CommandContext();
  TItemClick Click;
  Click.Index = kLayerArrangeItem;
  Options->ItemClick(Context, Click);
}

}  // namespace

TMvkCommandDispatcher::TMvkCommandDispatcher(TMainForm& MainForm) : Form(&MainForm) {
  InstallCommandHandlers(*this, MainForm);
  TZ16Dlg::OnLayerArrange = RunLayerArrange;
}

void TMvkCommandDispatcher::AddHandler(std::unique_ptr<TCommandHandler> Handler,
                                       std::initializer_list<int> Categories) {
  if (!Handler) return;
  for (const int Category : Categories) {
    if (Category >= 0 && Category < CategoryCount) Routes[static_cast<std::size_t>(Category)] = Handler.get();
  }
  Handlers.push_back(std::move(Handler));
}

TCommandHandler* TMvkCommandDispatcher::HandlerOf(int Category) const {
  if (Category < 0 || Category >= CategoryCount) return nullptr;
  return Routes[static_cast<std::size_t>(Category)];
}

namespace {

uint64_t RefusedShapes(TCommandContext& Context) {
  return Context.Host != nullptr ? Context.Host->Canvas().RefusedNewCount() : 0;
}

}  // namespace

TOperationService& OperationsOf(TCommandContext& Context) {
  static TOperationService StandIn;
  return Context.Host != nullptr ? Context.Host->Operations() : StandIn;
}

void TMvkCommandDispatcher::MenuPItemClick(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& State = Context.State;
  // Esc or Enter at the interrupt's first level gives the interrupted
  // command back before anything else is touched.
  if (State.InterruptMode != -1 && Click.Index == 0) {
    RestoreCommandState(Context.MenuP, State);
    return;
  }
  mvk::SetStatusText(1, QString());
  const int32_t Category = State.InterruptMode != -1 ? State.InterruptMode : Context.Selection;
  if (Category < 0 || Category >= CategoryCount) return;
  // The number field is answered: a calculator offered for it goes.
  if (Context.Host != nullptr && Context.MenuP.IsEditVisible()) Context.Host->ShowCalculatorInput(0);
  const uint64_t Refused = RefusedShapes(Context);
  const uint64_t Notices = mvk::NoticeCount();
  // A range frame on the screen comes off before the step: whatever the
  // step makes of the range (its end, another prompt, a range of another
  // kind), no frame of it stays drawn under a prompt that draws none, and
  // where the range goes on the next move draws its frame anew.
  if (Context.Host != nullptr && State.CmdMode == kRangeBandMode) {
    EraseCommandBand(Context.Host->Canvas(), State, Context.Host->InvScale());
  }
  Route(Context, Click, Category);
  SettleAtRest(Context, Click);
  // The tools refuse an entity whose numbers make no shape on the paper
  // and make nothing of it: a step that ends so is never silent.
  if (RefusedShapes(Context) != Refused && mvk::NoticeCount() == Notices) RefuseShapelessValue();
}

void TMvkCommandDispatcher::Route(TCommandContext& Context, const TItemClick& Click, int32_t Category) {
  if (CommandCategory(Category).AngleGate && Context.State.AngleInputState != 5) {
    OperationsOf(Context).AngleInput(Context, Click.Index);
    return;
  }
  if (TCommandHandler* Handler = HandlerOf(Category)) {
    Handler->ItemClick(Context, Click);
    return;
  }
  if (Click.Index < 0) ShowTopMenu(Context);
}

void TMvkCommandDispatcher::ResetRememberedValues() {
  CommandInputKinds() = TCommandInputKinds{};
  for (const auto& Handler : Handlers) Handler->ResetRememberedValues();
}

void TMvkCommandDispatcher::PickAttributes(TCommandContext& Context, int Button) {
  // The band is drawn in the pen the pick may change: it comes off in the
  // pen it was drawn in, and the next move draws it in the new one.
  if (Context.Host != nullptr && HasBand(Context.State.CmdMode)) {
    EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  }
  if (Form == nullptr) {
    TCommandDispatcher::PickAttributes(Context, Button);
    return;
  }
  PickAttributesAt(*Form, Context, Button);
}

void TMvkCommandDispatcher::TrashOrRestoreEntity(TCommandContext& Context, int Mode) {
  if (Form == nullptr) {
    TCommandDispatcher::TrashOrRestoreEntity(Context, Mode);
    return;
  }
  if (Mode == 0) {
    TrashEntityAt(*Form, Context);
  } else if (Mode == 1) {
    RestoreTrashedEntity(*Form);
  }
}

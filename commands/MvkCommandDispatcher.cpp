#include "commands/MvkCommandDispatcher.h"

#include <QString>

#include "commands/CommandInputKinds.h"
#include "mainwindow/CommandHost.h"
#include "platform/UiServices.h"

TMvkCommandDispatcher::TMvkCommandDispatcher(TMainForm& Form) { InstallCommandHandlers(*this, Form); }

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
  if (CommandCategory(Category).AngleGate && State.AngleInputState != 5) {
    OperationsOf(Context).AngleInput(Context, Click.Index);
    return;
  }
  if (TCommandHandler* Handler = HandlerOf(Category)) {
    Handler->ItemClick(Context, Click);
    return;
  }
  if (Click.Index < 0) ShowTopMenu(Context);
  NotAvailable();
}

void TMvkCommandDispatcher::ResetRememberedValues() {
  CommandInputKinds() = TCommandInputKinds{};
  for (const auto& Handler : Handlers) Handler->ResetRememberedValues();
}

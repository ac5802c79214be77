#include "commands/MvkCommandDispatcher.h"

#include <QString>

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

void TMvkCommandDispatcher::MenuPItemClick(TCommandContext& Context, const TItemClick& Click) {
  mvk::SetStatusText(1, QString());
  const int32_t Category =
      Context.State.InterruptMode != -1 ? Context.State.InterruptMode : Context.Selection;
  // A category number that no command owns does nothing at all, not even
  // the stand-in's Esc.
  if (Category < 0 || Category >= CategoryCount) return;
  if (TCommandHandler* Handler = HandlerOf(Category)) {
    Handler->ItemClick(Context, Click);
  } else if (Click.Index < 0) {
    ShowTopMenu(Context);
  }
}

void TMvkCommandDispatcher::ResetRememberedValues() {
  for (const auto& Handler : Handlers) Handler->ResetRememberedValues();
}

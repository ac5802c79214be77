#pragma once
// The command engine's entry: MenuPItemClick hands each menu event to the
// handler of the running category (the interrupt's category while one runs,
// otherwise the command pad's selection). A category without a handler
// behaves as the window's stand-in: Esc brings back its top menu, anything
// else does nothing. The category switch is still the stand-in's (top menu,
// mode and step back to 0).

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"
#include "mainwindow/MvkServices.h"

class TMainForm;

class TMvkCommandDispatcher : public TCommandDispatcher {
 public:
  // Categories 0..29 are the command pad's buttons; 30 is the axis angle
  // interrupt, which has no button.
  static constexpr int CategoryCount = 31;

  // No handlers: every category acts as the stand-in (tests add their own).
  TMvkCommandDispatcher() = default;
  // The program's handlers, working on Form.
  explicit TMvkCommandDispatcher(TMainForm& Form);

  // Handler serves each of Categories (0 and 1 share one body); a category
  // outside 0..30 is ignored, one routed before is taken over.
  void AddHandler(std::unique_ptr<TCommandHandler> Handler, std::initializer_list<int> Categories);
  TCommandHandler* HandlerOf(int Category) const;

  void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void ResetRememberedValues() override;

 private:
  std::vector<std::unique_ptr<TCommandHandler>> Handlers;
  std::array<TCommandHandler*, CategoryCount> Routes{};
};

// Routes every category that has a handler in this build to it; each new
// category adds its line there (commands/CommandHandlers.cpp), never in
// another category's file.
void InstallCommandHandlers(TMvkCommandDispatcher& Dispatcher, TMainForm& Form);

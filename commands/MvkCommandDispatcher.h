#pragma once
// The command engine's entry. MenuPItemClick runs one step of the running
// command: an Esc or Enter at level 0 while an interrupt runs ends the
// interrupt; otherwise the status message is cleared and the event goes to
// the category of the running interrupt, or else of the command pad's
// selection, through that category's gates (the line-erase mode of the line
// category, the angle input sub-mode) to its handler. A category without a
// handler in this build shows its top menu and says that the command is not
// available yet. MenuBtnsBtnClick is the category switch (CategorySwitch.cpp).

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "commands/CommandCategories.h"
#include "commands/CommandHandler.h"
#include "mainwindow/MvkServices.h"

class TMainForm;

class TMvkCommandDispatcher : public TCommandDispatcher {
 public:
  static constexpr int CategoryCount = kCategoryCount;

  // No handlers: every category acts as one not built yet (tests add their
  // own).
  TMvkCommandDispatcher() = default;
  // The program's handlers, working on Form.
  explicit TMvkCommandDispatcher(TMainForm& Form);

  // Handler serves each of Categories (0 and 1 share one body); a category
  // outside 0..30 is ignored, one routed before is taken over.
  void AddHandler(std::unique_ptr<TCommandHandler> Handler, std::initializer_list<int> Categories);
  TCommandHandler* HandlerOf(int Category) const;
  // Every handler, once each.
  const std::vector<std::unique_ptr<TCommandHandler>>& AllHandlers() const { return Handlers; }

  void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void MenuBtnsBtnClick(TCommandContext& Context) override;
  void ResetRememberedValues() override;
  // The pointer operations outside the steps: the entity under
  // State.MousePixel gives the current group, layer and pen (CmdAttributePick),
  // or goes into the drawing's trash and comes back (CmdTrash). Without a
  // window they are not available.
  void PickAttributes(TCommandContext& Context, int Button) override;
  void TrashOrRestoreEntity(TCommandContext& Context, int Mode) override;

 private:
  // The step of MenuPItemClick, to the category's gates and handler.
  void Route(TCommandContext& Context, const TItemClick& Click, int32_t Category);
  void RunSwitch(TCommandContext& Context);
  void LeaveRunningCategories(TCommandContext& Context);

  std::vector<std::unique_ptr<TCommandHandler>> Handlers;
  std::array<TCommandHandler*, CategoryCount> Routes{};
  // Category switches running; a write layer's preset command starts no
  // further switch from inside one, so presets that lead from one category
  // to another and back end.
  int SwitchDepth = 0;
  TMainForm* Form = nullptr;
};

// The operations the context's host offers, or stand-ins without a host.
TOperationService& OperationsOf(TCommandContext& Context);

// Routes every category that has a handler in this build to it; each new
// category adds its line there (commands/CommandHandlers.cpp), never in
// another category's file.
void InstallCommandHandlers(TMvkCommandDispatcher& Dispatcher, TMainForm& Form);

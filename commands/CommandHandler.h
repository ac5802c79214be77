#pragma once
// What the dispatcher asks of one command category: every menu event of the
// category, as it arrives at MenuPItemClick. A handler keeps its own menu
// tables and state, so a category is added without touching another one.

#include <vector>

#include "commands/CommandMenu.h"
#include "mainwindow/MvkServices.h"

class TCommandHandler {
 public:
  virtual ~TCommandHandler() = default;
  // One step of the running command. Codes the category does not list do
  // nothing.
  virtual void ItemClick(TCommandContext& Context, const TItemClick& Click) = 0;
  // The category was chosen on the command pad (after the switch has shown
  // its top menu and reset the command state): a category that shows
  // another first menu or keeps options across choices does it here.
  // Again is true when the same button was chosen again while idle.
  virtual void CategoryChosen(TCommandContext& /*Context*/, bool /*Again*/) {}
  // The category's command ends with a switch: another category (or this
  // one again) was chosen, another drawing is about to become current, or
  // the window closes. Called before anything of the switch, while the
  // drawing the command marked is still the current one: what it marked
  // for its own steps (selections held across its prompts) is let go here.
  virtual void CategoryLeft(TCommandContext& /*Context*/) {}
  // A new untitled drawing: values the category remembers between its
  // prompts go back to their start values.
  virtual void ResetRememberedValues() {}
  // Every menu the category shows (levels other than the top menu), so
  // that the reserved levels can be checked over all categories.
  virtual std::vector<TCommandMenu> Menus() const { return {}; }
};

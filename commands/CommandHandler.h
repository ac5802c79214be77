#pragma once
// What the dispatcher asks of one command category: every menu event of the
// category, as it arrives at MenuPItemClick. A handler keeps its own menu
// tables and state, so a category is added without touching another one.

#include "mainwindow/MvkServices.h"

class TCommandHandler {
 public:
  virtual ~TCommandHandler() = default;
  // One step of the running command. Codes the category does not list do
  // nothing.
  virtual void ItemClick(TCommandContext& Context, const TItemClick& Click) = 0;
  // A new untitled drawing: values the category remembers between its
  // prompts go back to their start values.
  virtual void ResetRememberedValues() {}
};

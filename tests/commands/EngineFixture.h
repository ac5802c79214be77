#pragma once
// The command engine with a fake window: a dispatcher, a menu panel, the
// command state and TFakeCommandHost, joined in one context.

#include <memory>
#include <vector>

#include "commands/CommandInputKinds.h"
#include "commands/MvkCommandDispatcher.h"
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/FakeCommandHost.h"
#include "tests/support/ScriptedUi.h"

// Records the events and category choices a category receives.
class TProbeHandler : public TCommandHandler {
 public:
  void ItemClick(TCommandContext&, const TItemClick& Click) override { Indices.push_back(Click.Index); }
  void CategoryChosen(TCommandContext&, bool Again) override { Chosen.push_back(Again); }
  std::vector<int32_t> Indices;
  std::vector<bool> Chosen;
};

class EngineTest : public CommandContextTest {
 protected:
  // The input kinds are the engine's for the program's run: each test
  // starts from the kinds a new drawing has and leaves them so.
  EngineTest() {
    Context.Host = &Host;
    CommandInputKinds() = TCommandInputKinds{};
  }
  ~EngineTest() override { CommandInputKinds() = TCommandInputKinds{}; }

  TProbeHandler& Probe(int Category) {
    auto Handler = std::make_unique<TProbeHandler>();
    TProbeHandler& Raw = *Handler;
    Dispatcher.AddHandler(std::move(Handler), {Category});
    return Raw;
  }
  void Choose(int Category) {
    Context.Selection = Category;
    Dispatcher.MenuBtnsBtnClick(Context);
  }
  void Send(int32_t Index) { Dispatcher.MenuPItemClick(Context, PlainClick(Index)); }

  mvk::TScopedScriptedUi Ui;
  TFakeCommandHost Host;
  TMvkCommandDispatcher Dispatcher;
};

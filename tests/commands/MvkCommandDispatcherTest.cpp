// Routing of menu events to the category handlers, and what a category
// without a handler does.

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "commands/MvkCommandDispatcher.h"
#include "tests/commands/CommandTestSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

// One delivery: the handler's id next to the click's index, so a test checks both who got an event
// and that its index arrived unchanged.
struct TReceived {
  int Handler;
  int32_t Index;
};

// Handlers share one log and one reset counter by reference. The order of Log therefore is the
// order of deliveries across handlers, and both targets must outlive the dispatcher that owns the
// handlers.
class TRecordingHandler : public TCommandHandler {
 public:
  TRecordingHandler(int Id, std::vector<TReceived>& Log, int& Resets) : Id(Id), Log(Log), Resets(Resets) {}
  void ItemClick(TCommandContext&, const TItemClick& Click) override { Log.push_back({Id, Click.Index}); }
  void ResetRememberedValues() override { ++Resets; }

 private:
  int Id;
  std::vector<TReceived>& Log;
  int& Resets;
};

class DispatcherTest : public CommandContextTest {
 protected:
  // Handler 1 serves two categories and handler 28 one. Categories such as 5 and 7 stay without a
  // handler on purpose.
  DispatcherTest() {
    Dispatcher.AddHandler(std::make_unique<TRecordingHandler>(1, Log, Resets), {0, 1});
    Dispatcher.AddHandler(std::make_unique<TRecordingHandler>(28, Log, Resets), {28});
  }

  void Click(int32_t Selection, int32_t Index) {
    Context.Selection = Selection;
    Dispatcher.MenuPItemClick(Context, PlainClick(Index));
  }
  // Some menu of a running command that is not the top menu.
  void ShowStepMenu() {
    // The last argument becomes MenuLevel, so at this menu 311 is item 1 (31 * 10 + 1) and -31 is
    // Esc.
    MenuP.SetMenu({"a", "b"}, true, "step", {}, 31);
    State.CmdMode = 5;
    State.CmdStep = 4;
  }

  mvk::TScopedScriptedUi Ui;
  std::vector<TReceived> Log;
  int Resets = 0;
  // Declared after Log and Resets, so it is destroyed before them and its handlers never hold
  // dangling references.
  TMvkCommandDispatcher Dispatcher;
};

TEST_F(DispatcherTest, EventsGoToTheHandlerOfThePadsCategoryOrOfTheInterrupt) {
  Click(28, 11);
  Click(0, 3);
  Click(1, -3);
  State.InterruptMode = 28;  // an interrupt wins over the pad's selection
  // Category 5 has no handler, so this event can reach handler 28 only through the interrupt.
  Click(5, 131);
  ASSERT_EQ(Log.size(), 4u);
  const std::vector<std::pair<int, int32_t>> Expected = {{28, 11}, {1, 3}, {1, -3}, {28, 131}};
  for (std::size_t i = 0; i < Log.size(); ++i) {
    EXPECT_EQ(Log[i].Handler, Expected[i].first);
    EXPECT_EQ(Log[i].Index, Expected[i].second);
  }
}

TEST_F(DispatcherTest, EveryEventClearsTheMessagePanelFirst) {
  Ui.SetStatusText(1, "old");
  Click(28, 1);
  Click(0, 71);
  int Cleared = 0;
  for (const mvk::TUiCall& Call : Ui.Calls()) {
    if (Call.Kind == mvk::TUiCallKind::StatusText && Call.Panel == 1 && Call.Text.isEmpty()) ++Cleared;
  }
  // The calls are counted because the panel's final text would be empty even if only the first
  // event had cleared it.
  EXPECT_EQ(Cleared, 2);
  EXPECT_EQ(Ui.StatusText(1), "");
}

TEST_F(DispatcherTest, CategoryWithoutHandlerGoesBackToItsTopMenuOnEscOnly) {
  ShowStepMenu();
  Click(7, 311);
  EXPECT_EQ(MenuP.MenuLevel, 31);
  EXPECT_EQ(State.CmdMode, 5);

  Click(7, -31);
  EXPECT_EQ(Ui.StatusText(1), "");
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(MenuP.Prompt(), "◆始点指示◆ 任意(L) / 読取(R)");
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_TRUE(Log.empty());
}

TEST_F(DispatcherTest, CategoryNumberBeyondTheCommandsDoesNothing) {
  ShowStepMenu();
  // Category 28 on the pad does have a handler. The empty log shows that an interrupt out of range
  // does not fall back to the pad's selection.
  State.InterruptMode = 31;
  Click(28, -31);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(MenuP.MenuLevel, 31);
  EXPECT_EQ(State.InterruptMode, 31);
}

TEST_F(DispatcherTest, CategorySwitchShowsTheTopMenuWithModeAndStepReset) {
  ShowStepMenu();
  State.InterruptMode = 7;
  Context.Selection = 28;
  Dispatcher.MenuBtnsBtnClick(Context);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Caption(1), "ファイル(L)");
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.CmdStep, 0);
  // The switch also ends the interrupt of category 7; the menu shown belongs to the pad's category
  // 28.
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_TRUE(Log.empty());
}

TEST_F(DispatcherTest, RememberedValuesAreResetOncePerHandler) {
  Dispatcher.ResetRememberedValues();
  // Handler 1 is registered for categories 0 and 1 but is reset once: two handlers give 2, not 3.
  EXPECT_EQ(Resets, 2);
}

TEST_F(DispatcherTest, LaterHandlerTakesOverACategoryAndOutOfRangeCategoriesAreIgnored) {
  // Only category 1 changes hands. Handler 1 must live on, since it still serves category 0, as
  // the second click shows.
  Dispatcher.AddHandler(std::make_unique<TRecordingHandler>(2, Log, Resets), {1, 31, -1});
  EXPECT_EQ(Dispatcher.HandlerOf(31), nullptr);
  EXPECT_EQ(Dispatcher.HandlerOf(-1), nullptr);
  Click(1, 5);
  Click(0, 5);
  ASSERT_EQ(Log.size(), 2u);
  EXPECT_EQ(Log[0].Handler, 2);
  EXPECT_EQ(Log[1].Handler, 1);
}

}  // namespace

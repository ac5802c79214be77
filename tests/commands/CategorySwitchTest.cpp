// The category switch: what it ends, loads, toggles and resets, and the
// write layers whose preset commands lead to other categories.

#include <cmath>

#include "tests/commands/EngineFixture.h"

namespace {

// Switches categories through Choose and checks what is left in State, the menu and the fake host
// afterwards. A running command is ended and its fields reset, an open interrupt is dropped, and
// repeating a choice while idle toggles a mode. The preset tests let the layer applied by one
// switch start a second one and check that this chain stops. The order of the Choose calls matters
// within a test, since a repeated choice acts differently from one made after another category.
TEST_F(EngineTest, SwitchEndsTheRunningCommandAndResetsItsState) {
  TProbeHandler& Line = Probe(5);
  MenuP.SetMenu({"a"}, true, "step", {0, 0, 0}, 31);
  TMvkData* Picked = Host.PutLine({0, 0}, {1, 1});
  State.CmdMode = 7;
  State.CmdStep = 4;
  State.RubberMode = 0;
  State.InputOptionFlags = 0x22;
  State.AngleInputState = 3;
  State.PickedEntity = State.PickedEntity2 = Picked;
  State.CommandMadeCount = 2;
  State.AutoSavePending = true;
  Ui.SetStatusText(1, "長さ：10.0");
  Choose(5);
  // The host is told 7, the mode that was running, so the command has to be ended before CmdMode
  // goes back to 0.
  EXPECT_EQ(Host.Ops.EndedModes, std::vector<int32_t>{7});
  EXPECT_EQ(Host.WindowsClosed, 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(MenuP.Prompt(), "◆始点指示◆ 任意(L) / 読取(R)");
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(State.RubberMode, 1);
  EXPECT_EQ(State.InputOptionFlags, 0);
  // The resting value of the angle input is 5, not 0.
  EXPECT_EQ(State.AngleInputState, 5);
  EXPECT_EQ(State.CommandMadeCount, 0);
  // The picks were the drawing's own lines: forgotten, never freed.
  EXPECT_EQ(State.PickedEntity, nullptr);
  EXPECT_EQ(State.PickedEntity2, nullptr);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(Host.AutoSaves, 1);
  EXPECT_EQ(Ui.StatusText(1), "");
  EXPECT_EQ(State.CurrentTextKind, 3);
  EXPECT_EQ(Line.Chosen, std::vector<bool>{false});
}

TEST_F(EngineTest, SwitchDuringAnInterruptEndsItWithoutRestoring) {
  MenuP.SetMenu({"a"}, true, "line step", {0, 0, 0}, 31);
  State.CmdMode = 1;
  State.CmdStep = 4;
  StartInterrupt(MenuP, State, 7);
  MenuP.SetMenu({"b"}, true, "rectangle", {0, 0, 0}, 2);
  Choose(21);
  EXPECT_EQ(State.InterruptMode, -1);
  // A restore would bring back step 4, level 31 and the prompt "line step" from before the
  // interrupt.
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(MenuP.Prompt(), "◆円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)");
}

TEST_F(EngineTest, GestureCodesFollowTheCategory) {
  // All rows run in one fixture, so each switch must also overwrite the codes of the row before: 2
  // follows 29 and has to clear its 10 and 12.
  const std::vector<std::pair<int, std::array<int32_t, 4>>> Cases = {
      {0, {10, 0, 12, 0}},  {1, {10, 0, 12, 0}},  {3, {10, 13, 12, 0}}, {5, {10, 11, 12, 14}},
      {7, {10, 11, 12, 14}}, {11, {10, 17, 15, 18}}, {12, {10, 0, 12, 0}}, {13, {0, 17, 0, 0}},
      {22, {10, 0, 12, 0}}, {24, {10, 0, 12, 14}}, {25, {10, 0, 12, 14}}, {27, {0, 16, 0, 14}},
      {29, {10, 0, 12, 0}}, {2, {0, 0, 0, 0}},    {28, {0, 0, 0, 0}}};
  for (const auto& [Category, Codes] : Cases) {
    Choose(Category);
    EXPECT_EQ(State.GestureCodes, Codes) << "category " << Category;
  }
}

TEST_F(EngineTest, ChoosingCopyOrEraseAgainWhileIdleTogglesTheCutMode) {
  for (const int Category : {1, 18}) {
    uint8_t& Mode = Category == 1 ? State.CutCopyMode : State.CutEraseMode;
    // This choice comes from another category, also in the second pass, where copy was chosen
    // last. It therefore switches without toggling.
    Choose(Category);
    EXPECT_EQ(Mode, 0);
    Choose(Category);
    EXPECT_EQ(Mode, 1) << Category;
    EXPECT_TRUE(MenuP.Prompt().startsWith(Category == 1 ? "◆切取複写" : "◆切取消去")) << MenuP.Prompt().toStdString();
    EXPECT_TRUE(MenuP.Prompt().endsWith("任意(L) / 読取(R)"));
    Choose(Category);
    EXPECT_EQ(Mode, 0);
    // Chosen again while a step is pending: no toggle, the mode goes to 0.
    Choose(Category);
    EXPECT_EQ(Mode, 1);
    State.CmdMode = 35;
    Choose(Category);
    EXPECT_EQ(Mode, 0);
  }
}

TEST_F(EngineTest, ChoosingTheCrossLineAgainWhileIdleTogglesTheStepAngle) {
  Choose(3);
  EXPECT_EQ(Caption(4), "１ｽﾃｯﾌﾟの角度【90度】");
  Choose(3);
  EXPECT_EQ(Caption(4), "１ｽﾃｯﾌﾟの角度【15度】");
  // Category 5 comes between so that the next choice of 3 is no repeat. The 15 degrees must
  // outlive the detour.
  Choose(5);
  Choose(3);  // from another category: only the caption
  EXPECT_EQ(Caption(4), "１ｽﾃｯﾌﾟの角度【15度】");
  Choose(3);
  EXPECT_EQ(Caption(4), "１ｽﾃｯﾌﾟの角度【90度】");
}

TEST_F(EngineTest, WriteLayerPresetCommandEndsInThatCategory) {
  Probe(25);
  Host.WriteLayers = {6, 0, 9, 0};  // hatch on layer 6, text on layer 9
  Host.LayerCommands = {{6, 25}};
  // Category 4 applies layer 6, whose command chooses 25. That applies layer 9, which has no
  // command, so the chain ends in 25 with its prompt.
  Choose(4);
  EXPECT_EQ(Host.AppliedLayers, (std::vector<int>{6, 9}));
  EXPECT_EQ(Host.Selected, std::vector<int>{25});
  EXPECT_EQ(MenuP.Prompt(), "◆文字位置ﾏｳｽ指示◆　水平(L,R)");
  EXPECT_EQ(State.PreviousCategory, 25);
}

TEST_F(EngineTest, PresetCommandsThatLeadBackAndForthEnd) {
  Host.WriteLayers = {6, 0, 9, 0};
  // Layer 9 leads back to category 4, so following every preset command would go 4, 25, 4, 25
  // without end.
  Host.LayerCommands = {{6, 25}, {9, 4}};
  Choose(4);
  // One preset switch from the user's choice; the nested one applies its
  // layer without running that layer's command.
  EXPECT_EQ(Host.Selected, std::vector<int>{25});
  EXPECT_EQ(Host.AppliedLayers, (std::vector<int>{6, 9}));
  EXPECT_EQ(State.PreviousCategory, 25);
}

TEST_F(EngineTest, CategoryWithoutHandlerSaysNothing) {
  Choose(14);
  EXPECT_EQ(Ui.StatusText(1), "");
  // A menu item sent while the category has no handler must stay just as silent as the choice
  // itself.
  Send(1);
  EXPECT_EQ(Ui.StatusText(1), "");
}

}  // namespace

// The parallel command (category 9) on the engine with a fake window.
#include <memory>

#include "commands/CmdParallel.h"
#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "operations/ParallelTools.h"
#include <QToolButton>

#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/panels/HachPanel.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineFixture.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class CmdParallelTest : public EngineTest {
 protected:
  CmdParallelTest() {
    auto Handler = std::make_unique<TCmdParallel>();
    Command = Handler.get();
    Dispatcher.AddHandler(std::move(Handler), {TCmdParallel::Category});
    Choose(TCmdParallel::Category);
    State.ParallelDistance = 910;
  }
  ~CmdParallelTest() override { DoubleLineState() = TDoubleLineState{}; }

  // A click at (X, Y) with Button (1 left, 2 right) at the shown level;
  // Kind and Index script what the pick finds (-1: nothing).
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // Picks line Index (new lines go first in the list).
  void PickLine(float X, float Y, int Button = 1, int Index = 0) {
    Host.Ops.Picks[lkLines] = Index;
    Host.Ops.Picks.erase(lkArcs);
    ClickAt(X, Y, Button);
  }
  void PickArc(float X, float Y, int Button = 1) {
    Host.Ops.Picks.erase(lkLines);
    Host.Ops.Picks[lkArcs] = 0;
    ClickAt(X, Y, Button);
  }
  void Enter(Extended V, int Count = 1) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = Count;
    Click.Value1 = V;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  TMvkArc* PutArc(TFPoint C, float R) {
    auto Arc = std::make_unique<TMvkArc>(C, 0, 0.0f, 0.0f, 0.0f, 1.0f, R, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    return Raw;
  }
  TMvkLine& LineAt(int i) { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(i)); }
  TMvkArc& ArcAt(int i) { return *static_cast<TMvkArc*>(Host.Doc(lkArcs).Item(i)); }

  TCmdParallel* Command = nullptr;
};

TEST_F(CmdParallelTest, TypedDistanceMakesOneParallelOnTheClickedSideAndEscTakesItBack) {
  Host.PutLine({0, 10}, {40, 10});
  PickLine(20, 10);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 12);
  EXPECT_EQ(Captions()[4], QStringLiteral("端点指定"));
  EXPECT_FALSE(State.KeyPreview);
  Enter(3);
  Enter(5);
  EXPECT_EQ(State.ParallelDistance, 5);
  struct Case {
    float ClickY;
    float LineY;
  };
  for (const Case C : {Case{12, 15}, Case{4, 5}}) {
    ClickAt(20, C.ClickY);
    ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
    EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{0, C.LineY}));
    EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{40, C.LineY}));
    EXPECT_EQ(MenuP.MenuLevel, 11);
    EXPECT_EQ(State.CmdMode, 0);
    Send(-11);
    EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
    EXPECT_EQ(MenuP.MenuLevel, 0);
    PickLine(20, 10);
  }
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("複線作成"), QStringLiteral("複線作成")}));
  EXPECT_EQ(Host.Undos, 2);
}

TEST_F(CmdParallelTest, ATypedDistancePushesThePreviousOneIntoThePresetsOnlyWhenItIsNoPreset) {
  Host.PutLine({0, 10}, {40, 10});
  PickLine(20, 10);
  const std::array<Extended, 6> Start = Command->Presets().Values();
  Enter(3);  // 910 is a preset already
  EXPECT_EQ(Command->Presets().Values(), Start);
  Enter(5);  // 3 is not: it goes first, the last drops out
  EXPECT_EQ(Command->Presets().Values(), (std::array<Extended, 6>{3, 910, 1820, 2730, 3640, 4550}));
  // A preset chosen on the panel (no count) is millimetres, and pushes 5.
  Enter(1820, 0);
  EXPECT_EQ(State.ParallelDistance, 1820);
  EXPECT_EQ(Command->Presets().Values(), (std::array<Extended, 6>{5, 3, 910, 1820, 2730, 3640}));
}

TEST_F(CmdParallelTest, DistancesOfNothingAreRefusedAndMakeNothing) {
  Host.PutLine({0, 10}, {40, 10});
  PickLine(20, 10);
  Enter(3);
  // Typed (a count): the box says why; a preset (no count) only beeps.
  for (const Extended Bad : {0.0L, -2.0L, 1e41L, 1e-50L}) {
    for (const int Count : {1, 0}) {
      if (Count == 1) Ui.AnswerMessage(mvk::mrOk);
      Enter(Bad, Count);
      EXPECT_EQ(State.ParallelDistance, 3);
    }
  }
  EXPECT_EQ(Ui.BeepCount(), 8);
  EXPECT_EQ(Ui.Messages().size(), 4);
  // Through a point on the base itself: no parallel over the base.
  Send(13);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  ClickAt(30, 10);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(Ui.BeepCount(), 9);
  ClickAt(60, 16);  // beyond the base's end
  ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{0, 16}));
}

TEST_F(CmdParallelTest, RightClickFillsParallelsUpToThePointerAndTheCountIsCapped) {
  Host.PutLine({0, 10}, {40, 10});
  PickLine(20, 10);
  Enter(3);
  ClickAt(20, 20, 2);  // 10 mm away: three 3 mm steps
  EXPECT_EQ(Host.Doc(lkLines).Count(), 4);
  EXPECT_EQ(Host.Counters[lkLines], 3);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  // Nearer than one step: nothing, and Esc has nothing to take back.
  PickLine(20, 10, 1, 3);
  ClickAt(20, 11, 2);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 4);
  Send(-11);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 4);
  // A tiny spacing stops at the cap.
  PickLine(20, 10, 1, 3);
  Enter(0.001L);
  ClickAt(20, 30, 2);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 4 + 1000);
}

TEST_F(CmdParallelTest, DistanceTakenFromALineAndAPoint) {
  Host.PutLine({0, 0}, {0, 30});   // measured
  Host.PutLine({0, 10}, {40, 10});  // base, index 0
  PickLine(20, 10);
  Send(14);
  EXPECT_EQ(MenuP.MenuLevel, 14);
  Host.Ops.Picks[lkLines] = 1;
  ClickAt(0, 5);
  EXPECT_EQ(MenuP.MenuLevel, 141);
  ClickAt(0, 20);  // on the measured line: no distance
  EXPECT_EQ(MenuP.MenuLevel, 141);
  EXPECT_EQ(Ui.BeepCount(), 1);
  ClickAt(7, 20);
  EXPECT_EQ(State.ParallelDistance, 7);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 12);
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(20, 12);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{0, 17}));
}

// The measured line is the user's last step: an undo under the command
// takes it out and the next closed step frees it with the redo it could no
// longer be. The point then measures nothing, and the held pick, freed, is
// never read (ASan guards the test).
TEST_F(CmdParallelTest, ALineUndoneAndFreedWhileHeldForTheDistanceIsLetGo) {
  Host.PutLine({0, 10}, {40, 10});  // base
  Host.UserStep(QStringLiteral("線"));
  ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
  Host.Ops.Picks[lkLines] = 1;
  ClickAt(20, 10);
  Send(14);
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(1.5F, 1.5F);
  ASSERT_EQ(MenuP.MenuLevel, 141);
  ASSERT_NE(State.PickedEntity, nullptr);
  Host.UndoStep(true);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  Host.UserStep(QStringLiteral("線"));
  const Extended Before = State.ParallelDistance;
  ClickAt(7, 20);
  EXPECT_EQ(State.PickedEntity, nullptr);
  EXPECT_EQ(State.ParallelDistance, Before);
  EXPECT_EQ(MenuP.MenuLevel, 141);
}

TEST_F(CmdParallelTest, StretchBetweenTwoPointsLimitsTheParallel) {
  Host.PutLine({0, 10}, {40, 10});
  PickLine(20, 10);
  Enter(2);
  Send(15);
  EXPECT_EQ(MenuP.MenuLevel, 15);
  ClickAt(10, 14);
  EXPECT_EQ(MenuP.MenuLevel, 151);
  EXPECT_EQ(State.CmdMode, 15);
  Send(-151);
  EXPECT_EQ(MenuP.MenuLevel, 15);
  ClickAt(10, 14);
  ClickAt(25, 3);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 12);
  ClickAt(20, 7);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{10, 8}));
  EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{25, 8}));
}

TEST_F(CmdParallelTest, AStretchLeftHalfwayGivesTheDoubleLineWidthsBack) {
  DoubleLineState().Widths = {7, 8};
  Host.PutLine({0, 10}, {40, 10});
  PickLine(20, 10);
  Enter(2);
  Send(15);
  ClickAt(10, 14);
  EXPECT_EQ(DoubleLineState().Widths, (std::array<Extended, 2>{2, 0}));
  Choose(TCmdParallel::Category);
  EXPECT_EQ(DoubleLineState().Widths, (std::array<Extended, 2>{7, 8}));
}

TEST_F(CmdParallelTest, ArcBaseMakesParallelCirclesFromItsOwnCopy) {
  PutArc({20, 20}, 5);
  PickArc(25, 20);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 13);
  EXPECT_EQ(Captions()[4], QString());  // no stretch for an arc
  ASSERT_NE(Command->ArcCopy(), nullptr);
  EXPECT_NE(Command->ArcCopy(), &ArcAt(0));
  Enter(2);
  ClickAt(20, 20, 2);  // no multiple mode for an arc
  EXPECT_EQ(Host.Doc(lkArcs).Count(), 1);
  Enter(6);
  const int Beeps = Ui.BeepCount();
  ClickAt(21, 20);  // inside, beyond the radius: refused with a beep
  EXPECT_EQ(Host.Doc(lkArcs).Count(), 1);
  EXPECT_EQ(Ui.BeepCount(), Beeps + 1);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  ClickAt(30, 20);
  ASSERT_EQ(Host.Doc(lkArcs).Count(), 2);
  EXPECT_FLOAT_EQ(ArcAt(0).GetRadius(), 11);
  EXPECT_EQ(ArcAt(0).State, stNormal);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("複円作成"));
  EXPECT_EQ(Host.Counters[lkArcs], 1);
  // Picks over picks and a category switch leave no copy behind (the
  // sanitizer's leak check sees any).
  PickArc(25, 20);
  Send(-1);
  EXPECT_EQ(Command->ArcCopy(), nullptr);
  PickArc(25, 20, 2);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  ClickAt(20, 27);
  EXPECT_FLOAT_EQ(ArcAt(0).GetRadius(), 7);
  PickArc(25, 20);
  Choose(TCmdParallel::Category);
  EXPECT_EQ(Command->ArcCopy(), nullptr);
}

TEST_F(CmdParallelTest, ANothingPickBeepsAndStays) {
  ClickAt(5, 5);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読み取り可能データ無し"));
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// In the real window the presets are the settings' distances, shown on the
// preset panel, and a preset chosen there feeds the running band.
class CmdParallelWindow : public EngineWindowTest {
 protected:
  TMainForm& Start() {
    TMainForm& F = StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
    F.MenuBtns->SetSelection(TCmdParallel::Category);
    // The preset row over the canvas, as the category's panel shows it.
    F.ShowHatchPanel(true, 0);
    F.CanvasP->PaintNow();
    return F;
  }
  void Send(int32_t Index, int Count = 0, Extended Value = 0) {
    Form->MenuPItemClick(Form->MenuP, Index, Count, Value, 0, {});
  }
};

TEST_F(CmdParallelWindow, TypedDistancePushesThePreviousIntoTheSettingsAndThePanel) {
  TMainForm& F = Start();
  auto Line = std::make_unique<TMvkLine>(TFPoint{10, 20}, 0, TFPoint{60, 20}, 1, 1, 0, 0, 0);
  F.Current().CurrentDoc->Lists[lkLines]->InsertInLayer(0, 0, std::move(Line));
  F.Command().MousePixel = F.CanvasP->WorldToScreen(TFPoint{30, 20});
  Send(1);
  ASSERT_EQ(F.MenuP->MenuLevel, 1);
  ASSERT_NE(F.HachP, nullptr);
  EXPECT_TRUE(F.HachP->IsPresetRow());
  Send(10, 1, 3);
  Send(10, 1, 5);
  const std::array<Extended, 6>& Presets = F.SettingsRecord().LDistances;
  EXPECT_EQ(Presets[0], 3);
  EXPECT_EQ(Presets[1], 910);
  EXPECT_EQ(F.HachP->Buttons[0]->text(), QStringLiteral("  3.000"));
  F.SelectDistancePreset(0);
  EXPECT_EQ(F.Command().ParallelDistance, 3);
  EXPECT_EQ(Presets[0], 5);
}

}  // namespace

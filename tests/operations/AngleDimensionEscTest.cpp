// Esc right after an angle dimension of the dimension command, with a
// window around the sub-mode: it takes back that dimension's own undo step
// and nothing else, and the counters follow what was really undone.
#include <gtest/gtest.h>
#include <memory>

#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "tests/commands/FakeCommandHost.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// The operations draw on the window's canvas, so the dimension's undo step
// lands in the window's undo log, as in the program.
class TOnWindowCanvas : public TFakeOperationHost {
 public:
  explicit TOnWindowCanvas(TMvkCanvasModel& Window) : Window(Window) {}
  TMvkCanvasModel& Canvas() override { return Window; }

 private:
  TMvkCanvasModel& Window;
};

// The dimension command's angle dimension from a vertex and two points,
// waiting for the vertex with the user's line drawn before it.
struct TDimensionRun {
  TDimensionRun() {
    Context.Host = &Window;
    Window.UserStep(QStringLiteral("線"));
    S.AngleInputState = 3;
    S.CmdStep = 8;
    Step(13);
  }

  void Step(int32_t Index) { Ops.AngleInput(Context, Index); }
  void ClickAt(float X, float Y) {
    S.MousePixel = Window.Model.WorldToScreen(TFPoint{X, Y});
    Step(MenuP.MenuLevel * 10 + 1);
  }
  // A right angle at (20, 20) from +X to +Y; the sub-mode then waits at
  // level 13 in mode 38.
  void MakeDimension() {
    ClickAt(20, 20);  // vertex
    ClickAt(30, 20);  // A
    ClickAt(20, 30);  // B
    ClickAt(26, 20);  // leader start
    ClickAt(25, 25);  // arc position
  }
  int Count(int Kind) { return Window.Doc(Kind).Count(); }

  mvk::TScopedScriptedUi Ui;
  TFakeCommandHost Window;
  TMvkOperations Ops{std::make_unique<TOnWindowCanvas>(Window.Model)};
  TCommandState S;
  TMenuPanel MenuP;
  TCommandContext Context{MenuP, S, 27};
};

TEST(AngleDimensionEsc, TakesBackTheDimensionJustMadeAndTheNextEscLeaves) {
  TDimensionRun R;
  R.MakeDimension();
  ASSERT_EQ(R.Count(lkSizes), 1);
  EXPECT_EQ(R.Window.Labels.back(), QStringLiteral("角度寸法作成"));
  EXPECT_EQ(R.Window.Counters[lkSizes], 1);
  EXPECT_EQ(R.S.CmdMode, 38);
  EXPECT_EQ(R.S.CommandMadeCount, 1);

  R.Step(-13);
  EXPECT_EQ(R.Window.Undos, 1);
  EXPECT_EQ(R.Count(lkSizes), 0);
  EXPECT_EQ(R.Count(lkLines), 1);  // the user's line stays
  EXPECT_EQ(R.Window.Counters[lkSizes], 0);
  EXPECT_EQ(R.S.CommandMadeCount, 0);
  EXPECT_EQ(R.S.CmdMode, 0);
  EXPECT_EQ(R.MenuP.MenuLevel, 13);

  R.Step(-13);
  EXPECT_EQ(R.Window.Undos, 1);
  EXPECT_EQ(R.Count(lkLines), 1);
  EXPECT_EQ(R.MenuP.MenuLevel, 4);
  EXPECT_EQ(R.S.AngleInputState, 5);
}

TEST(AngleDimensionEsc, LeavesAStepThatIsNotTheDimensionsAlone) {
  struct TCase {
    const char* Name;
    // What happens between the dimension and the Esc; the dimensions and
    // lines that are left then.
    void (*Between)(TFakeCommandHost&);
    int Dimensions;
    int Lines;
  };
  const TCase Cases[] = {
      // The undo button took the dimension back: the newest step is the
      // user's line from before the command.
      {"undo button", [](TFakeCommandHost& W) { W.UndoStep(true); }, 0, 1},
      // An interrupt drew a line after the dimension.
      {"later step", [](TFakeCommandHost& W) { W.UserStep(QStringLiteral("線")); }, 1, 2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDimensionRun R;
    R.MakeDimension();
    C.Between(R.Window);
    const int Undos = R.Window.Undos;
    const int Sizes = R.Window.Counters[lkSizes];

    R.Step(-13);
    EXPECT_EQ(R.Window.Undos, Undos);
    EXPECT_EQ(R.Count(lkSizes), C.Dimensions);
    EXPECT_EQ(R.Count(lkLines), C.Lines);
    EXPECT_EQ(R.Window.Counters[lkSizes], Sizes);
    EXPECT_EQ(R.S.CmdMode, 0);
    EXPECT_EQ(R.MenuP.MenuLevel, 13);

    // The next Esc leaves without undoing either.
    R.Step(-13);
    EXPECT_EQ(R.Window.Undos, Undos);
    EXPECT_EQ(R.Count(lkLines), C.Lines);
    EXPECT_EQ(R.MenuP.MenuLevel, 4);
  }
}

}  // namespace

// The erase command of category 19 on the engine with a fake window.
#include <cmath>
#include <numbers>

#include "commands/CmdErase.h"
#include "commands/CmdRangeErase.h"
#include "core/MvkPaint.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Tests erasing whole lines and arcs, erasing the part between two cuts, and, with a second
// fixture, erasing by window and erasing paints. In the first fixture a left click starts a
// partial erase and a right click erases the picked shape whole. The pick table names the shape;
// at the cut steps a left click cuts at the pointer and a right click at the fake's snap point.
// Each test follows the menu level, because the clicks and Esc derive their item index from it,
// and then checks geometry, labels, counters and undo.
class CmdEraseTest : public EngineTest {
 protected:
  CmdEraseTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdErase>(), {TCmdErase::Category});
    Choose(TCmdErase::Category);
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    // The index follows the level, so the same call means a pick at level 0 (1 or 2), the first
    // cut at level 1 (11 or 12) and the second cut at level 11 (111 or 112).
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void Esc() { Send(-MenuP.MenuLevel); }
  TMvkArc* PutArc(TFPoint C, float R, float Start, float End) {
    // The end angle goes before the start angle in the constructor, the reverse of this helper's
    // own parameters.
    auto Arc = std::make_unique<TMvkArc>(C, 0, 0.0f, End, Start, 1.0f, R, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    return Raw;
  }
  TMvkLine& LineAt(int i) { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(i)); }
  TMvkArc& ArcAt(int i) { return *static_cast<TMvkArc*>(Host.Doc(lkArcs).Item(i)); }
  QString Prompt() const { return MenuP.Prompt(); }
};

// The prompt of the top menu; the tests compare with it to see that Esc has led all the way back.
const QString kTop = QStringLiteral("◆線指示◆ 部分線消(L) / 線消(R)");

TEST_F(CmdEraseTest, RightClickErasesWholeAndEscTakesBackOnlyThatStepOnce) {
  Host.UserStep(QStringLiteral("線引き"));  // the user's own line, index 0
  Host.PutLine({10, 10}, {30, 10});        // put first: index 0
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(20, 10, 2);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("線消し"));
  EXPECT_EQ(Host.Counters[lkLines], -1);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Esc();
  ASSERT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(Host.Undos, 1);
  EXPECT_EQ(Prompt(), kTop);
  EXPECT_FALSE(MenuP.IsEscVisible());
  // A second Esc leaves the user's earlier step alone, and the undo log no
  // longer holds the erased line: undo takes back only the user's line.
  Esc();
  Send(0);
  EXPECT_EQ(Host.Undos, 1);
  // Two lines are left after the Esc. This undo takes the user's own step, leaving one; had the
  // erase still been in the log, the undo would have met it first.
  Host.UndoStep(true);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
}

TEST_F(CmdEraseTest, NothingUnderThePointerBeepsAndSaysSo) {
  ClickAt(20, 10, 2);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
  ClickAt(20, 10, 1);
  EXPECT_EQ(Ui.BeepCount(), 2);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// One partial erase of the line from (10, 10) to (50, 10). A1 and A2 are looked at only if a line
// is left, so the case that erases everything leaves them empty.
struct TLineCut {
  const char* Name;
  TFPoint First, Second;
  int Lines;                  // lines afterwards
  TFPoint A1, A2;             // the erased line's new ends (when kept)
  const char* Label;
};

// The cuts are sorted along the line before they are used, so 14 and 20 give the same result in
// either order: 10 to 14 is kept and 20 to 50 becomes a second line. A cut on an end only shortens
// the line, and cuts on both ends erase it, which is labelled as a whole erase.
TEST_F(CmdEraseTest, PartialEraseOfALine) {
  const TLineCut Cases[] = {
      {"inner cuts split", {14, 10}, {20, 10}, 2, {10, 10}, {14, 10}, "部分線消し"},
      {"reversed inner cuts", {20, 10}, {14, 10}, 2, {10, 10}, {14, 10}, "部分線消し"},
      {"cut from the first end", {10, 10}, {25, 10}, 1, {25, 10}, {50, 10}, "部分線消し"},
      {"cut to the second end", {25, 10}, {50, 10}, 1, {10, 10}, {25, 10}, "部分線消し"},
      {"both ends erase it", {50, 10}, {10, 10}, 0, {}, {}, "線消し"},
  };
  for (const TLineCut& C : Cases) {
    SCOPED_TRACE(C.Name);
    Host.Doc(lkLines).FreeAll();
    // The undo log and the labels are emptied along with the lines, since each case expects
    // exactly one label and, at its end, nothing more to undo.
    Host.Model.UndoList->Clear();
    Host.Labels.clear();
    Host.PutLine({10, 10}, {50, 10});
    Host.Ops.Picks[lkLines] = 0;
    ClickAt(30, 10);
    EXPECT_EQ(Prompt(), QStringLiteral("◆部分線消　始点指示◆ 任意(L) / 読取(R)"));
    Host.Ops.Snap = C.First;
    // The pointer is well off the line on purpose: with the right button the cut comes from the
    // snap point, not from the click.
    ClickAt(0, 0, 2);
    EXPECT_EQ(Prompt(), QStringLiteral("◆部分線消　終点指示◆ 任意(L) / 読取(R)"));
    Host.Ops.Snap = C.Second;
    ClickAt(0, 0, 2);
    ASSERT_EQ(Host.Doc(lkLines).Count(), C.Lines);
    ASSERT_EQ(Host.Labels.size(), 1u);
    EXPECT_EQ(Host.Labels[0], QString::fromUtf8(C.Label));
    EXPECT_TRUE(MenuP.IsEscVisible());
    if (C.Lines > 0) {
      // The kept part of the picked line; a split's second part runs on to
      // the far end.
      const TMvkLine* Kept = nullptr;
      for (int i = 0; i < C.Lines; ++i) {
        // The parts are found by their first end, so the test does not depend on where a split
        // puts its second line in the list.
        if (LineAt(i).GetPos() == C.A1) Kept = &LineAt(i);
      }
      ASSERT_NE(Kept, nullptr);
      EXPECT_EQ(Kept->GetEndPos(), C.A2);
      EXPECT_EQ(Kept->State, 0);
      if (C.Lines == 2) {
        const TMvkLine& Other = &LineAt(0) == Kept ? LineAt(1) : LineAt(0);
        EXPECT_EQ(Other.GetPos(), (TFPoint{20, 10}));
        EXPECT_EQ(Other.GetEndPos(), (TFPoint{50, 10}));
      }
    }
    // Esc brings the line back whole, through the undo log, once: the log
    // no longer holds it afterwards, so a further undo finds nothing.
    Host.Ops.Snap.reset();
    Send(0);
    ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
    EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{10, 10}));
    EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{50, 10}));
    Host.UndoStep(true);
    EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  }
}

// Refused cuts leave the menu level as it was, so the user can point again: 1 while the first cut
// is missing, 11 while the second is. Nothing is written to the undo log, and two Escs from level
// 11 lead back to the top and deselect the line.
TEST_F(CmdEraseTest, CutsOffTheLineOrAtOnePointAreRefused) {
  Host.PutLine({10, 10}, {50, 10});
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(30, 10);
  ClickAt(30, 20);  // beside the line
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("線上を指示してください"));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  ClickAt(20, 10);
  ClickAt(20, 10);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  EXPECT_EQ(MenuP.MenuLevel, 11);
  // A read point beyond the line's end does not lengthen the line.
  Host.Ops.Snap = TFPoint{60, 10};
  ClickAt(0, 0, 2);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("線上を指示してください"));
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{10, 10}));
  EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{50, 10}));
  EXPECT_EQ(Host.Model.UndoPending(), 0);
  // Esc lets the line go.
  Esc();
  Esc();
  EXPECT_EQ(LineAt(0).State, 0);
  EXPECT_EQ(Prompt(), kTop);
}

// On a closed circle the order of the cuts decides which part goes. From 90 degrees
// counterclockwise to 0 is 270 degrees, so the quarter from 0 to 90 is left; the opposite order
// would take that quarter instead. One cut-out leaves a single arc, so the count stays at 1.
TEST_F(CmdEraseTest, ACircleLosesThePartCounterClockwiseFromTheFirstCut) {
  PutArc({20, 20}, 10, 0, 2 * std::numbers::pi_v<float>);
  Host.Ops.Picks[lkArcs] = 0;
  ClickAt(30, 20);
  ClickAt(20, 30);  // 90 degrees
  EXPECT_EQ(Prompt(), QStringLiteral("◆円部分線消　左回り 終点指示◆ 任意(L) / 読取(R)"));
  ClickAt(30, 20);  // 0 degrees: the long way round is erased
  ASSERT_EQ(Host.Doc(lkArcs).Count(), 1);
  EXPECT_NEAR(ArcAt(0).StartAngle, 0.0f, 1e-5);
  EXPECT_NEAR(ArcAt(0).EndAngle, std::numbers::pi_v<float> / 2, 1e-5);
  ASSERT_EQ(Host.Labels.size(), 1u);
  EXPECT_EQ(Host.Labels[0], QStringLiteral("部分線消し"));
}

// On an open arc the order does not matter, unlike on a circle. Cuts at 2 and then 1 radian remove
// the part from 1 to 2, leaving 0 to 1 and 2 to pi. One arc has become two, so the counter rises
// by 1.
TEST_F(CmdEraseTest, AnArcIsCutInTheOrderOfItsOwnDirection) {
  PutArc({20, 20}, 10, 0, std::numbers::pi_v<float>);  // upper half
  Host.Ops.Picks[lkArcs] = 0;
  ClickAt(20, 30);
  // The later cut first: the part between them still goes.
  Host.Ops.Snap = TFPoint{20 + 10 * std::cos(2.0f), 20 + 10 * std::sin(2.0f)};
  ClickAt(0, 0, 2);
  Host.Ops.Snap = TFPoint{20 + 10 * std::cos(1.0f), 20 + 10 * std::sin(1.0f)};
  ClickAt(0, 0, 2);
  ASSERT_EQ(Host.Doc(lkArcs).Count(), 2);
  // The piece that still starts at 0 is the one cut at its end; the list order of the two is left
  // open.
  const TMvkArc& Kept = ArcAt(0).StartAngle == 0 ? ArcAt(0) : ArcAt(1);
  const TMvkArc& Piece = &Kept == &ArcAt(0) ? ArcAt(1) : ArcAt(0);
  EXPECT_NEAR(Kept.EndAngle, 1.0f, 1e-5);
  EXPECT_NEAR(Piece.StartAngle, 2.0f, 1e-5);
  EXPECT_NEAR(Piece.EndAngle, std::numbers::pi_v<float>, 1e-5);
  EXPECT_EQ(Host.Counters[lkArcs], 1);
}

// The first cut at 0.5 radians lies on the quarter arc, but 180 degrees does not. The second cut
// is refused without shortening the arc or leaving anything in the undo log.
TEST_F(CmdEraseTest, AnArcCutOutsideItsRangeIsRefused) {
  PutArc({20, 20}, 10, 0, std::numbers::pi_v<float> / 2);
  Host.Ops.Picks[lkArcs] = 0;
  ClickAt(30, 20);
  Host.Ops.Snap = TFPoint{20 + 10 * std::cos(0.5f), 20 + 10 * std::sin(0.5f)};
  ClickAt(0, 0, 2);
  Host.Ops.Snap = TFPoint{10, 20};  // 180 degrees, off the arc
  ClickAt(0, 0, 2);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("線上を指示してください"));
  EXPECT_EQ(Host.Doc(lkArcs).Count(), 1);
  EXPECT_NEAR(ArcAt(0).EndAngle, std::numbers::pi_v<float> / 2, 1e-6);
  EXPECT_EQ(Host.Model.UndoPending(), 0);
}

// A flatness of 0.5 makes this an ellipse. A left click treats it as if nothing were there and
// stays at level 0, so the right click that follows is still a pick from the top menu.
TEST_F(CmdEraseTest, AnEllipseIsNotCutButErasedWhole) {
  auto Ellipse = std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0.0f, 2 * std::numbers::pi_v<float>, 0.0f, 0.5f, 10.0f, 1, 1, 0, 0, 0);
  Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Ellipse));
  Host.Ops.Picks[lkArcs] = 0;
  ClickAt(30, 20);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
  ClickAt(30, 20, 2);
  EXPECT_EQ(Host.Doc(lkArcs).Count(), 0);
  EXPECT_EQ(Host.Counters[lkArcs], -1);
}

// Has only the range erase registered and already chosen, so a test's first click sets the
// window's first corner. Choosing the category once more while idle is therefore a second choice,
// which changes the mode.
class CmdRangeEraseTest : public EngineTest {
 protected:
  CmdRangeEraseTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdRangeErase>(), {TCmdRangeErase::Category});
    Choose(TCmdRangeErase::Category);
  }
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
};

TEST_F(CmdRangeEraseTest, AWindowErasesWhatLiesWhollyInsideInOneStep) {
  Host.PutLine({10, 10}, {20, 10});
  Host.PutLine({10, 15}, {40, 15});  // crosses the border: kept
  ClickAt(5, 5);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆線類◆　終点指示(L) / 範囲確定(R)"));
  EXPECT_EQ(State.CmdMode, 35);
  // The right button closes the window and goes straight to level 113, where item 1131 erases. The
  // window reaches x = 30, so the line ending at 20 goes and the one running on to 40 stays.
  ClickAt(30, 20, 2);
  EXPECT_EQ(MenuP.MenuLevel, 113);
  Send(1131);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("消去")}));
  EXPECT_EQ(Host.Counters[lkLines], -1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// The texts-only start shows [ESC]: Esc leads back to the top menu.
TEST_F(CmdRangeEraseTest, TheTextsOnlyStartGoesBackToTheTopMenuOnEsc) {
  Send(3);
  ASSERT_EQ(MenuP.Prompt(), QStringLiteral("◆消去範囲（文字のみ）始点ﾏｳｽ指示◆"));
  ASSERT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_FALSE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆消去範囲　始点ﾏｳｽ指示◆　線類(L) /線類＋文字(R)"));
  EXPECT_EQ(State.CmdStep, 0);
}

TEST_F(CmdRangeEraseTest, PaintsAreErasedOneByOneAndEscTakesTheLastBack) {
  auto Paint = std::make_unique<TMvkPaint>(TFPoint{10, 10}, 0, TFPoint{30, 30}, 0, 0x0000FF, 0, 0, 0);
  // The first corner is repeated at the end so that the fourth boundary line, from corner 3 to
  // corner 4, closes the square.
  const TFPoint Corners[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
  for (int i = 0; i < 4; ++i) {
    Paint->AppendBoundary(std::make_unique<TMvkLine>(Corners[i], 0, Corners[i + 1], 1, 1, 0, 0, 0));
  }
  Host.Doc(lkPaints).InsertInLayer(0, 0, std::move(Paint));
  Send(7);
  EXPECT_EQ(MenuP.MenuLevel, 7);
  // [ESC] from the first: it leads back to the top menu.
  EXPECT_TRUE(MenuP.IsEscVisible());
  // Nothing has been erased yet, so Esc leaves the level. After an erase the same index first
  // undoes it and stays at level 7, and only the next one leaves, which is why a single undo is
  // counted at the end.
  Send(-7);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Send(7);
  // The pen's cursor, and paints shown so that they can be clicked.
  EXPECT_EQ(Host.Cursors.back(), TFakeCommandHost::kPenCursor);
  EXPECT_TRUE(Host.PaintsShown);
  // Outside the square from 10 to 30, so no paint is hit; the miss beeps and level 7 stays open
  // for the next click.
  ClickAt(50, 50);
  EXPECT_EQ(Ui.BeepCount(), 1);
  ClickAt(20, 20);
  EXPECT_EQ(Host.Doc(lkPaints).Count(), 0);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("ペイント消去"));
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(-7);
  EXPECT_EQ(Host.Doc(lkPaints).Count(), 1);
  EXPECT_EQ(MenuP.MenuLevel, 7);
  Send(-7);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Host.Undos, 1);
}

// Two left clicks set the window and lead to level 11, where single shapes are picked. A miss with
// the left button beeps. A miss with the right button opens the step menu at the clicked pixel
// without a second beep, and the level stays, so the window is not lost.
TEST_F(CmdRangeEraseTest, AMissedTextPickOpensTheStepMenuAndAMissedShapePickBeeps) {
  ClickAt(5, 5);
  ClickAt(30, 20);
  ASSERT_EQ(MenuP.MenuLevel, 11);
  ClickAt(12, 12, 1);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
  EXPECT_TRUE(Host.StepMenus.empty());
  ClickAt(12, 12, 2);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Host.StepMenus, (std::vector<QPoint>{Host.Model.WorldToScreen(TFPoint{12, 12})}));
  EXPECT_EQ(MenuP.MenuLevel, 11);
}

TEST_F(CmdRangeEraseTest, TheCursorIsThePensWhileACutWindowIsShownAndTheCrossHairAfterEsc) {
  Choose(TCmdRangeErase::Category);  // again while idle: the cut-erase mode
  ASSERT_EQ(State.CutEraseMode, 1);
  // Choosing the category may set cursors too, so the log is emptied to hold only what drawing the
  // window sets.
  Host.Cursors.clear();
  ClickAt(5, 5);
  ClickAt(30, 20);
  // In the cut-erase mode the second left click leads to 113 at once; in the normal mode the same
  // two clicks stop at level 11.
  ASSERT_EQ(MenuP.MenuLevel, 113);
  EXPECT_EQ(Host.Cursors, (std::vector<int>{TFakeCommandHost::kPenCursor}));
  // Esc while the window is drawn brings the cross-hair back.
  Choose(TCmdRangeErase::Category);  // while a command runs: the normal mode
  ASSERT_EQ(State.CutEraseMode, 0);
  ClickAt(5, 5);
  Host.Cursors.clear();
  Send(-1);
  EXPECT_EQ(Host.Cursors, (std::vector<int>{TCmdRangeErase::Category}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

}  // namespace

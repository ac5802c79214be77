// The extend, corner and chamfer commands on the engine with a fake window.
#include "commands/CmdChamfer.h"
#include "commands/CmdCorner.h"
#include "commands/CmdExtend.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "operations/Chamfer.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Drives three editing handlers through one dispatcher and checks the edited geometry, the menu
// level, the undo labels and the way back by Esc. Each test chooses its command's category before
// it clicks. The helpers build the item index from the current menu level, so a step works only if
// the one before it reached the expected level. What a click hits comes from the fake's pick
// table, while the pointer position decides which end moves and where it goes. Lines go to the
// front of their list, so the one put last has index 0.
class CmdEditTest : public EngineTest {
 protected:
  CmdEditTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdExtend>(), {TCmdExtend::Category});
    Dispatcher.AddHandler(std::make_unique<TCmdCorner>(), {TCmdCorner::Category});
    Dispatcher.AddHandler(std::make_unique<TCmdChamfer>(), {TCmdChamfer::Category});
  }
  // The chamfer values live outside the fixture, so they are put back to their defaults here;
  // otherwise lengths typed in one test would still be set in the next.
  ~CmdEditTest() override { ChamferValues() = TChamferValues{}; }

  // A click at (X, Y) picking line Index of the list (the fake picks by table).
  void ClickLine(float X, float Y, int Index, int Button = 1) {
    Host.Ops.Picks[lkLines] = Index;
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    // A level's items are numbered by appending a digit to the level: the left button gives 1 at
    // level 0, 11 at level 1 and 111 at level 11.
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // The count stands between the two values: Enter(5, 2, 3) sends two numbers, 5 and 3. The index
  // ends in 0, which marks typed input at the current level, such as 10 at level 1.
  void Enter(Extended V1, int Count = 1, Extended V2 = 0) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = Count;
    Click.Value1 = V1;
    Click.Value2 = V2;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  // Esc is the negated level. At level 0 this is plain 0, the same index the tests send by hand to
  // undo from the top menu.
  void Esc() { Send(-MenuP.MenuLevel); }
  TMvkLine& LineAt(int i) { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(i)); }
};

// The first line picked is cut back by the first number and the second by the other: 5 along the
// horizontal, 3 up the vertical. The first Esc undoes the chamfer and stays at level 1; the second
// only leaves the level, so the undo count stays at 1.
TEST_F(CmdEditTest, ChamferTypedSidesGoToTheLinesInPickOrderAndEscTakesItBackOnce) {
  Choose(TCmdChamfer::Category);
  Host.PutLine({0, 0}, {0, 20});  // index 1 after the next
  Host.PutLine({0, 0}, {20, 0});  // index 0
  Send(1);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Enter(5, 2, 3);
  EXPECT_FLOAT_EQ(ChamferValues().SideLength1, 5);
  EXPECT_FLOAT_EQ(ChamferValues().SideLength2, 3);
  // The references are taken before the chamfer adds its own line, because the indexes may shift
  // then while the line objects stay.
  TMvkLine& Horizontal = LineAt(0);
  TMvkLine& Vertical = LineAt(1);
  ClickLine(10, 0, 0);
  EXPECT_EQ(MenuP.MenuLevel, 11);
  ClickLine(10, 0, 0);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一線です"));
  ClickLine(0, 10, 1);
  EXPECT_EQ(Horizontal.GetPos(), (TFPoint{5, 0}));
  EXPECT_EQ(Vertical.GetPos(), (TFPoint{0, 3}));
  EXPECT_EQ(Host.Doc(lkLines).Count(), 3);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("面取り")}));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Esc();
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_EQ(Horizontal.GetPos(), (TFPoint{0, 0}));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Esc();
  EXPECT_EQ(Host.Undos, 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(CmdEditTest, ChamferOfParallelLinesSaysItCannot) {
  Choose(TCmdChamfer::Category);
  ChamferValues().FaceLength = 10;
  Host.PutLine({0, 5}, {20, 5});
  Host.PutLine({0, 0}, {20, 0});
  Send(2);
  ClickLine(10, 0, 0);
  // The answer is queued before the click, since the message comes up while that click is handled.
  Ui.AnswerMessage(mvk::mrOk);
  ClickLine(10, 5, 1);
  EXPECT_EQ(Ui.Messages(), (QStringList{QStringLiteral("計算不能")}));
  EXPECT_EQ(Host.Labels.size(), 0u);
  EXPECT_EQ(LineAt(0).State, 0);
  EXPECT_EQ(MenuP.MenuLevel, 2);
}

TEST_F(CmdEditTest, CornerOfCollinearLinesLowersTheCounterAndEscTakesItBack) {
  Choose(TCmdCorner::Category);
  Host.PutLine({20, 0}, {30, 0});
  Host.PutLine({0, 0}, {10, 0});
  TMvkLine& First = LineAt(0);
  ClickLine(5, 0, 0);
  ClickLine(25, 0, 1);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 1);
  EXPECT_EQ(First.GetEndPos(), (TFPoint{30, 0}));
  EXPECT_EQ(Host.Counters[lkLines], -1);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
  EXPECT_FALSE(MenuP.IsEscVisible());
}

// Parallel lines have no corner. The refusal keeps level 1 and the selection, so that another
// second line can be picked; Esc then releases the first.
TEST_F(CmdEditTest, CornerThatCannotBeMadeKeepsTheFirstPick) {
  Choose(TCmdCorner::Category);
  Host.PutLine({0, 5}, {10, 5});
  Host.PutLine({0, 0}, {10, 0});
  ClickLine(5, 0, 0);
  ClickLine(5, 5, 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("計算不能"));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(LineAt(0).State, stSelected);
  Esc();
  EXPECT_EQ(LineAt(0).State, stNormal);
}

TEST_F(CmdEditTest, TypedLengthThatWouldTurnTheLineOverIsRefused) {
  Choose(TCmdExtend::Category);
  Host.PutLine({0, 0}, {20, 0});
  ClickLine(18, 0, 0);  // the second end moves
  Send(13);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_FALSE(MenuP.NoNegative);
  for (const Extended Bad : {-20.0L, -25.0L}) {
    Enter(Bad);
    EXPECT_EQ(Ui.StatusText(1), QStringLiteral("許容範囲外の数値です"));
    EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{20, 0}));
  }
  Enter(-5);
  EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{15, 0}));
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("線伸縮（指定寸法）"));
  // The total length is taken from the fixed end.
  ClickLine(1, 0, 0);  // now the first end moves
  Send(14);
  EXPECT_TRUE(MenuP.NoNegative);
  // The fixed end is now at 15, so a total length of 30 puts the first end at 15 - 30 = -15.
  Enter(30);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{-15, 0}));
}

TEST_F(CmdEditTest, AClickBesideTheLineExtendsItAlongItsOwnDirection) {
  Choose(TCmdExtend::Category);
  Host.PutLine({0, 0}, {10, 10});
  ClickLine(9, 9, 0);
  State.MousePixel = Host.Model.WorldToScreen(TFPoint{20, 16});
  // The new end is the foot of the click on the line's direction: for (20, 16) on the diagonal
  // that is (20 + 16) / 2 = 18 in both coordinates.
  Send(11);
  EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{18, 18}));
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("線伸縮"));
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{10, 10}));
}

TEST_F(CmdEditTest, BatchFenceBringsEveryCrossedLineToTheReferenceInOneStep) {
  Choose(TCmdExtend::Category);
  Host.PutLine({0, 30}, {10, 30});   // 3: parallel to nothing, crossed: extended
  Host.PutLine({0, 20}, {40, 20});   // 2: crosses the reference: trimmed
  Host.PutLine({0, 10}, {10, 10});   // 1: short: extended
  Host.PutLine({30, 0}, {30, 50});   // 0: the reference
  TMvkLine& Short = LineAt(1);
  TMvkLine& Across = LineAt(2);
  Send(3);
  ClickLine(30, 40, 0);
  EXPECT_EQ(MenuP.MenuLevel, 31);
  State.MousePixel = Host.Model.WorldToScreen(TFPoint{5, 5});
  Send(311);
  State.MousePixel = Host.Model.WorldToScreen(TFPoint{5, 35});
  // The fence runs along x = 5 from y = 5 to 35, so it crosses the lines at y = 10, 20 and 30.
  // Their second ends land on x = 30, whether they come from 10 or from 40. One label means one
  // undo step, and a single Esc restores them with the reference still selected.
  Send(3111);
  EXPECT_EQ(Short.GetEndPos(), (TFPoint{30, 10}));
  EXPECT_EQ(Across.GetEndPos(), (TFPoint{30, 20}));
  EXPECT_EQ(LineAt(3).GetEndPos(), (TFPoint{30, 30}));
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("一括線伸縮")}));
  EXPECT_EQ(MenuP.MenuLevel, 3);
  Esc();
  EXPECT_EQ(Short.GetEndPos(), (TFPoint{10, 10}));
  EXPECT_EQ(Across.GetEndPos(), (TFPoint{40, 20}));
  EXPECT_EQ(MenuP.MenuLevel, 31);
  EXPECT_EQ(LineAt(0).State, stSelected);
}

TEST_F(CmdEditTest, TheEndMoveGesturesMoveTheEndNearerTheDragStart) {
  struct TCase {
    const char* Name;
    int Category;
    int Level;  // of the new end point
  };
  for (const TCase& C : {TCase{"corner", TCmdCorner::Category, 3}, TCase{"extend", TCmdExtend::Category, 15}}) {
    SCOPED_TRACE(C.Name);
    Host.Doc(lkLines).FreeAll();
    Host.Model.UndoList->Clear();
    Choose(C.Category);
    Host.PutLine({0, 0}, {20, 0});
    Host.Ops.Picks[lkLines] = 0;
    // A right drag from near the first end, released elsewhere.
    State.MouseDownPixel = Host.Model.WorldToScreen(TFPoint{2, 0});
    // The release point is equally far from both ends, so it cannot decide which one moves. Only
    // the press point at (2, 0) can, and it lies nearer (0, 0); the other end becomes StartPoint.
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{10, 20});
    Host.Model.ControlCursor = 17;
    Send(2);
    // The cursor value holds only for the Send that ends the drag; it is put back so that the next
    // click is not taken as part of the gesture.
    Host.Model.ControlCursor = 0;
    EXPECT_EQ(MenuP.MenuLevel, C.Level);
    EXPECT_EQ(State.CmdMode, 8);
    EXPECT_EQ(State.StartPoint, (TFPoint{20, 0}));
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{5, 5});
    Send(C.Level * 10 + 1);
    EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{5, 5}));
    EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{20, 0}));
    EXPECT_EQ(Host.Labels.back(), QStringLiteral("線の端点移動"));
    EXPECT_EQ(LineAt(0).State, stNormal);
    EXPECT_TRUE(MenuP.IsEscVisible());
    Send(0);
    EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{0, 0}));
  }
}

// The first pick is at 60 degrees, nearer the end at 90, which then moves to 180. The second is at
// 15 degrees, nearer the start, which moves to 270; that arc runs through 0 to 90, so its start
// angle is larger than its end angle.
TEST_F(CmdEditTest, AnArcsEndNearerThePickFollowsTheClickRoundItsCircle) {
  constexpr float kPi = 3.14159265f;
  Choose(TCmdExtend::Category);
  struct TCase {
    const char* Name;
    TFPoint Pick, Click;
    float Start, End;
  };
  // A quarter arc of radius 10 about (20, 20) from 0 to 90 degrees.
  const TCase Cases[] = {
      {"picked near the end", {20 + 10 * 0.5f, 20 + 10 * 0.866f}, {10, 20}, 0, kPi},
      {"picked near the start", {20 + 10 * 0.966f, 20 + 10 * 0.259f}, {20, 10}, 3 * kPi / 2, kPi / 2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Host.Doc(lkArcs).FreeAll();
    // The constructor takes the end angle before the start angle.
    auto Arc = std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0.0f, kPi / 2, 0.0f, 1.0f, 10.0f, 1, 1, 0, 0, 0);
    TMvkArc* A = Arc.get();
    Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    Host.Ops.Picks[lkArcs] = 0;
    State.MousePixel = Host.Model.WorldToScreen(C.Pick);
    Send(1);
    EXPECT_EQ(MenuP.MenuLevel, 1);
    EXPECT_EQ(Caption(3), QString());  // no length items for an arc
    State.MousePixel = Host.Model.WorldToScreen(C.Click);
    Send(11);
    EXPECT_NEAR(A->StartAngle, C.Start, 1e-5);
    EXPECT_NEAR(A->EndAngle, C.End, 1e-5);
    EXPECT_EQ(Host.Labels.back(), QStringLiteral("線伸縮"));
  }
}

TEST_F(CmdEditTest, ADimensionsExtensionLineIsExtendedAsALineAndLoggedWithItsDimension) {
  Choose(TCmdExtend::Category);
  auto Size = std::make_unique<TMvkSize>(TFPoint{0, 0}, 0, 0, 0, TFPoint{20, 0}, 1, 0, 0, 0);
  Size->ExtLine1 = std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{0, 10}, 1, 1, 0, 0, 0);
  TMvkSize* Dim = Size.get();
  Host.Doc(lkSizes).InsertInLayer(0, 0, std::move(Size));
  // The pick at (0, 9) is nearer the extension line's end at (0, 10), so that end moves. The later
  // click at (3, 15) has its foot on the line at (0, 15).
  State.MousePixel = Host.Model.WorldToScreen(TFPoint{0, 9});
  Send(1);
  ASSERT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(Dim->State, stSelected);
  EXPECT_EQ(Caption(6), QString());  // an extension line is not broken
  State.MousePixel = Host.Model.WorldToScreen(TFPoint{3, 15});
  Send(11);
  EXPECT_EQ(Dim->ExtLine1->GetEndPos(), (TFPoint{0, 15}));
  EXPECT_EQ(Dim->State, stNormal);
  Send(0);
  EXPECT_EQ(Dim->ExtLine1->GetEndPos(), (TFPoint{0, 10}));
}

TEST_F(CmdEditTest, NumberFieldsOfferTheCalculatorWhenTheyAreShown) {
  // Chamfer: two numbers for the side lengths, one for the face and the
  // radius; a typed value shows the level again without a new offer.
  struct TCase {
    int Item;
    int Numbers;
  };
  for (const TCase C : {TCase{1, 2}, TCase{2, 1}, TCase{3, 1}}) {
    Choose(TCmdChamfer::Category);
    // Cleared after choosing the category, so that the log holds only what the item itself shows.
    Host.Calculators.clear();
    Send(C.Item);
    EXPECT_EQ(Host.Calculators, (std::vector<int>{C.Numbers})) << C.Item;
    Enter(4);
    EXPECT_EQ(Host.Calculators, (std::vector<int>{C.Numbers, 0})) << C.Item;
  }
  // Extend: the length level, and again when its mode item shows it anew.
  Choose(TCmdExtend::Category);
  Host.PutLine({0, 0}, {20, 0});
  ClickLine(18, 0, 0);
  Host.Calculators.clear();
  Send(13);
  EXPECT_EQ(Host.Calculators, (std::vector<int>{1}));
  Send(21);
  // The mode item logs a 0 and then a new offer of one number. It also switches to the total
  // length, which takes no negative input.
  EXPECT_EQ(Host.Calculators, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(MenuP.NoNegative);
}

}  // namespace

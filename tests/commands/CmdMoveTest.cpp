// The move and copy commands (categories 0 and 1) on the engine with a fake
// window: the steps a script cannot reach or see.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "commands/CmdMove.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"
#include "files/MvkCopyFile.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Two drawings: which one is current is all the command asks of them.
class TTwoDrawingHost : public TFakeCommandHost {
 public:
  const void* CurrentDocument() const override { return Current; }
  void KeepCopySourceRange() override { ++SourcesKept; }
  QString DataFolder() const override { return Folder; }
  int First = 0, Second = 0;
  const void* Current = &First;
  int SourcesKept = 0;
  QString Folder;
};

class CmdMoveTest : public EngineTest {
 protected:
  CmdMoveTest() {
    Context.Host = &Docs;
    Dispatcher.AddHandler(std::make_unique<TCmdMove>(), {TCmdMove::MoveCategory, TCmdMove::CopyCategory});
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Docs.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void Enter(Extended X, Extended Y = 0) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Value1 = X;
    Click.Value2 = Y;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  // The line (10,10)-(20,10) selected by a window confirmed with the right
  // button, the origin prompt shown.
  TMvkLine* SelectLine(int Category) {
    TMvkLine* Line = Docs.PutLine({10, 10}, {20, 10});
    Choose(Category);
    ClickAt(5, 5);
    ClickAt(25, 15, 2);
    EXPECT_EQ(MenuP.MenuLevel, 113);
    EXPECT_EQ(Line->State, stSelected);
    return Line;
  }
  // Menu events after the origin prompt: 0 a click at (30, 10), 1 a click
  // at (40, 30), 11330 the offset (5, 0) typed, 113610 the angle 90 typed,
  // others as sent.
  void Run(const std::vector<int>& Steps) {
    for (const int Step : Steps) {
      if (Step == 0) {
        ClickAt(30, 10);
      } else if (Step == 1) {
        ClickAt(40, 30);
      } else if (Step == 11330) {
        Enter(5, 0);
      } else if (Step == 113610) {
        Enter(90);
      } else {
        Send(Step);
      }
    }
  }
  TTwoDrawingHost Docs;
  const TMvkLine& CopyOf() const { return *static_cast<TMvkLine*>(Docs.Model.CopyLists[lkLines]->Item(0)); }
};

TEST_F(CmdMoveTest, AZeroScaleFactorIsRefusedAndEscUndoesAScale) {
  SelectLine(TCmdMove::MoveCategory);
  Send(1134);
  ClickAt(10, 10);
  ASSERT_EQ(MenuP.MenuLevel, 11341);
  for (const auto& Factors : {std::pair<Extended, Extended>{0, 2}, {2, 0}}) {
    Enter(Factors.first, Factors.second);
    EXPECT_EQ(MenuP.MenuLevel, 11341);
    EXPECT_EQ(CopyOf().GetEndPos(), (TFPoint{10, 0}));
  }
  EXPECT_GE(Ui.BeepCount(), 2);
  Enter(4, 2);
  EXPECT_EQ(MenuP.MenuLevel, 1131);
  EXPECT_EQ(CopyOf().GetEndPos(), (TFPoint{40, 0}));
  // Esc before placing takes the scale off the copy again.
  Send(-1131);
  EXPECT_EQ(MenuP.MenuLevel, 11341);
  EXPECT_NEAR(CopyOf().GetEndPos().X, 10, 1e-5);
}

TEST_F(CmdMoveTest, TypedOffsetIsScaledToPaperAndTurnedByTheAxisAngle) {
  Docs.Inv = 0.01;  // 1:100
  Docs.Model.CrossAngle = 1.5707963267948966;
  TMvkLine* Line = SelectLine(TCmdMove::MoveCategory);
  Send(1133);
  Enter(1000, 0);
  EXPECT_NEAR(Line->GetPos().X, 10, 1e-4);
  EXPECT_NEAR(Line->GetPos().Y, 20, 1e-4);
  EXPECT_EQ(Docs.Labels.back(), QStringLiteral("数値位置移動"));
}

struct TDirectionCase {
  int Presses;  // of the direction item
  TFPoint Placed;
};

class CmdMoveDirectionTest : public CmdMoveTest, public testing::WithParamInterface<TDirectionCase> {};

TEST_P(CmdMoveDirectionTest, TheCopyStaysOnTheAxisThroughTheOrigin) {
  TMvkLine* Line = SelectLine(TCmdMove::CopyCategory);
  ClickAt(10, 10);
  for (int i = 0; i < GetParam().Presses; ++i) Send(11313);
  ClickAt(40, 30);
  ASSERT_EQ(Docs.Doc(lkLines).Count(), 2);
  const auto& Copy = *static_cast<TMvkLine*>(Docs.Doc(lkLines).Item(Docs.Doc(lkLines).Item(0) == Line ? 1 : 0));
  EXPECT_EQ(Copy.GetPos(), GetParam().Placed);
  EXPECT_EQ(Copy.State, stNormal);
  EXPECT_EQ(Line->State, stSelected);
  EXPECT_EQ(Docs.Labels.back(), QStringLiteral("複写"));
  EXPECT_EQ(Docs.Counters[lkLines], 1);
}

// Free, X axis, Y axis, and free again after the third press.
INSTANTIATE_TEST_SUITE_P(Options, CmdMoveDirectionTest,
                         testing::Values(TDirectionCase{0, {40, 30}}, TDirectionCase{1, {40, 10}},
                                         TDirectionCase{2, {10, 30}}, TDirectionCase{3, {40, 30}}));

struct TTakeBackCase {
  const char* Name;
  std::vector<int> Steps;  // as CmdMoveTest::Run
  int Copies;              // made by the steps; Esc takes back the last
  int32_t LevelAfter;      // where Esc leads
};

void PrintTo(const TTakeBackCase& Case, std::ostream* Os) { *Os << Case.Name; }

class CmdCopyTakeBackTest : public CmdMoveTest, public testing::WithParamInterface<TTakeBackCase> {};

// The window's undo counts the copy off: the counter ends where it was
// before the last copy, not one copy lower.
TEST_P(CmdCopyTakeBackTest, EscTakesTheLastCopyBackAndCountsItOffOnce) {
  const TTakeBackCase& Case = GetParam();
  SelectLine(TCmdMove::CopyCategory);
  Run(Case.Steps);
  ASSERT_EQ(Docs.Counters[lkLines], Case.Copies);
  Send(-1131);
  EXPECT_EQ(Docs.Undos, 1);
  EXPECT_EQ(Docs.Doc(lkLines).Count(), Case.Copies);
  EXPECT_EQ(Docs.Counters[lkLines], Case.Copies - 1);
  EXPECT_EQ(MenuP.MenuLevel, Case.LevelAfter);
}

// Another part of the window closed a step after the copy: Esc leaves it,
// and the copy, alone.
TEST_P(CmdCopyTakeBackTest, EscNeverTakesBackAStepThatIsNotTheCommands) {
  const TTakeBackCase& Case = GetParam();
  SelectLine(TCmdMove::CopyCategory);
  Run(Case.Steps);
  Docs.UserStep(QStringLiteral("線引き"));
  const int Lines = Docs.Doc(lkLines).Count();
  Send(-1131);
  EXPECT_EQ(Docs.Undos, 0);
  EXPECT_EQ(Docs.Doc(lkLines).Count(), Lines);
  EXPECT_EQ(Docs.Counters[lkLines], Case.Copies);
  EXPECT_EQ(MenuP.MenuLevel, Case.LevelAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CmdCopyTakeBackTest,
    testing::Values(TTakeBackCase{"TypedOffset", {1133, 11330}, 1, 113}, TTakeBackCase{"Placed", {0, 1}, 1, 1131},
                    TTakeBackCase{"PlacedAgain", {0, 1, 11315}, 2, 1131},
                    TTakeBackCase{"Rotated", {1136, 0, 113610}, 1, 1131}),
    [](const testing::TestParamInfo<TTakeBackCase>& Info) { return std::string(Info.param.Name); });

struct TMoveBackCase {
  const char* Name;
  std::vector<int> Steps;  // as CmdMoveTest::Run
  TFPoint Moved;           // the line's first point after the move
  bool Foreign;            // another part of the window closed a step after the move
};

void PrintTo(const TMoveBackCase& Case, std::ostream* Os) { *Os << Case.Name; }

class CmdMoveBackTest : public CmdMoveTest, public testing::WithParamInterface<TMoveBackCase> {};

// Esc gives the line its place back only while the move is the newest step.
TEST_P(CmdMoveBackTest, EscTakesBackOnlyTheMovesOwnStep) {
  const TMoveBackCase& Case = GetParam();
  SelectLine(TCmdMove::MoveCategory);
  Run(Case.Steps);
  ASSERT_EQ(Docs.Doc(lkLines).Count(), 1);
  EXPECT_EQ(static_cast<TMvkLine*>(Docs.Doc(lkLines).Item(0))->GetPos(), Case.Moved);
  if (Case.Foreign) Docs.UserStep(QStringLiteral("線引き"));
  Send(-1131);
  EXPECT_EQ(Docs.Undos, Case.Foreign ? 0 : 1);
  // The user's line is put first in the bucket.
  const auto* Line = static_cast<TMvkLine*>(Docs.Doc(lkLines).Item(Case.Foreign ? 1 : 0));
  EXPECT_EQ(Line->GetPos(), Case.Foreign ? Case.Moved : (TFPoint{10, 10}));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CmdMoveBackTest,
    testing::Values(TMoveBackCase{"TypedOffset", {1133, 11330}, {15, 10}, false},
                    TMoveBackCase{"TypedOffsetUnderAnotherStep", {1133, 11330}, {15, 10}, true},
                    TMoveBackCase{"Placed", {0, 1}, {20, 30}, false},
                    TMoveBackCase{"PlacedUnderAnotherStep", {0, 1}, {20, 30}, true}),
    [](const testing::TestParamInfo<TMoveBackCase>& Info) { return std::string(Info.param.Name); });

TEST_F(CmdMoveTest, ACopyPlacedInAnotherDrawingLeavesTheSourceItsRange) {
  SelectLine(TCmdMove::CopyCategory);
  ClickAt(10, 10);
  EXPECT_EQ(State.CopySourceDoc, &Docs.First);
  Docs.Current = &Docs.Second;
  ClickAt(40, 30);
  EXPECT_EQ(Docs.Labels.back(), QStringLiteral("複写"));
  EXPECT_EQ(Docs.SourcesKept, 1);
  EXPECT_EQ(State.CmdMode, 0);
  // Neither "同図形別処理" nor "連続": the range lies in the other drawing.
  std::vector<QString> Items;
  MenuP.GetItemCaptions(Items);
  ASSERT_FALSE(Items.empty());
  EXPECT_TRUE(Items[0].endsWith(QStringLiteral("他図形処理")));
  for (const QString& Item : Items) {
    EXPECT_FALSE(Item.contains(QStringLiteral("同図形別処理")) || Item.contains(QStringLiteral("連続")));
  }
}

TEST_F(CmdMoveTest, EscWhilePlacingInAnotherDrawingEndsAtTheTopMenu) {
  SelectLine(TCmdMove::CopyCategory);
  ClickAt(10, 10);
  Docs.Current = &Docs.Second;
  Send(-1131);
  EXPECT_EQ(Docs.SourcesKept, 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
}

// The lines of the drawing as (start, end, state), in any order.
std::vector<std::tuple<float, float, float, float, int>> LinesOf(TMvkList& Lines) {
  std::vector<std::tuple<float, float, float, float, int>> Out;
  for (int i = 0; i < Lines.Count(); ++i) {
    const auto* L = static_cast<const TMvkLine*>(Lines.Item(i));
    Out.emplace_back(L->GetPos().X, L->GetPos().Y, L->GetEndPos().X, L->GetEndPos().Y, L->State);
  }
  std::sort(Out.begin(), Out.end());
  return Out;
}

TEST_F(CmdMoveTest, CopiedToTheCopyFileAndPastedOnceAtTheClick) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  Docs.Folder = Dir.path();
  Docs.PutLine({12, 12}, {18, 14});
  TMvkLine* Line = SelectLine(TCmdMove::CopyCategory);
  ClickAt(10, 10);
  ASSERT_EQ(MenuP.MenuLevel, 1131);
  Send(11316);  // "ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"
  EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("MvkTemp.ctp"))));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(Line->State, stRemembered);
  EXPECT_EQ(Docs.Doc(lkLines).Count(), 2);
  EXPECT_TRUE(Docs.Labels.empty()) << "writing the file changes nothing in the drawing";

  Docs.Model.ClearCopyLists(lkDots);
  Send(7);  // "貼付け"
  EXPECT_EQ(MenuP.MenuLevel, 1131);
  EXPECT_EQ(State.CmdStep, 21);
  EXPECT_EQ(Docs.Model.CopyLists[lkLines]->Count(), 2);
  EXPECT_EQ(Docs.Cursors.back(), TFakeCommandHost::kPenCursor);
  EXPECT_FALSE(Docs.PaintsShown);
  ClickAt(50, 40);
  using TRow = std::tuple<float, float, float, float, int>;
  const std::vector<TRow> Expected{TRow{10, 10, 20, 10, stRemembered}, TRow{12, 12, 18, 14, stRemembered},
                                   TRow{50, 40, 60, 40, stNormal}, TRow{52, 42, 58, 44, stNormal}};
  EXPECT_EQ(LinesOf(Docs.Doc(lkLines)), Expected);
  EXPECT_EQ(Docs.Labels.back(), QStringLiteral("複写"));
  EXPECT_EQ(Docs.Counters[lkLines], 2);
  // A paste places once: back at the top menu.
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdStep, 0);
  ClickAt(70, 40);
  EXPECT_EQ(Docs.Doc(lkLines).Count(), 4);
}

TEST_F(CmdMoveTest, ACopyFileThatCannotBeWrittenOrReadKeepsTheStep) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  // The data folder lies under a file: nothing can be written there.
  QFile Blocker(Dir.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  Docs.Folder = Dir.filePath(QStringLiteral("blocker/data"));
  SelectLine(TCmdMove::CopyCategory);
  ClickAt(10, 10);
  Ui.AnswerMessage(mvk::mrOk);
  Send(11316);
  EXPECT_EQ(Ui.Messages().size(), 1);
  // The floating copy stays in hand and can still be placed.
  EXPECT_EQ(MenuP.MenuLevel, 1131);
  EXPECT_EQ(State.CmdStep, 4);
  ClickAt(40, 10);
  EXPECT_EQ(Docs.Doc(lkLines).Count(), 2);
  Send(11314);  // "他図形処理"
  ASSERT_EQ(MenuP.MenuLevel, 0);

  // No copy file yet: a beep and the message, and the top menu stays.
  Docs.Folder = Dir.path();
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrOk);
  Send(7);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("データがありません")});
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(Docs.Model.CopyLists[lkLines]->Count(), 0);
}

TEST_F(CmdMoveTest, APastedPaintIsShownAndEscPlacesNothing) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  Docs.Folder = Dir.path();
  TCopyLists Lists = NewCopyLists();
  auto Paint = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{5, 5}, 0, 0x00ff00, stSelected, 0, 0);
  Paint->AppendBoundary(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{5, 5}, 1, 1, 0, 0, 0));
  Lists[lkPaints]->InsertData(std::move(Paint));
  QString Error;
  ASSERT_TRUE(WriteCopyFile(Dir.filePath(QStringLiteral("MvkTemp.ctp")), Lists, true, 1.0f, Error));
  Choose(TCmdMove::CopyCategory);
  Send(7);
  EXPECT_TRUE(Docs.PaintsShown);
  ASSERT_EQ(MenuP.MenuLevel, 1131);
  Send(-1131);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(Docs.Doc(lkPaints).Count(), 0);
  EXPECT_TRUE(Docs.Labels.empty());
}

TEST_F(CmdMoveTest, PickingSetsThePenCursorAndLeavingTheRangeRestoresTheCrossHair) {
  Docs.PutLine({10, 10}, {20, 10});
  Choose(TCmdMove::MoveCategory);
  const int Own = TCmdMove::MoveCategory, Pen = TFakeCommandHost::kPenCursor;
  Docs.Cursors.clear();
  ClickAt(5, 5);
  Send(-1);  // Esc at the range end
  ClickAt(5, 5);
  ClickAt(25, 15);  // left: on to adding and removing
  ASSERT_EQ(MenuP.MenuLevel, 11);
  Send(-11);  // back to the range end
  Send(-1);
  Send(4);  // "書込ﾚｲﾔ"
  Send(41);
  ASSERT_EQ(MenuP.MenuLevel, 11);
  Send(-11);
  Send(5);  // "前範囲"
  Send(113);
  ClickAt(10, 10);
  ClickAt(30, 10);
  Send(11314);  // "他図形処理"
  EXPECT_EQ(Docs.Cursors, (std::vector<int>{Own, Pen, Own, Own, Pen, Own, Pen, Own}));
}

struct TRefreshCase {
  const char* Name;
  int Category;
  std::vector<int> Steps;  // as CmdMoveTest::Run
  int Marks;
  int Grid;
};

class CmdMoveRefreshTest : public CmdMoveTest, public testing::WithParamInterface<TRefreshCase> {};

TEST_P(CmdMoveRefreshTest, TheGroupPanelFollowsWhereEntitiesLand) {
  SelectLine(GetParam().Category);
  Run(GetParam().Steps);
  EXPECT_EQ(Docs.GroupMarkRefreshes, GetParam().Marks);
  EXPECT_EQ(Docs.LayerGridRefreshes, GetParam().Grid);
}

// The move keeps each entity's own layer (nothing to refresh) unless the
// layer option is changed; the copy writes into the write layer.
INSTANTIATE_TEST_SUITE_P(
    Placements, CmdMoveRefreshTest,
    testing::Values(TRefreshCase{"MoveOwnLayer", TCmdMove::MoveCategory, {0, 0}, 0, 0},
                    TRefreshCase{"MoveWriteLayer", TCmdMove::MoveCategory, {0, 11315, 11315, 0}, 1, 1},
                    TRefreshCase{"CopyWriteLayer", TCmdMove::CopyCategory, {0, 0}, 1, 1},
                    TRefreshCase{"CopyAgain", TCmdMove::CopyCategory, {0, 0, 11315}, 1, 2},
                    TRefreshCase{"LayerMove", TCmdMove::MoveCategory, {1137}, 1, 1},
                    TRefreshCase{"RotateMove", TCmdMove::MoveCategory, {1136, 0, 113610}, 1, 0},
                    TRefreshCase{"RotateCopy", TCmdMove::CopyCategory, {1136, 0, 113610}, 1, 1},
                    TRefreshCase{"TypedOffset", TCmdMove::MoveCategory, {1133}, 0, 0}),
    [](const testing::TestParamInfo<TRefreshCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// An L-shaped outline: the line in the notch lies inside its bounding box
// but outside the polygon.
TEST_F(CmdMoveTest, APolygonRangeSelectsWhatTheClickedOutlineHolds) {
  TMvkLine* InFoot = Docs.PutLine({5, 5}, {15, 5});
  TMvkLine* InArm = Docs.PutLine({5, 30}, {10, 40});
  TMvkLine* InNotch = Docs.PutLine({30, 30}, {40, 40});
  Choose(TCmdMove::MoveCategory);
  Docs.Cursors.clear();
  Send(6);  // "多角形範囲"
  ASSERT_EQ(MenuP.MenuLevel, 6);
  EXPECT_EQ(Docs.Cursors, std::vector<int>{TFakeCommandHost::kPenCursor});
  ClickAt(0, 0);
  ASSERT_EQ(MenuP.MenuLevel, 61);
  EXPECT_EQ(State.CmdMode, 46);
  std::vector<QString> Items;
  MenuP.GetItemCaptions(Items);
  EXPECT_TRUE(std::all_of(Items.begin(), Items.end(), [](const QString& I) { return I.isEmpty(); }));
  for (const TFPoint P : {TFPoint{50, 0}, TFPoint{50, 20}, TFPoint{20, 20}, TFPoint{20, 50}, TFPoint{0, 50}}) {
    ClickAt(P.X, P.Y);
  }
  ClickAt(90, 90);  // a corner too many, taken back by Esc
  ASSERT_EQ(Docs.Collected.Count(), 6);
  Send(-61);
  EXPECT_EQ(Docs.Collected.Count(), 5);
  EXPECT_EQ(State.StartPoint, (TFPoint{0, 50}));
  EXPECT_EQ(MenuP.MenuLevel, 61);
  MenuP.GetItemCaptions(Items);
  EXPECT_TRUE(std::any_of(Items.begin(), Items.end(),
                          [](const QString& I) { return I.endsWith(QStringLiteral("範囲決定(線類)")); }));
  const auto* Newest = static_cast<const TMvkLine*>(Docs.Collected.Item(0));
  EXPECT_EQ(Newest->GetEndPos(), (TFPoint{0, 50}));
  EXPECT_EQ(Newest->LineType, 2);
  EXPECT_EQ(Newest->Color, 9);

  Send(614);  // "範囲決定(線類)"
  EXPECT_EQ(InFoot->State, stSelected);
  EXPECT_EQ(InArm->State, stSelected);
  EXPECT_EQ(InNotch->State, stNormal);
  EXPECT_EQ(Docs.Collected.Count(), 0) << "the outline is freed";
  EXPECT_EQ(MenuP.MenuLevel, 11);
  EXPECT_EQ(State.CmdStep, 12);
  // The selection moves like any other.
  Send(113);
  ClickAt(0, 0);
  ClickAt(100, 0);
  using TRow = std::tuple<float, float, float, float, int>;
  const std::vector<TRow> Expected{TRow{30, 30, 40, 40, stNormal}, TRow{105, 5, 115, 5, stSelected},
                                   TRow{105, 30, 110, 40, stSelected}};
  EXPECT_EQ(LinesOf(Docs.Doc(lkLines)), Expected);
}

struct TOutlineKindCase {
  int Item;
  bool Line;
  bool Text;
};

class CmdMoveOutlineKindTest : public CmdMoveTest, public testing::WithParamInterface<TOutlineKindCase> {};

TEST_P(CmdMoveOutlineKindTest, TheItemChoosesLinesTextsOrBoth) {
  TMvkLine* Line = Docs.PutLine({5, 5}, {15, 5});
  auto Owned = std::make_unique<TMvkText>(TFPoint{5, 10}, 0, 1, "ab", 0.0f, TFPoint{15, 14}, 0, 0, 0);
  TMvkText* Text = Owned.get();
  Docs.Doc(lkTexts).InsertInLayer(0, 0, std::move(Owned));
  Choose(TCmdMove::CopyCategory);
  Send(6);
  ClickAt(0, 0);
  for (const TFPoint P : {TFPoint{40, 0}, TFPoint{40, 40}, TFPoint{0, 40}}) ClickAt(P.X, P.Y);
  Send(GetParam().Item);
  EXPECT_EQ(Line->State == stSelected, GetParam().Line);
  EXPECT_EQ(Text->State == stSelected, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Items, CmdMoveOutlineKindTest,
                         testing::Values(TOutlineKindCase{613, true, true}, TOutlineKindCase{614, true, false},
                                         TOutlineKindCase{615, false, true}));

TEST_F(CmdMoveTest, AClickWithoutADragStartsAPolygonAndEscStepsBackOut) {
  Choose(TCmdMove::MoveCategory);
  ClickAt(10, 10);
  ClickAt(10, 10);  // the range end at the same pixel
  EXPECT_EQ(MenuP.MenuLevel, 61);
  EXPECT_EQ(State.CmdMode, 46);
  EXPECT_EQ(State.StartPoint, State.SecondPoint);
  Send(613);  // no side yet: nothing to select
  EXPECT_EQ(MenuP.MenuLevel, 61);
  Send(-61);
  EXPECT_EQ(MenuP.MenuLevel, 6);
  EXPECT_EQ(State.CmdMode, 0);
  Docs.Cursors.clear();
  Send(-6);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Docs.Cursors, std::vector<int>{TCmdMove::MoveCategory});
}

}  // namespace

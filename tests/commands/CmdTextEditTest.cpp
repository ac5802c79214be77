// The text edit command (category 24) on the engine with a fake window:
// the string of a text changed, a text moved (with the direction lock) and
// copied; misses, Esc at each level, Index 0 after each step, and the
// category switch while a text follows the mouse.

#include "commands/CmdTextEdit.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/MvkOperations.h"
#include "operations/TextTools.h"
#include "tests/commands/TextEngineFixture.h"

namespace {

const QString kEditPrompt = QStringLiteral("◆文字ﾏｳｽ指示◆　変更(L) / 移動(R)");
// Expected in status slot 1 after a click that hits no text. The slot keeps its old content
// between clicks, so a test that checks it in a loop has to clear it first.
const QString kNoData = QStringLiteral("読取可能データ無し");

// Stands in for the window's side of the command. It answers base point 1 with zero offsets, so a
// placed text's first point lands exactly on the click and the tests can compare coordinates
// directly.
class TEditTextHost : public TTextEditHost {
 public:
  int TextAnchor() const override { return 1; }
  std::array<int16_t, 6> TextAnchorOffsets() const override { return {}; }
  void EnvironmentSettings(int Page) override { Pages.push_back(Page); }
  std::vector<int> Pages;
};

class CmdTextEditTest : public TextEngineTest {
 protected:
  CmdTextEditTest() {
    // The assignment inside the argument keeps a raw pointer to the host while ownership goes to
    // the handler. Both raw pointers stay usable only while Dispatcher holds the handler.
    auto Edit = std::make_unique<TCmdTextEdit>(std::unique_ptr<TTextEditHost>(EditHost = new TEditTextHost));
    // Taken before the move on the next line, which leaves Edit empty.
    Handler = Edit.get();
    Dispatcher.AddHandler(std::move(Edit), {TCmdTextEdit::Category});
  }

  // A text of kind 3 with its first point at (X, Y), placed as the text
  // command places it (one undo step), then the edit command.
  TMvkText& Placed(const std::string& S, float X = 20, float Y = 20, bool Vertical = false) {
    std::array<TFPoint, 2> Box{};
    TMvkText* T = H.Model.TextTool(TFPoint{X, Y}, S, 3, Vertical ? TMvkText::VerticalFlag : 0, 1, {0, 0}, -1.0f,
                                   0.0f, 1, 1, false, Box);
    // The placing is a committed step of its own, so H.Labels already has an entry when a test
    // starts. Tests therefore compare against a stored count, or check that Esc does not reach
    // back to this step.
    H.CommitUndo(QStringLiteral("文字書込"));
    H.UpdateCounters(1, lkTexts);
    // Chosen last, so the command starts at its top menu with the text already in the drawing and
    // counted.
    Choose(TCmdTextEdit::Category);
    return *T;
  }
  // New texts go to the front of the list, so item 0 is the latest one. Tests use this after an
  // undo, where a reference from Placed may no longer be the object in the list.
  TMvkText& Newest() { return dynamic_cast<TMvkText&>(*Doc.Lists[lkTexts]->Item(0)); }

  TEditTextHost* EditHost = nullptr;
  TCmdTextEdit* Handler = nullptr;
};

TEST_F(CmdTextEditTest, AChangeRefitsATextOfItsOwnLengthAndEscTakesItBack) {
  TMvkText& T = Placed("ABC");
  const TFPoint First = T.GetPos();
  const Extended Own = Length(T);
  EXPECT_EQ(MenuP.Prompt(), kEditPrompt);
  ClickAt(21, 21);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("文字列 ="));
  EXPECT_EQ(MenuP.ComboText(), "ABC");
  EXPECT_EQ(State.CmdMode, kTextChangeMode);
  EnterText("WXYZ");
  EXPECT_EQ(T.Text, "WXYZ");
  EXPECT_EQ(T.State, stNormal);
  EXPECT_EQ(T.GetPos(), First);
  // Three letters become four of the same width, so a text at its natural length grows by 4/3. The
  // first point stays and only the end moves.
  EXPECT_NEAR(Length(T), Own * 4 / 3, 1e-4);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字変更"));
  EXPECT_EQ(State.CmdStep, 5);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.ItemLabels(4)->text().mid(1), QStringLiteral("フォント変更"));
  // What Index 0 does depends on the step just finished: after a change (CmdStep 5) it undoes the
  // change, after a move (CmdStep 7) it takes the text up again.
  Send(0);
  EXPECT_EQ(Newest().Text, "ABC");
  EXPECT_NEAR(Length(Newest()), Own, 1e-4);
  EXPECT_EQ(H.Undos, 1);
  // Nothing more of the command is left to take back.
  Send(0);
  // The placing step is still on the undo stack. A second Index 0 must not take it back, or the
  // text itself would vanish.
  EXPECT_EQ(H.Undos, 1);
  EXPECT_EQ(Texts(), 1);
}

TEST_F(CmdTextEditTest, AStretchedTextKeepsItsBaselineWhenItsStringChanges) {
  TMvkText& T = Placed("ABC");
  // Stretches the baseline to 20 mm, from (20, 20) to (40, 20), which is no longer the string's
  // own length. The change must then keep those 20 mm, even for the single letter "X".
  T.SetEndPos(TFPoint{40, 20});
  ClickAt(21, 21);
  EnterText("X");
  EXPECT_EQ(T.Text, "X");
  EXPECT_NEAR(Length(T), 20, 1e-4);
}

TEST_F(CmdTextEditTest, EscAfterAStepTheUserFollowedUpUndoesNothingOfTheUsers) {
  Placed("ABC");
  ClickAt(21, 21);
  EnterText("D");
  // Puts a step of the user's on top of the change. Esc may undo only when the command's own step
  // is the newest, so here it has to leave both steps alone.
  H.UserStep(QStringLiteral("線"));
  Send(0);
  EXPECT_EQ(H.Undos, 0);
  EXPECT_EQ(Newest().Text, "D");
}

TEST_F(CmdTextEditTest, AClickOnNoTextBeepsAndSaysSoAtEachPick) {
  Placed("ABC");
  struct TCase {
    int Level;
    int Button;
  };
  // Both buttons at the top menu (change, move) and both at level 3, the pick of the text to copy.
  for (const TCase C : {TCase{0, 1}, TCase{0, 2}, TCase{3, 1}, TCase{3, 2}}) {
    if (C.Level == 3) Item(3);
    const int Beeps = Ui.BeepCount();
    // Without this the message of the previous case would satisfy the check below.
    mvk::SetStatusText(1, QString());
    ClickAt(45, 33, C.Button);
    EXPECT_EQ(Ui.BeepCount(), Beeps + 1) << C.Level << C.Button;
    EXPECT_EQ(Ui.StatusText(1), kNoData);
    EXPECT_EQ(MenuP.MenuLevel, C.Level);
    EXPECT_EQ(State.CmdMode, 0);
    // Level 3 survives a miss, so Esc returns to the top menu before the next case starts.
    if (C.Level == 3) Esc();
  }
  EXPECT_EQ(Newest().State, stNormal);
}

TEST_F(CmdTextEditTest, AMovedTextFollowsHiddenIsPlacedByTheClickAndIndex0TakesItUpAgain) {
  TMvkText& T = Placed("ABC");
  const TFPoint First = T.GetPos();
  // Counted after the placing, so the check below sees the move alone, and sees it as exactly one
  // step.
  const int Steps = static_cast<int>(H.Labels.size());
  ClickAt(21, 21, 2);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(State.CmdMode, kTextMoveMode);
  // A text being moved stays in the drawing's list and is hidden by this state. Each way out of
  // the move therefore has to set it back to normal.
  EXPECT_EQ(T.State, stDeleted);
  EXPECT_EQ(MenuP.BasePointMark(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("ABC【f･3】"));
  // Moves the preview to a point other than the click that follows. The final position must come
  // from the click, not from where the preview was last drawn.
  Ops.DrawRubberBand(State, TFPoint{40, 30}, 15);
  ClickAt(First.X + 30, First.Y);
  EXPECT_EQ(T.State, stNormal);
  EXPECT_NEAR(T.GetPos().X, First.X + 30, 1e-4);
  EXPECT_NEAR(T.GetPos().Y, First.Y, 1e-4);
  EXPECT_EQ(static_cast<int>(H.Labels.size()), Steps + 1);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字移動"));
  EXPECT_EQ(State.CmdStep, 7);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
  // Takes the text up again instead of undoing: the undo count stays 0 and the text is hidden once
  // more.
  Send(0);
  EXPECT_EQ(H.Undos, 0);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(T.State, stDeleted);
  // Esc puts it back where it was when it was taken up.
  Esc();
  EXPECT_EQ(T.State, stNormal);
  EXPECT_NEAR(T.GetPos().X, First.X + 30, 1e-4);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
}

TEST_F(CmdTextEditTest, TheDirectionLockKeepsTheOtherCoordinateOfTheBasePoint) {
  // Direction 0 is free and lands on the click (35, 28). Direction 1 moves along X and keeps Y =
  // 20, giving (35, 20). Direction 2 moves along Y and keeps X = 20, giving (20, 28).
  struct TCase {
    int Presses;
    TFPoint Expected;
  };
  TMvkText& T = Placed("ABC");
  const std::array<TFPoint, 2> Start{T.GetPos(), T.EndPos};
  // The text starts at (20, 20); the click is at (35, 28).
  for (const TCase C : {TCase{0, {35, 28}}, TCase{1, {35, 20}}, TCase{2, {20, 28}}}) {
    // Item 3 is then pressed until the wanted direction is reached, so the case holds whatever
    // direction the previous move left behind.
    ClickAt(21, 21, 2);
    while (State.TextMoveDirection != C.Presses) Item(3);
    static const char* const kCaptions[] = {"【任意】方向", "【Ｘ軸】方向", "【Ｙ軸】方向"};
    EXPECT_EQ(MenuP.ItemLabels(3)->text().mid(1), QString::fromUtf8(kCaptions[C.Presses]));
    ClickAt(35, 28);
    EXPECT_NEAR(T.GetPos().X, C.Expected.X, 1e-4) << C.Presses;
    EXPECT_NEAR(T.GetPos().Y, C.Expected.Y, 1e-4) << C.Presses;
    // Puts both ends back without an undo step, so that the next pick at (21, 21) hits the text
    // again.
    T.SetBaseline(Start);
  }
}

TEST_F(CmdTextEditTest, EscAtEachLevelShowsTheHeldTextNormalAndGoesBackALevel) {
  TMvkText& T = Placed("ABC");
  const TFPoint First = T.GetPos();
  struct TCase {
    std::vector<int> Path;  // clicks (1, 2 at (21, 21)) and items (30 + tag) that lead to the level
    int Level;
    int After;
  };
  // For example {33, 1, 34} is item 3 (copy), a left click on the text, then item 4 (angle). That
  // reaches level 314, from where Esc leads to 31.
  const std::vector<TCase> Cases{{{1}, 1, 0},       {{2}, 2, 0},         {{2, 34}, 24, 2},
                                 {{33, 1}, 31, 3},  {{33, 1, 34}, 314, 31}, {{33}, 3, 0}};
  for (const TCase& C : Cases) {
    for (const int Step : C.Path) {
      if (Step > 30) {
        Item(Step - 30);
      } else {
        ClickAt(21, 21, Step);
      }
    }
    ASSERT_EQ(MenuP.MenuLevel, C.Level);
    Esc();
    EXPECT_EQ(MenuP.MenuLevel, C.After) << C.Level;
    // Two more are enough for the deepest path: after 314 to 31 there remain 31 to 3 and 3 to 0.
    for (int i = 0; i < 2 && MenuP.MenuLevel != 0; ++i) Esc();
    EXPECT_EQ(MenuP.MenuLevel, 0) << C.Level;
    EXPECT_EQ(T.State, stNormal) << C.Level;
    EXPECT_EQ(T.Text, "ABC");
    EXPECT_EQ(T.GetPos(), First);
    EXPECT_EQ(Texts(), 1);
    EXPECT_EQ(State.CmdMode, 0);
  }
  // The placing step was there to be undone all along, yet leaving a level must not touch it.
  EXPECT_EQ(H.Undos, 0);
}

TEST_F(CmdTextEditTest, TheBasePointCyclesAndTheMovedTextLandsWithTheChosenOne) {
  TMvkText& T = Placed("ABC");
  const Extended Long = Length(T);
  ClickAt(21, 21, 2);
  Item(5);
  EXPECT_EQ(EditHost->Pages, std::vector<int>{3});
  EXPECT_EQ(MenuP.MenuLevel, 2);
  // Ten presses from base point 1: up to 9, round to 1, and on to 2, which is the point the click
  // below uses.
  for (const int Expected : {2, 3, 4, 5, 6, 7, 8, 9, 1, 2}) {
    Item(6);
    EXPECT_EQ(State.TextAnchor, Expected);
    EXPECT_EQ(MenuP.BasePointMark(), Expected);
  }
  // Base point 2, the middle of the baseline, goes on the click.
  ClickAt(30, 10);
  EXPECT_EQ(T.Anchor, 2);
  // The middle of the baseline lies on X = 30, so the first point is half the length to its left.
  EXPECT_NEAR(T.GetPos().X, 30 - Long / 2, 1e-4);
  EXPECT_NEAR(T.GetPos().Y, 10, 1e-4);
}

TEST_F(CmdTextEditTest, ACategorySwitchShowsTheTextThatFollowedTheMouseWhereItWas) {
  TMvkText& T = Placed("ABC");
  const TFPoint First = T.GetPos();
  // The levels at which a text is held: moved, its angle asked, its string changed, and copied. A
  // switch of category at any of them must leave the text as it was.
  for (const int Level : {2, 24, 1, 31}) {
    Choose(TCmdTextEdit::Category);
    if (Level == 31) {
      Item(3);
      ClickAt(21, 21);
    } else {
      ClickAt(21, 21, Level == 1 ? 1 : 2);
    }
    if (Level == 24) Item(4);
    ASSERT_EQ(MenuP.MenuLevel, Level);
    Ops.DrawRubberBand(State, TFPoint{40, 30}, 15);
    Choose(5);
    EXPECT_EQ(T.State, stNormal) << Level;
    EXPECT_EQ(T.GetPos(), First);
    EXPECT_EQ(T.Text, "ABC");
  }
  EXPECT_EQ(Texts(), 1);
}

TEST_F(CmdTextEditTest, AFixedAngleTurnsTheMovedTextAndAnyAngleGivesItsOwnBack) {
  TMvkText& T = Placed("ABC");
  ClickAt(21, 21, 2);
  Item(4);
  EXPECT_EQ(MenuP.MenuLevel, 24);
  EXPECT_EQ(T.State, stNormal);
  // 390 is folded by a full turn to 30. The text, shown while the angle is typed, is then hidden
  // again as the move resumes.
  EnterNumber(390);
  EXPECT_EQ(State.TextAngle, 30);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(State.CmdMode, kTextMoveMode);
  EXPECT_EQ(T.State, stDeleted);
  ClickAt(30, 30);
  EXPECT_NEAR(T.Angle, 30 * RadiansPerDegree, 1e-6);
  Send(0);
  Item(4);
  // Clears the fixed angle, so the text keeps the angle it has. That is now 30 degrees from the
  // first placing, not the original 0.
  Item(1);
  EXPECT_EQ(State.InputOptionFlags & kTextFixedAngle, 0);
  ClickAt(30, 30);
  EXPECT_NEAR(T.Angle, 30 * RadiansPerDegree, 1e-6) << "its own angle now is the one it was given";
}

TEST_F(CmdTextEditTest, AMouseAngleFixesTheAngleAndACancelledOneAsksForItAgain) {
  TMvkText& T = Placed("ABC");
  ClickAt(21, 21, 2);
  Item(4);
  // Sends the operations to the recording fake, so no real angle input runs. The test plays its
  // part by setting AngleInputState and the result, then sending -1000 for a cancel or 1000 for a
  // finished angle.
  H.RealOps = &H.Ops;  // the sub-mode is scripted
  Item(2);
  EXPECT_EQ(H.Ops.AngleInputs, (std::vector<int32_t>{1}));
  EXPECT_EQ(State.AngleInputState, 3);
  EXPECT_EQ(T.State, stNormal) << "shown while the angle is asked";
  State.AngleInputState = 5;
  Send(-1000);
  EXPECT_EQ(MenuP.MenuLevel, 24);
  Item(2);
  State.AngleInputState = 5;
  AngleInputResult() = 33;
  Send(1000);
  EXPECT_EQ(State.TextAngle, 33);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(State.CmdMode, kTextMoveMode);
  EXPECT_EQ(T.State, stDeleted);
  // The placing click needs the real operations again.
  H.RealOps = &Ops;
  ClickAt(30, 30);
  EXPECT_NEAR(T.Angle, 33 * RadiansPerDegree, 1e-6);
}

TEST_F(CmdTextEditTest, ACopyOfAVerticalTextStaysVerticalAndEscTakesBackOnlyTheLastCopy) {
  TMvkText& Source = Placed("ABC", 20, 20, true);
  ASSERT_TRUE(Source.IsVertical());
  // The option is set to horizontal writing, so a vertical copy can only have got its direction
  // from the source. The check further down makes sure the copy leaves the option unchanged.
  State.CmdOption = 0;
  Item(3);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆複写文字ﾏｳｽ指示◆"));
  ClickAt(21, 21);
  ASSERT_EQ(MenuP.MenuLevel, 31);
  EXPECT_EQ(Source.State, stSelected);
  for (const float X : {40.0f, 60.0f}) {
    ClickAt(X, 20);
    EXPECT_EQ(MenuP.MenuLevel, 3);
    EXPECT_EQ(H.Labels.back(), QStringLiteral("文字複写"));
    EXPECT_EQ(State.CmdStep, 15);
    // After each copy the command is back at the pick, so the source must be clicked again before
    // the second one.
    if (X == 40) ClickAt(21, 21);
  }
  ASSERT_EQ(Texts(), 3);
  EXPECT_EQ(Source.State, stNormal);
  EXPECT_EQ(H.Counters[lkTexts], 3);
  const TMvkText& Copy = Newest();
  EXPECT_EQ(Copy.Kind, Source.Kind);
  EXPECT_EQ(Copy.Text, "ABC");
  EXPECT_EQ(Copy.Color, Source.Color);
  EXPECT_EQ(State.CmdOption, 0);
  Esc();
  EXPECT_EQ(Texts(), 2);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  // The first copy is an earlier step and stays; this Esc only leaves the level.
  Esc();
  EXPECT_EQ(Texts(), 2);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// Category 25 hands the text it just placed to the move as interrupt 24.
class CmdTextEditInterruptTest : public CmdTextEditTest {
 protected:
  TMvkText& HandedOver() {
    TMvkText& T = Placed("ABC");
    // The text command's top menu and its count of texts placed.
    Choose(25);
    State.CommandMadeCount = 1;
    // Saved while the text command's menu is up and before the interrupt is set, because this is
    // the state the move has to give back.
    SaveCommandState(MenuP, State);
    State.InterruptMode = TCmdTextEdit::Category;
    State.CmdStep = State.SavedCmdStep = 17;
    State.MousePixel = H.Model.WorldToScreen(TFPoint{21, 21});
    // Index 2 is a right click at the top menu. It picks the text under MousePixel, so the mouse
    // position has to be set first.
    Send(2);
    return T;
  }
};

TEST_F(CmdTextEditInterruptTest, ThePlacedMoveGivesTheTextCommandBack) {
  TMvkText& T = HandedOver();
  ASSERT_EQ(MenuP.MenuLevel, 2);
  ClickAt(30, 25);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.CmdStep, 17);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆文字位置ﾏｳｽ指示◆　水平(L,R)"));
  EXPECT_EQ(T.GetPos(), (TFPoint{30, 25}));
  EXPECT_EQ(T.State, stNormal);
  EXPECT_EQ(MenuP.ComboHistory().back(), "ABC");
}

TEST_F(CmdTextEditInterruptTest, EscTakesThePlacedTextBackAndReopensTheEntryWithItsString) {
  HandedOver();
  // Unlike Esc in an ordinary move, this undoes the placing and lowers the count of texts made
  // from 1 to 0. The string returns to the entry so that it need not be typed again.
  Esc();
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(H.Undos, 1);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.CommandMadeCount, 0);
  EXPECT_EQ(State.CmdMode, kTextEntryMode);
  EXPECT_EQ(MenuP.MenuLevel, 999);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("文字取込(L) 文字列 ="));
  EXPECT_EQ(MenuP.ComboText(), "ABC");
  EXPECT_EQ(State.PendingText, "ABC");
  EXPECT_NE(State.InputOptionFlags & kTextFixedAngle, 0);
}

}  // namespace

// The value texts of dimensions and the labels of survey points and lots.
class CmdTextEditLabelTest : public CmdTextEditTest {
 protected:
  // A text of kind 3 from (X, Y) along +X, 10 mm long.
  static std::unique_ptr<TMvkText> Label(float X, float Y, const std::string& S = "100") {
    return std::make_unique<TMvkText>(TFPoint{X, Y}, 0, 3, S, 0.0f, TFPoint{X + 10, Y}, 0, 0, 0);
  }
  // A dimension from (10, 10) to (30, 10) with its value text at (15, 12).
  TMvkSize& PutSize() {
    auto Size = std::make_unique<TMvkSize>(TFPoint{10, 10}, 0, 0, 0, TFPoint{30, 10}, 1, 0, 0, 0);
    Size->DimLine1 = std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{30, 10}, 1, 1, 0, 0, 0);
    // The baseline runs from (15, 12) to (25, 12), so the tests' click at (20, 13) falls just
    // above its middle.
    Size->Label = Label(15, 12);
    TMvkSize& Raw = *Size;
    Doc.Lists[lkSizes]->InsertInLayer(0, 0, std::move(Size));
    return Raw;
  }
  // A survey point of a shown kind with its shown label (number 1) at (15, 12).
  TMvkServey& PutSurvey() {
    auto Point = std::make_unique<TMvkServey>(TFPoint{12, 8}, "P", 2, 10, 1, 0.0f, 8, 12, 0, 0, 0);
    Point->Labels[1] = Label(15, 12, "A1");
    TMvkServey& Raw = *Point;
    H.Model.SurveyPoints->push_back(std::move(Point));
    return Raw;
  }
  // A lot with its shown owner label at (15, 12).
  TMvkText& PutLot() {
    auto Lot = std::make_unique<TMvkKakuti>();
    Lot->OwnerLabel = Label(15, 12, "OWNER");
    TMvkText& Raw = *Lot->OwnerLabel;
    H.Model.Parcels->push_back(std::move(Lot));
    // Whether owner labels are shown is a switch of the model, not of the lot.
    H.Model.ParcelLabelShown[2] = 1;
    return Raw;
  }
};

TEST_F(CmdTextEditLabelTest, TheValueTextOfADimensionChangesAsOneStepThatUndoTakesBack) {
  TMvkSize& Size = PutSize();
  Choose(TCmdTextEdit::Category);
  ClickAt(20, 13);
  ASSERT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(MenuP.ComboText(), "100");
  EXPECT_EQ(Size.State, stSelected);
  const int Steps = static_cast<int>(H.Labels.size());
  EnterText("250");
  EXPECT_EQ(Size.Label->Text, "250");
  EXPECT_EQ(Size.State, stNormal);
  EXPECT_EQ(Size.Label->State, stNormal);
  ASSERT_EQ(static_cast<int>(H.Labels.size()), Steps + 1);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("寸法文字変更"));
  H.UndoStep(true);
  EXPECT_EQ(Size.Label->Text, "100");
}

TEST_F(CmdTextEditLabelTest, ADimensionsValueTextIsMovedAsOneStepThatUndoTakesBack) {
  TMvkSize& Size = PutSize();
  TMvkText& Text = *Size.Label;
  Choose(TCmdTextEdit::Category);
  ClickAt(20, 13, 2);
  ASSERT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(Text.State, stDeleted);
  Ops.DrawRubberBand(State, TFPoint{40, 30}, 15);
  ClickAt(45, 12);
  EXPECT_NEAR(Text.GetPos().X, 45, 1e-4);
  EXPECT_NEAR(Text.GetPos().Y, 12, 1e-4);
  EXPECT_EQ(Text.State, stNormal);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("寸法文字移動"));
  // The dimension comes back whole, its value text where it was.
  H.UndoStep(true);
  // Read through the dimension and not through Text, since the undo may have replaced the label.
  EXPECT_NEAR(Size.Label->GetPos().X, 15, 1e-4);
}

// The label's owner is logged whole: the undo gives back the survey point
// or the lot with its label where it was.
TEST_F(CmdTextEditLabelTest, TheLabelsOfSurveyPointsAndLotsMoveAsOneStepThatUndoTakesBack) {
  for (const bool Survey : {true, false}) {
    if (Survey) {
      PutSurvey();
    } else {
      PutLot();
    }
    // Looks the label up through its owner on each call, because the undo brings back the whole
    // owner and an older reference might not survive it.
    const auto Moved = [this, Survey]() -> const TMvkText& {
      return Survey ? *H.Model.SurveyPoints->front()->Labels[1] : *H.Model.Parcels->front()->OwnerLabel;
    };
    Choose(TCmdTextEdit::Category);
    ClickAt(20, 13, 2);
    ASSERT_EQ(MenuP.MenuLevel, 2) << Survey;
    ClickAt(40, 30);
    EXPECT_EQ(H.Labels.back(), Survey ? QStringLiteral("測点文字移動") : QStringLiteral("文字移動"));
    EXPECT_GT(Moved().GetPos().Y, 25) << Survey;
    H.UndoStep(false);
    EXPECT_NEAR(Moved().GetPos().X, 15, 1e-4) << Survey;
    EXPECT_NEAR(Moved().GetPos().Y, 12, 1e-4) << Survey;
    // Leaves the command and empties both lists. The two labels share the same place, so a
    // leftover survey point could be picked instead of the lot.
    Choose(5);
    H.Model.SurveyPoints->clear();
    H.Model.Parcels->clear();
  }
}

TEST_F(CmdTextEditLabelTest, ACategorySwitchMidMoveLeavesTheValueTextVisibleWhereItWas) {
  TMvkSize& Size = PutSize();
  Choose(TCmdTextEdit::Category);
  ClickAt(20, 13, 2);
  ASSERT_EQ(MenuP.MenuLevel, 2);
  Ops.DrawRubberBand(State, TFPoint{40, 30}, 15);
  Choose(5);
  EXPECT_EQ(Size.Label->State, stNormal);
  EXPECT_NEAR(Size.Label->GetPos().X, 15, 1e-4);
  EXPECT_EQ(Size.State, stNormal) << "no longer shown as picked";
}

TEST_F(CmdTextEditLabelTest, AClickBesideEveryLabelBeepsAtTheChangeAndTheMove) {
  PutSize();
  PutSurvey();
  for (int Button : {1, 2}) {
    Choose(TCmdTextEdit::Category);
    const int Beeps = Ui.BeepCount();
    // The point is 1 mm from the dimension line at Y = 10, which shows that being near the
    // dimension itself does not count as hitting its value text.
    ClickAt(20, 9, Button);  // below the baselines
    EXPECT_EQ(Ui.BeepCount(), Beeps + 1) << Button;
    EXPECT_EQ(Ui.StatusText(1), kNoData);
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
}

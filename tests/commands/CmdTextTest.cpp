// The text command (category 25) on the engine with a fake window: a text
// placed by a click and Enter, refused when empty, cut when too long; the
// angle, turned and vertical writing; Esc in the entry and after a text;
// the memo pad's lines placed as a block.

#include <QComboBox>
#include <algorithm>
#include <span>

#include "commands/CmdText.h"
#include "commands/CmdTextEdit.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkNativeReader.h"
#include "files/MvkNativeWriter.h"
#include "operations/AngleInput.h"
#include "operations/MemoBlock.h"
#include "operations/MvkOperations.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"
#include "tests/commands/TextEngineFixture.h"

namespace {

const QString kPositionPrompt = QStringLiteral("◆文字位置ﾏｳｽ指示◆　水平(L,R)");
const QString kEntryPrompt = QStringLiteral("文字取込(L) 文字列 =");
constexpr Extended kDeg = RadiansPerDegree;

class TTextHost : public TTextCommandHost {
 public:
  int TextAnchor() const override { return Anchor; }
  std::array<int16_t, 6> TextAnchorOffsets() const override { return Offsets; }
  void EnableTextEntryBoxes(bool Enabled) override { BoxesEnabled = Enabled; }
  void EnvironmentSettings(int Page) override { Pages.push_back(Page); }
  void ShowPhraseList(bool Show) override { PhraseList.push_back(Show); }
  // The memo pad keeps its lines from one showing to the next; the user
  // ends it with its write (true) or closes it.
  bool RunMemoPad() override {
    ++MemoPadRuns;
    return MemoPadWrites;
  }
  std::vector<std::string> MemoLines() const override { return Memo; }
  int MemoAlignment() const override { return MemoAlign; }
  // The table window: each showing answers with TableWrites; a freed
  // window has no table any more.
  bool RunSimpleTable() override {
    ++TableRuns;
    Kept = TableWrites;
    return TableWrites;
  }
  bool ShowTableAgain() override {
    ++TableAgainRuns;
    return TableWrites;
  }
  TGridTable TableToPaste() const override { return Kept ? Table : TGridTable{}; }
  bool RunOnePointFont(int Kind) override {
    FontDialogKinds.push_back(Kind);
    return FontChanged;
  }
  bool FontChanged = true;
  std::vector<int> FontDialogKinds;
  void FreeTable() override {
    ++TableFrees;
    Kept = false;
  }
  bool TableWrites = true;
  bool Kept = false;
  TGridTable Table;
  int TableRuns = 0;
  int TableAgainRuns = 0;
  int TableFrees = 0;
  int Anchor = 1;
  int MemoPadRuns = 0;
  bool MemoPadWrites = true;
  std::vector<std::string> Memo{"ABC", "DE", "F"};
  int MemoAlign = 1;
  std::array<int16_t, 6> Offsets{};
  bool BoxesEnabled = true;
  std::vector<int> Pages;
  std::vector<bool> PhraseList;  // each call: shown or closed
};

// The text edit command's view of the drawing's base points, for the move
// the text command hands its texts to.
class TTextMoveHost : public TTextEditHost {
 public:
  int TextAnchor() const override { return 1; }
  std::array<int16_t, 6> TextAnchorOffsets() const override { return {}; }
  void EnvironmentSettings(int) override {}
};

class CmdTextTest : public TextEngineTest {
 protected:
  CmdTextTest() {
    auto Handler = std::make_unique<TCmdText>(std::unique_ptr<TTextCommandHost>(Text = new TTextHost));
    Dispatcher.AddHandler(std::move(Handler), {TCmdText::Category});
    Dispatcher.AddHandler(std::make_unique<TCmdTextEdit>(std::make_unique<TTextMoveHost>()), {TCmdTextEdit::Category});
    Choose(TCmdText::Category);
    // The block is the program's one; no earlier test's frame is shown here.
    MemoBlock().Lines.clear();
    MemoBlock().Block.FrameShown = false;
  }

  QString Prompt() const { return MenuP.Prompt(); }
  const TMvkText& NewestText() { return dynamic_cast<const TMvkText&>(*Doc.Lists[lkTexts]->Item(0)); }
  // A text typed at (20, 20) and placed.
  void Place(const std::string& S) {
    ClickAt(20, 20);
    EnterText(S);
  }

  TTextHost* Text = nullptr;
};

std::string Twice(const char* Utf8, int Count) {
  std::string S;
  for (int i = 0; i < Count; ++i) S += mvk::QStringToCp932(QString::fromUtf8(Utf8));
  return S;
}

TEST_F(CmdTextTest, AClickAndEnterPlaceOneTextOfTheCurrentKindAtItsBasePoint) {
  Text->Anchor = 3;
  Text->Offsets = {10, 20, 30, 40, 50, 60};
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_FALSE(MenuP.IsEscVisible());
  ClickAt(20, 20);
  EXPECT_EQ(Prompt(), kEntryPrompt);
  EXPECT_TRUE(MenuP.IsComboVisible());
  EXPECT_EQ(State.CmdMode, kTextEntryMode);
  EXPECT_FALSE(Text->BoxesEnabled);
  EXPECT_FALSE(State.KeyPreview);
  EXPECT_EQ(State.TextAnchorOffset, (std::array<int32_t, 2>{30, 40}));

  EnterText("ABC");
  ASSERT_EQ(Texts(), 1);
  const TMvkText& T = NewestText();
  EXPECT_EQ(T.Text, "ABC");
  EXPECT_EQ(T.Kind, H.ToolTextKind());
  EXPECT_EQ(T.Anchor, 3);
  EXPECT_EQ(T.Color, H.Model.CharSets[3].Color);
  // Base point 3 with its offset (3 mm along, 4 mm across) on the click.
  EXPECT_NEAR(T.EndPos.X, 23, 1e-4);
  EXPECT_NEAR(T.EndPos.Y, 24, 1e-4);
  EXPECT_EQ(State.PickedText, &T);
  EXPECT_EQ(H.Labels, (std::vector<QString>{QStringLiteral("文字書込")}));
  EXPECT_EQ(H.Counters[lkTexts], 1);
  EXPECT_EQ(State.CommandMadeCount, 1);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_TRUE(Text->BoxesEnabled);
  EXPECT_TRUE(State.KeyPreview);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.ComboHistory(), (std::vector<std::string>{"ABC"}));
}

TEST_F(CmdTextTest, EnterWithNoTextBeepsMakesNothingAndKeepsTheEntry) {
  ClickAt(20, 20);
  const int Beeps = Ui.BeepCount();
  EnterText("");
  EXPECT_EQ(Ui.BeepCount(), Beeps + 1);
  EXPECT_EQ(Texts(), 0);
  EXPECT_TRUE(H.Labels.empty());
  EXPECT_EQ(H.Counters[lkTexts], 0);
  EXPECT_EQ(State.CommandMadeCount, 0);
  EXPECT_EQ(State.CmdMode, kTextEntryMode);
  EXPECT_EQ(Prompt(), kEntryPrompt);
  EXPECT_TRUE(MenuP.IsComboVisible());
  // The entry goes on: the next text is placed where the click was.
  EnterText("X");
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(NewestText().GetPos(), (TFPoint{20, 20}));
  EXPECT_EQ(H.Counters[lkTexts], 1);
}

TEST_F(CmdTextTest, EscInTheEntryTakesThePreviewOffAndShowsTheTopMenu) {
  const QImage Before = H.Model.Screen.copy();
  ClickAt(20, 20);
  EXPECT_NE(H.Model.Screen, Before) << "the anchor mark";
  State.PendingText = "AB";  // typed: the combo redraws the preview
  Ops.DrawRubberBand(State, State.CurrentPoint, 15);
  Esc();
  EXPECT_EQ(H.Model.Screen, Before);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_TRUE(Text->BoxesEnabled);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_FALSE(MenuP.IsEscVisible());
  EXPECT_EQ(Texts(), 0);
}

TEST_F(CmdTextTest, TypedAnglesFoldIntoPlusMinus180AndTurnTheNextTexts) {
  struct TCase {
    Extended Typed;
    Extended Kept;
  };
  for (const TCase& C : {TCase{270, -90}, TCase{-200, 160}, TCase{180, 180}}) {
    Item(4);
    EXPECT_EQ(MenuP.MenuLevel, 4);
    EXPECT_FALSE(MenuP.NoNegative);
    EXPECT_TRUE(MenuP.AllowZero);
    EnterNumber(C.Typed);
    EXPECT_EQ(State.TextAngle, C.Kept) << static_cast<double>(C.Typed);
    EXPECT_EQ(H.Messages[1], QStringLiteral("角度 =") + QString::asprintf("%7.4f", static_cast<double>(C.Kept)));
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
  Item(4);
  EnterNumber(270);
  Place("ABC");
  ASSERT_EQ(Texts(), 1);
  EXPECT_NEAR(NewestText().Angle, -90 * kDeg, 1e-6);

  // "任意角度(L)" lets texts lie at their own angle again.
  Item(4);
  Item(1);
  EXPECT_EQ(H.Messages[1], QString());
  Place("D");
  EXPECT_NEAR(NewestText().Angle, 0, 1e-6);
}

TEST_F(CmdTextTest, AMouseAngleFixesTheAngleAndACancelledOneAsksForItAgain) {
  H.RealOps = &H.Ops;  // the sub-mode is scripted
  Item(4);
  Item(2);
  EXPECT_EQ(H.Ops.AngleInputs, (std::vector<int32_t>{1}));
  EXPECT_EQ(State.AngleInputState, 3);
  State.AngleInputState = 5;
  Send(-1000);
  EXPECT_EQ(MenuP.MenuLevel, 4);
  EXPECT_EQ(H.Calculators.back(), 1);
  Item(2);
  State.AngleInputState = 5;
  State.AnglePoint = TFPoint{30, 30};
  AngleInputResult() = 33;
  Send(1000);
  EXPECT_EQ(State.TextAngle, 33);
  EXPECT_NE(State.InputOptionFlags & kTextFixedAngle, 0);
  EXPECT_EQ(State.StartPoint, (TFPoint{30, 30}));
  EXPECT_EQ(H.Messages[1], QStringLiteral("角度 =33.0000"));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_TRUE(State.KeyPreview);
  H.RealOps = &Ops;
  Place("ABC");
  EXPECT_NEAR(NewestText().Angle, 33 * kDeg, 1e-6);
}

TEST_F(CmdTextTest, VerticalWritingAddsAHundredToTheKindAndTheToggleWrapsBack) {
  EXPECT_EQ(MenuP.ItemLabels(6)->text().mid(1), QStringLiteral("縦横切替【横字】"));
  Item(6);
  EXPECT_EQ(MenuP.ItemLabels(6)->text().mid(1), QStringLiteral("縦横切替【縦字】"));
  Place("ABC");
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(NewestText().Kind, H.ToolTextKind() + 100);
  EXPECT_EQ(MenuP.ItemLabels(6)->text().mid(1), QStringLiteral("縦横切替【縦字】"));
  Item(6);
  EXPECT_EQ(State.CmdOption, 0);
  EXPECT_EQ(MenuP.ItemLabels(6)->text().mid(1), QStringLiteral("縦横切替【横字】"));
}

TEST_F(CmdTextTest, TurnedTextsIgnoreTheFixedAngleUntilALevel0Click) {
  Item(4);
  EnterNumber(30);
  Item(3);
  EXPECT_EQ(Prompt(), QStringLiteral("◆文字位置ﾏｳｽ指示◆　垂直(L,R)"));
  Item(3);  // the writing toggle of level 3
  EXPECT_EQ(State.CmdOption, 100);
  Item(3);
  ClickAt(20, 20);
  EnterText("A");
  EXPECT_NEAR(NewestText().Angle, -90 * kDeg, 1e-6);
  // A click at level 0 clears the turn: the fixed 30 degrees apply.
  Place("B");
  EXPECT_NEAR(NewestText().Angle, 30 * kDeg, 1e-6);
  // Esc at level 3 clears it too.
  Item(3);
  Esc();
  EXPECT_EQ(State.InputOptionFlags & kTextRotated, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(CmdTextTest, ALongTextIsCutAtACharacterAndA255ByteTextSurvivesSavingAndReading) {
  // 127 two-byte characters and one letter: exactly what a text holds.
  const std::string Full = Twice("文", 127) + "A";
  ASSERT_EQ(Full.size(), 255u);
  Place(Full);
  // 150 two-byte characters: 300 bytes, kept as 127 whole characters.
  const std::string Long = Twice("字", 150);
  Place(Long);
  ASSERT_EQ(Texts(), 2);
  EXPECT_EQ(NewestText().Text, Long.substr(0, 254));
  EXPECT_EQ(State.PendingText, Long.substr(0, 254));
  EXPECT_EQ(H.Counters[lkTexts], 2);

  std::vector<uint8_t> Bytes;
  ASSERT_TRUE(WriteNativeDrawing(Bytes, Doc));
  TMvkWorkData Back("t.mvk", "/tmp/t.mvk");
  TNativeReadContext Ctx;
  ASSERT_EQ(ReadNativeDrawing(std::span<const uint8_t>(Bytes), Back, NativeModeOpen, Ctx), NativeReadOk);
  ASSERT_EQ(Back.Lists[lkTexts]->Count(), 2);
  std::vector<std::string> Read;
  for (int i = 0; i < 2; ++i) Read.push_back(dynamic_cast<const TMvkText&>(*Back.Lists[lkTexts]->Item(i)).Text);
  EXPECT_EQ(Read, (std::vector<std::string>{Long.substr(0, 254), Full}));
}

TEST_F(CmdTextTest, EntryItemsTakeATextToggleTheInputModeOpenThePhraseListAndTheTopItemsWork) {
  Place("ABC");
  ClickAt(40, 40);
  // Left click on the placed text: its string goes into the combo.
  ClickAt(21, 21);
  EXPECT_EQ(MenuP.ComboText(), "ABC");
  const int Beeps = Ui.BeepCount();
  ClickAt(60, 60);
  EXPECT_EQ(Ui.BeepCount(), Beeps + 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
  EXPECT_EQ(MenuP.ItemLabels(3)->text().mid(1), QStringLiteral("入力ﾓｰﾄﾞ【全角】"));
  Item(3);
  EXPECT_EQ(MenuP.ItemLabels(3)->text().mid(1), QStringLiteral("入力ﾓｰﾄﾞ【半角】"));
  EXPECT_EQ(MenuP.ItemLabels(4)->text().mid(1), QStringLiteral("ｵｰﾄｺﾝﾌﾟﾘｰﾄ【off】"));
  Item(4);
  EXPECT_EQ(MenuP.ItemLabels(4)->text().mid(1), QStringLiteral("ｵｰﾄｺﾝﾌﾟﾘｰﾄ【on】"));
  Item(2);
  EXPECT_EQ(Text->PhraseList, std::vector<bool>{true});
  EXPECT_EQ(State.CmdMode, kTextEntryMode);
  Esc();
  // The one-point font: a dialog left unchanged keeps the kind; a change
  // makes the next texts kind 0 until the item ends it.
  Text->FontChanged = false;
  Item(8);
  EXPECT_EQ(State.CurrentTextKind, H.ToolTextKind());
  EXPECT_EQ(H.Messages[0], QString());
  Text->FontChanged = true;
  Item(8);
  EXPECT_EQ(Text->FontDialogKinds, (std::vector<int>{H.ToolTextKind(), H.ToolTextKind()}));
  EXPECT_EQ(State.CurrentTextKind, 0);
  EXPECT_EQ(H.Messages[0], QStringLiteral("ワンポイントフォント"));
  EXPECT_EQ(MenuP.ItemLabels(8)->text().mid(1), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ解除"));
  Place("K");
  EXPECT_EQ(NewestText().Kind, 0);
  Item(8);
  EXPECT_EQ(State.CurrentTextKind, H.ToolTextKind());
  EXPECT_EQ(H.Messages[0], QString());
  EXPECT_EQ(MenuP.ItemLabels(8)->text().mid(1), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ"));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Item(7);
  EXPECT_EQ(Text->Pages, (std::vector<int>{3}));
}

TEST_F(CmdTextTest, EscAfterAPlacementHandsTheTextToTheMoveWhichGivesTheCommandBack) {
  Place("ABC");
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(State.InterruptMode, TCmdTextEdit::Category);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(H.Undos, 0);
  EXPECT_EQ(NewestText().State, 4) << "hidden while it follows the mouse";
  ClickAt(50, 30);
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(NewestText().GetPos(), (TFPoint{50, 30}));
  EXPECT_EQ(NewestText().State, 0);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字移動"));
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  // Esc again takes the same text up again.
  Send(0);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  ClickAt(60, 30);
  EXPECT_EQ(NewestText().GetPos(), (TFPoint{60, 30}));
  // An undone text is not taken up: Esc only shows the top menu.
  H.UndoStep(false);
  H.UndoStep(false);
  H.UndoStep(false);
  ASSERT_EQ(Texts(), 0);
  Send(0);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_FALSE(MenuP.IsEscVisible());
}

}  // namespace

TEST_F(CmdTextTest, ThePhraseListOpensFromTheEntryAndClosesWhenTheEntryIsLeft) {
  ClickAt(20, 20);
  Item(2);
  EXPECT_EQ(Text->PhraseList, std::vector<bool>{true});
  // The entry stays: a phrase clicked in the list arrives as its Enter.
  EXPECT_EQ(Prompt(), kEntryPrompt);
  EnterText("room");
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(NewestText().Text, "room");
  ClickAt(40, 40);
  Esc();
  EXPECT_EQ(Prompt(), kPositionPrompt);
  ASSERT_FALSE(Text->PhraseList.empty());
  EXPECT_FALSE(Text->PhraseList.back());
}

namespace {

const QString kMemoPrompt = QStringLiteral("◆文章位置ﾏｳｽ指示◆水平(L,R)　行間=");

// The memo block: the fake pad holds "ABC", "DE", "F"; the tool's kind 3 is
// 3.5 mm high.
class CmdTextMemoTest : public CmdTextTest {
 protected:
  // The texts of the drawing, top line first.
  std::vector<const TMvkText*> TextsTopDown() {
    std::vector<const TMvkText*> All;
    for (int i = 0; i < Texts(); ++i) All.push_back(dynamic_cast<const TMvkText*>(Doc.Lists[lkTexts]->Item(i)));
    std::sort(All.begin(), All.end(), [](const TMvkText* A, const TMvkText* B) { return A->GetPos().Y > B->GetPos().Y; });
    return All;
  }
  void ExpectBlockOffered() {
    EXPECT_EQ(State.CmdMode, MemoBlockMode);
    EXPECT_EQ(MenuP.MenuLevel, 5);
    EXPECT_EQ(Prompt(), kMemoPrompt);
    EXPECT_TRUE(MenuP.IsEscVisible());
    EXPECT_EQ(MenuP.BasePointMark(), State.MemoAnchor);
  }
  // The three lines with the block's top-left corner at (20, 50), two mm
  // apart: top line first, each 3.5 + 2 mm below the one before.
  void ExpectPlacedAtTopLeft20_50() {
    const auto Placed = TextsTopDown();
    ASSERT_EQ(Placed.size(), 3u);
    const std::vector<std::string> Strings{Placed[0]->Text, Placed[1]->Text, Placed[2]->Text};
    EXPECT_EQ(Strings, (std::vector<std::string>{"ABC", "DE", "F"}));
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(Placed[i]->GetPos().X, 20, 1e-3) << i;
      EXPECT_NEAR(Placed[i]->GetPos().Y, 46.5 - 5.5 * static_cast<double>(i), 1e-3) << i;
      EXPECT_EQ(Placed[i]->Kind, H.ToolTextKind());
      EXPECT_EQ(Placed[i]->Anchor, 1);
    }
  }
};

TEST_F(CmdTextMemoTest, ABlockHungFromItsTopLeftPlacesOneTextALineAsOneUndoStep) {
  Item(5);
  EXPECT_EQ(Text->MemoPadRuns, 1);
  ExpectBlockOffered();
  EXPECT_TRUE(MenuP.NoNegative);
  EXPECT_TRUE(MenuP.AllowZero);
  EnterNumber(2);
  EXPECT_EQ(State.MemoLinePitch, 2.0f);
  ExpectBlockOffered();
  // Three lines 3.5 mm high with 2 mm between them.
  EXPECT_NEAR(MemoBlock().Block.Height, 14.5, 1e-4);
  for (int i = 0; i < 6; ++i) Item(3);  // base point 1 -> 7, top-left
  EXPECT_EQ(State.MemoAnchor, 7);
  ClickAt(20, 50);
  ExpectPlacedAtTopLeft20_50();
  EXPECT_EQ(H.Labels, (std::vector<QString>{QStringLiteral("文章貼付")}));
  EXPECT_EQ(H.Counters[lkTexts], 3);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.CmdStep, 14);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Prompt(), kPositionPrompt);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.BasePointMark(), -1);
}

TEST_F(CmdTextMemoTest, ThePitchTakesZeroButNoMinus) {
  Item(5);
  struct TCase {
    Extended Typed;
    float Kept;
    double Height;
  };
  for (const TCase& C : {TCase{3, 3, 16.5}, TCase{-1, 3, 16.5}, TCase{0, 0, 10.5}}) {
    EnterNumber(C.Typed);
    EXPECT_EQ(State.MemoLinePitch, C.Kept) << static_cast<double>(C.Typed);
    EXPECT_NEAR(MemoBlock().Block.Height, C.Height, 1e-4) << static_cast<double>(C.Typed);
    ExpectBlockOffered();
  }
}

TEST_F(CmdTextMemoTest, TheBasePointCyclesFrom1To9AndBackTo1AndTheFrameFollowsIt) {
  H.Model.Colors[9] = 0x00FF00;  // a frame colour that shows in XOR on this screen
  Item(5);
  const QImage Offered = H.Model.Screen.copy();
  Ops.DrawRubberBand(State, TFPoint{30, 30}, 15);
  EXPECT_NE(H.Model.Screen, Offered) << "the frame";
  const TMvkLine& Frame = MemoBlock().Block.Frame;
  // Base point 1: the block's bottom-left corner on the mouse.
  EXPECT_EQ(Frame.EndPos.Y, 30.0f);
  EXPECT_EQ(Frame.Pos.X, 30.0f);
  std::vector<int> Seen;
  for (int i = 0; i < 9; ++i) {
    Item(3);
    Seen.push_back(State.MemoAnchor);
    EXPECT_EQ(MenuP.BasePointMark(), State.MemoAnchor);
  }
  EXPECT_EQ(Seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 1}));
  EXPECT_EQ(State.CmdStep, 7);
  EXPECT_EQ(H.Model.Screen, Offered) << "the first change takes the frame off";
  Item(3);
  Item(3);
  Item(3);
  Item(3);  // base point 5: the top-right corner on the mouse
  Ops.DrawRubberBand(State, TFPoint{30, 30}, 15);
  EXPECT_NEAR(Frame.Pos.Y, 30, 1e-4);
  EXPECT_NEAR(Frame.EndPos.X, 30, 1e-4);
  Ops.DrawRubberBand(State, TFPoint{50, 40}, 15);
  EXPECT_NEAR(Frame.EndPos.X, 50, 1e-4);
  // The category switch takes the frame off.
  Choose(5);
  EXPECT_EQ(H.Model.Screen, Offered);
  EXPECT_EQ(Texts(), 0);
}

TEST_F(CmdTextMemoTest, EscShowsThePadAgainAndClosingItLeavesTheBlock) {
  Text->MemoPadWrites = false;
  Item(5);
  EXPECT_EQ(Text->MemoPadRuns, 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);

  Text->MemoPadWrites = true;
  Item(5);
  Ops.DrawRubberBand(State, TFPoint{30, 30}, 15);
  Text->Memo = {"G", "H"};
  Esc();
  EXPECT_EQ(Text->MemoPadRuns, 3);
  ExpectBlockOffered();
  // Measured again: two lines now.
  EXPECT_NEAR(MemoBlock().Block.Height, 2 * 3.5 + 1, 1e-4);

  Text->MemoPadWrites = false;
  Esc();
  EXPECT_EQ(Text->MemoPadRuns, 4);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_FALSE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.BasePointMark(), -1);
  EXPECT_FALSE(MemoBlock().Block.FrameShown);
  EXPECT_EQ(Texts(), 0);
  EXPECT_TRUE(H.Labels.empty());
}

TEST_F(CmdTextMemoTest, EscAfterTheBlockTakesItBackAndOffersItAgain) {
  Item(5);
  EnterNumber(2);
  for (int i = 0; i < 6; ++i) Item(3);
  ClickAt(20, 50);
  ASSERT_EQ(Texts(), 3);
  Send(0);
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(H.Undos, 1);
  EXPECT_EQ(H.Counters[lkTexts], 0);
  ExpectBlockOffered();
  EXPECT_EQ(MenuP.BasePointMark(), 7);
  // Placed again where the user clicks now.
  ClickAt(20, 50);
  ExpectPlacedAtTopLeft20_50();
  EXPECT_EQ(H.Counters[lkTexts], 3);
  EXPECT_EQ(State.CmdStep, 14);
}

TEST_F(CmdTextMemoTest, TheBlockEndsAOnePointFont) {
  State.CurrentTextKind = 0;
  H.Messages[0] = QStringLiteral("ワンポイントフォント");
  Item(5);
  // Measured in the one-point font (2 mm high).
  EXPECT_NEAR(MemoBlock().Block.Height, 3 * 2 + 2 * 1, 1e-4);
  ClickAt(20, 50);
  ASSERT_EQ(Texts(), 3);
  for (const TMvkText* T : TextsTopDown()) EXPECT_EQ(T->Kind, 0);
  EXPECT_EQ(State.CurrentTextKind, H.ToolTextKind());
  EXPECT_EQ(H.Messages[0], QString());
  EXPECT_EQ(MenuP.ItemLabels(8)->text().mid(1), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ"));
}

// The simple table: the fake window's table has one body cell "X" 40 x 20
// pixels beside its fixed row and column; a blank of its font is 5 x 20.
class CmdTextTableTest : public CmdTextTest {
 protected:
  CmdTextTableTest() {
    TGridTable& G = Text->Table;
    G.Cols = G.Rows = 2;
    G.BlankWidth = 5;
    G.BlankHeight = 20;
    const TTableCellRect Rects[] = {{-16, -20, 0, 0}, {0, -20, 40, 0}, {-16, 0, 0, 20}, {0, 0, 40, 20}};
    for (const TTableCellRect& R : Rects) G.Cells.push_back(TTableCell{"", 0, R});
    G.Cells[3].Text = "X";
  }
  void ExpectTableOffered() {
    EXPECT_EQ(State.CmdMode, TablePasteMode);
    EXPECT_EQ(MenuP.MenuLevel, 9);
    EXPECT_EQ(Prompt(), QStringLiteral("◆表張付位置ﾏｳｽ指示◆水平(L,R)"));
    EXPECT_TRUE(MenuP.IsEscVisible());
    EXPECT_EQ(MenuP.BasePointMark(), State.MemoAnchor);
  }
  int Lines() { return Doc.Lists[lkLines]->Count(); }
};

TEST_F(CmdTextTableTest, AClickPastesTheTableAsOneStepAndEscTakesItBackAndOffersItAgain) {
  Item(9);
  EXPECT_EQ(Text->TableRuns, 1);
  ExpectTableOffered();
  ClickAt(20, 50);
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(NewestText().Text, "X");
  EXPECT_GE(Lines(), 4) << "the frame at least";
  EXPECT_EQ(H.Counters[lkTexts], 1);
  EXPECT_EQ(H.Counters[lkLines], Lines());
  EXPECT_EQ(H.Labels.back(), QStringLiteral("表貼付"));
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(MenuP.BasePointMark(), -1) << "no mark";
  EXPECT_EQ(Text->TableFrees, 0) << "the window is kept";

  Send(0);
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(H.Counters[lkTexts], 0);
  EXPECT_EQ(H.Counters[lkLines], 0);
  ExpectTableOffered();
  ClickAt(20, 50);
  EXPECT_EQ(Texts(), 1);
  // After a text the table's step is no longer the newest: Esc takes the
  // text up for moving and leaves the table.
  Place("ABC");
  Send(0);
  EXPECT_EQ(Texts(), 2);
  EXPECT_EQ(MenuP.MenuLevel, 2);
}

TEST_F(CmdTextTableTest, ClosingTheWindowFreesItAndEscAtTheTableShowsItAgain) {
  Text->TableWrites = false;
  Item(9);
  EXPECT_EQ(Text->TableFrees, 1);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);

  Text->TableWrites = true;
  Item(9);
  Esc();
  EXPECT_EQ(Text->TableAgainRuns, 1);
  ExpectTableOffered();
  // The base point cycles as the memo block's does.
  Item(3);
  EXPECT_EQ(State.MemoAnchor, 2);
  EXPECT_EQ(MenuP.BasePointMark(), 2);

  Text->TableWrites = false;
  Esc();
  EXPECT_EQ(Text->TableAgainRuns, 2);
  EXPECT_EQ(Text->TableFrees, 2);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Texts(), 0);
}

// The snap popup's "任意位置文字" in the text command: the window saves the
// command first, as its popup item does.
TEST_F(CmdTextTest, APopupTextIsPlacedAtTheFreePointMovedAndTheCommandComesBack) {
  Item(3);  // the turned level: its texts stay turned
  State.MousePixel = H.Model.WorldToScreen(TFPoint{30, 40});
  SaveCommandState(MenuP, State);
  State.SavedCmdStep = 17;
  Send(999);
  EXPECT_EQ(MenuP.MenuLevel, 999);
  EXPECT_EQ(Prompt(), kEntryPrompt);
  EXPECT_EQ(State.CmdMode, kTextEntryMode);
  // The entry's items work at the popup's level too.
  Item(2);
  EXPECT_EQ(Text->PhraseList, std::vector<bool>{true});
  const int Beeps = Ui.BeepCount();
  EnterText("");
  EXPECT_EQ(Ui.BeepCount(), Beeps + 1);
  EXPECT_EQ(MenuP.MenuLevel, 999);
  EnterText("P");
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(NewestText().Text, "P");
  EXPECT_NEAR(NewestText().Angle, -90 * kDeg, 1e-6);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字書込"));
  EXPECT_EQ(H.Counters[lkTexts], 1);
  // The text goes on to the move; its click places it and the command
  // the popup interrupted comes back.
  EXPECT_EQ(State.InterruptMode, TCmdTextEdit::Category);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(H.AutoDrawEnds, 0);
  ClickAt(60, 45);
  EXPECT_NEAR(NewestText().GetPos().X, 60, 1e-3);
  EXPECT_NEAR(NewestText().GetPos().Y, 45, 1e-3);
  EXPECT_EQ(H.AutoDrawEnds, 1) << "an automation client learns the interrupted step is done";
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_EQ(Prompt(), QStringLiteral("◆文字位置ﾏｳｽ指示◆　垂直(L,R)"));

  // "引出文字": the placed text goes on to get a leader.
  SaveCommandState(MenuP, State);
  State.SavedCmdStep = 2;
  Send(997);
  EXPECT_EQ(MenuP.MenuLevel, 997);
  EnterText("L");
  EXPECT_EQ(Texts(), 2);
  EXPECT_EQ(State.InterruptMode, TCmdTextEdit::Category);
  EXPECT_EQ(MenuP.MenuLevel, 81);
  EXPECT_EQ(Prompt(), QStringLiteral("◆文字引出始点ﾏｳｽ指示◆"));
  Esc();  // the leader is not wanted: the text goes and the entry is back
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(State.InterruptMode, -1);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);

  // Esc in a popup entry leaves it as the entry's own Esc does.
  SaveCommandState(MenuP, State);
  Send(999);
  Esc();
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Texts(), 1);
}

}  // namespace

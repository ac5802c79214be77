// The text command (category 25) on the engine with a fake window: a text
// placed by a click and Enter, refused when empty, cut when too long; the
// angle, turned and vertical writing; Esc in the entry and after a text.

#include <QComboBox>
#include <span>

#include "commands/CmdText.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkNativeReader.h"
#include "files/MvkNativeWriter.h"
#include "operations/AngleInput.h"
#include "operations/MvkOperations.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"
#include "tests/commands/EngineFixture.h"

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
  int Anchor = 1;
  std::array<int16_t, 6> Offsets{};
  bool BoxesEnabled = true;
  std::vector<int> Pages;
  std::vector<bool> PhraseList;  // each call: shown or closed
};

class TCounterHost : public TFakeCommandHost {
 public:
  void SetCounterMessage(int Line, const QString& Text) override { Messages[static_cast<std::size_t>(Line)] = Text; }
  std::array<QString, 3> Messages;
};

// A canvas-model host whose operations draw the real text bands.
class TBandHost : public TOperationHost {
 public:
  explicit TBandHost(TMvkCanvasModel& Model, TCommandState& S) : Model(Model), S(S) {}
  TMvkCanvasModel& Canvas() override { return Model; }
  TCommandState& State() override { return S; }
  bool LayerPickable(int, int) const override { return true; }
  bool LayerShown(int, int) const override { return true; }
  bool SnapReadsShownLayers() const override { return true; }
  bool AuxLinesHidden() const override { return false; }
  int GridReadMode() const override { return 0; }
  std::vector<const TMvkLine*> PaperFrameLines() const override { return {}; }
  void DrawPointMarker(QPoint) override {}
  Extended InvScale() const override { return 1; }
  TMvkCanvasModel& Model;
  TCommandState& S;
};

class CmdTextTest : public EngineTest {
 protected:
  CmdTextTest() : Ops(std::make_unique<TBandHost>(H.Model, State)) {
    Context.Host = &H;
    H.RealOps = &Ops;
    H.Model.AttachDocument(Doc);
    for (std::size_t Kind = 0; Kind < H.Model.CharSets.size(); ++Kind) {
      TCharSet& C = H.Model.CharSets[Kind];
      C.Height = C.Width = static_cast<int16_t>(20 + 5 * Kind);
      C.Color = static_cast<uint8_t>(1 + Kind % 6);
    }
    auto Handler = std::make_unique<TCmdText>(std::unique_ptr<TTextCommandHost>(Text = new TTextHost));
    Dispatcher.AddHandler(std::move(Handler), {TCmdText::Category});
    Choose(TCmdText::Category);
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void EnterText(const std::string& S) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.ValueS = S;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void EnterNumber(Extended Value) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = 1;
    Click.Value1 = Value;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void Item(int Tag) { Send(MenuP.MenuLevel * 10 + Tag); }
  void Esc() { Send(-MenuP.MenuLevel); }
  QString Prompt() const { return MenuP.Prompt(); }
  int Texts() { return Doc.Lists[lkTexts]->Count(); }
  const TMvkText& NewestText() { return dynamic_cast<const TMvkText&>(*Doc.Lists[lkTexts]->Item(0)); }
  // A text typed at (20, 20) and placed.
  void Place(const std::string& S) {
    ClickAt(20, 20);
    EnterText(S);
  }

  TMvkWorkData Doc{"t.mvk", "/tmp/t.mvk"};
  TCounterHost H;
  TMvkOperations Ops;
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

TEST_F(CmdTextTest, EntryItemsTakeATextToggleTheInputModeOpenThePhraseListAndLeaveTheUnbuiltToTheStatusBar) {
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
  for (int Tag : {5, 8, 9}) {
    mvk::SetStatusText(1, QString());
    Item(Tag);
    EXPECT_EQ(Ui.StatusText(1), QStringLiteral("このコマンドはまだ使用できません")) << Tag;
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
  Item(7);
  EXPECT_EQ(Text->Pages, (std::vector<int>{3}));
}

TEST_F(CmdTextTest, EscAfterAPlacementLeavesTheTextWhereItWas) {
  Place("ABC");
  EXPECT_TRUE(MenuP.IsEscVisible());
  Send(0);
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(H.Undos, 0);
  EXPECT_EQ(NewestText().GetPos(), (TFPoint{20, 20}));
  EXPECT_FALSE(MenuP.IsEscVisible());
  EXPECT_EQ(Prompt(), kPositionPrompt);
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

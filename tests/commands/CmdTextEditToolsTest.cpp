// Items 4, 6 and 7 of the text edit command (category 24) on the engine
// with a fake window: the kind and the look of texts, texts erased and even
// spacing; misses, and the steps Esc and Index 0 take back and must never
// take back.

#include <QImage>
#include <vector>

#include "tests/commands/TextEditToolsFixture.h"

namespace {

class CmdTextEditToolsTest : public TextEditToolsFixture {};

// ---- erase ----

TEST_F(CmdTextEditToolsTest, ErasedTextsGoOneStepEachAndEscBringsBackOnlyTheLast) {
  Placed("A", 20, 20);
  Placed("B", 20, 40);
  Item(6);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆消去文字ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)"));
  ClickAt(20.5f, 20.5f);
  EXPECT_EQ(MenuP.MenuLevel, 61);
  ClickAt(20.5f, 40.5f);
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字消去"));
  EXPECT_EQ(H.Counters[lkTexts], 0);
  Esc();
  EXPECT_EQ(Strings(), std::vector<std::string>{"B"});
  EXPECT_EQ(H.Counters[lkTexts], 1);
  EXPECT_EQ(MenuP.MenuLevel, 6);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Texts(), 1);
}

TEST_F(CmdTextEditToolsTest, AMissBeepsAtEachTextPickAndTheKindChangeAloneStaysSilent) {
  Placed("A", 20, 20);
  struct TCase {
    int Item;
    int Button;
    bool Beeps;
  };
  for (const TCase C : {TCase{4, 1, false}, TCase{4, 2, true}, TCase{6, 1, true}, TCase{7, 1, true},
                        TCase{7, 2, true}}) {
    Choose(TCmdTextEdit::Category);
    Item(C.Item);
    const int Beeps = Ui.BeepCount();
    mvk::SetStatusText(1, QString());
    ClickAt(60, 60, C.Button);
    EXPECT_EQ(Ui.BeepCount(), Beeps + (C.Beeps ? 1 : 0)) << C.Item << C.Button;
    EXPECT_EQ(Ui.StatusText(1), C.Beeps ? kNoTextHere : QString()) << C.Item << C.Button;
    EXPECT_EQ(MenuP.MenuLevel, C.Item);
  }
  EXPECT_EQ(H.Labels.size(), 1u);
  EXPECT_TRUE(Tools->FontDialogs.empty());
}

TEST_F(CmdTextEditToolsTest, EscAfterAStepThatChangedNothingNeverUndoesTheUsersStep) {
  // The text already has the kind of the tool box (3), so the change does nothing.
  Placed("A", 20, 20, 3);
  Item(4);
  ClickAt(20.5f, 20.5f);
  EXPECT_EQ(MenuP.MenuLevel, 4);
  Esc();
  Send(0);
  EXPECT_EQ(H.Undos, 0);
  // An erasure the user followed with a step of his own stays.
  Item(6);
  ClickAt(20.5f, 20.5f);
  H.UserStep(QStringLiteral("線"));
  Esc();
  EXPECT_EQ(H.Undos, 0);
  EXPECT_EQ(Texts(), 0);
}

// ---- kind and look ----

TEST_F(CmdTextEditToolsTest, AKindChangeKeepsTheBasePointRefitsTheLengthAndEscTakesItBack) {
  TMvkText& T = Placed("ABCD", 20, 20, 1);
  const TFPoint First = T.GetPos();
  Item(4);
  ClickAt(20.5f, 20.5f);
  EXPECT_EQ(T.GetTextKind(), 3);
  EXPECT_EQ(T.GetPos(), First);
  EXPECT_NEAR(Length(T), 4 * 3.5 / 2, 1e-3);  // four half-width letters of kind 3 (3.5 mm)
  EXPECT_EQ(H.Labels.back(), QStringLiteral("文字種変更"));
  EXPECT_EQ(State.CmdStep, 5);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Send(0);
  const TMvkText& Back = dynamic_cast<TMvkText&>(*Doc.Lists[lkTexts]->Item(0));
  EXPECT_EQ(Back.GetTextKind(), 1);
  EXPECT_EQ(H.Undos, 1);
}

TEST_F(CmdTextEditToolsTest, ACancelledFontDialogChangesNothingAndOkGivesTheTextItsOwnLook) {
  TMvkText& T = Placed("AB", 20, 20, 2);
  const uint8_t KindBefore = T.Kind;
  const TFPoint FirstBefore = T.GetPos();
  const TFPoint EndBefore = T.EndPos;
  Item(4);
  ClickAt(20.5f, 20.5f, 2);
  ASSERT_EQ(Tools->FontDialogs.size(), 1u);
  EXPECT_EQ(T.Kind, KindBefore);
  EXPECT_EQ(T.EndPos, EndBefore);
  EXPECT_EQ(T.State, stNormal);
  EXPECT_EQ(H.Labels.size(), 1u);
  EXPECT_EQ(H.Model.CharSets[0].Height, 20);

  TTextFontChoice Own;
  Own.Kind = 0;
  Own.Color = 5;
  Own.FillBack = 1;
  Own.Style = 1;
  Own.Look.Height = Own.Look.Width = 50;
  Own.Look.FontName = "ＭＳ 明朝";
  Tools->FontAnswer = Own;
  ClickAt(20.5f, 20.5f, 2);
  EXPECT_EQ(T.GetTextKind(), 0);
  EXPECT_EQ(T.CharHeight, 50);
  EXPECT_EQ(T.FontName, "ＭＳ 明朝");
  EXPECT_EQ(T.Color, 5);
  EXPECT_EQ(T.FillBack, 1);
  EXPECT_EQ(T.FontStyle, 1);
  EXPECT_EQ(T.GetPos(), FirstBefore);
  EXPECT_NEAR(Length(T), 5.0, 1e-3);
  EXPECT_EQ(T.State, stNormal);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("フォント変更"));
}

TEST_F(CmdTextEditToolsTest, TheFontOfAWindowChangesOnlyFaceAndStyleOrTheWholeLook) {
  TMvkText& A = Placed("AB", 20, 20, 2);
  TMvkText& B = Placed("CD", 20, 30, 4);
  TMvkText& Outside = Placed("EF", 80, 80, 2);
  TTextFontChoice Mincho;
  Mincho.Kind = 0;
  Mincho.Style = 2;
  Mincho.Look.Height = Mincho.Look.Width = 99;
  Mincho.Look.FontName = "ＭＳ 明朝";
  Tools->FontAnswer = Mincho;
  Item(4);
  Item(3);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆フォント変更範囲始点ﾏｳｽ指示◆"));
  ClickAt(10, 50);
  EXPECT_EQ(State.CmdMode, 35);
  ClickAt(50, 10);
  EXPECT_EQ(State.CmdMode, 36);
  EXPECT_EQ(MenuP.MenuLevel, 4311);
  EXPECT_EQ(A.State, stSelected);
  EXPECT_EQ(Outside.State, stNormal);
  Item(3);
  EXPECT_EQ(Tools->FontDialogs, std::vector<bool>{true});
  for (const TMvkText* T : {&A, &B}) {
    EXPECT_EQ(T->GetTextKind(), 0);
    EXPECT_EQ(T->FontName, "ＭＳ 明朝");
    EXPECT_EQ(T->FontStyle, 2);
    EXPECT_EQ(T->State, stNormal);
  }
  EXPECT_EQ(A.CharHeight, 30);
  EXPECT_EQ(B.CharHeight, 40);
  EXPECT_EQ(Outside.GetTextKind(), 2);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("フォント変更"));
}

TEST_F(CmdTextEditToolsTest, TheLeftClickOnAWindowGivesItsTextsTheWholeLook) {
  TMvkText& A = Placed("AB", 20, 20, 2);
  // Texts that write differently keep their writing whatever the dialog says.
  TMvkText& B = Placed("CD", 30, 20, 2);
  B.SetVertical(true);
  TTextFontChoice Kind5;
  Kind5.Vertical = true;
  Kind5.Kind = 5;
  Kind5.Color = 4;
  Kind5.FillBack = 1;
  Tools->FontAnswer = Kind5;
  Item(4);
  Item(3);
  ClickAt(10, 50);
  ClickAt(50, 10);
  ClickAt(30, 30);
  EXPECT_EQ(Tools->FontDialogs, std::vector<bool>{false});
  EXPECT_EQ(A.GetTextKind(), 5);
  EXPECT_EQ(A.Color, 4);
  EXPECT_EQ(A.FillBack, 1);
  EXPECT_NEAR(Length(A), 4.5, 1e-3);  // two half-width letters of kind 5 (4.5 mm)
  EXPECT_EQ(A.GetPos(), (TFPoint{20, 20}));
  EXPECT_FALSE(A.IsVertical());
  EXPECT_TRUE(B.IsVertical());
  EXPECT_EQ(B.GetTextKind(), 5);
}

TEST_F(CmdTextEditToolsTest, AWindowWithoutTextsKeepsItsMenuAndEscLetsItGo) {
  Placed("AB", 20, 20, 2);
  Item(4);
  Item(3);
  ClickAt(60, 70);
  ClickAt(70, 60);
  Send(43111);
  EXPECT_TRUE(Tools->FontDialogs.empty());
  EXPECT_EQ(MenuP.MenuLevel, 4311);
  ClickAt(20.5f, 20.5f, 2);
  EXPECT_EQ(dynamic_cast<TMvkText&>(*Doc.Lists[lkTexts]->Item(0)).State, stSelected);
  Esc();
  EXPECT_EQ(dynamic_cast<TMvkText&>(*Doc.Lists[lkTexts]->Item(0)).State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 43);
  EXPECT_EQ(State.CmdMode, 0);
}

// ---- even spacing ----

TEST_F(CmdTextEditToolsTest, EvenSpacingStretchesToTheProjectedPointButNeverBelowTheNaturalLength) {
  TMvkText& T = Placed("ABCD", 20, 20, 1);  // 4 half-width letters of 2.5 mm: 5 mm
  struct TCase {
    TFPoint Click;
    Extended Length;
  };
  for (const TCase C : {TCase{{60, 27}, 40}, TCase{{22, 20}, 5}, TCase{{45, 20}, 25}}) {
    Item(7);
    ClickAt(20.5f, 20.5f);
    EXPECT_EQ(MenuP.MenuLevel, 71);
    EXPECT_EQ(State.CmdMode, 39);
    ClickAt(C.Click.X, C.Click.Y);
    EXPECT_NEAR(Length(T), C.Length, 1e-3) << C.Click.X;
    EXPECT_EQ(T.GetPos(), (TFPoint{20, 20}));
    EXPECT_EQ(MenuP.MenuLevel, 7);
    EXPECT_EQ(H.Labels.back(), QStringLiteral("均等割付"));
    Esc();
  }
  // "解除" gives back the natural length.
  Item(7);
  ClickAt(20.5f, 20.5f, 2);
  EXPECT_NEAR(Length(T), 5, 1e-3);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("均等割付解除"));
  EXPECT_EQ(MenuP.MenuLevel, 7);
}

TEST_F(CmdTextEditToolsTest, EscWhileTheEndIsAskedLeavesTheTextAsItWas) {
  TMvkText& T = Placed("ABCD", 20, 20, 1);
  Item(7);
  ClickAt(20.5f, 20.5f);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 7);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_NEAR(Length(T), 5, 1e-3);
  EXPECT_EQ(H.Labels.size(), 1u);
}

// ---- previews ----

// The even-spacing frame (39) and the leader's band (20) and placement (21)
// follow the mouse in XOR; the category switch takes them off, with the
// fixed leader and the waiting text's outline, and leaves the text shown.
TEST_F(CmdTextEditToolsTest, ThePreviewsFollowTheMouseAndTheCategorySwitchLeavesOnlyTheText) {
  TMvkText& T = Placed("ABCD", 20, 20, 1);
  struct TCase {
    int ItemTag;
    std::vector<TFPoint> Clicks;
    int32_t Mode;
  };
  const TFPoint OnText{20.5f, 20.5f};
  for (const TCase& C : {TCase{7, {OnText}, 39}, TCase{8, {OnText, {30, 30}}, 20},
                         TCase{8, {OnText, {30, 30}, {35, 25}}, 21}}) {
    SCOPED_TRACE(C.Mode);
    const QImage Before = H.Model.Screen.copy();
    Item(C.ItemTag);
    for (const TFPoint P : C.Clicks) ClickAt(P.X, P.Y);
    ASSERT_EQ(State.CmdMode, C.Mode);
    const QImage Waiting = H.Model.Screen.copy();
    Ops.DrawRubberBand(State, {40, 10}, 15);
    EXPECT_NE(H.Model.Screen, Waiting);
    const QImage First = H.Model.Screen.copy();
    Ops.DrawRubberBand(State, {10, 15}, 15);
    EXPECT_NE(H.Model.Screen, First);
    Ops.DrawRubberBand(State, {40, 10}, 15);
    EXPECT_EQ(H.Model.Screen, First) << "no trail";
    Choose(TCmdTextEdit::Category);
    EXPECT_EQ(State.CmdMode, 0);
    EXPECT_EQ(H.Model.Screen, Before);
    EXPECT_EQ(T.State, stNormal);
    EXPECT_EQ(T.GetPos(), (TFPoint{20, 20}));
  }
}

// The leader text waiting for its start shows its outline until the start
// is clicked; the steps back and Esc take every preview off again.
TEST_F(CmdTextEditToolsTest, TheLeaderStepsBackWithoutLeavingAPreview) {
  TMvkText& T = Placed("ABCD", 20, 20, 1);
  const QImage Before = H.Model.Screen.copy();
  Item(8);
  ClickAt(20.5f, 20.5f);
  EXPECT_EQ(State.CmdMode, 25);
  const QImage Waiting = H.Model.Screen.copy();
  EXPECT_NE(Waiting, Before);
  Ops.DrawRubberBand(State, {40, 10}, 15);
  EXPECT_EQ(H.Model.Screen, Waiting) << "the waiting text does not follow the mouse";
  ClickAt(30, 30);
  Ops.DrawRubberBand(State, {40, 10}, 15);
  ClickAt(35, 25);
  Ops.DrawRubberBand(State, {10, 15}, 15);
  Esc();  // back to the leader band
  Ops.DrawRubberBand(State, {40, 10}, 15);
  Esc();  // back to the waiting text
  EXPECT_EQ(H.Model.Screen, Waiting);
  Esc();
  EXPECT_EQ(H.Model.Screen, Before);
  Esc();  // to the top
  // Even spacing: Esc takes the frame off; a click stretches the text
  // with no frame left on it.
  Item(7);
  ClickAt(20.5f, 20.5f);
  Ops.DrawRubberBand(State, {40, 10}, 15);
  Esc();
  EXPECT_EQ(H.Model.Screen, Before);
  ClickAt(20.5f, 20.5f);
  Ops.DrawRubberBand(State, {45, 12}, 15);  // a frame longer than the text will be
  ClickAt(40, 20);
  EXPECT_EQ(State.CmdMode, 0);
  Ops.DrawRubberBand(State, {40, 10}, 15);
  const QImage Stretched = H.Model.Screen.copy();
  Ops.DrawRubberBand(State, {10, 15}, 15);
  EXPECT_EQ(H.Model.Screen, Stretched) << "the mode ended: nothing follows the mouse";
  EXPECT_NEAR(Length(T), 20, 1e-3);
  // What is left is the stretched text alone, as a repaint would show it.
  H.Model.Screen.fill(QColor(0, 0, 0));
  H.Model.DrawData(T, 0);
  EXPECT_EQ(Stretched, H.Model.Screen);
}

}  // namespace

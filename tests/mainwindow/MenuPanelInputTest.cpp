// The menu panel's input side: items, digit keys, Esc, the number field and
// the text combo, each checked by the OnItemClick calls it produces.
#include "tests/mainwindow/MenuPanelFixture.h"

#include <cmath>
#include <random>

#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

using mvk::mrOk;
using mvk::TScopedScriptedUi;

namespace {

const std::vector<QString> kNineItems = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
const std::vector<Extended> kNoField = {0, 0, 0};

}  // namespace

// --- Items, Esc and digit keys ------------------------------------------------------------

TEST_F(MenuPanelFixture, ItemPressSendsLevelTimesTenPlusTagForAnyButton) {
  Panel.SetMenu(kNineItems, true, "p", kNoField, 83);
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  for (int t = 1; t <= 9; ++t) Press(Panel.ItemLabels(t), buttons[t % 3]);
  Mouse(Panel.ItemLabels(4), QEvent::MouseButtonRelease, Qt::LeftButton);  // releases do nothing
  std::vector<TRecordedClick> expected;
  for (int t = 1; t <= 9; ++t) expected.push_back(Plain(830 + t));
  EXPECT_EQ(Clicks, expected);
}

TEST_F(MenuPanelFixture, EveryEscRouteSendsMinusLevelOnlyWhileEscIsShown) {
  struct TRoute {
    const char* Name;
    std::function<void(TMenuPanel&)> Act;
  };
  const std::vector<TRoute> routes = {
      {"[ESC] label", [](TMenuPanel& p) { Press(p.ItemLabels(0)); }},
      {"ClickItem(-1)", [](TMenuPanel& p) { p.ClickItem(-1); }},
      {"digit 0", [](TMenuPanel& p) { Key(&p, Qt::Key_0, "0"); }},
      {"Esc in number field", [](TMenuPanel& p) { Esc(p.Edit()); }},
      {"Esc in combo", [](TMenuPanel& p) { Esc(p.Combo()); }},
  };
  for (const TRoute& route : routes) {
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(std::string(route.Name) + (shown ? " shown" : " hidden"));
      const bool combo = std::string(route.Name) == "Esc in combo";
      Panel.SetMenu({"L", "R", "x"}, shown, "p", combo ? std::vector<Extended>{0, 0, 9}
                                                       : std::vector<Extended>{1}, 83);
      Clicks.clear();
      route.Act(Panel);
      EXPECT_EQ(Clicks, shown ? std::vector<TRecordedClick>{Plain(-83)}
                              : std::vector<TRecordedClick>{});
    }
  }
}

TEST_F(MenuPanelFixture, DigitKeysSkipTheHiddenMouseItems) {
  struct TCase {
    std::vector<QString> Items;
    bool ShowEsc;
    int Digit;
    std::vector<TRecordedClick> Expected;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  };
  const std::vector<TCase> cases = {
      // Items 1 and 2 hidden: digit n presses tag n + 2, within the menu only.
      {{"", "", "A", "B"}, true, 1, {Plain(53)}},
      {{"", "", "A", "B"}, true, 2, {Plain(54)}},
      {{"", "", "A", "B"}, true, 3, {}},
      {{"", "", "A", "B"}, true, 0, {Plain(-5)}},
      {{"", "", "A", "B"}, false, 0, {}},
      // Only item 1 hidden: one step.
      {{"", "R", "A"}, false, 1, {Plain(52)}},
      {{"", "R", "A"}, false, 2, {Plain(53)}},
      // Both shown: digits are tags.
      {{"L", "R", "A"}, true, 3, {Plain(53)}},
      {{"L", "R", "A"}, true, 0, {Plain(-5)}},
      {{"L", "R", "A"}, true, 9, {}},
      // Keypad digits count as digits.
      {{"L", "R", "A"}, true, 2, {Plain(52)}, Qt::KeypadModifier},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(i);
    Panel.SetMenu(c.Items, c.ShowEsc, "p", kNoField, 5);
    Clicks.clear();
    EXPECT_TRUE(Key(&Panel, Qt::Key_0 + c.Digit, QString::number(c.Digit), c.Modifiers));
    EXPECT_EQ(Clicks, c.Expected);
  }
}

TEST_F(MenuPanelFixture, CircledDigitsCountShownItemsSoDigitKeysMatchThem) {
  Panel.SetMenu({"", "", "A", "B"}, false, "p", kNoField, 5);
  EXPECT_EQ(Panel.ItemLabels(3)->text(), "①A");
  EXPECT_EQ(Panel.ItemLabels(4)->text(), "②B");
  std::vector<QString> captions;
  EXPECT_EQ(Panel.GetItemCaptions(captions), 2);
  EXPECT_EQ(captions, std::vector<QString>({"①A", "②B"}));
  EXPECT_EQ(Panel.FirstVisibleTag(), 3);
}

TEST_F(MenuPanelFixture, CtrlDigitIsNoMenuKey) {
  Panel.SetMenu(kNineItems, true, "p", kNoField, 5);
  QKeyEvent event(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier, "1");
  EXPECT_FALSE(Panel.PressDigitKey(event));
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuPanelFixture, MessagePanelMakesTheItemRouteInertAndEscLeavesIt) {
  Panel.SetMenu(kNineItems, true, "p", kNoField, 5);
  Panel.SetPopupMode(TPopupMode::pmLineCut1);
  Key(&Panel, Qt::Key_1, "1");
  Panel.ClickItem(0);
  EXPECT_TRUE(Clicks.empty());
  Panel.ClickItem(-1);  // leaves the snap prompt, nothing sent
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(Panel.PopupMode(), TPopupMode::pmNon);
  EXPECT_FALSE(Panel.IsMessagePanelVisible());
  Panel.ClickItem(-1);
  EXPECT_EQ(Clicks, std::vector<TRecordedClick>{Plain(-5)});
}

TEST_F(MenuPanelFixture, HiddenItemStillActsThroughTheKeyboardRoute) {
  Panel.SetMenu({"", "", "A"}, false, "p", kNoField, 7);
  Panel.ItemLabels(3)->hide();  // a command hid it after the layout
  Panel.ClickItem(1);
  EXPECT_EQ(Clicks, std::vector<TRecordedClick>{Plain(73)});
}

// --- Number field -----------------------------------------------------------------------

// Every key typed stays in the field, so that Enter reads the number the
// user typed or refuses it; nothing typed is read as another number (a
// minus left out, a third number dropped).
TEST_F(MenuPanelFixture, TypedNumbersAndTheirEnter) {
  struct TCase {
    QString Typed;
    bool PlusOnly;
    int Fields;  // the numbers the field asks for
    QString Shown;
    TRecordedClick Sent;  // Index 0: refused with Refusal
    QString Refusal;
  };
  const QString Range = QStringLiteral("許容範囲外の数値です");
  const std::vector<TCase> cases = {
      {"12..5", true, 2, "12,5", {50, 2, 12, 5, {}}, {}},     // ".." is the separator
      {"3 4", true, 2, "3,4", {50, 2, 3, 4, {}}, {}},         // so is a blank
      {"3", true, 1, "3", {50, 1, 3, 3, {}}, {}},
      {"3", true, 2, "3", {50, 1, 3, 3, {}}, {}},             // one number stands for both
      {"2.25,7", true, 2, "2.25,7", {50, 2, 2.25L, 7, {}}, {}},
      // A minus where none is asked for is refused, never read as the
      // magnitude; the exponent's sign is no such minus.
      {"-2", true, 1, "-2", {}, Range},
      {"-0", true, 1, "-0", {}, Range},
      {"-2", false, 1, "-2", {50, 1, -2, -2, {}}, {}},
      {"1e8", true, 1, "1e8", {50, 1, 1e8L, 1e8L, {}}, {}},  // read as it says, not as 18
      {"1e-1", true, 1, "1e-1", {50, 1, 1e-1L, 1e-1L, {}}, {}},
      {"-2.5E-3", true, 1, "-2.5E-3", {}, Range},
      {"4,1e-2", true, 2, "4,1e-2", {50, 2, 4, 1e-2L, {}}, {}},
      {"1-1", true, 1, "1-1", {}, "数値を正しく入力して下さい"},
      // A number more than the field asks for is no number of it.
      {"1,5", true, 1, "1,5", {}, "数値は１つだけ入力して下さい"},
      {"1,2,3", true, 2, "1,2,3", {}, "数値は２つまで入力して下さい"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    Panel.SetMenu({}, false, "p", c.Fields == 1 ? std::vector<Extended>{10} : std::vector<Extended>{10, 10}, 5);
    Panel.PlusOnly = c.PlusOnly;
    Clicks.clear();
    Type(Panel.Edit(), c.Typed);  // the default text is selected, so it is replaced
    EXPECT_EQ(Panel.Edit()->text(), c.Shown);
    TScopedScriptedUi ui;
    if (!c.Refusal.isEmpty()) ui.AnswerMessage(mrOk);
    Enter(Panel.Edit());
    if (c.Refusal.isEmpty()) {
      EXPECT_EQ(Clicks, std::vector<TRecordedClick>{c.Sent});
    } else {
      EXPECT_TRUE(Clicks.empty());
      EXPECT_EQ(ui.Transcript(), QStringList({"beep", "message: " + c.Refusal}));
    }
  }
}

TEST_F(MenuPanelFixture, NoNegativeIsTheSameFlagAsPlusOnly) {
  Panel.SetMenu({}, false, "p", {10}, 5);
  Panel.NoNegative = false;
  EXPECT_FALSE(Panel.PlusOnly);
  Type(Panel.Edit(), "-4");
  EXPECT_EQ(Panel.Edit()->text(), "-4");
}

TEST_F(MenuPanelFixture, DefaultsAreShownSelectedAndSentAsTheyAre) {
  Panel.AllowZero = true;
  Panel.SetMenu({}, false, "p", {1.5L}, 3);
  EXPECT_EQ(Panel.Edit()->text(), " 1.5000");
  EXPECT_EQ(Panel.Edit()->selectedText(), " 1.5000");
  Panel.CommitInput();
  Panel.PlusOnly = false;  // the minus of the default is asked for
  Panel.SetMenu({}, false, "p", {1, -2}, 4);
  EXPECT_EQ(Panel.Edit()->text(), "  1.000, -2.000");
  EXPECT_EQ(Panel.InputKind(), 1);
  Panel.CommitInput();
  EXPECT_EQ(Clicks, (std::vector<TRecordedClick>{{30, 1, 1.5L, 1.5L, {}}, {40, 2, 1, -2, {}}}));
}

// Typed text stays as typed, so that what Enter reads is what was typed.
TEST_F(MenuPanelFixture, UnreadableOrZeroNumberBeepsWithItsMessageAndSendsNothing) {
  struct TCase {
    QString Text;
    bool AllowZero;
    QString Message;  // empty: accepted
  };
  const std::vector<TCase> cases = {
      {"1.2.3", false, "数値を正しく入力して下さい"},
      {",", false, "数値を正しく入力して下さい"},
      {"", false, "数値を正しく入力して下さい"},
      {"abc", true, "数値を正しく入力して下さい"},
      {"2a", true, "数値を正しく入力して下さい"},
      {"1x30", true, "数値を正しく入力して下さい"},
      {"0", false, "許容範囲外の数値です"},
      {"0", true, ""},
      // Numbers the drawing cannot store: beyond a single, beyond the
      // paper, or zero once stored; in either place of a pair.
      {"1e41", false, "許容範囲外の数値です"},
      {"1e41", true, "許容範囲外の数値です"},
      {"3.5e40", true, "許容範囲外の数値です"},
      {"1e20", true, "許容範囲外の数値です"},
      {"1e-50", false, "許容範囲外の数値です"},
      {"1e-400", false, "許容範囲外の数値です"},
      {"1e-50", true, ""},
      {"1e9", false, ""},
      {"1e-3", false, ""},
      {"5,0", false, "許容範囲外の数値です"},
      {"1e41,0", true, "許容範囲外の数値です"},
      {"0,1e41", true, "許容範囲外の数値です"},
      {"5,1e-50", false, "許容範囲外の数値です"},
      {"1e30,5", false, "許容範囲外の数値です"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    Panel.SetMenu({}, false, "p", {10, 10}, 5);
    Panel.AllowZero = c.AllowZero;
    Panel.PlusOnly = true;
    Panel.SetEditText(QString());
    Type(Panel.Edit(), c.Text);
    Clicks.clear();
    TScopedScriptedUi ui;
    if (!c.Message.isEmpty()) ui.AnswerMessage(mrOk);
    Enter(Panel.Edit());
    if (c.Message.isEmpty()) {
      EXPECT_EQ(Clicks.size(), 1u);
      EXPECT_TRUE(ui.Transcript().isEmpty());
    } else {
      EXPECT_TRUE(Clicks.empty());
      EXPECT_EQ(ui.Transcript(), QStringList({"beep", "message: " + c.Message}));
      EXPECT_EQ(Panel.Edit()->text(), c.Text);  // left for the user to correct
    }
  }
}

// Random pairs of wild and tame numbers typed and sent with Enter or an
// arrow: every value that reaches a command is one the drawing can store,
// and not zero where zero is not allowed; the rest is refused with a box.
TEST_F(MenuPanelFixture, RandomTypedNumbersReachCommandsOnlyWhenStorable) {
  const std::vector<QString> Numbers = {"1e41", "-1e41", "3.5e40", "1e-50", "1e-400", "1e20", "1e9",
                                        "-1e9", "0", "-0", "12.5", "-3", "0.001", "1e-38", "1e10"};
  std::mt19937 Rng(86);
  std::uniform_int_distribution<std::size_t> Pick(0, Numbers.size() - 1);
  std::bernoulli_distribution Coin(0.5);
  const int Arrows[] = {Qt::Key_Left, Qt::Key_Up};
  for (int Round = 0; Round < 200; ++Round) {
    const bool AllowZero = Coin(Rng), Pair = Coin(Rng), Arrow = !Pair && Coin(Rng);
    const QString Text = Pair ? Numbers[Pick(Rng)] + "," + Numbers[Pick(Rng)] : Numbers[Pick(Rng)];
    SCOPED_TRACE(Text.toStdString());
    Panel.SetMenu({}, false, "p", {10, 10}, 5);
    Panel.AllowZero = AllowZero;
    Panel.PlusOnly = false;
    Panel.ArrowInput = Arrow;
    Panel.SetEditText(Text);
    Clicks.clear();
    TScopedScriptedUi ui;
    ui.AnswerMessage(mrOk);
    if (Arrow) {
      Key(Panel.Edit(), Arrows[Round % 2]);
    } else {
      Enter(Panel.Edit());
    }
    for (const TRecordedClick& Click : Clicks) {
      for (const Extended V : {Click.Value1, Click.Value2}) {
        ASSERT_TRUE(IsStorableCoordinate(V));
        if (!AllowZero && !Arrow) {
          ASSERT_TRUE(IsShapeSize(std::fabs(V)));
        }
      }
    }
    if (Clicks.empty()) {
      EXPECT_EQ(ui.Transcript(), QStringList({"beep", "message: 許容範囲外の数値です"}));
    } else {
      EXPECT_TRUE(ui.Transcript().isEmpty());
      ui.ClearAnswers();
    }
  }
}

TEST_F(MenuPanelFixture, ArrowKeysSendTheTypedValueAlongTheirAxis) {
  struct TCase {
    int Key;
    Extended X, Y;
  };
  const std::vector<TCase> cases = {
      {Qt::Key_Left, -5, 0}, {Qt::Key_Right, 5, 0}, {Qt::Key_Up, 0, 5}, {Qt::Key_Down, 0, -5}};
  for (const TCase& c : cases) {
    Panel.SetMenu({}, false, "p", {1}, 9);
    Panel.ArrowInput = true;
    Panel.PlusOnly = false;
    Clicks.clear();
    Type(Panel.Edit(), "-5");
    Key(Panel.Edit(), c.Key);
    EXPECT_EQ(Clicks, std::vector<TRecordedClick>({{90, 1, c.X, c.Y, {}}}));
  }
  Clicks.clear();
  Panel.SetEditText("1,2");  // two numbers: nothing
  Key(Panel.Edit(), Qt::Key_Up);
  Panel.SetMenu({}, false, "p", {1}, 9);  // a new menu switches arrow input off
  EXPECT_FALSE(Panel.ArrowInput);
  Key(Panel.Edit(), Qt::Key_Up);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuPanelFixture, EditPressSelectsAllAndRaisesOnEditEnter) {
  int entered = 0;
  Panel.OnEditEnter = [&](TMenuPanel*) { ++entered; };
  Panel.SetMenu({}, false, "p", {1}, 9);
  Panel.Edit()->deselect();
  Click(Panel.Edit());
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(Clicks.empty());  // the release is the field's, not the bar's
  EXPECT_EQ(Panel.Edit()->selectedText(), Panel.Edit()->text());
}

TEST_F(MenuPanelFixture, ClickOnTheFreeBarCommitsButClickOnTheLabelsDoesNot) {
  Panel.SetMenu({"L"}, false, "prompt", {4}, 2);
  Click(Panel.PromptLabel());
  Click(Panel.HelpLabel());
  EXPECT_TRUE(Clicks.empty());
  Click(&Panel, QPoint(Panel.width() - 2, 2));
  EXPECT_EQ(Clicks, std::vector<TRecordedClick>({{20, 1, 4, 4, {}}}));
}

// --- Text combo ---------------------------------------------------------------------------

TEST_F(MenuPanelFixture, ComboEnterSendsTheTextAsCp932AndHidesTheCombo) {
  std::vector<std::string> edits;
  Panel.OnComboEdit = [&](TMenuPanel*, const std::string& s) { edits.push_back(s); };
  Panel.SetComboText("old");
  Panel.SetMenu({}, true, "文字入力", {0, 0, 9}, 25);
  EXPECT_TRUE(Panel.IsComboVisible());
  EXPECT_FALSE(Panel.IsEditVisible());
  EXPECT_EQ(Panel.ComboText(), "");  // emptied for the new step
  Type(Panel.Combo(), "髙①");
  Enter(Panel.Combo());
  EXPECT_EQ(Clicks, std::vector<TRecordedClick>({{250, 0, 0, 0, mvk::Utf8ToCp932("髙①")}}));
  EXPECT_FALSE(Panel.IsComboVisible());
  EXPECT_EQ(edits, std::vector<std::string>({mvk::Utf8ToCp932("髙"), mvk::Utf8ToCp932("髙①")}));
}

TEST_F(MenuPanelFixture, ThirdValueOtherThanNineShowsNoField) {
  Panel.SetMenu({"L"}, false, "p", {0, 0, 0}, 1);
  EXPECT_FALSE(Panel.IsComboVisible());
  EXPECT_FALSE(Panel.IsEditVisible());
  EXPECT_EQ(Panel.NextLeft(), Panel.PromptLabel()->x() + Panel.PromptLabel()->width());
  Panel.CommitInput();  // nothing to commit
  EXPECT_TRUE(Clicks.empty());
}

// The combo takes 128 characters whatever their width, and never more
// bytes than a drawing text keeps: typed, or put in by a command (a text
// read from the drawing, a phrase).
TEST_F(MenuPanelFixture, ComboHoldsAtMost128CharactersAndWhatATextKeeps) {
  const QString Wide(QChar(u'漢'));
  struct TCase {
    const char* Name;
    QString Given;
    QString Held;
  };
  const TCase Cases[] = {
      {"half-width", QString(300, u'x'), QString(128, u'x')},
      {"half-width katakana", QString(300, QChar(u'ｱ')), QString(128, QChar(u'ｱ'))},
      {"full-width within 128", Wide.repeated(100), Wide.repeated(100)},
      {"mixed within 128", Wide.repeated(63) + "abcd", Wide.repeated(63) + "abcd"},
      {"mixed beyond 128", QString(100, u'x') + Wide.repeated(40), QString(100, u'x') + Wide.repeated(28)},
      {"full-width up to 255 bytes", "a" + Wide.repeated(200), "a" + Wide.repeated(127)},
      {"full-width beyond 255 bytes", Wide.repeated(300), Wide.repeated(127)},
  };
  for (const TCase& C : Cases) {
    for (const bool Typed : {true, false}) {
      Panel.SetMenu({}, false, "p", {0, 0, 9}, 1);
      if (Typed) {
        Type(Panel.Combo(), C.Given);
      } else {
        Panel.SetComboText(mvk::QStringToCp932(C.Given));
      }
      EXPECT_EQ(mvk::Cp932ToQString(Panel.ComboText()), C.Held) << C.Name << (Typed ? " typed" : " set");
      EXPECT_LE(Panel.ComboText().size(), TMvkText::MaxTextBytes) << C.Name;
    }
  }
}

TEST_F(MenuPanelFixture, ComboHistoryIsNewestFirstWithoutRepeatsAndCapped) {
  Panel.SetMenu({}, false, "p", {0, 0, 9}, 1);
  Type(Panel.Combo(), "typing");
  for (int i = 0; i < TMenuPanel::kComboHistoryLimit + 5; ++i) {
    Panel.AddComboHistory("t" + std::to_string(i));
  }
  Panel.AddComboHistory("t104");  // already there: stays where it is
  Panel.AddComboHistory("t2");    // dropped: comes back on top
  Panel.AddComboHistory("");
  const std::vector<std::string> history = Panel.ComboHistory();
  ASSERT_EQ(history.size(), static_cast<std::size_t>(TMenuPanel::kComboHistoryLimit));
  EXPECT_EQ(history[0], "t2");
  EXPECT_EQ(history[1], "t104");
  EXPECT_EQ(history.back(), "t6");  // t0 .. t5 were dropped, oldest first
  EXPECT_EQ(Panel.ComboText(), "typing");
  Panel.ClearComboItems();
  EXPECT_TRUE(Panel.ComboHistory().empty());
}

TEST_F(MenuPanelFixture, UpAndDownWalkTheHistoryOnlyWhenNotTyping) {
  Panel.AddComboHistory("first");
  Panel.AddComboHistory("second");
  Panel.SetMenu({}, false, "p", {0, 0, 9}, 1);
  Type(Panel.Combo(), "ab");
  Key(Panel.Combo(), Qt::Key_Down);
  Key(Panel.Combo(), Qt::Key_Up);
  EXPECT_EQ(Panel.ComboText(), "ab");
  Panel.SelectComboText();  // all selected: the user is choosing, not typing
  Key(Panel.Combo(), Qt::Key_Down);
  EXPECT_EQ(Panel.ComboText(), "second");
  Panel.SetComboText("");
  Key(Panel.Combo(), Qt::Key_Down);
  EXPECT_EQ(Panel.ComboText(), "first");
}

TEST_F(MenuPanelFixture, ComboAutoCompleteIsOffUntilSwitchedOn) {
  EXPECT_FALSE(Panel.GetComboAutoComplete());
  Panel.SetComboAutoComplete(true);
  EXPECT_TRUE(Panel.GetComboAutoComplete());
  Panel.SetComboAutoComplete(false);
  EXPECT_FALSE(Panel.GetComboAutoComplete());
}

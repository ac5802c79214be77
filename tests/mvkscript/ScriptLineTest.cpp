// Reading script lines: every kind of line with its arguments, and the
// malformed lines that must stop a script with a reason.

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/UiServices.h"
#include "platform/ui/QtUiHandler.h"
#include "tools/mvkscript/ScriptLine.h"
#include "tools/mvkscript/ScriptUi.h"

namespace {

// Reads LINE as UTF-8 and returns its step for the tests below. A refusal is recorded with EXPECT,
// since gtest's ASSERT macros cannot be used in a function that returns a value; the caller then
// goes on with a default step, so the comparisons that follow it may fail as well. The first
// failure, with the parser's reason, is the one to read.
TScriptStep Parsed(const char* Line) {
  QString Error;
  const std::optional<TScriptStep> Step = ParseScriptLine(QString::fromUtf8(Line), Error);
  EXPECT_TRUE(Step.has_value()) << Line << ": " << Error.toStdString();
  return Step.value_or(TScriptStep{});
}

TEST(ScriptLine, ReadsEveryKindOfLine) {
  // A blank line and a line holding just a comment are read successfully as a step of kind None.
  // An empty optional is kept for malformed lines, so a caller can tell "nothing to do" from "stop
  // here".
  EXPECT_EQ(Parsed("").Kind, TScriptStep::None);
  EXPECT_EQ(Parsed("   # a comment").Kind, TScriptStep::None);

  const TScriptStep Category = Parsed("category 28");
  EXPECT_EQ(Category.Kind, TScriptStep::Category);
  EXPECT_EQ(Category.Number, 28);

  // A tab separates arguments as a blank does, and the comment after the numbers is dropped. 10.25
  // and -3 are exact in a float, so they can be compared with EXPECT_EQ.
  const TScriptStep Click = Parsed("click 10.25\t-3   # the corner");
  EXPECT_EQ(Click.Kind, TScriptStep::Click);
  EXPECT_EQ(Click.X1, 10.25f);
  EXPECT_EQ(Click.Y1, -3.0f);
  EXPECT_EQ(Click.Modifiers, Qt::NoModifier);

  // Modifier names stand before the word, joined by +, and their flags are combined. Not every
  // word takes them: "shift+item 3" is refused as an unknown step further down.
  const TScriptStep ShiftClick = Parsed("shift+ctrl+rclick 1 2");
  EXPECT_EQ(ShiftClick.Kind, TScriptStep::RClick);
  EXPECT_EQ(ShiftClick.Modifiers, Qt::ShiftModifier | Qt::ControlModifier);

  const TScriptStep Drag = Parsed("rdrag 1 2 3.5 4");
  EXPECT_EQ(Drag.Kind, TScriptStep::RDrag);
  EXPECT_EQ(Drag.X2, 3.5f);
  EXPECT_EQ(Drag.Y2, 4.0f);

  // 0 is a real item number, the low end of the range 0 to 9, and must not be taken for a missing
  // argument.
  const TScriptStep Item = Parsed("item 0");
  EXPECT_EQ(Item.Kind, TScriptStep::Item);
  EXPECT_EQ(Item.Number, 0);

  // The number of an answer is the mvk result code of the button it names, so it can be queued and
  // compared with what a message box returns without a further table.
  EXPECT_EQ(Parsed("answer yes").Number, mvk::mrYes);
  EXPECT_EQ(Parsed("answer cancel").Number, mvk::mrCancel);

  const TScriptStep Choose = Parsed("choose 4  # 任意位置文字");
  EXPECT_EQ(Choose.Kind, TScriptStep::Choose);
  EXPECT_EQ(Choose.Number, 4);

  const TScriptStep Count = Parsed("expect-count survey 12");
  EXPECT_EQ(Count.Kind, TScriptStep::ExpectCount);
  EXPECT_EQ(Count.Text, QStringLiteral("survey"));
  EXPECT_EQ(Count.Number, 12);

  // The file name runs to the end of the line, so a blank inside it needs no quotes.
  const TScriptStep Save = Parsed("save out dir/plan.mvk");
  EXPECT_EQ(Save.Kind, TScriptStep::Save);
  EXPECT_EQ(Save.Text, QStringLiteral("out dir/plan.mvk"));

  // "tab new" is stored as number 0. That value is free for it because "tab 0" itself is refused:
  // written tab numbers run from 1 to 99.
  const TScriptStep NewTab = Parsed("tab new  # 新規図面");
  EXPECT_EQ(NewTab.Kind, TScriptStep::Tab);
  EXPECT_EQ(NewTab.Number, 0);
  const TScriptStep Tab = Parsed("tab 3");
  EXPECT_EQ(Tab.Kind, TScriptStep::Tab);
  EXPECT_EQ(Tab.Number, 3);

  // The 30 is part of the comment here. Without the # the line is refused, as axis-angle takes no
  // argument.
  EXPECT_EQ(Parsed("axis-angle # 30").Kind, TScriptStep::AxisAngle);

  // The counter's name holds a comma and still is one argument: blanks alone separate it from the
  // number, giving the text 線,点数 and the number 3.
  const TScriptStep Counter = Parsed("expect-counter 線,点数 3  # two and one");
  EXPECT_EQ(Counter.Kind, TScriptStep::ExpectCounter);
  EXPECT_EQ(Counter.Text, QStringLiteral("線,点数"));
  EXPECT_EQ(Counter.Number, 3);

  // Row and column are numbers, but the cell's content stays text, so 12.345 keeps the digits as
  // they were written.
  const TScriptStep Cell = Parsed("dialog-cell 2 4 12.345");
  EXPECT_EQ(Cell.Kind, TScriptStep::DialogCell);
  EXPECT_EQ(Cell.Number, 2);
  EXPECT_EQ(Cell.Column, 4);
  EXPECT_EQ(Cell.Text, QStringLiteral("12.345"));

  // A field name with a blank in it has to stand between quotes, which are not part of the name.
  // Unquoted, the name ends at the first blank.
  const TScriptStep Field = Parsed("dialog-field \"器械高 (m)\" 1.5");
  EXPECT_EQ(Field.Kind, TScriptStep::DialogField);
  EXPECT_EQ(Field.Name, QStringLiteral("器械高 (m)"));
  EXPECT_EQ(Field.Text, QStringLiteral("1.5"));
  // The text may be left out after a field name, which gives an empty text and no strokes. The
  // name may not: "dialog-field" alone is malformed.
  const TScriptStep Named = Parsed("dialog-field DirectionEdit");
  EXPECT_EQ(Named.Name, QStringLiteral("DirectionEdit"));
  EXPECT_EQ(Named.Text, QString());
  EXPECT_TRUE(Named.Strokes.empty());

  // A run of plain characters makes one stroke and each braced key another, in the order written:
  // 100, Return, -2, Tab. The size is asserted first because the lines after it index the strokes.
  const TScriptStep Keys = Parsed("dialog-keys 100{Return}-2{Tab}");
  EXPECT_EQ(Keys.Kind, TScriptStep::DialogKeys);
  ASSERT_EQ(Keys.Strokes.size(), 4u);
  EXPECT_EQ(Keys.Strokes[0].Text, QStringLiteral("100"));
  EXPECT_EQ(Keys.Strokes[1].Code, Qt::Key_Return);
  EXPECT_EQ(Keys.Strokes[2].Text, QStringLiteral("-2"));
  EXPECT_EQ(Keys.Strokes[3].Code, Qt::Key_Tab);

  // The object name goes into Text, and Number tells the clicks apart: 0 for a single click, 1 for
  // a double click.
  EXPECT_EQ(Parsed("widget-click OffsetSwitch").Kind, TScriptStep::WidgetClick);
  EXPECT_EQ(Parsed("widget-click OffsetSwitch").Number, 0);
  EXPECT_EQ(Parsed("widget-dclick ScaleBox").Text, QStringLiteral("ScaleBox"));
  EXPECT_EQ(Parsed("widget-dclick ScaleBox").Number, 1);

  const TScriptStep Shown = Parsed("dialog-expect-cell 1 4 5.125");
  EXPECT_EQ(Shown.Kind, TScriptStep::DialogExpectCell);
  EXPECT_EQ(Shown.Column, 4);
  EXPECT_EQ(Shown.Text, QStringLiteral("5.125"));

  const TScriptStep Button = Parsed("dialog-button 保存終了");
  EXPECT_EQ(Button.Kind, TScriptStep::DialogButton);
  EXPECT_EQ(Button.Text, QStringLiteral("保存終了"));

  // The grid's cell, and the right button in the column.
  const struct {
    const char* Line;
    int Cell, Right;
  } Grids[] = {{"dialog-grid 15", 15, 0}, {"dialog-rgrid 0", 0, 1}};
  // Both words give the kind DialogGrid, so Column is what separates them: 0 for dialog-grid, 1
  // for dialog-rgrid. Cells 15 and 0 are the two ends of the allowed range; 16 is refused.
  for (const auto& G : Grids) {
    const TScriptStep Grid = Parsed(G.Line);
    EXPECT_EQ(Grid.Kind, TScriptStep::DialogGrid) << G.Line;
    EXPECT_EQ(Grid.Number, G.Cell) << G.Line;
    EXPECT_EQ(Grid.Column, G.Right) << G.Line;
  }
}

// Every button a message box of the program shows, by its caption as the
// box shows it, answers that box in a script: "answer 無視" throws typed
// data away where "データは破棄されます　よろしいですか" offers いいえ and
// 無視. A button the box does not show is no answer to it.
TEST(ScriptLine, EveryButtonABoxShowsAnswersIt) {
  // Walks the button sets by their integer values up to Yes. This relies on Yes being the last
  // enumerator and on the values having no gaps; a set declared after Yes would not be visited.
  for (int Set = 0; Set <= static_cast<int>(mvk::TMsgButtons::Yes); ++Set) {
    const auto Buttons = static_cast<mvk::TMsgButtons>(Set);
    const std::vector<mvk::TBoxButton> Shown = mvk::BoxButtons(Buttons);
    // An assertion, not an expectation: Shown.front() is read further down, which is undefined for
    // an empty vector.
    ASSERT_FALSE(Shown.empty()) << "buttons " << Set;
    for (const mvk::TBoxButton& Button : Shown) {
      const std::string Where = "buttons " + std::to_string(Set) + ", " + Button.Caption.toStdString();
      const TScriptStep Step = Parsed(("answer " + Button.Caption.toStdString()).c_str());
      EXPECT_EQ(Step.Number, Button.Result) << Where;
      // A new handler for each button keeps the queued answers and problems of one box out of the
      // next. The guard is declared after the handler it refers to and is therefore destroyed
      // before it; keep that order.
      mvk::TScriptUi Ui;
      const mvk::TUiHandlerGuard Guard(Ui);
      Ui.SetLine(1);
      Ui.QueueAnswer(Step.Number, 1);
      EXPECT_EQ(mvk::Ui().MessageBox(QStringLiteral("box"), QString(), Buttons, mvk::TMsgIcon::Question), Button.Result)
          << Where;
      // Turns an answer still queued into a problem. The returned result alone would not prove
      // that the answer was taken: a box that meets an unfit answer returns its first button's
      // result, which is also the expected result when the first button is the one under test.
      Ui.ReportUnusedAnswers();
      EXPECT_TRUE(Ui.Problems().isEmpty()) << Where << ": " << Ui.Problems().join(QLatin1Char('\n')).toStdString();
    }
    // The answers of the other sets' buttons that this box does not show.
    for (int Other = 0; Other <= static_cast<int>(mvk::TMsgButtons::Yes); ++Other) {
      // Goes through all sets again, the box's own included, to collect buttons foreign to this
      // box. The same button may come up from several sets and is then simply tried again.
      for (const mvk::TBoxButton& Button : mvk::BoxButtons(static_cast<mvk::TMsgButtons>(Other))) {
        // Compared by result and not by caption, because the queue holds result codes: a button of
        // another set with the same result does answer this box.
        if (std::any_of(Shown.begin(), Shown.end(), [&Button](const mvk::TBoxButton& B) { return B.Result == Button.Result; })) {
          continue;
        }
        mvk::TScriptUi Ui;
        const mvk::TUiHandlerGuard Guard(Ui);
        Ui.SetLine(1);
        Ui.QueueAnswer(Button.Result, 1);
        // A foreign answer does not leave the box open: it returns the result of its first shown
        // button and records one problem. ReportUnusedAnswers is not called here, so that problem
        // comes from the box meeting the answer.
        EXPECT_EQ(mvk::Ui().MessageBox(QStringLiteral("box"), QString(), Buttons, mvk::TMsgIcon::Question),
                  Shown.front().Result);
        EXPECT_EQ(Ui.Problems().size(), 1) << "buttons " << Set << " answered " << Button.Caption.toStdString();
      }
    }
  }
  EXPECT_EQ(Parsed("answer ignore").Number, mvk::mrIgnore);
  EXPECT_EQ(Parsed("answer abort").Number, mvk::mrAbort);
  EXPECT_EQ(Parsed("answer retry").Number, mvk::mrRetry);
}

// Unquoted text loses the blanks around it but keeps a #, so "type 5, 5 # kept" types the # too.
// Quotes keep outer blanks and make an explicit empty text possible. The doubled backslash in the
// expect-box case is C++ escaping: the line holds a backslash and an n, and the parser leaves both
// as they are.
TEST(ScriptLine, TextsRunToTheEndOfTheLineOrStandBetweenQuotes) {
  const struct {
    const char* Line;
    TScriptStep::TKind Kind;
    const char* Text;
  } Cases[] = {
      {"expect-prompt ◆ファイル◆", TScriptStep::ExpectPrompt, "◆ファイル◆"},
      {"expect-status   読み取り可能データ無し  ", TScriptStep::ExpectStatus, "読み取り可能データ無し"},
      {"expect-status \"\"", TScriptStep::ExpectStatus, ""},
      {"expect-undo \" 取消【線引き】 # \"", TScriptStep::ExpectUndo, " 取消【線引き】 # "},
      {"type 5, 5 # kept", TScriptStep::Type, "5, 5 # kept"},
      {"type 東京都", TScriptStep::Type, "東京都"},
      {"expect-measure 累計距離：1,000 測定距離：1,000 角度:0.0000", TScriptStep::ExpectMeasure,
       "累計距離：1,000 測定距離：1,000 角度:0.0000"},
      {"expect-box 読めません\\n 1 2 3", TScriptStep::ExpectBox, "読めません\\n 1 2 3"},
      {"dialog-cell 1 2 \" A # 1 \"", TScriptStep::DialogCell, " A # 1 "},
      {"dialog-cell 1 2 \"\"", TScriptStep::DialogCell, ""},
      {"dialog-field 名称 \"\"", TScriptStep::DialogField, ""},
      {"dialog-button \"OK \"", TScriptStep::DialogButton, "OK "},
      {"dialog-tab 文字種", TScriptStep::DialogTab, "文字種"},
      {"expect-message 1 寸法 =1000.000", TScriptStep::ExpectMessage, "寸法 =1000.000"},
      {"expect-message 2 \"\"", TScriptStep::ExpectMessage, ""},
  };
  for (const auto& C : Cases) {
    const TScriptStep Step = Parsed(C.Line);
    EXPECT_EQ(Step.Kind, C.Kind) << C.Line;
    // A null and an empty QString compare equal, so the cases with "" do not tell an empty text
    // from one never set.
    EXPECT_EQ(Step.Text, QString::fromUtf8(C.Text)) << C.Line;
  }
}

// A key line carries the character the key would send as well as its code: Ctrl+Z gives \x1a, as Z
// is the 26th letter, while F10 and PageDown give none. "key C" and "key shift+c" must end up as
// the same stroke, and shift+Tab stays Key_Tab with the Shift flag.
TEST(ScriptLine, KeysCarryTheirTextAndModifiers) {
  const struct {
    const char* Line;
    Qt::Key Key;
    const char* Text;
    Qt::KeyboardModifiers Modifiers;
  } Cases[] = {
      {"key Escape", Qt::Key_Escape, "\x1b", Qt::NoModifier},
      {"key Return", Qt::Key_Return, "\r", Qt::NoModifier},
      {"key F10", Qt::Key_F10, "", Qt::NoModifier},
      {"key PageDown", Qt::Key_PageDown, "", Qt::NoModifier},
      {"key 7", Qt::Key_7, "7", Qt::NoModifier},
      {"key c", Qt::Key_C, "c", Qt::NoModifier},
      // The category letters differ by case: a capital is typed with Shift.
      {"key C", Qt::Key_C, "C", Qt::ShiftModifier},
      {"key shift+c", Qt::Key_C, "C", Qt::ShiftModifier},
      {"key ctrl+z", Qt::Key_Z, "\x1a", Qt::ControlModifier},
      {"key shift+Tab", Qt::Key_Tab, "\t", Qt::ShiftModifier},
  };
  for (const auto& C : Cases) {
    const TScriptStep Step = Parsed(C.Line);
    EXPECT_EQ(Step.Kind, TScriptStep::Key) << C.Line;
    EXPECT_EQ(Step.KeyCode, C.Key) << C.Line;
    EXPECT_EQ(Step.KeyText, QString::fromLatin1(C.Text)) << C.Line;
    EXPECT_EQ(Step.Modifiers, C.Modifiers) << C.Line;
  }
}

// The typed text of dialog lines: characters as they stand, keys between
// braces as a `key` line names them, "{{" a brace.
TEST(ScriptLine, TypedTextsNameTheirKeysBetweenBraces) {
  const struct {
    const char* Line;
    // Plain characters carry Key_unknown as their code. In "a{{b}" the doubled brace opens no key,
    // so the closing one is an ordinary character and the whole is a single stroke, a{b}.
    // Enclosing quotes are removed before the strokes are read.
    std::vector<TScriptKeyStroke> Strokes;
  } Cases[] = {
      {"dialog-field Edit1 {ctrl+a}250", {{Qt::Key_A, "\x01", Qt::ControlModifier}, {Qt::Key_unknown, "250", {}}}},
      {"dialog-keys {Escape}", {{Qt::Key_Escape, "\x1b", {}}}},
      {"dialog-keys a{{b}", {{Qt::Key_unknown, "a{b}", {}}}},
      {"dialog-keys \"1 2{Return}\"", {{Qt::Key_unknown, "1 2", {}}, {Qt::Key_Return, "\r", {}}}},
      {"dialog-keys 東京{shift+Tab}", {{Qt::Key_unknown, "東京", {}}, {Qt::Key_Tab, "\t", Qt::ShiftModifier}}},
      {"dialog-field 名称 \"\"", {}},
  };
  for (const auto& C : Cases) {
    const TScriptStep Step = Parsed(C.Line);
    // Guards the indexing below. For the empty text it is also the entire check, since the loop
    // then has nothing to compare.
    ASSERT_EQ(Step.Strokes.size(), C.Strokes.size()) << C.Line;
    for (std::size_t i = 0; i < C.Strokes.size(); ++i) {
      EXPECT_EQ(Step.Strokes[i].Code, C.Strokes[i].Code) << C.Line << " " << i;
      EXPECT_EQ(Step.Strokes[i].Text, C.Strokes[i].Text) << C.Line << " " << i;
      EXPECT_EQ(Step.Strokes[i].Modifiers, C.Strokes[i].Modifiers) << C.Line << " " << i;
    }
  }
}

TEST(ScriptLine, MalformedLinesSayWhy) {
  const struct {
    const char* Line;
    // The start of the expected message, not all of it: "choose first" lists its reason without
    // the range that "choose -1" spells out. 1e40 counts as no number because it exceeds the
    // largest float, about 3.4e38.
    const char* Reason;
  } Cases[] = {
      {"frobnicate 1", "unknown step: frobnicate"},
      {"category 30", "category: expected one whole number from 0 to 29"},
      {"category", "category: expected one whole number"},
      {"item 10", "item: expected one whole number from 0 to 9"},
      {"click 1", "click: expected 2 numbers"},
      {"click 1 y", "click: not a number: y"},
      {"drag 1 2 3", "drag: expected 4 numbers"},
      {"click 1e40 0", "click: not a number: 1e40"},
      {"key Hyper", "key: unknown key: Hyper"},
      {"key F13", "key: unknown key: F13"},
      {"answer maybe", "answer: expected yes, no, cancel, ok, abort, retry or ignore, or a button's caption"},
      {"choose", "choose: expected one whole number from 0 to 99"},
      {"choose -1", "choose: expected one whole number from 0 to 99"},
      {"choose 1 2", "choose: expected one whole number"},
      {"choose first", "choose: expected one whole number"},
      {"expect-count walls 1", "expect-count: expected a list"},
      {"expect-count lines", "expect-count: expected a list"},
      {"shift+item 3", "unknown step: shift+item"},
      {"save", "save: expected a file name"},
      {"tab 0", "tab: expected new or a tab number from 1 to 99"},
      {"tab", "tab: expected new or a tab number"},
      {"tab old", "tab: expected new or a tab number"},
      {"tab 1 2", "tab: expected new or a tab number"},
      {"axis-angle 30", "axis-angle: expected nothing after it"},
      {"shift+tab 1", "unknown step: shift+tab"},
      {"expect-counter 線,点数", "expect-counter: expected a counter"},
      {"expect-counter 円数 many", "expect-counter: expected one whole number"},
      {"dialog-cell 1 x 5", "dialog-cell: expected a row, a column and a text"},
      {"dialog-cell -1 0 5", "dialog-cell: expected a row, a column and a text"},
      {"dialog-cell 1", "dialog-cell: expected a row, a column and a text"},
      {"dialog-field", "dialog-field: expected a field name and a text"},
      {"dialog-grid 16", "dialog-grid: expected one whole number from 0 to 15"},
      {"dialog-rgrid", "dialog-rgrid: expected one whole number"},
      {"dialog-field \"名称 5", "dialog-field: expected a field name and a text"},
      {"dialog-button", "dialog-button: expected what the button reads"},
      {"dialog-tab", "dialog-tab: expected what the tab reads"},
      {"dialog-keys", "dialog-keys: expected the keys to type"},
      {"dialog-keys 1{Hyper}", "dialog-keys: unknown key {Hyper}"},
      {"dialog-field Edit1 1{Return", "dialog-field: a key name is not closed with }: {Return"},
      {"widget-click", "widget-click: expected the object name of a widget"},
      {"repaint-check maybe", "repaint-check: expected on or off"},
      {"expect-message 3 x", "expect-message: expected the message line 1 or 2 and a text"},
  };
  for (const auto& C : Cases) {
    // Declared inside the loop so that the reason of one case cannot satisfy the next.
    QString Error;
    EXPECT_FALSE(ParseScriptLine(QString::fromUtf8(C.Line), Error).has_value()) << C.Line;
    EXPECT_TRUE(Error.startsWith(QString::fromUtf8(C.Reason))) << C.Line << ": " << Error.toStdString();
  }
}

// The usage text lists every kind of line a script may hold.
TEST(ScriptLine, TheHelpListsEveryKindOfLine) {
  const QString Help = QString::fromUtf8(ScriptLineHelp());
  // The list is kept by hand: a new kind of line is looked for in the help only once its word is
  // added here.
  for (const char* Word : {"category N", "rcategory N", "move X Y", "click X Y", "drag X1 Y1 X2 Y2", "key NAME",
                           "type TEXT", "item N", "answer A", "choose N", "save FILE", "expect-status TEXT",
                           "expect-prompt TEXT", "expect-undo TEXT", "expect-count LIST N", "tab new", "tab N",
                           "axis-angle", "expect-counter KIND N", "expect-measure TEXT", "dialog-cell ROW COL TEXT",
                           "dialog-field NAME TEXT", "dialog-keys TEXT", "dialog-button TEXT",
                           "widget-click NAME",
                           "expect-box TEXT",
                           "dialog-expect-cell ROW COL TEXT"}) {
    // An entry has to begin a line, indented by two blanks, and be followed by a blank. The first
    // line of the help has no line break before it, hence the second test.
    EXPECT_TRUE(Help.contains(QLatin1String("\n  ") + QLatin1String(Word) + QLatin1Char(' ')) ||
                Help.startsWith(QLatin1String("  ") + QLatin1String(Word) + QLatin1Char(' ')))
        << Word;
    QString Error;
    // Checks that the parser knows the word too. It is tried without arguments, so a complaint
    // about those passes, as for "category"; just "unknown step" fails.
    EXPECT_TRUE(ParseScriptLine(QString::fromLatin1(Word).split(QLatin1Char(' ')).front(), Error).has_value() ||
                !Error.startsWith(QLatin1String("unknown step")))
        << Word << ": " << Error.toStdString();
  }
}

}  // namespace

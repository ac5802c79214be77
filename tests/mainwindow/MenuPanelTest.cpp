// The menu panel's display side: menus and their fields, the layout on one
// or two rows, the saved menu, the top menus of the categories, the message
// panel and the base-point indicator.
#include "tests/mainwindow/MenuPanelFixture.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QLabel>
#include <functional>
#include <map>

namespace {

// Drives the fixture's Panel through its public calls and checks the captions, geometry,
// visibility, focus and saved state that result. The checks read whatever the last call left on
// the bar, so the order of calls within a test matters. Positions are compared with each other
// through Right, the first x past a widget (one more than QRect::right()), which keeps them true
// for whatever font is in use; only the gaps and a few field widths are fixed numbers. Two tests
// put the panel on the screen, because they compare the window's pixels or count real paint
// events.
int Right(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

TEST_F(MenuPanelFixture, FreshPanelShowsNothingAndHasNoField) {
  EXPECT_EQ(Panel.InputKind(), 2);
  EXPECT_EQ(Panel.ItemCount(), 9);
  // Before the first menu the next free x is 4, but a menu with neither prompt nor field starts at
  // 0, so a fresh panel is not the same state as an empty menu.
  EXPECT_EQ(Panel.NextLeft(), 4);
  EXPECT_TRUE(Panel.AutoFocusEdit);
  EXPECT_TRUE(Panel.PlusOnly);
  EXPECT_FALSE(Panel.AllowZero);
  EXPECT_FALSE(Panel.IsEditVisible());
  EXPECT_FALSE(Panel.IsMessagePanelVisible());
  EXPECT_EQ(Panel.height(), Panel.RowHeight());
  EXPECT_EQ(Panel.RowHeight(), Panel.ItemLabels(0)->height() + 2);
  EXPECT_EQ(Panel.ItemTop(), 0);
}

// The middle caption is empty: it keeps tag 2 and counts in ItemCount, but gets neither a place
// nor a number. The item with tag 3 is therefore the second one seen and carries ②, so a tag and
// the number in front of a caption are different things.
TEST_F(MenuPanelFixture, SetMenuLaysOutPromptFieldEscItemsAndHelpLeftToRight) {
  Panel.SetMenu({"L", "", "C"}, true, "始点", {1.5L}, 12);
  EXPECT_EQ(Panel.MenuLevel, 12);
  EXPECT_EQ(Panel.Prompt(), "始点");
  EXPECT_EQ(Panel.PromptLabel()->text(), " 始点 ");
  EXPECT_EQ(Panel.PromptLabel()->x(), 0);
  EXPECT_EQ(Panel.Edit()->x(), Right(Panel.PromptLabel()));
  EXPECT_EQ(Panel.NextLeft(), Right(Panel.Edit()));
  EXPECT_EQ(Panel.ItemLabels(0)->x(), Panel.NextLeft());
  // The first item starts 16 pixels past the room of the [ESC] label; between two items the gap is
  // 8.
  const int start = Panel.NextLeft() + Panel.ItemLabels(0)->width() + 16;
  EXPECT_EQ(Panel.ItemLabels(1)->x(), start);
  EXPECT_EQ(Panel.ItemLabels(1)->text(), "①L");
  EXPECT_TRUE(Panel.ItemLabels(2)->isHidden());
  EXPECT_EQ(Panel.ItemLabels(3)->x(), Right(Panel.ItemLabels(1)) + 8);
  EXPECT_EQ(Panel.ItemLabels(3)->text(), "②C");
  EXPECT_TRUE(Panel.ItemLabels(4)->isHidden());
  // The help label adds 4 pixels of its own to the usual gap of 8 after the last item. With no
  // item shown only the 4 remain, measured from NextLeft.
  EXPECT_EQ(Panel.HelpLabel()->x(), Right(Panel.ItemLabels(3)) + 8 + 4);
  EXPECT_EQ(Panel.HelpLabel()->text(), "ヘルプ");
  EXPECT_EQ(Panel.ItemCount(), 3);
  EXPECT_EQ(Panel.VisibleCount(), 2);
  EXPECT_EQ(Panel.FirstVisibleTag(), 1);
}

TEST_F(MenuPanelFixture, EmptyPromptAndNoFieldStartAtTheLeftEdge) {
  // Three zeros ask for no field at all, while a single value or a pair asks for the number field.
  Panel.SetMenu({"A"}, false, "", {0, 0, 0}, 1);
  EXPECT_TRUE(Panel.PromptLabel()->isHidden());
  EXPECT_EQ(Panel.NextLeft(), 0);
  EXPECT_FALSE(Panel.IsEscVisible());
  // The items keep the [ESC] item's room even while it is hidden.
  EXPECT_EQ(Panel.ItemLabels(1)->x(), Panel.ItemLabels(0)->width() + 16);
}

TEST_F(MenuPanelFixture, ItemsTooWideWrapOnceUnderTheFirstItem) {
  // Only the width is chosen here. The height is passed back unchanged because the panel sets it
  // itself from the number of rows.
  Panel.resize(300, Panel.height());
  const QString wide(12, QChar(u'長'));
  Panel.SetMenu({wide, wide, wide, wide, wide}, true, "p", {0, 0, 0}, 1);
  const int rh = Panel.RowHeight();
  EXPECT_EQ(Panel.height(), 2 * rh);
  // The prompt label spans both rows, so the second row has to begin at the first item's x and not
  // at the left edge.
  EXPECT_EQ(Panel.PromptLabel()->height(), 2 * rh);
  const int start = Panel.ItemLabels(1)->x();
  EXPECT_EQ(Panel.ItemLabels(1)->y(), 0);
  for (int t = 2; t <= 5; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Panel.ItemLabels(t)->y(), rh);  // never a third row
    EXPECT_EQ(Panel.ItemLabels(t)->height(), rh);
  }
  EXPECT_EQ(Panel.ItemLabels(2)->x(), start);
  Panel.resize(1600, Panel.height());
  // The second row must be given up again: a short menu on a wide bar brings the height back to
  // one row.
  Panel.SetMenu({"short"}, false, "p", {0, 0, 0}, 1);
  EXPECT_EQ(Panel.height(), rh);
}

TEST_F(MenuPanelFixture, CaptionChangeMovesTheFollowingItems) {
  Panel.SetMenu({"", "", "縦横切替【横字】", "基点変更", "", "表作成"}, false, "p", {0, 0, 0}, 0);
  // Item 5 is empty, so items 4 and 6 are neighbours on the bar. Their gap is measured before the
  // change and must be the same after it, which shows that item 6 moved along with item 4.
  const int gap = Panel.ItemLabels(6)->x() - Right(Panel.ItemLabels(4));
  // The caption is passed without its number; the panel puts ① in front, since tags 1 and 2 are
  // empty and tag 3 is the first item shown.
  Panel.SetItemCaption(3, "縦横切替【縦字】（長い説明）");
  EXPECT_EQ(Panel.ItemLabels(3)->text(), "①縦横切替【縦字】（長い説明）");
  EXPECT_EQ(Panel.ItemLabels(4)->x(), Right(Panel.ItemLabels(3)) + 8);
  EXPECT_EQ(Panel.ItemLabels(6)->x() - Right(Panel.ItemLabels(4)), gap);
  EXPECT_EQ(Panel.ItemLabels(6)->text(), "③表作成");
}

// The prompt and every caption are as large as their text in the panel's
// font: in a menu shown for the first time, shown again after another, in
// a caption changed to one shown before, and once the font changed.
TEST_F(MenuPanelFixture, CaptionsFitTheirTextShownAgainAndInAnotherFont) {
  const auto Fitted = [this]() -> ::testing::AssertionResult {
    // Index 0 stands for the prompt here, not for the [ESC] label that ItemLabels(0) returns.
    for (int i = 0; i <= 9; ++i) {
      const QLabel* L = i == 0 ? Panel.PromptLabel() : Panel.ItemLabels(i);
      if (L->isHidden()) continue;
      // A new label lays the text out from scratch, so its width cannot repeat a stale one kept
      // from an earlier menu or font. Font and alignment are copied from the label under test to
      // leave the text as the only thing measured.
      QLabel Probe(L->text());
      Probe.setFont(L->font());
      Probe.setAlignment(L->alignment());
      Probe.adjustSize();
      // Each is as tall as its row.
      if (L->width() != Probe.width()) {
        return ::testing::AssertionFailure() << '"' << L->text().toStdString() << "\" is " << L->width()
                                             << " wide, its text " << Probe.width();
      }
    }
    return ::testing::AssertionSuccess();
  };
  // Both menus hold 寸法, but at tag 6 in Start and tag 4 in End, so the same text has to fit in
  // different labels.
  const std::vector<QString> Start{"", "", "矩形", "水平・垂直", "傾き", "寸法"};
  const std::vector<QString> End{"", "", "矩形", "寸法", "15度毎"};
  QFont Larger = Panel.font();
  // QFont::pixelSize() gives -1 for a font set in points, so the size is taken from QFontInfo,
  // which reports the font really in use.
  Larger.setPixelSize(QFontInfo(Larger).pixelSize() * 2);
  for (const QFont& Font : {Panel.font(), Larger}) {
    Panel.setFont(Font);
    for (const auto* Items : {&Start, &End, &Start}) {
      Panel.SetMenu(*Items, true, Items == &End ? "終点指示" : "始点指示", {}, 0);
      EXPECT_TRUE(Fitted());
    }
    // After the last Start menu tag 4 holds 水平・垂直. The new caption is shorter, so the label has to
    // shrink and not just grow.
    Panel.SetItemCaption(4, "寸法");
    EXPECT_TRUE(Fitted());
    Panel.ShowPrompt(true, "終点指示", true);
    EXPECT_TRUE(Fitted());
  }
}

// The bar repaints only what a step changes: what the window shows after
// each step (the indicator on and off, menus of every field, items only)
// is what a paint of the whole bar shows.
TEST_F(MenuPanelFixture, TheWindowShowsWhatAWholePaintOfTheBarShows) {
  Panel.resize(900, Panel.height());
  Panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
  // Pending paints are delivered first; without that the window would still show the bar as it was
  // before the step. Both images are converted to one format because QImage counts images of
  // different formats as unequal.
  const auto Shown = [this] {
    QCoreApplication::processEvents();
    return Panel.screen()->grabWindow(Panel.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  // grab() renders the whole widget anew, whatever part of it the last step marked for repainting,
  // and so serves as the reference.
  const auto Whole = [this] { return Panel.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  // The steps run on one panel and each starts from the bar the one before left, so moving one
  // changes what the following steps have to clear away.
  const std::vector<std::function<void()>> Steps = {
      [&] { Panel.SetMenu({"矩形", "水平・垂直"}, true, "始点指示", {12.5}, 1); },
      [&] { Panel.DrawBasePointMark(5, true); },
      [&] { Panel.SetMenu({"", "寸法"}, false, "◆文字位置ﾏｳｽ指示◆　水平(L,R)", {1, 2}, 2); },
      [&] { Panel.DrawBasePointMark(0, false); },
      [&] { Panel.ShowItemsOnly({"中心"}); },
      [&] { Panel.DrawBasePointMark(9, false); },
      [&] { Panel.SetItemCaption(1, "円周上点"); },
      [&] { Panel.ShowPrompt(true, "基点指示", true); },
      [&] { Panel.SetMenu({"文字"}, true, "文字入力", {0, 0, TMenuPanel::kComboMarker}, 3); },
  };
  for (std::size_t i = 0; i < Steps.size(); ++i) {
    Steps[i]();
    const QImage Window = Shown();
    ASSERT_FALSE(Window.isNull());
    EXPECT_EQ(Window, Whole()) << "after step " << i;
  }
}

// A caption that keeps its text and its place is not painted again, by
// whichever door the bar changes: Qt lays a label's text out at every
// paint, and a click in a command shows a new menu.
TEST_F(MenuPanelFixture, CaptionsThatStayAsTheyWereAreNotPaintedAgain) {
  Panel.resize(900, Panel.height());
  Panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
  // Counts the paint events of each watched label and returns false so that the label still gets
  // the event and paints. The object dies at the end of the test, before the panel; Qt drops a
  // destroyed filter by itself, so it is not removed by hand.
  struct TPaints : QObject {
    std::map<const QObject*, int> Count;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
      if (Event->type() == QEvent::Paint) ++Count[Watched];
      return false;
    }
  } Paints;
  // The help label and the ten item labels, [ESC] included, are watched; the prompt is not.
  std::vector<QLabel*> Captions{Panel.HelpLabel()};
  for (int i = 0; i <= 9; ++i) Captions.push_back(Panel.ItemLabels(i));
  for (QLabel* Caption : Captions) Caption->installEventFilter(&Paints);
  struct TShown {
    QString Text;
    QRect Place;
    bool Visible;
  };
  const auto Now = [&] {
    std::vector<TShown> Shown;
    for (const QLabel* Caption : Captions) {
      Shown.push_back({Caption->text(), Caption->geometry(), Caption->isVisible()});
    }
    return Shown;
  };
  // The two menus share their first five captions, differ in the sixth and LineEnd adds a seventh.
  // Where the prompt's width stays the same, the shared captions keep their place and must not be
  // painted again when one menu follows the other.
  const std::vector<QString> Line{"寸法", "角度", "平行", "垂直", "【一本線】", "矢印"};
  const std::vector<QString> LineEnd{"寸法", "角度", "平行", "垂直", "【一本線】", "線引終", " ┼ "};
  const std::vector<std::function<void()>> Steps = {
      [&] { Panel.SetMenu(Line, false, "◆始点指示◆ 任意(L) / 読取(R)", {}, 0); },
      [&] { Panel.SetMenu(LineEnd, true, "◆終点指示◆ 任意(L) / 読取(R)", {}, 0); },
      [&] { Panel.SetMenu(Line, false, "◆始点指示◆ 任意(L) / 読取(R)", {}, 0); },
      [&] { Panel.SetMenu(Line, false, "◆始点指示◆ 任意(L) / 読取(R)", {}, 0); },
      [&] { Panel.SetMenu({"矩形", "水平・垂直"}, true, "始点指示", {12.5}, 1); },
      [&] { Panel.SetMenu({"矩形", "水平・垂直"}, true, "始点指示", {12.5}, 1); },
      [&] { Panel.DrawBasePointMark(5, true); },
      [&] { Panel.ShowPrompt(true, "基点指示", true); },
      [&] { Panel.ShowPrompt(true, "基点指示", true); },
      [&] { Panel.SetItemCaption(2, "水平・垂直"); },
      [&] { Panel.SetItemCaption(1, "円周上点"); },
      [&] { Panel.ShowItemsOnly({"円周上点", "水平・垂直"}); },
      [&] { Panel.ShowItemsOnly({"円周上点", "水平・垂直"}); },
      [&] { Panel.SetMenu({"文字"}, true, "文字入力", {0, 0, TMenuPanel::kComboMarker}, 3); },
      [&] { Panel.SetMenu({"文字"}, true, "文字入力", {0, 0, TMenuPanel::kComboMarker}, 3); },
  };
  // The first pass shows each caption once, and the bar keeps its image (a
  // drawing into the image, no paint of the screen); the second counts.
  QCoreApplication::processEvents();
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (std::size_t i = 0; i < Steps.size(); ++i) {
      const std::vector<TShown> Before = Now();
      // Counts are cleared just before the step and read after the events are handled, so they
      // hold the paints of this step alone.
      Paints.Count.clear();
      Steps[i]();
      QCoreApplication::processEvents();
      const std::vector<TShown> After = Now();
      // The pass is tested in the loop condition, so the first pass runs the same steps and events
      // but checks nothing.
      for (std::size_t c = 0; Pass == 1 && c < Captions.size(); ++c) {
        const TShown &Was = Before[c], &Is = After[c];
        // A label that appeared, vanished, moved or got another text may well be painted, so it is
        // left out; a repaint counts as needless only for the rest.
        if (!Was.Visible || !Is.Visible || Was.Text != Is.Text || Was.Place != Is.Place) continue;
        EXPECT_EQ(Paints.Count[Captions[c]], 0) << "step " << i << ": " << Is.Text.toStdString();
      }
    }
  }
}

TEST_F(MenuPanelFixture, ComboMenuFocusesTheComboAndNumberMenuTheEdit) {
  Panel.SetMenu({}, false, "p", {0, 0, 9}, 1);
  // focusWidget() names the child that last took the focus inside the panel, even while the panel
  // is not the active window, so the test need not show it.
  EXPECT_EQ(Panel.focusWidget(), Panel.Combo());
  Panel.SetMenu({}, false, "p", {5}, 1);
  EXPECT_EQ(Panel.focusWidget(), Panel.Edit());
}

TEST_F(MenuPanelFixture, NumberFieldWidthFollowsTheNumberCount) {
  Panel.SetMenu({}, false, "p", {5}, 1);
  EXPECT_EQ(Panel.EditWidth(), 64);
  Panel.SetMenu({}, false, "p", {5, 6}, 1);
  EXPECT_EQ(Panel.EditWidth(), 104);
  Panel.SetEditWidth(80);
  EXPECT_EQ(Panel.EditWidth(), 80);
}

// --- Saved menu ---------------------------------------------------------------------------

TEST_F(MenuPanelFixture, RestoreBeforeAnySaveShowsAnEmptyNumberMenuAtLevelZero) {
  Panel.SetMenu({"A", "B"}, true, "p", {0, 0, 0}, 44);
  // Restoring with nothing saved is not a no-op: the menu of level 44 gives way to an empty one at
  // level 0 whose number field holds a single zero.
  Panel.RestoreMenuState();
  EXPECT_EQ(Panel.MenuLevel, 0);
  EXPECT_EQ(Panel.VisibleCount(), 0);
  EXPECT_FALSE(Panel.IsEscVisible());
  EXPECT_TRUE(Panel.PromptLabel()->isHidden());
  EXPECT_TRUE(Panel.IsEditVisible());
  EXPECT_EQ(Panel.Edit()->text(), " 0.0000");
}

TEST_F(MenuPanelFixture, SecondSaveWinsAndRestoreKeepsTheSlot) {
  // There is one slot, not a stack: this first save is lost when the second one is made.
  Panel.SetMenu({"one"}, false, "first", {1}, 1);
  Panel.SaveMenuState();
  Panel.SetMenu({"", "", "A", "B"}, true, "second", {2, 3}, 25);
  Type(Panel.Edit(), "9");  // typed text is not saved
  Panel.SaveMenuState();
  // The second round shows that restoring does not empty the slot.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Panel.SetMenu({"x", "y", "z"}, false, "third", {0, 0, 9}, 3);
    Panel.RestoreMenuState();
    EXPECT_EQ(Panel.MenuLevel, 25);
    EXPECT_EQ(Panel.Prompt(), "second");
    EXPECT_TRUE(Panel.IsEscVisible());
    EXPECT_EQ(Panel.ItemCount(), 4);
    EXPECT_TRUE(Panel.ItemLabels(1)->isHidden());
    EXPECT_EQ(Panel.ItemLabels(3)->text(), "①A");
    EXPECT_EQ(Panel.ItemLabels(4)->text(), "②B");
    EXPECT_FALSE(Panel.IsComboVisible());
    // The field is filled from the menu's values 2 and 3, not from the typed 9. A pair is written
    // with three decimals each, a single number with four.
    EXPECT_EQ(Panel.Edit()->text(), "  2.000,  3.000");
  }
  // The restored menu also takes keys. Key 1 picks the item numbered ①, which has tag 3, and level
  // 25 with tag 3 gives the click code 253. The list holds nothing else, so neither typing, saving
  // nor restoring raised a click.
  Key(&Panel, Qt::Key_1, "1");
  EXPECT_EQ(Clicks, std::vector<TRecordedClick>{Plain(253)});
}

TEST_F(MenuPanelFixture, SavedMenuKeepsChangedCaptionsAndTheCombo) {
  Panel.SetMenu({"", "", "縦横切替【横字】"}, false, "p", {0, 0, 9}, 250);
  Panel.SetItemCaption(3, "縦横切替【縦字】");
  Panel.SaveMenuState();
  // The top menu resets the level to 0 and hides the combo, so the caption, combo and level
  // checked below can only come from the slot.
  Panel.SetCommandMenu(0);
  Panel.RestoreMenuState();
  EXPECT_EQ(Panel.ItemLabels(3)->text(), "①縦横切替【縦字】");
  EXPECT_TRUE(Panel.IsComboVisible());
  EXPECT_EQ(Panel.MenuLevel, 250);
}

TEST_F(MenuPanelFixture, ItemsOnlyMenuIsRestoredWithoutTheEarlierPromptOrField) {
  Panel.SetMenu({"a"}, true, "earlier", {5}, 3);
  // Prompt, field and [ESC] item go, but the level stays, so the new items belong to level 3.
  Panel.ShowItemsOnly({"x", "y"});
  EXPECT_EQ(Panel.MenuLevel, 3);  // unchanged
  EXPECT_EQ(Panel.ItemLabels(1)->x(), Panel.ItemLabels(0)->width() + 16);
  Panel.SaveMenuState();
  // This menu brings back a prompt, a field and the [ESC] item, which the restore then has to take
  // away again.
  Panel.SetMenu({"a"}, true, "other", {5}, 4);
  Panel.RestoreMenuState();
  EXPECT_TRUE(Panel.PromptLabel()->isHidden());
  EXPECT_FALSE(Panel.IsEditVisible());
  EXPECT_FALSE(Panel.IsEscVisible());
  EXPECT_EQ(Panel.ItemLabels(2)->text(), "②y");
}

TEST_F(MenuPanelFixture, ShowPromptReplacesThePromptAndHidesTheField) {
  Panel.SetMenu({"L", "R", "C"}, false, "p", {5}, 3);
  // An empty prompt is the special case: field and items stay although the last argument is false.
  // With a text the field is hidden, and the last argument decides whether the items stay.
  Panel.ShowPrompt(true, "", false);  // only the [ESC] item changes
  EXPECT_TRUE(Panel.IsEscVisible());
  EXPECT_TRUE(Panel.IsEditVisible());
  EXPECT_FALSE(Panel.ItemLabels(3)->isHidden());
  Panel.ShowPrompt(false, "読込中：a.mvk", true);
  EXPECT_EQ(Panel.PromptLabel()->text(), " 読込中：a.mvk ");
  EXPECT_FALSE(Panel.IsEditVisible());
  EXPECT_FALSE(Panel.ItemLabels(3)->isHidden());
  Panel.ShowPrompt(false, "保存中：a.mvk", false);
  EXPECT_TRUE(Panel.ItemLabels(3)->isHidden());
  EXPECT_EQ(Panel.NextLeft(), Right(Panel.PromptLabel()));
  EXPECT_EQ(Panel.HelpLabel()->x(), Panel.NextLeft() + 4);
}

// --- Top menus ---------------------------------------------------------------------------

TEST_F(MenuPanelFixture, CategoryTopMenus) {
  struct TCase {
    int Command;
    QString Prompt;  // empty: items only
    // A sample of tags with their full captions; Visible is the count for the whole menu. For
    // command 25 tags 6 and 9 show ④ and ⑦, because the first two tags are empty.
    std::vector<std::pair<int, QString>> Items;
    int Visible;
  };
  const std::vector<TCase> cases = {
      {0, "◆移動範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字", {{3, "①文字"}, {6, "④多角形範囲"}}, 4},
      {2, "", {{1, "①ﾊﾟﾗﾒﾄﾘｯｸ変形(L)"}, {4, "④外部変形"}}, 4},
      {8, "◆中心線◆　第１対象指示　直線(L) / 点(R)", {}, 0},
      {25, "◆文字位置ﾏｳｽ指示◆　水平(L,R)", {{6, "④縦横切替【横字】"}, {9, "⑦表作成"}}, 7},
      {28, "", {{7, "⑦終了"}}, 7},
      {29, "◆測定◆距離第１点　 任意(L) / 読取(R)", {{6, "④勾配逆計算"}}, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    // A menu with another level, an [ESC] item and a field comes first, so every case has
    // something to clear.
    Panel.SetMenu({"x"}, true, "before", {1}, 77);
    Panel.SetCommandMenu(c.Command);
    EXPECT_EQ(Panel.MenuLevel, 0);
    EXPECT_FALSE(Panel.IsEscVisible());
    EXPECT_FALSE(Panel.IsEditVisible());
    EXPECT_FALSE(Panel.IsComboVisible());
    EXPECT_EQ(Panel.Prompt(), c.Prompt);
    EXPECT_EQ(Panel.PromptLabel()->isHidden(), c.Prompt.isEmpty());
    EXPECT_EQ(Panel.VisibleCount(), c.Visible);
    for (const auto& [tag, caption] : c.Items) EXPECT_EQ(Panel.ItemLabels(tag)->text(), caption);
  }
}

TEST_F(MenuPanelFixture, OnlyChamferAndFileCategoriesStopFocusingTheNumberField) {
  for (int command = 0; command < 30; ++command) {
    // Even commands start with true and odd ones with false. Command 1 thus shows the flag being
    // switched on and command 28 shows it being switched off, not just left alone.
    Panel.AutoFocusEdit = command % 2 == 0;
    Panel.SetCommandMenu(command);
    EXPECT_EQ(Panel.AutoFocusEdit, command != 15 && command != 28) << command;
  }
}

// --- Message panel and indicator -----------------------------------------------------------

TEST_F(MenuPanelFixture, PopupModesShowTheirTextsOverTheBar) {
  Panel.SetPopupMode(TPopupMode::pmArcLength);
  EXPECT_TRUE(Panel.IsMessagePanelVisible());
  EXPECT_EQ(Panel.MessagePanel()->text(), "[ESC]    円弧　円指示　反時計回り(L) / 時計回り(R)");
  EXPECT_EQ(Panel.MessagePanel()->geometry(), Panel.rect());
  int clicked = 0;
  Panel.OnMsgPClick = [&](TMenuPanel*) { ++clicked; };
  Click(Panel.MessagePanel());
  EXPECT_EQ(clicked, 1);
  Panel.SetPopupMode(TPopupMode::pmNon);
  EXPECT_FALSE(Panel.IsMessagePanelVisible());
}

TEST_F(MenuPanelFixture, LineModeGuideComesBackOnlyWhileItsModeIsOn) {
  Panel.SetMessageMode(true);
  // The guide's text is kept to compare with later, as the next message is written into the same
  // panel and replaces it.
  const QString guide = Panel.MessagePanel()->text();
  EXPECT_TRUE(guide.startsWith("◆線作図モード◆"));
  Panel.ShowMessagePanel(true, "自動保存しています");
  EXPECT_EQ(Panel.MessagePanel()->text(), "自動保存しています");
  // The mode is still on, so the guide returns in place of the message. Once the mode is off, the
  // same call shows nothing.
  Panel.ShowModeMessage(true);
  EXPECT_EQ(Panel.MessagePanel()->text(), guide);
  Panel.ShowModeMessage(false);
  EXPECT_FALSE(Panel.IsMessagePanelVisible());
  Panel.SetMessageMode(false);
  Panel.ShowModeMessage(true);
  EXPECT_FALSE(Panel.IsMessagePanelVisible());
}

TEST_F(MenuPanelFixture, HelpLabelClickRaisesOnHelpClick) {
  int helped = 0;
  Panel.OnHelpClick = [&](TMenuPanel*) { ++helped; };
  Click(Panel.HelpLabel());
  EXPECT_EQ(helped, 1);
}

TEST_F(MenuPanelFixture, BasePointMarkPutsARedDotOnItsPointUntilTheNextMenu) {
  Panel.SetMenu({}, false, "", {0, 0, 0}, 1);
  Panel.ShowPrompt(false, "基点", false);
  // With the prompt shown and no field or items, NextLeft is where the indicator begins, and the
  // dots below are measured from it.
  const int c = Panel.NextLeft();
  const auto pixel = [&](int x, int y) { return Panel.grab().toImage().pixelColor(x, y); };
  Panel.DrawBasePointMark(3, false);  // lower right
  // Without the indicator the help label would stand at c + 4, so the indicator takes 24 pixels of
  // room.
  EXPECT_EQ(Panel.HelpLabel()->x(), c + 28);
  EXPECT_EQ(pixel(c + 14, 16), QColor(Qt::red));
  EXPECT_NE(pixel(c, 16), QColor(Qt::red));
  // A number that stands for no point leaves no dot behind: the red pixel of point 3 must be gone.
  Panel.DrawBasePointMark(99, false);
  EXPECT_NE(pixel(c + 14, 16), QColor(Qt::red));
  Panel.DrawBasePointMark(7, true);  // upper left
  EXPECT_EQ(pixel(c, 3), QColor(Qt::red));
  Panel.SetMenu({}, false, "", {0, 0, 0}, 1);
  // -1 means that no indicator is shown; a new menu resets it.
  EXPECT_EQ(Panel.BasePointMark(), -1);
}

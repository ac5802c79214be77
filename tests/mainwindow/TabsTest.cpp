// The document tabs: closing one drawing or all of them, saving all, the
// tab memo, the document menu, and a copy being placed while the tabs are
// switched.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Tail of the save question; the tests put the file name in front of it, as in "drawing1.mvk" plus
// this text.
const QString kQuestion = QStringLiteral("は変更されています。保存しますか？");

// The file browser: the user cancels every time.
class TCancelledBrowser : public TBrowserService {
 public:
  // Returns false and leaves the result untouched, so a save that has to ask for a file name ends
  // unsaved and its drawing stays open and modified. The close and save-all tests rest on that.
  bool Browse(const TBrowseRequest&, TBrowseResult&) override { return false; }
};

// Counts the print calls instead of printing, so a test can tell which of the two menu items
// arrived.
class TCountingPrinter : public TPrintService {
 public:
  void PrintCurrent() override { ++Current; }
  void PrintBatch() override { ++Batch; }
  int Current = 0;
  int Batch = 0;
};

// Each test starts with the form up and one untitled drawing open. The form keeps the state of the
// current drawing in Current(), apart from the document itself, which is why several helpers set
// both.
class Tabs : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    Form->Services().Browsers = std::make_unique<TCancelledBrowser>();
  }

  // Opens copies of a fixture drawing, drawing1.mvk .. drawingN.mvk, until
  // Count documents are open; the first is the untitled drawing of the start.
  void OpenDrawings(int Count) {
    // The loop starts at 1 because the drawing already open counts as the first: OpenDrawings(3)
    // adds drawing1.mvk and drawing2.mvk. It adds Count - 1 drawings however many are open, so
    // callers come here with a single one.
    for (int i = 1; i < Count; ++i) {
      const QString Copy = Dir.filePath(QStringLiteral("drawing%1.mvk").arg(i));
      // QFile::copy refuses to overwrite, so a copy left by an earlier round of the same test is
      // used again.
      ASSERT_TRUE(QFile::exists(Copy) || QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Copy));
      const auto& Open = Form->Documents();
      // The answer is queued just when the question will come. This happens after closing tab 0 of
      // three and then closing down to one: drawing2.mvk is what remains, and the next
      // OpenDrawings(3) opens it a second time.
      if (std::any_of(Open.begin(), Open.end(),
                      [&Copy](const auto& Doc) { return QString::fromStdString(Doc->FilePath) == Copy; })) {
        Ui.AnswerMessage(mvk::mrYes);  // a second copy of an open drawing
      }
      // A failed ASSERT leaves this helper alone; the calling test runs on.
      ASSERT_TRUE(Form->OpenDrawing(Copy, -1)) << Copy.toStdString();
    }
  }
  // Every drawing at 1:1, so that no copy being placed needs rescaling.
  void SameScaleEverywhere() {
    // The documents and the form's current state are both set to 100. With the documents alone,
    // the save that follows could put the old scales of the current drawing back.
    for (TMvkWorkData* Doc : Docs()) Doc->GroupScales.fill(100);
    Form->Current().GroupScales.fill(100);
    Form->SaveDocumentState();
    Form->LoadDocumentState(true);
  }
  // Plain pointers without ownership, in tab order. After a close, a list taken earlier still
  // holds the address of the freed document; it may be compared but not dereferenced.
  std::vector<TMvkWorkData*> Docs() const {
    std::vector<TMvkWorkData*> D;
    for (const auto& Doc : Form->Documents()) D.push_back(Doc.get());
    return D;
  }
  QStringList TabTexts() const {
    QStringList T;
    for (int i = 0; i < Form->FilesTC->count(); ++i) T << Form->FilesTC->tabText(i);
    return T;
  }
  void ChooseTab(int Tab) { Form->FilesTC->setCurrentIndex(Tab); }
  TMvkWorkData* Current() const { return Form->Current().CurrentDoc; }
  void MarkAllModified() {
    // The current drawing is judged by the flag in Current(), the others by the flag in their
    // document, so both are needed to make every drawing count as modified.
    for (TMvkWorkData* Doc : Docs()) Doc->Modified = 1;
    Form->Current().Modified = true;
  }
  // A click of Button on tab Tab, as the tab bar receives it.
  void Mouse(QEvent::Type Type, Qt::MouseButton Button, int Tab) {
    const QPointF At = Form->FilesTC->tabRect(Tab).center();
    // Qt reports the buttons still held after the event: a press includes its own button, a
    // release no longer does.
    const Qt::MouseButtons Held = Type == QEvent::MouseButtonPress ? Qt::MouseButtons(Button) : Qt::NoButton;
    QMouseEvent Event(Type, At, Form->FilesTC->mapToGlobal(At), Button, Held, Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack and the effects can be checked at once.
    QApplication::sendEvent(Form->FilesTC, &Event);
  }
  void Click(Qt::MouseButton Button, int Tab) {
    Mouse(QEvent::MouseButtonPress, Button, Tab);
    Mouse(QEvent::MouseButtonRelease, Button, Tab);
  }
  // Counts the input boxes since the last ClearCalls, leaving out message boxes and modal forms.
  int InputBoxes() const {
    int N = 0;
    for (const auto& Call : Ui.Calls()) N += Call.Kind == mvk::TUiCallKind::InputBox ? 1 : 0;
    return N;
  }
  QAction* MenuItem(const QString& Caption) const {
    for (QAction* A : Form->MDIPpMenu->actions()) {
      if (A->text() == Caption) return A;
    }
    // A missing caption is recorded as a failure at this point and gives null.
    ADD_FAILURE() << "no item " << Caption.toStdString();
    return nullptr;
  }
};

// ---- closing one drawing ----

struct TCloseCase {
  int Closed;     // tab closed of three
  int NewCurrent;  // index among the three of the document made current
};

TEST_F(Tabs, ClosingATabMakesItsNeighbourCurrentBeforeFreeingIt) {
  // The left neighbour takes over, or the right one when the leftmost tab closes: 2 gives 1, 1
  // gives 0, and 0 gives 1.
  for (const TCloseCase Case : {TCloseCase{0, 1}, TCloseCase{2, 1}, TCloseCase{1, 0}}) {
    SCOPED_TRACE(Case.Closed);
    OpenDrawings(3);
    const std::vector<TMvkWorkData*> Before = Docs();
    ChooseTab(Case.Closed);
    ASSERT_EQ(Current(), Before[static_cast<std::size_t>(Case.Closed)]);

    EXPECT_TRUE(Form->CloseDrawing());
    TMvkWorkData* Expected = Before[static_cast<std::size_t>(Case.NewCurrent)];
    std::vector<TMvkWorkData*> Left = Before;
    Left.erase(Left.begin() + Case.Closed);
    EXPECT_EQ(Docs(), Left);
    EXPECT_EQ(Current(), Expected);
    EXPECT_EQ(Form->FilesTC->count(), 2);
    EXPECT_EQ(Form->FilesTC->tabText(Form->FilesTC->currentIndex()), QString::fromStdString(Expected->FileName));
    // Tabs and documents must stay in the same order, since a tab's index is also used as the
    // index of its document.
    EXPECT_EQ(Docs()[static_cast<std::size_t>(Form->FilesTC->currentIndex())], Expected);
    // The canvas holds bare pointers into the document it shows. They must move to the neighbour,
    // or the next paint would read freed lists.
    EXPECT_EQ(Form->CanvasP->DocLists[lkLines], Expected->Lists[lkLines].get());
    EXPECT_EQ(Form->CanvasP->UndoList, &Expected->UndoList);
    // A drawing made current by a close starts at one, so its memo opens at the second release on
    // the tab.
    EXPECT_EQ(Form->TabClickCount, 1);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("MORVEK - ") + QString::fromStdString(Expected->FileName));

    // Back to the single untitled drawing for the next case.
    while (Form->Documents().size() > 1) ASSERT_TRUE(Form->CloseDrawing());
  }
}

TEST_F(Tabs, ClosingTheLastTabLeavesAFreshUntitledDrawing) {
  OpenDrawings(2);
  ChooseTab(1);
  ASSERT_TRUE(Form->CloseDrawing());
  // A marker: the drawing that replaces this one has the same name, so the emptied memo shows that
  // the state was really renewed. The modified flag stays off, so no question comes.
  Form->Current().DrawingMemo = "old";
  ASSERT_TRUE(Form->CloseDrawing());

  ASSERT_EQ(Form->Documents().size(), 1u);
  EXPECT_EQ(Current(), Docs()[0]);
  EXPECT_EQ(Current()->FileName, "無題");
  EXPECT_EQ(Form->Current().CurrentFilePath, QStringLiteral("無題"));
  EXPECT_EQ(Form->Current().DrawingMemo, "");
  EXPECT_FALSE(Form->Current().Modified);
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("無題")});
  EXPECT_EQ(Form->CanvasP->DocLists[lkLines], Current()->Lists[lkLines].get());
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

struct TAnswerCase {
  mvk::TModalResult Answer;
  bool Closes;
};

TEST_F(Tabs, AModifiedDrawingIsClosedOnlyOnNo) {
  // Yes saves first; the save is cancelled in the file browser.
  for (const TAnswerCase Case : {TAnswerCase{mvk::mrCancel, false}, TAnswerCase{mvk::mrYes, false},
                                 TAnswerCase{mvk::mrNo, true}}) {
    SCOPED_TRACE(Case.Answer);
    // Cancel and Yes leave the drawing open, so the second tab is opened in the first round and
    // serves all three. No comes last because it closes the tab.
    if (Form->Documents().size() < 2) OpenDrawings(2);
    ChooseTab(1);
    Form->Current().Modified = true;
    Ui.ClearCalls();
    Ui.AnswerMessage(Case.Answer);

    EXPECT_EQ(Form->CloseDrawing(), Case.Closes);
    EXPECT_EQ(Form->Documents().size(), Case.Closes ? 1u : 2u);
    // The cancelled browser is a service of its own and leaves no entry here, so even the Yes case
    // records one call.
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("drawing1.mvk") + kQuestion);
    EXPECT_EQ(Ui.Calls()[0].Buttons, mvk::TMsgButtons::YesNoCancel);
    if (!Case.Closes) {
      EXPECT_EQ(Current(), Docs()[1]);
      EXPECT_TRUE(Form->Current().Modified);
    }
  }
}

// ---- closing all ----

TEST_F(Tabs, CloseAllStopsAtCancelKeepingTheDrawingsNotYetAskedAbout) {
  OpenDrawings(5);
  const std::vector<TMvkWorkData*> Before = Docs();
  ChooseTab(1);
  MarkAllModified();
  // The questions run from the rightmost tab: drawing4 and drawing3 are answered No and close, and
  // Cancel at drawing2 ends the run. The untitled drawing and drawing1 are modified too but are
  // never asked about.
  Ui.AnswerMessage(mvk::mrNo).AnswerMessage(mvk::mrNo).AnswerMessage(mvk::mrCancel);

  EXPECT_FALSE(Form->CloseAllDrawings());
  EXPECT_EQ(Ui.Messages(), (QStringList{QStringLiteral("drawing4.mvk") + kQuestion,
                                        QStringLiteral("drawing3.mvk") + kQuestion,
                                        QStringLiteral("drawing2.mvk") + kQuestion}));
  // Only the first three addresses are compared, as the last two documents are gone.
  EXPECT_EQ(Docs(), std::vector<TMvkWorkData*>(Before.begin(), Before.begin() + 3));
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("無題"), QStringLiteral("drawing1.mvk"),
                                     QStringLiteral("drawing2.mvk")}));
  // Tab 1 was current before. The run makes each drawing it asks about current, so it ends on the
  // one where it was cancelled.
  EXPECT_EQ(Current(), Before[2]);
  EXPECT_EQ(Form->FilesTC->currentIndex(), 2);
  EXPECT_EQ(Form->CanvasP->DocLists[lkLines], Before[2]->Lists[lkLines].get());
}

TEST_F(Tabs, CloseAllWithoutStopsEndsWithOneUntitledDrawing) {
  OpenDrawings(3);
  ChooseTab(0);
  // The modified drawing is not the current one, so the flag goes into its document. The two
  // unmodified drawings close without a question, which leaves one message.
  Docs()[2]->Modified = 1;
  Ui.AnswerMessage(mvk::mrNo);

  EXPECT_TRUE(Form->CloseAllDrawings());
  EXPECT_EQ(Ui.Messages().size(), 1);
  ASSERT_EQ(Form->Documents().size(), 1u);
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("無題")});
  EXPECT_EQ(Form->Current().CurrentFilePath, QStringLiteral("無題"));
  EXPECT_EQ(Form->CanvasP->DocLists[lkLines], Current()->Lists[lkLines].get());
}

// ---- saving all ----

TEST_F(Tabs, SaveAllOverwriteVisitsOnlyModifiedDrawingsFromTheRight) {
  ASSERT_TRUE(Form->CreateFirstDocument());
  ASSERT_TRUE(Form->CreateFirstDocument());
  const std::vector<TMvkWorkData*> Before = Docs();
  ASSERT_EQ(Current(), Before[2]);
  // Only the middle drawing is marked, while the last one is current. Ending on the middle tab
  // shows that the save moved there and went no further.
  Before[1]->Modified = 1;

  Form->SaveAllDrawings(true);
  // The save of the untitled drawing was cancelled in the browser.
  EXPECT_EQ(Current(), Before[1]);
  EXPECT_EQ(Form->FilesTC->currentIndex(), 1);
  // The flag set in the document reached Current() through the switch, and the cancelled save did
  // not clear it.
  EXPECT_TRUE(Form->Current().Modified);
  EXPECT_EQ(Before[2]->Modified, 0);
}

TEST_F(Tabs, SaveAllAsNewKeepsEveryDrawingsViewAndShowsTheFirst) {
  OpenDrawings(3);
  std::vector<TViewState> Views;
  for (int Tab = 0; Tab < 3; ++Tab) {
    ChooseTab(Tab);
    // Tab 0 gets no zoom step, tab 1 one and tab 2 two, so the views differ and a mix-up between
    // drawings would show.
    for (int Step = 0; Step < Tab; ++Step) Form->ZoomBtnMouseDown(1);
    Views.push_back(Form->CanvasP->View);
  }
  Form->SaveAllDrawings(false);

  EXPECT_EQ(Current(), Docs()[0]);
  EXPECT_EQ(Form->FilesTC->currentIndex(), 0);
  EXPECT_EQ(Form->CanvasP->View, Views[0]);
  // The view must also be stored in each document, not just on the canvas, because the canvas
  // shows one drawing at a time.
  for (int Tab = 0; Tab < 3; ++Tab) EXPECT_EQ(Docs()[static_cast<std::size_t>(Tab)]->Views[0], Views[Tab]) << Tab;
}

// ---- the tab memo ----

struct TMemoCase {
  const char* How;
  int MemoAtRelease;  // counting the release of the click that switched
};

// A release either raises the count or, at two, opens the memo and sets it back to one. That gives
// a memo at every second release. A left click that switches tabs starts one lower, and its own
// release is counted, so the first memo comes at the third.
TEST_F(Tabs, TheMemoOpensAtTheSecondOrThirdReleaseByHowTheTabBecameCurrent) {
  for (const TMemoCase Case : {TMemoCase{"opened", 2}, TMemoCase{"right button", 2}, TMemoCase{"left button", 3}}) {
    SCOPED_TRACE(Case.How);
    while (Form->Documents().size() > 1) ASSERT_TRUE(Form->CloseDrawing());
    OpenDrawings(2);
    Ui.ClearCalls();
    int Releases = 0;
    const std::string How = Case.How;
    if (How == "right button") {
      Click(Qt::RightButton, 0);
    } else if (How == "left button") {
      Click(Qt::LeftButton, 0);
      // The release of the switching click already counts: one more click makes two, the memo
      // comes at three and again at five.
      Releases = 1;
    }
    const int Tab = How == "opened" ? 1 : 0;
    ASSERT_EQ(Current(), Docs()[static_cast<std::size_t>(Tab)]);

    // The memo comes at the expected release and then at every second one.
    for (int Expected : {Case.MemoAtRelease, Case.MemoAtRelease + 2}) {
      while (Releases < Expected - 1) {
        Click(Qt::LeftButton, Tab);
        ++Releases;
      }
      // Earlier boxes stay in the record, so the check is for one more than before.
      const int Shown = InputBoxes();
      Ui.CancelInput();
      Click(Qt::LeftButton, Tab);
      ++Releases;
      EXPECT_EQ(InputBoxes(), Shown + 1) << "release " << Releases;
    }
  }
}

struct TMemoText {
  QString Typed;
  std::string Stored;
};

TEST_F(Tabs, TheMemoKeepsItsFirst64BytesAndMarksTheDrawingModified) {
  const QString Ascii70(70, QLatin1Char('m'));
  // 63 single bytes and a two-byte character make 65. Cutting at 64 would leave half a character,
  // so the whole character is dropped and 63 bytes remain.
  const QString Split = QString(63, QLatin1Char('a')) + QStringLiteral("あい");
  for (const TMemoText& Case : {TMemoText{Ascii70, std::string(64, 'm')}, TMemoText{Split, std::string(63, 'a')},
                                TMemoText{QStringLiteral("敷地①"), mvk::QStringToCp932(QStringLiteral("敷地①"))}}) {
    SCOPED_TRACE(Case.Typed.toStdString());
    Form->Current().DrawingMemo = "before";
    Form->Current().Modified = false;
    const uint8_t AutoSaved = Current()->AutoSaved;
    // At two, the next release opens the memo, so one call of the handler is enough.
    Form->TabClickCount = 2;
    Ui.ClearCalls();
    Ui.AnswerInput(Case.Typed);

    Form->FilesTCMouseUp(Qt::LeftButton, Form->FilesTC->tabRect(0).center());
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("メモの変更"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("無題のメモ"));
    EXPECT_EQ(Ui.Calls()[0].Value, QStringLiteral("before"));
    EXPECT_EQ(Form->Current().DrawingMemo, Case.Stored);
    EXPECT_TRUE(Form->Current().Modified);
    EXPECT_EQ(Current()->AutoSaved, AutoSaved);
    EXPECT_EQ(Form->TabClickCount, 1);
  }
}

TEST_F(Tabs, ACancelledMemoChangesNothing) {
  Form->Current().DrawingMemo = "kept";
  Form->TabClickCount = 2;
  Ui.CancelInput();
  Form->FilesTCMouseUp(Qt::LeftButton, Form->FilesTC->tabRect(0).center());
  EXPECT_EQ(Form->Current().DrawingMemo, "kept");
  EXPECT_FALSE(Form->Current().Modified);
  // Cancelling restarts the count just as accepting does.
  EXPECT_EQ(Form->TabClickCount, 1);
}

// ---- a copy being placed across drawings ----

struct TPlacingCase {
  int Category;
  int32_t Mode;
  int32_t Step;
  bool Keeps;
};

TEST_F(Tabs, SwitchingKeepsOnlyACopyBeingPlaced) {
  OpenDrawings(2);
  SameScaleEverywhere();
  // Only category 1 with mode 34 and step 4 or 11 survives the switch. Each of the other rows
  // differs from the first in a single field, so each condition is tested alone.
  for (const TPlacingCase Case : {TPlacingCase{1, 34, 4, true}, TPlacingCase{1, 34, 11, true},
                                  TPlacingCase{1, 34, 5, false}, TPlacingCase{2, 34, 4, false},
                                  TPlacingCase{1, 33, 4, false}}) {
    SCOPED_TRACE(testing::Message() << Case.Category << "/" << Case.Mode << "/" << Case.Step);
    Form->MenuBtns->SetSelection(Case.Category);
    Form->Command().CmdMode = Case.Mode;
    Form->Command().CmdStep = Case.Step;
    // Always the other tab, because choosing the current one would be no switch.
    ChooseTab(Form->FilesTC->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(Form->Command().CmdMode, Case.Keeps ? Case.Mode : 0);
    EXPECT_EQ(Form->Command().CmdStep, Case.Keeps ? Case.Step : 0);
  }
  EXPECT_TRUE(Ui.Calls().empty());
}

struct TRescaleCase {
  int Answer;
  bool Rescales;
};

TEST_F(Tabs, ACopyPlacedIntoADrawingOfAnotherScaleIsRescaledWhenTheUserAgrees) {
  for (const TRescaleCase Case : {TRescaleCase{mvk::mrNo, false}, TRescaleCase{mvk::mrYes, true},
                                  TRescaleCase{mvk::mrIgnore, true}}) {
    SCOPED_TRACE(Case.Answer);
    while (Form->Documents().size() > 1) ASSERT_TRUE(Form->CloseDrawing());
    OpenDrawings(2);
    ChooseTab(0);
    Form->Current().GroupScales.fill(100);  // 1:1
    Form->SaveDocumentState();
    Form->LoadDocumentState(true);
    // This drawing is not current, so setting its document is enough; the switch loads it.
    Docs()[1]->GroupScales.fill(5000);  // 1:50
    Form->MenuBtns->SetSelection(1);
    Form->Command().CmdMode = 34;
    Form->Command().CmdStep = 4;
    Form->Command().RubberMode = 0;
    TMvkList& Copies = *Form->CanvasP->CopyLists[lkLines];
    Copies.FreeAll();
    Copies.InsertInLayer(0, 0, std::make_unique<TMvkLine>(TFPoint{100, 50}, 0, TFPoint{200, 50}, 1, 1, 0, 0, 0));
    // Looks the line up anew each time, so the checks hold even if rescaling replaces the item in
    // the list.
    const auto Line = [&Copies]() -> TMvkLine& { return static_cast<TMvkLine&>(*Copies.Item(0)); };
    Ui.ClearCalls();
    Ui.AnswerModal(Case.Answer);

    ChooseTab(1);
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Kind, mvk::TUiCallKind::ShowModal);
    EXPECT_EQ(Form->Command().CmdMode, 34);
    EXPECT_EQ(Form->Command().RubberMode, Case.Rescales ? 1 : 0);
    // 100 / 5000 is 1/50: with consent X goes from 100 to 2 and the end from 200 to 4. Going back
    // multiplies by 50, which gives 200 again.
    const float Factor = Case.Rescales ? 1.0f / 50.0f : 1.0f;
    EXPECT_FLOAT_EQ(Line().Pos.X, 100 * Factor);
    EXPECT_FLOAT_EQ(Line().EndPos.X, 200 * Factor);

    // After Ignore the way back rescales without asking.
    if (Case.Answer == mvk::mrIgnore) {
      ChooseTab(0);
      EXPECT_EQ(Ui.Calls().size(), 1u);
      EXPECT_FLOAT_EQ(Line().EndPos.X, 200.0f);
    }
    // Leaves the category in which a copy survives, so the closing and opening of the next round
    // do not count as placing one.
    Form->MenuBtns->SetSelection(2);
  }
}

// ---- the document menu and the close button ----

TEST_F(Tabs, TheDocumentMenuListsItsItemsInOrder) {
  QStringList Captions;
  for (QAction* A : Form->MDIPpMenu->actions()) Captions << (A->isSeparator() ? QStringLiteral("-") : A->text());
  EXPECT_EQ(Captions, (QStringList{"開く", "閉じる", "新規保存", "上書保存", "-", "全て閉じる", "全て新規保存",
                                   "全て上書保存", "-", "ﾜｰｸｸﾞﾙｰﾌﾟを開く", "ﾜｰｸｸﾞﾙｰﾌﾟを保存", "-", "印刷",
                                   "まとめて印刷"}));
}

TEST_F(Tabs, MenuItemsKeepTheMenuPanelButPrintingLeavesIt) {
  auto Printer = std::make_unique<TCountingPrinter>();
  // The form takes ownership in the next line; the reference stays usable as long as this service
  // remains installed.
  TCountingPrinter& Prints = *Printer;
  Form->Services().Printing = std::move(Printer);
  OpenDrawings(3);
  Form->MenuP->SetMenu({QStringLiteral("ａ"), QStringLiteral("ｂ")}, true, QStringLiteral("距離"), {5.0}, 7);
  const QString Shown = Form->MenuP->Edit()->text();
  // Stands for text half typed by the user: an action that restores the menu replaces it with
  // Shown, one that leaves the menu alone keeps 123.
  const auto Type = [this] { Form->MenuP->Edit()->setText(QStringLiteral("123")); };

  Type();
  MenuItem(QStringLiteral("閉じる"))->trigger();
  EXPECT_EQ(Form->Documents().size(), 2u);
  EXPECT_EQ(Form->MenuP->Edit()->text(), Shown);
  EXPECT_EQ(Form->MenuP->MenuLevel, 7);

  Type();
  MenuItem(QStringLiteral("印刷"))->trigger();
  MenuItem(QStringLiteral("まとめて印刷"))->trigger();
  EXPECT_EQ(Prints.Current, 1);
  EXPECT_EQ(Prints.Batch, 1);
  EXPECT_EQ(Form->MenuP->Edit()->text(), QStringLiteral("123"));

  MenuItem(QStringLiteral("全て閉じる"))->trigger();
  EXPECT_EQ(Form->Documents().size(), 1u);
  EXPECT_EQ(Form->MenuP->Edit()->text(), Shown);
}

TEST_F(Tabs, TheCloseButtonClosesOnlyTheCurrentDrawing) {
  OpenDrawings(2);
  Form->CloseBtn->click();
  EXPECT_EQ(Form->Documents().size(), 1u);
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("無題")});
}

TEST_F(Tabs, TheCurrentTabIsWhiteWithANavyCaption) {
  OpenDrawings(2);
  ChooseTab(0);
  const QImage Image = Form->FilesTC->grab().toImage();
  const auto Count = [&Image](QRect R, auto Test) {
    int N = 0;
    // The limits are inclusive because QRect's bottom and right are the last pixels inside it.
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
      for (int X = R.left(); X <= R.right(); ++X) N += Test(QColor(Image.pixel(X, Y))) ? 1 : 0;
    }
    return N;
  };
  const auto White = [](QColor C) { return C == QColor(Qt::white); };
  // A range rather than one colour, since smoothed glyph edges blend with the background.
  const auto Navy = [](QColor C) { return C.blue() > 0x60 && C.red() < 0x30 && C.green() < 0x30; };
  // Two pixels are trimmed on each side to keep the tab's border out of the count.
  const QRect Current = Form->FilesTC->tabRect(0).adjusted(2, 2, -2, -2);
  const QRect Other = Form->FilesTC->tabRect(1).adjusted(2, 2, -2, -2);
  const int Area = Current.width() * Current.height();
  // The caption covers part of the tab, so more than half white is asked for, not all of it.
  EXPECT_GT(Count(Current, White), Area / 2);
  EXPECT_GT(Count(Current, Navy), 0);
  EXPECT_LT(Count(Other, White), Area / 2);
  EXPECT_EQ(Count(Other, Navy), 0);
}

}  // namespace

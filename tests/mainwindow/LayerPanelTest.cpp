// The layer panel and the group dialog inside a started window: clicks on
// the layer grid reach the window's layer tables, the write layer applies
// its presets, a group change refills the layer grid, registered patterns,
// the exclusive mode, name editing through the dialog library, and hiding a
// layer on the canvas.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/dialogs/Z16Dlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/GridMouse.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Answers the name list with fixed names (or as cancelled).
class TFakeDialogLibrary : public TDialogLibrary {
 public:
  // The call is recorded before Edited is looked at, so a cancelled run still shows what was asked
  // for. On cancel Names stays as it came in; otherwise the whole array is overwritten with
  // Answer, with no limit on the length of a name, which leaves the cutting to the caller.
  bool GNameDlgExec(int, int, bool IsGroup, std::array<std::string, 16>& Names, int) override {
    ++Calls;
    LastIsGroup = IsGroup;
    Seen = Names;
    if (!Edited) return false;
    Names = Answer;
    return true;
  }
  bool Edited = true;
  bool LastIsGroup = false;
  int Calls = 0;
  // CP932 bytes, as the name tables hold them. Entries a test leaves unset come back as empty
  // names.
  std::array<std::string, 16> Answer;
  std::array<std::string, 16> Seen;
};

// Clicks go to the centres of cell rectangles that the grids report themselves, so the tests do
// not depend on cell sizes. The checks then compare the grid's flags with the form's tables, since
// both hold the layer states.
class LayerPanelTest : public MainFormTest {
 protected:
  // The base set-up must come first because Started() hands its folders to the form, and the three
  // pointers can only be fetched once the form exists. They are borrowed from Form and end with it
  // in TearDown.
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    Panel = Form->LayerPanel;
    Grid = Panel->LayerGrid;
    Groups = Form->GroupDialog;
  }
  // A left click moves the layer to its next state, a right click makes it the write layer.
  void ClickLayer(int Layer, Qt::MouseButton Button = Qt::LeftButton) {
    ClickAt(*Grid, Grid->CellRect(Layer).center(), Button);
  }
  // The default button differs from ClickLayer because a right click is what makes a group
  // current. On the group that is already current it opens the thumbnail window instead, as the
  // end of the thumbnail test shows.
  void ClickGroup(int Group, Qt::MouseButton Button = Qt::RightButton) {
    ClickAt(*Groups->GroupGrid, Groups->GroupGrid->CellRect(Group).center(), Button);
  }
  // A reference into the form, not a copy, so tests can fill the tables through it. The widgets do
  // not notice such writes by themselves; a refresh or a group change has to follow.
  TCurrentDocValues& C() { return Form->Current(); }
  int Group() const { return Groups->CurrentGroupIndex(); }
  // The layer thumbnails of group 2, shown and active, with the rename box
  // of Layer open as a click on its caption bar opens it.
  std::unique_ptr<TZ16Dlg> RenamingInThumbnails(int Layer) {
    // The group change comes before the window is built, and the callers look for the new name in
    // row 2 of the name table.
    ClickGroup(2);
    auto Thumbnails = std::make_unique<TZ16Dlg>(*Form, 0, 0, Form.get());
    // The size is passed in rather than asked of the desktop, so the layout is the same on every
    // machine.
    Thumbnails->FormShow(QSize(1280, 1024));
    Thumbnails->show();
    Thumbnails->activateWindow();
    // The rename box can hold the keyboard focus only in an active window, so the click waits for
    // it. These are EXPECT checks because the ASSERT macros return void and cannot be used in a
    // method with a result; the callers assert the focus themselves.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Thumbnails.get()));
    // A height of 5 lands on the caption bar, while the tests use 40 to hit the picture below it.
    // The false acts as the left button.
    Thumbnails->CanvasMouseDown(Layer, false, 5);
    EXPECT_TRUE(Thumbnails->CapEd->hasFocus());
    return Thumbnails;
  }

  TLayerPanel* Panel = nullptr;
  TMvkGrid* Grid = nullptr;
  TGroupDlg* Groups = nullptr;
};

// The visible and searchable tables together give three states: pickable is 1 and 1, hidden is 0
// and 0, shown is 1 and 0. Left clicks run through them in this order.
TEST_F(LayerPanelTest, ClicksOnTheLayerGridReachTheLayerTablesOfTheCurrentGroup) {
  const auto G = static_cast<std::size_t>(Group());
  // The current cell is avoided because the "All" area keeps the write layer shown, so that layer
  // could never show the hiding. With 5 current the test takes 6, otherwise 5.
  const int Layer = Grid->CurrentCell() == 5 ? 6 : 5;
  const auto L = static_cast<std::size_t>(Layer);
  // The cycle below counts from pickable; from another start every expected pair would be off by a
  // step.
  ASSERT_EQ(C().LayerSearchable[G][L], 1);
  ClickLayer(Layer);  // pickable -> hidden
  EXPECT_EQ(C().LayerVisible[G][L], 0);
  EXPECT_EQ(C().LayerSearchable[G][L], 0);
  EXPECT_EQ(Form->Command().RubberMode, 2);
  ClickLayer(Layer);  // hidden -> shown
  EXPECT_EQ(C().LayerVisible[G][L], 1);
  EXPECT_EQ(C().LayerSearchable[G][L], 0);
  // The "All" area shows only the write layer, then all again.
  SendMouse(*Panel, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(C().LayerVisible[G][L], 0);
  // The right button brings the layer back as pickable and not merely as shown, although it was
  // only shown before the left click.
  SendMouse(*Panel, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
  EXPECT_EQ(C().LayerSearchable[G][L], 1);
}

TEST_F(LayerPanelTest, ARightClickMakesTheWriteLayerAndAppliesItsPresetsOnlyForTheUser) {
  const auto G = static_cast<std::size_t>(Group());
  Form->EnvTables.LayerColors[G][9] = 4;
  Form->EnvTables.LayerLineTypes[G][9] = 3;
  Form->EnvTables.LayerCommands[G][9] = 7;
  Form->EnvTables.LayerColors[G][10] = 65;  // out of range: not set
  Form->EnvTables.LayerLineTypes[G][10] = 95;
  C().LayerNameTable[G][9] = mvk::QStringToCp932(QStringLiteral("壁"));
  // The tables were written directly, so the grid has to be refilled before the clicks.
  Groups->RefreshLayerGrid();
  // Colour and line type start at 1, so that the 4 and 3 seen after the click can only come from
  // the presets of layer 9.
  Form->PenPanel->SetColorNo(1);
  Form->PenPanel->SelectLType(1);
  ClickLayer(9, Qt::RightButton);
  EXPECT_EQ(C().GroupWriteLayers[G], 9);
  EXPECT_EQ(Form->CanvasP->CurLayer, 9);
  EXPECT_EQ(Form->LayerNameEdit->text(), QStringLiteral("壁"));
  // The tool-button dialog's pen panel shows the pen the canvas draws with.
  EXPECT_EQ(Form->CanvasP->CurColor, 4);
  EXPECT_EQ(Form->CanvasP->CurLineType, 3);
  EXPECT_EQ(Form->PenPanel->ColorNo(), 4);
  EXPECT_EQ(Form->PenPanel->LType(), 3);
  EXPECT_TRUE(Form->PenPanel->ColorButton(4)->isChecked());
  EXPECT_TRUE(Form->PenPanel->LineTypeButton(3)->isChecked());
  EXPECT_EQ(Form->MenuBtns->Selection(), 7);

  // The refused presets leave the pen as layer 9 set it, with no fall back to a default.
  ClickLayer(10, Qt::RightButton);
  EXPECT_EQ(Form->CanvasP->CurColor, 4) << "colour 65 is no colour";
  EXPECT_EQ(Form->CanvasP->CurLineType, 3) << "line type 95 is no line type";

  // The command engine's write layer: the program's change, the command
  // handed back and not run.
  Form->PenPanel->SetColorNo(1);
  // The colour was put back to 1 just before, so the 4 below shows that this path applies the pen
  // presets too. The result 7 is the command preset of layer 9, left for the caller to act on.
  EXPECT_EQ(Form->ApplyWriteLayer(9), 7);
  EXPECT_EQ(Grid->CurrentCell(), 9);
  EXPECT_EQ(Form->CanvasP->CurColor, 4);
  EXPECT_EQ(Form->PenPanel->ColorNo(), 4);
  EXPECT_EQ(Form->MenuBtns->Selection(), 7);
  // Layers run from 0 to 15, and 16 is answered with -1, which is no command.
  EXPECT_EQ(Form->ApplyWriteLayer(16), -1);
}

TEST_F(LayerPanelTest, AGroupChangeRefillsTheLayerGridWriteLayerNamesAndScale) {
  TCurrentDocValues& V = C();
  // The index gives each of the three states: layer 4 is pickable (1, 1), layer 2 is shown only
  // (1, 0) and layer 3 is hidden (0, 0). These are the layers checked below.
  for (std::size_t l = 0; l < 16; ++l) {
    V.LayerVisible[5][l] = l % 2 == 0 ? 1 : 0;
    V.LayerSearchable[5][l] = l % 4 == 0 ? 1 : 0;
    V.LayerNameTable[5][l] = "g5l" + std::to_string(l);
  }
  V.GroupWriteLayers[5] = 8;
  // Group scales are kept in hundredths, so 5000 must appear as 50 in the box and in DrawScale.
  V.GroupScales[5] = 5000;
  // The last two arguments are layer 4 and group 5, so in this group only layer 4 can carry the
  // shape mark.
  Form->Current().CurrentDoc->Lists[lkLines]->InsertData(
      std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{20, 20}, 1, 1, stNormal, 4, 5));
  ClickGroup(5);
  EXPECT_EQ(Group(), 5);
  EXPECT_EQ(Form->CanvasP->CurGroup, 5);
  EXPECT_EQ(Grid->CurrentCell(), 8);
  EXPECT_EQ(Form->CanvasP->CurLayer, 8);
  EXPECT_TRUE(Grid->HasLayerFlag(4, lfShown) && Grid->HasLayerFlag(4, lfPickable));
  EXPECT_TRUE(Grid->HasLayerFlag(2, lfShown) && !Grid->HasLayerFlag(2, lfPickable));
  EXPECT_FALSE(Grid->HasLayerFlag(3, lfShown));
  EXPECT_TRUE(Grid->HasLayerFlag(4, lfShape));
  // A line counts as a shape and not as text, and layer 2 stays unmarked because it holds nothing.
  EXPECT_FALSE(Grid->HasLayerFlag(2, lfShape) || Grid->HasLayerFlag(4, lfText));
  EXPECT_EQ(Grid->LayerNames[3], "g5l3");
  EXPECT_EQ(Form->LayerNameEdit->text(), QStringLiteral("g5l8"));
  EXPECT_EQ(Form->ScaleBox->currentText(), QStringLiteral("50"));
  EXPECT_EQ(static_cast<double>(Form->CanvasP->DrawScale), 50.0);
  EXPECT_EQ(Form->ToolDialog->GroupButton->text(), QStringLiteral("5"));
  // The current group has the state 3 of its own, beside 0 for hidden, 1 for shown and 2 for
  // pickable.
  EXPECT_EQ(V.GroupStates[5], 3);
  // Group marks follow changes of the drawing, not group changes.
  EXPECT_FALSE(Groups->GroupGrid->HasLayerFlag(5, lfShape));
  // Putting the line into the list did not update the marks, so they are asked for explicitly.
  Groups->RefreshGroupMarks();
  EXPECT_TRUE(Groups->GroupGrid->HasLayerFlag(5, lfShape));
}

TEST_F(LayerPanelTest, ExclusiveModeLeavesOnlyTheWriteLayerPickable) {
  ClickGroup(3);
  Panel->SetExclusiveMode(true);
  const int Write = Grid->CurrentCell();
  // Each cell is compared with the expected answer, so a second pickable layer fails just as a
  // missing one does. The next loop does the same for the groups.
  for (int l = 0; l < 16; ++l) EXPECT_EQ(Grid->HasLayerFlag(l, lfPickable), l == Write) << l;
  for (int g = 0; g < 16; ++g) EXPECT_EQ(C().GroupPickable(g), g == 3) << "group " << g;
  // The table is checked beside the grid's flag. Any layer but the write layer will do: 0, or 1
  // when 0 is the write layer.
  EXPECT_EQ(C().LayerSearchable[3][static_cast<std::size_t>(Write == 0 ? 1 : 0)], 0);
  // Another group: the stored tables follow the mode too.
  ClickGroup(6);
  for (std::size_t l = 0; l < 16; ++l) EXPECT_EQ(C().LayerSearchable[6][l] == 1, l == C().GroupWriteLayers[6]) << l;
  // Without the pickable state a left click only switches between shown and hidden, so two clicks
  // end at shown again. The usual cycle would go from shown to pickable to hidden and leave 0
  // here.
  ClickLayer(Write == 11 ? 12 : 11);
  ClickLayer(Write == 11 ? 12 : 11);
  EXPECT_EQ(C().LayerVisible[6][Write == 11 ? 12 : 11], 1) << "hidden -> shown -> hidden";
  Panel->SetExclusiveMode(false);
  // Leaving the mode through the layer panel must reset the group grid as well.
  EXPECT_EQ(Grid->GridMode(), 0);
  EXPECT_EQ(Groups->GroupGrid->GridMode(), 0);
}

TEST_F(LayerPanelTest, RegisteredPatternsAddApplyAndDeleteKeepingTheirOrder) {
  EXPECT_EQ(Panel->PatternCount(), 0);
  Ui.AnswerInput(QString()).AnswerInput(QStringLiteral("一"));  // an empty name is asked again
  ASSERT_TRUE(Panel->RegisterPattern());
  // These are copies, because the tables change below and the first pattern has to bring exactly
  // these values back.
  const TLayerFlags Visible = C().LayerVisible;
  const auto WriteLayers = C().GroupWriteLayers;
  // Layer visibility, current group and write layer are all changed here, so that applying the
  // first pattern has something to undo in each. The current cells are avoided to make both layer
  // clicks real changes.
  ClickLayer(Grid->CurrentCell() == 2 ? 3 : 2);
  ClickGroup(4);
  ClickLayer(Grid->CurrentCell() == 9 ? 10 : 9, Qt::RightButton);
  for (const char* Name : {"二", "三", "四"}) {
    Ui.AnswerInput(QString::fromUtf8(Name));
    ASSERT_TRUE(Panel->RegisterPattern());
  }
  Panel->ApplyPattern(0);
  EXPECT_EQ(C().LayerVisible, Visible);
  EXPECT_EQ(C().GroupWriteLayers, WriteLayers);
  EXPECT_EQ(Group(), 0);

  // Removing index 1 closes the gap: the third pattern moves from 2 to 1 and the fourth from 3 to
  // 2.
  Panel->DeletePattern(1);
  ASSERT_EQ(Panel->PatternCount(), 3);
  const auto& P = Form->DrawingValues.LayerPatterns;
  EXPECT_EQ(mvk::Cp932ToQString(P[0].Caption), QStringLiteral("一"));
  EXPECT_EQ(mvk::Cp932ToQString(P[1].Caption), QStringLiteral("三"));
  EXPECT_EQ(mvk::Cp932ToQString(P[2].Caption), QStringLiteral("四"));
  // The menu items are brought up to date when the menu opens, so its handler runs before they are
  // looked at. With three patterns item 2 is the last one visible.
  Panel->LayerPopupMenuPopup();
  EXPECT_TRUE(Panel->PatternItems[2]->isVisible());
  EXPECT_FALSE(Panel->PatternItems[3]->isVisible());

  // Three patterns are left after the deletion, so this loop adds seven to reach the limit of ten.
  for (int i = 3; i < TLayerPanel::MaxPatterns; ++i) {
    Ui.AnswerInput(QStringLiteral("p%1").arg(i));
    ASSERT_TRUE(Panel->RegisterPattern());
  }
  Panel->LayerPopupMenuPopup();
  EXPECT_FALSE(Panel->RegisterItem->isEnabled()) << "ten patterns at most";
  // The limit is kept by the method itself, not only by the disabled menu item.
  EXPECT_FALSE(Panel->RegisterPattern());
}

TEST_F(LayerPanelTest, EditedNamesAreCutAtACharacterBoundaryOfTheirField) {
  auto Library = std::make_unique<TFakeDialogLibrary>();
  // The reference is taken before the pointer moves into the services, which own the object from
  // then on.
  TFakeDialogLibrary& Fake = *Library;
  Form->Services().DialogLibrary = std::move(Library);
  const auto G = static_cast<std::size_t>(Group());
  const auto Before = C().LayerNameTable[G];
  Fake.Edited = false;
  Fake.Answer.fill("changed");
  Panel->LayerNameEditClick();
  EXPECT_EQ(C().LayerNameTable[G], Before) << "an unedited list changes nothing";

  Fake.Edited = true;
  // A layer name has room for 8 bytes. Five characters of two bytes make 10, so four remain. In
  // the next name the last character would take bytes 8 and 9; it is dropped whole and 7 bytes
  // remain.
  Fake.Answer[0] = mvk::QStringToCp932(QStringLiteral("あいうえお"));  // 10 bytes
  Fake.Answer[1] = mvk::QStringToCp932(QStringLiteral("abcdefgあ"));   // 9 bytes
  Panel->LayerNameEditClick();
  EXPECT_FALSE(Fake.LastIsGroup);
  EXPECT_EQ(mvk::Cp932ToQString(C().LayerNameTable[G][0]), QStringLiteral("あいうえ"));
  EXPECT_EQ(mvk::Cp932ToQString(C().LayerNameTable[G][1]), QStringLiteral("abcdefg"));
  EXPECT_EQ(C().LayerNameTable[G][2], "changed");
  EXPECT_TRUE(Groups->LayerNamesEdited);

  // Twelve characters of two bytes make 24 bytes. Group names have room for 16, twice that of
  // layer names, so the first eight characters remain.
  Fake.Answer[0] = mvk::QStringToCp932(QStringLiteral("とても長いグループの名前"));
  Groups->GroupNameEditClick();
  EXPECT_TRUE(Fake.LastIsGroup);
  EXPECT_EQ(C().GroupNames[0].size(), 16u);
  EXPECT_EQ(mvk::Cp932ToQString(C().GroupNames[0]), QStringLiteral("とても長いグルー"));
}

TEST_F(LayerPanelTest, TheTextKindBoxAndTheToolTextKindMoveTogether) {
  // Text kinds count from 1 and the rows of the box from 0, so kind 4 is row 3.
  Form->ToolDialog->SetCharType(4);
  EXPECT_EQ(Form->ToolTextKind, 4);
  EXPECT_EQ(Form->ToolDialog->CharTypeCombo->currentIndex(), 3);
  Form->ToolDialog->SetCharType(11);
  EXPECT_EQ(Form->ToolTextKind, 4) << "no text kind 11 in the box";
}

TEST_F(LayerPanelTest, TheThumbnailsPickStepAndRenameLayers) {
  EXPECT_EQ(TZ16Dlg::ThumbnailSize(1024), QSize(316, 246));
  ClickGroup(2);
  TZ16Dlg Thumbnails(*Form, 0, 0, Form.get());
  Thumbnails.FormShow(QSize(1280, 1024));
  EXPECT_EQ(Thumbnails.size(), QSize(1285, 1022));
  const int Write = Grid->CurrentCell();
  const int Other = Write == 4 ? 5 : 4;
  // While the layer is pickable its number stands in brackets, group before the dash and layer
  // after it. Once it is hidden the caption starts without the bracket, as checked below.
  EXPECT_EQ(Thumbnails.CaptionOf(Other), QStringLiteral("[ﾚｲﾔ2-%1] : ").arg(Other) +
                                             mvk::Cp932ToQString(Grid->LayerNames[static_cast<std::size_t>(Other)]));
  Thumbnails.CanvasMouseDown(Write, false, 40);
  Thumbnails.CanvasMouseDown(Write, true, 40);
  EXPECT_EQ(Grid->CurrentCell(), Write) << "the current layer's thumbnail changes nothing";
  EXPECT_TRUE(Grid->HasLayerFlag(Write, lfPickable));
  Thumbnails.CanvasMouseDown(Other, false, 40);  // pickable -> hidden
  EXPECT_EQ(C().LayerVisible[2][static_cast<std::size_t>(Other)], 0);
  EXPECT_TRUE(Thumbnails.CaptionOf(Other).startsWith(QStringLiteral("ﾚｲﾔ2-")));
  // The layer is hidden at this point, and the right button still makes it the write layer, in the
  // grid and in the table.
  Thumbnails.CanvasMouseDown(Other, true, 40);
  EXPECT_EQ(Grid->CurrentCell(), Other);
  EXPECT_EQ(C().GroupWriteLayers[2], Other);

  Thumbnails.CanvasMouseDown(Other, false, 5);  // the caption bar: rename
  // The text is set without typing and the Enter handler called directly. Five two-byte characters
  // show that this way of renaming keeps the same 8-byte limit as the name list.
  Thumbnails.CapEd->setText(QStringLiteral("あいうえお"));
  Thumbnails.CapEdEnter();
  EXPECT_EQ(mvk::Cp932ToQString(C().LayerNameTable[2][static_cast<std::size_t>(Other)]), QStringLiteral("あいうえ"));
  // The grid has its own copy of the names, which must receive the cut name and not the typed one.
  EXPECT_EQ(Grid->LayerNames[static_cast<std::size_t>(Other)], C().LayerNameTable[2][static_cast<std::size_t>(Other)]);

  // Opened from the group grid's current cell: a modal window of the groups.
  Ui.AnswerModalAs<TZ16Dlg>(0, [](TZ16Dlg& D) { EXPECT_EQ(D.windowTitle(), QStringLiteral("グループ一覧")); });
  // Group 2 is already current, so this click opens the window instead of changing the group. The
  // answer has to be queued beforehand because the modal window comes up during the click.
  ClickGroup(2, Qt::RightButton);
}

// The rename box takes every key of the typing (Shift for capitals, Ctrl
// shortcuts); only a key pressed on the window itself closes it.
TEST_F(LayerPanelTest, TheThumbnailsRenameBoxKeepsItsKeys) {
  const int Layer = 3;
  // Remembered as the witness for keys that slip through to the main window.
  const int Categories = Form->MenuBtns->Selection();
  const std::unique_ptr<TZ16Dlg> Shown = RenamingInThumbnails(Layer);
  TZ16Dlg& Thumbnails = *Shown;
  QLineEdit& Box = *Thumbnails.CapEd;
  ASSERT_TRUE(Box.hasFocus());
  // The first typed letter replaces the selection, which is why the name ends as F1x with nothing
  // left of the old one.
  QTest::keyClick(&Box, Qt::Key_A, Qt::ControlModifier);  // select all
  // A bare Shift is the same key that closes the window at the end of the test; sent to the box it
  // must not.
  QTest::keyClick(&Box, Qt::Key_Shift, Qt::ShiftModifier);
  QTest::keyClicks(&Box, QStringLiteral("F1"), Qt::ShiftModifier);
  QTest::keyClick(&Box, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyClick(&Box, Qt::Key_F5);
  QTest::keyClicks(&Box, QStringLiteral("x"));
  EXPECT_TRUE(Thumbnails.isVisible()) << "the typing keeps the window";
  EXPECT_EQ(Form->MenuBtns->Selection(), Categories) << "no key reached the main window";
  QTest::keyClick(&Box, Qt::Key_Return);
  EXPECT_EQ(mvk::Cp932ToQString(C().LayerNameTable[2][Layer]), QStringLiteral("F1x"));
  // Only with the box gone does the last key test the window's own handling.
  ASSERT_FALSE(Box.isVisible());
  Thumbnails.setFocus();
  QTest::keyClick(&Thumbnails, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_FALSE(Thumbnails.isVisible()) << "a key on the window closes it";
}

// Alt pressed alone during a rename, then letters, each sent where the
// keyboard is at that moment, as the user's keys go: the window stays, the
// letters are typed into the name, and Enter keeps it.
TEST_F(LayerPanelTest, AltDuringARenameKeepsTheWindowAndTheName) {
  const int Layer = 6;
  const std::unique_ptr<TZ16Dlg> Shown = RenamingInThumbnails(Layer);
  TZ16Dlg& Thumbnails = *Shown;
  QLineEdit& Box = *Thumbnails.CapEd;
  ASSERT_TRUE(Box.hasFocus());
  Box.clear();
  // The receiver is looked up again for every key, because Alt may have moved the focus. Without a
  // focus widget the key goes to the window, where it could close it.
  const auto Focused = [&Thumbnails]() -> QWidget* {
    QWidget* W = QApplication::focusWidget();
    return W != nullptr ? W : &Thumbnails;
  };
  for (const char* Letter : {"k", "a", "b"}) {
    SCOPED_TRACE(Letter);
    QTest::keyClick(Focused(), Qt::Key_Alt, Qt::AltModifier);
    // Whatever Alt has posted is handled here, before the letter looks for its receiver.
    QCoreApplication::processEvents();
    QTest::keyClicks(Focused(), QString::fromLatin1(Letter));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Thumbnails.isVisible());
    EXPECT_TRUE(Box.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Box);
  }
  EXPECT_EQ(Box.text(), QStringLiteral("kab"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(mvk::Cp932ToQString(C().LayerNameTable[2][Layer]), QStringLiteral("kab"));
  EXPECT_TRUE(Thumbnails.isVisible());
}

// A layer hidden through the grid disappears from the canvas, and showing
// it again gives the same picture back.
TEST_F(LayerPanelTest, HidingALayerHidesItsEntitiesOnTheCanvas) {
  ASSERT_TRUE(Form->OpenDrawing(Fixture("mvk/every-kind-v260.mvk"), -1));
  const TMvkList& Lines = *Form->Current().CurLists[lkLines];
  ASSERT_GT(Lines.Count(), 0);
  // Group and layer are read from the first line of the drawing, so the test follows the fixture
  // instead of fixed numbers.
  const TMvkData& First = *Lines[0];
  ClickGroup(First.LayerGroup);
  const int Layer = First.Layer;
  // The write layer moves to the next layer, wrapping from 15 to 0, so that the clicks below do
  // not fall on the current cell. The loop then needs two clicks at most, from hidden through
  // shown to pickable.
  if (Grid->CurrentCell() == Layer) ClickLayer((Layer + 1) % 16, Qt::RightButton);
  while (!Grid->HasLayerFlag(Layer, lfPickable)) ClickLayer(Layer);
  // The picture is copied because the canvas goes on painting into Screen, and the pictures are
  // compared later.
  const auto Paint = [this] {
    Form->CanvasP->Invalidate();
    Form->CanvasP->PaintNow();
    return Form->CanvasP->Screen.copy();
  };
  const QImage Shown = Paint();
  ClickLayer(Layer);  // pickable -> hidden
  ASSERT_FALSE(Grid->HasLayerFlag(Layer, lfShown));
  const QImage Hidden = Paint();
  EXPECT_NE(Shown, Hidden);
  // Two clicks are needed from hidden: the first only shows the layer, and the second makes it
  // pickable as it was for the first picture.
  ClickLayer(Layer);
  ClickLayer(Layer);
  EXPECT_EQ(Paint(), Shown);
}

}  // namespace

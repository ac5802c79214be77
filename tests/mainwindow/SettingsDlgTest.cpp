// The settings dialog: the entry rules of its cells and edits as a user
// meets them in the real dialog, OK that refuses before applying anything,
// and the runner's text-kind change that re-places or keeps texts in one
// undo step.

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/SettingsCellRules.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Drives the settings dialog and its runner with GoogleTest. Most tests load the same valid sample
// values, act on grids, edits and lists through item texts, signals or Qt events, and then compare
// the texts shown, the messages raised and the values Store hands back. The fixtures share one
// dialog within a test, so rows of a case table often build on what earlier rows left in it. Later
// tests run RunSettingsDialog on a main form instead, where a queued callback edits the dialog
// while it is open. Answers must be scripted before the step that needs them, and pending events
// run before a result that is committed late is read.
TSettingsValues SampleValues() {
  TSettingsValues V;
  // Scales are held in hundredths: 12.5 typed in the dialog comes back as 1250, so this 10000
  // stands for 100.
  V.GroupScales.fill(10000);
  for (auto& Row : V.LayerColors) Row.fill(2);
  for (auto& Row : V.LayerLineTypes) Row.fill(1);
  // For commands 99 means "not set", which the command column shows as an empty cell. Colours,
  // switch layers and write layers use the same value once they are emptied.
  for (auto& Row : V.LayerCommands) Row.fill(99);
  for (auto& Row : V.SwitchTables) Row.fill(3);
  for (auto& Row : V.CommandWriteLayers) Row.fill(4);
  V.Grid.PitchX = V.Grid.PitchY = 10;
  for (int k = 1; k <= 11; ++k) {
    // The height differs from kind to kind, so a test that reads the wrong kind sees the wrong
    // number. Sizes are in tenths of a millimetre: kind 1 gets 21, shown as " 2.1", with width 20
    // shown as " 2.0". Index 11 is the text of dimensions, which has its own grid; index 0 is left
    // as it is.
    V.CharSets[static_cast<std::size_t>(k)] = TCharSet{1, static_cast<int16_t>(20 + k), 20, 0, "MS"};
  }
  V.Dimension.ArrowLength = 3;
  V.Dimension.ArrowAngle = 15;
  V.Dimension.TextGap = 1;
  V.Dimension.ExtensionOver = 2;
  V.TextAnchor = 1;
  V.LeaderOffsets = {10, 10, 20};
  // Line widths are in dots of 600 dpi and pitches in tenths of a millimetre: width 25 shows as
  // 1.06, pitch 10 as " 1.0".
  for (auto& P : V.Print) {
    P.LineW.fill(25);
    P.DotS.fill(3);
    P.DotPich.fill(10);
    P.DashPich.fill(20);
    P.DashPich2.fill(20);
    P.DashDotPich.fill(30);
    P.DashDotPich2.fill(30);
    P.DashDotDotPich.fill(30);
    P.DashDotDotPich2.fill(30);
  }
  return V;
}

class SettingsDlgTest : public ::testing::Test {
 protected:
  SettingsDlgTest() { Dialog.Load(SampleValues(), {}); }
  // A user's entry into a cell, committed as Return commits it.
  QString Enter(QTableWidget* Grid, int Row, int Col, const QString& Text) {
    Grid->item(Row, Col)->setText(Text);
    // Read back from the item, not returned from the argument, because the dialog's rule has run
    // by now and may have reformatted the text or put another one in its place.
    return Grid->item(Row, Col)->text();
  }
  // Reads the dialog back as OK would. A refused Store marks the test as failed but does not end
  // it, so the caller then compares against values that were not filled in.
  TSettingsValues Stored() {
    TSettingsValues V;
    TTextKindChanges Changes;
    EXPECT_TRUE(Dialog.Store(V, Changes));
    return V;
  }

  // The order of these two members counts: Dialog is built after this one and destroyed before it,
  // so the scripting is in place for the dialog's whole life.
  mvk::TScopedScriptedUi Ui;
  TInitSetDlg Dialog{true};
};

// One entry typed into one cell and what must come of it. The grid is a pointer to member, so the
// table can name it without a dialog at hand; the loop binds it to the fixture's dialog.
struct TCellCase {
  const char* Name;
  QTableWidget* TInitSetDlg::*Grid;
  int Row, Col;
  const char* Text;
  const char* Message;  // empty: accepted
  const char* Shown;
};

TEST_F(SettingsDlgTest, CellRulesRefuseOrReformatEachEntry) {
  // The rows run in order on one dialog, so a refused entry falls back to what earlier rows left:
  // line type 0 returns to the 9 accepted just before, and height "x" to 99.9. A refused switch
  // layer is the exception and leaves its cell empty. Print widths are rounded to whole dots: 0.5
  // mm is 0.5 * 600 / 25.4 = 11.8, so 12 dots, and 12 dots show as 0.51.
  const TCellCase Cases[] = {
      {"colour 7", &TInitSetDlg::LayerGrid, 0, 2, "7", "設定可能範囲を超えています", "  2"},
      {"colour 16", &TInitSetDlg::LayerGrid, 0, 2, "16", "設定可能範囲を超えています", "  2"},
      {"colour 5", &TInitSetDlg::LayerGrid, 0, 2, " 5", "", "  5"},
      {"colour empty", &TInitSetDlg::LayerGrid, 1, 2, "", "", ""},
      {"line type 9", &TInitSetDlg::LayerGrid, 0, 3, "9", "", "  9"},
      {"line type 0", &TInitSetDlg::LayerGrid, 0, 3, "0", "設定可能範囲を超えています", "  9"},
      {"switch a", &TInitSetDlg::SwitchGrid, 0, 1, "a", "", "A"},
      {"switch g", &TInitSetDlg::SwitchGrid, 0, 2, "g", "設定可能範囲を超えています", ""},
      {"height 0.4", &TInitSetDlg::TextKindGrid, 0, 2, "0.4", "下限値は0.5です", " 2.1"},
      {"height 99.9", &TInitSetDlg::TextKindGrid, 0, 2, "99.9", "", "99.9"},
      {"width 100", &TInitSetDlg::TextKindGrid, 0, 3, "100", "上限値は99.9です", " 2.0"},
      {"spacing 0", &TInitSetDlg::TextKindGrid, 0, 4, "0", "", " 0.0"},
      {"pen 7", &TInitSetDlg::TextKindGrid, 0, 1, "7", "ペンは０から６の間です", "1"},
      {"height x", &TInitSetDlg::TextKindGrid, 0, 2, "x", "無効な数値です:x", "99.9"},
      // Typed as they stand: never read as 150 or 5.
      {"height 1e-50", &TInitSetDlg::TextKindGrid, 0, 2, "1e-50", "下限値は0.5です", "99.9"},
      {"height -5", &TInitSetDlg::TextKindGrid, 0, 2, "-5", "下限値は0.5です", "99.9"},
      {"spacing -5", &TInitSetDlg::TextKindGrid, 0, 4, "-5", "下限値は0.0です", " 0.0"},
      {"pitch 0.05", &TInitSetDlg::PitchGrid, 0, 1, "0.05", "下限値は0.1です", " 1.0"},
      {"pitch 99.9", &TInitSetDlg::PitchGrid, 0, 1, "99.9", "", "99.9"},
      {"pitch 100", &TInitSetDlg::PitchGrid, 0, 2, "100", "上限値は99.9です", " 1.0"},
      {"print width 0.5", &TInitSetDlg::SizeGrid, 0, 1, "0.5", "", "0.51"},
      {"print width 0.01", &TInitSetDlg::SizeGrid, 0, 1, "0.01", "設定可能範囲を超えています", "0.51"},
      {"print width 2.2", &TInitSetDlg::SizeGrid, 0, 1, "2.2", "設定可能範囲を超えています", "0.51"},
  };
  for (const TCellCase& C : Cases) {
    Ui.ClearCalls();
    // The message comes up while the cell's text is being set, so its answer has to be queued
    // before Enter. Rows that expect no message queue none.
    if (*C.Message) Ui.AnswerMessage(mvk::mrOk);
    QTableWidget* Grid = Dialog.*C.Grid;
    EXPECT_EQ(Enter(Grid, C.Row, C.Col, QString::fromUtf8(C.Text)), QString::fromUtf8(C.Shown)) << C.Name;
    EXPECT_EQ(Ui.Messages(), *C.Message ? QStringList{QString::fromUtf8(C.Message)} : QStringList()) << C.Name;
  }
  // The last accepted entries must also be what is stored, with the refusals that followed them
  // leaving no trace.
  const TSettingsValues V = Stored();
  EXPECT_EQ(V.LayerColors[0][0], 5);
  EXPECT_EQ(V.LayerColors[0][1], 99) << "an emptied colour is not set";
  EXPECT_EQ(V.LayerLineTypes[0][0], 9);
  EXPECT_EQ(V.SwitchTables[0][0], 10) << "a is layer 10";
  // The switch table runs pen by pen with nine line kinds to a pen, and column 0 of the grid holds
  // labels. Row 0 of column 2 is therefore (2 - 1) * 9 + 0 = 9.
  EXPECT_EQ(V.SwitchTables[0][9], 99) << "a refused layer empties the cell (pen 2, solid)";
  // Tenths of a millimetre again: 99.9 is stored as 999, even though "x", "1e-50" and "-5" were
  // tried in the same cell afterwards.
  EXPECT_EQ(V.CharSets[1].Height, 999);
  EXPECT_EQ(V.CharSets[1].Spacing, 0);
  EXPECT_EQ(V.Print[0].LineW[0], 12) << "0.5 mm in dots of 600 dpi";
  EXPECT_EQ(V.Print[0].DotPich[0], 999);
}

// OK reads nothing while one entry is wrong: the dialog stays, the field
// has the focus, and what the caller holds is untouched.
TEST_F(SettingsDlgTest, OkWithABadEntryAppliesNothing) {
  // Each case spoils one field of an otherwise valid dialog, so the message that comes up can be
  // put down to that field alone.
  struct TCase {
    const char* Name;
    std::function<void(TInitSetDlg&)> Spoil;
    const char* Message;
  };
  const TCase Cases[] = {
      {"pitch 0", [](TInitSetDlg& D) { D.PitchX->setText(QStringLiteral("0")); }, "設定可能範囲を超えています"},
      {"pitch text", [](TInitSetDlg& D) { D.PitchY->setText(QStringLiteral("a")); }, "数値を正しく入力して下さい"},
      {"scale 0", [](TInitSetDlg& D) { D.GroupScale->setEditText(QStringLiteral("0")); }, "不正な数値です"},
      {"scale -5", [](TInitSetDlg& D) { D.GroupScale->setEditText(QStringLiteral("-5")); }, "不正な数値です"},
      {"leader 5", [](TInitSetDlg& D) { D.LeaderEdits[0]->setText(QStringLiteral("5")); }, "設定可能範囲を超えています"},
  };
  for (const TCase& C : Cases) {
    // A new dialog for each case keeps the field spoiled by the previous one from being refused
    // first.
    TInitSetDlg D(true);
    D.Load(SampleValues(), {});
    C.Spoil(D);
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    TSettingsValues V;
    // A mark that differs from the loaded pitch of 10: had Store written anything here before
    // refusing, the 77 would be gone.
    V.Grid.PitchX = 77;
    TTextKindChanges Changes;
    EXPECT_FALSE(D.Store(V, Changes)) << C.Name;
    EXPECT_EQ(V.Grid.PitchX, 77) << C.Name;
    EXPECT_EQ(Ui.Messages(), QStringList{QString::fromUtf8(C.Message)}) << C.Name;
  }
}

TEST_F(SettingsDlgTest, BasePointOffsetsStandUnderTheirHeadings) {
  TSettingsValues V = SampleValues();
  // The vertical offsets are stored from lower to upper while the grid's second row shows them
  // from upper to lower. Column c of that row is index 5 - c, so column 0 shows the -30 at index 5
  // as " -3.0".
  V.TextAnchorOffsets = {10, 20, 30, -10, -20, -30};  // left, centre, right; lower, middle, upper
  Dialog.Load(V, {});
  const QStringList Row2 = {Dialog.OffsetGrid->item(1, 0)->text(), Dialog.OffsetGrid->item(1, 1)->text(),
                            Dialog.OffsetGrid->item(1, 2)->text()};
  EXPECT_EQ(Row2, (QStringList{" -3.0", " -2.0", " -1.0"})) << "上, 中, 下";
  EXPECT_EQ(Dialog.OffsetGrid->item(0, 0)->text(), QStringLiteral("  1.0")) << "左";
  // Checks the way back through the same reversal: 4.5 under the upper heading must land at index
  // 5 as 45, with the other five offsets unchanged.
  Enter(Dialog.OffsetGrid, 1, 0, QStringLiteral("4.5"));
  EXPECT_EQ(Stored().TextAnchorOffsets, (std::array<int16_t, 6>{10, 20, 30, -10, -20, 45}));
}

TEST_F(SettingsDlgTest, ScalesAndPrintColoursAsTheUserEditsThem) {
  // The scale is typed without Return. Going to another group's tab and back has to take it over
  // for group 0 and show it again.
  Dialog.GroupScale->setEditText(QStringLiteral("12.5"));
  Dialog.GroupTabs->setCurrentIndex(1);
  Dialog.GroupTabs->setCurrentIndex(0);
  EXPECT_EQ(Dialog.GroupScale->currentText(), QStringLiteral("12.5"));
  EXPECT_EQ(Stored().GroupScales[0], 1250);

  TSettingsValues V = SampleValues();
  // Only the first six entries, the pens of the first group, get distinct colours 1 to 6, so a
  // copy to the wrong pen or to no other group shows up in the checks below.
  for (int p = 0; p < 6; ++p) V.Print[0].LColor[static_cast<std::size_t>(p)] = static_cast<TColor>(p + 1);
  Dialog.Load(V, {});
  // Pens are counted from 1 here but from 0 in the array: this copies entry 1 to entry 4.
  Dialog.CopyPenColor(2, 5);
  Dialog.CopyColorsToAllGroups();
  const TSettingsValues Out = Stored();
  EXPECT_EQ(Out.Print[0].LColor[4], 2u) << "pen 5 takes pen 2's colour";
  EXPECT_EQ(Out.Print[0].LColor[1], 2u) << "pen 2 keeps its own";
  // Colours are stored six pens to a group, so pen 5 of the sixteenth group is entry 15 * 6 + 4 =
  // 94.
  EXPECT_EQ(Out.Print[0].LColor[15 * 6 + 4], 2u) << "copied to every group";
}

TEST_F(SettingsDlgTest, FontCellsOpenAListOverThemAndTakeTheFontChosen) {
  Dialog.show();
  struct TFontCell {
    int Page;
    QTableWidget* Grid;
    int Row, Col;
  };
  // Row 3 of the text-kind grid is kind 4, as kinds start at 1. The dimension grid has one font
  // cell, which belongs to kind 11.
  for (const TFontCell& C : {TFontCell{TInitSetDlg::pgTextKinds, Dialog.TextKindGrid, 3, 5},
                             TFontCell{TInitSetDlg::pgDimension, Dialog.DimensionGrid, 0, 0}}) {
    SCOPED_TRACE(C.Grid->objectName().toStdString());
    Dialog.ShowPage(C.Page);
    C.Grid->setCurrentCell(C.Row, C.Col);
    auto* List = C.Grid->findChild<QComboBox*>(QStringLiteral("FontList"));
    ASSERT_NE(List, nullptr) << "the list opens on selecting the cell";
    EXPECT_GE(List->findText(QStringLiteral("MS")), 0) << "the cell's font stays offered";
    // The name is put into the list by hand, so the test does not depend on the fonts installed on
    // the machine.
    List->insertItem(0, QStringLiteral("IPAGothic"));
    List->setCurrentIndex(0);
    // Qt emits activated when a user picks an entry, not when code sets the index, so the choice
    // has to be signalled here or the cell would keep its font.
    emit List->activated(0);
    EXPECT_EQ(C.Grid->item(C.Row, C.Col)->text(), QStringLiteral("IPAGothic"));
  }
  const TSettingsValues Out = Stored();
  EXPECT_EQ(Out.CharSets[4].FontName, "IPAGothic");
  EXPECT_EQ(Out.CharSets[11].FontName, "IPAGothic");
  // The kind next to the changed one keeps its font, which shows that the list wrote to the row it
  // stood over.
  EXPECT_EQ(Out.CharSets[3].FontName, "MS");
}

// The grid page's pitch and origin edits, Enter and leaving as the user
// meets them in the shown dialog.
class SettingsEditTest : public SettingsDlgTest {
 protected:
  SettingsEditTest() {
    Dialog.show();
    Dialog.ShowPage(TInitSetDlg::pgGrid);
    // The button is found by its caption, as the dialog is searched from outside. Without a match
    // Cancel stays null, which the enter-and-leave test checks before it uses it.
    for (QPushButton* B : Dialog.findChildren<QPushButton*>()) {
      if (B->text() == QStringLiteral("キャンセル")) Cancel = B;
    }
  }
  // Taking an rvalue lets callers build the event in the call itself. sendEvent delivers at once,
  // so the handlers have run when this returns.
  static void Send(QWidget* To, QEvent&& Event) { QCoreApplication::sendEvent(To, &Event); }
  // The focus going from one widget to another; an inactive window is told
  // what an active one would be.
  void Leave(QLineEdit* From, QWidget* To) {
    // The focus is moved first, so a handler that asks where the focus went finds the new widget.
    // In an active window Qt sends the focus-out event itself; sending another there would run the
    // leaving check twice.
    To->setFocus(Qt::TabFocusReason);
    if (!Dialog.isActiveWindow()) Send(From, QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason));
  }
  QPushButton* Cancel = nullptr;
};

TEST_F(SettingsEditTest, PitchAndOriginEditsOnEnterAndOnLeaving) {
  using E = QLineEdit* TInitSetDlg::*;
  const E None = nullptr;  // as a target: the Cancel button; as the focus: Cancel
  // Return in the x pitch copies it to y and goes there; Return in y goes back to x, whose loaded
  // 10 is selected as "10.00". On leaving, a y pitch of 0 is reported and the focus goes to x,
  // while an x pitch or y origin that is no number keeps the focus in its own edit. Leaving for
  // the Cancel button raises no message even with a bad entry, so the user can always give up.
  const struct {
    const char* Name;
    E Edit;
    const char* Text;
    bool Enter;
    E LeaveTo;
    const char* Message;
    E Focus;
    const char* Selected;
  } Cases[] = {
      {"x pitch copied to y", &TInitSetDlg::PitchX, "5", true, None, "", &TInitSetDlg::PitchY, "5"},
      {"y pitch back to x", &TInitSetDlg::PitchY, "7", true, None, "", &TInitSetDlg::PitchX, "10.00"},
      {"x pitch 0", &TInitSetDlg::PitchX, "0", true, None, "設定可能範囲を超えています", &TInitSetDlg::PitchX, "0"},
      {"y pitch no number", &TInitSetDlg::PitchY, "a", true, None, "数値を正しく入力して下さい", &TInitSetDlg::PitchY, "a"},
      {"leaving y pitch 0", &TInitSetDlg::PitchY, "0", false, &TInitSetDlg::OriginX, "設定可能範囲を超えています",
       &TInitSetDlg::PitchX, "10.00"},
      {"leaving x pitch no number", &TInitSetDlg::PitchX, ".", false, &TInitSetDlg::OriginX, "数値を正しく入力して下さい",
       &TInitSetDlg::PitchX, "."},
      {"leaving y pitch valid", &TInitSetDlg::PitchY, "2.5", false, &TInitSetDlg::OriginY, "", &TInitSetDlg::OriginY, ""},
      {"y pitch 0 to cancel", &TInitSetDlg::PitchY, "0", false, None, "", None, ""},
      {"x origin on to y", &TInitSetDlg::OriginX, "-3", true, None, "", &TInitSetDlg::OriginY, "0.00"},
      {"x origin no number", &TInitSetDlg::OriginX, "a", true, None, "数値を正しく入力して下さい", &TInitSetDlg::OriginX, "a"},
      {"leaving y origin no number", &TInitSetDlg::OriginY, "b", false, &TInitSetDlg::PitchX, "数値を正しく入力して下さい",
       &TInitSetDlg::OriginY, "b"},
      {"x origin to cancel", &TInitSetDlg::OriginX, "b", false, None, "", None, ""},
  };
  ASSERT_NE(Cancel, nullptr);
  for (const auto& C : Cases) {
    // Reloading undoes the previous case, so the untouched pitch is 10.00 again and the origin
    // 0.00, as the selected texts expect.
    Dialog.Load(SampleValues(), {});
    QLineEdit* Edit = Dialog.*C.Edit;
    Edit->setFocus();
    Edit->setText(QString::fromUtf8(C.Text));
    Ui.ClearCalls();
    if (*C.Message) Ui.AnswerMessage(mvk::mrOk);
    if (C.Enter) {
      Send(Edit, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    } else {
      Leave(Edit, C.LeaveTo ? static_cast<QWidget*>(Dialog.*C.LeaveTo) : Cancel);
    }
    EXPECT_EQ(Ui.Messages(), *C.Message ? QStringList{QString::fromUtf8(C.Message)} : QStringList()) << C.Name;
    QWidget* Focus = C.Focus ? static_cast<QWidget*>(Dialog.*C.Focus) : Cancel;
    // focusWidget names the child that last received setFocus within the dialog, so this also
    // holds when the window is not active.
    EXPECT_EQ(Dialog.focusWidget(), Focus) << C.Name;
    // An empty text means the selection is not checked. That also guards the next line: the two
    // cases that end on the Cancel button have a null Focus, which must not be followed.
    if (*C.Selected) {
      EXPECT_EQ((Dialog.*C.Focus)->selectedText(), QString::fromUtf8(C.Selected)) << C.Name;
    }
  }
}

// Every key typed stays: one dropped would make the entry another number
// than the one typed ("1e-50" read as 150, "-5" as 5); the rules refuse
// the text as it stands when it is committed.
TEST_F(SettingsEditTest, EveryKeyStaysInTheEditsAndClicksSelectTheWholeText) {
  const char* const Typed[] = {"5", ".", "-", "a", "1e-50", "-5"};
  for (QLineEdit* Edit : {Dialog.PitchX, Dialog.PitchY, Dialog.OriginX, Dialog.OriginY}) {
    for (const char* Text : Typed) {
      Edit->clear();
      Ui.ClearCalls();
      // The keys go in one at a time, since a rule that filters single keys would be missed by
      // setText. The key code is 0 and the character travels as the event's text, which is what a
      // line edit inserts.
      for (const QChar C : QString::fromUtf8(Text)) Send(Edit, QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(C)));
      EXPECT_EQ(Edit->text(), QString::fromUtf8(Text)) << Edit->objectName().toStdString();
      EXPECT_EQ(Ui.BeepCount(), 0) << Edit->objectName().toStdString() << Text;
    }
  }
  // The editors of the text-kind number cells and of the offsets.
  const struct {
    QTableWidget* TInitSetDlg::*Grid;
    int Page, Row, Col;
  } Cells[] = {
      {&TInitSetDlg::TextKindGrid, TInitSetDlg::pgTextKinds, 0, 2},
      {&TInitSetDlg::TextKindGrid, TInitSetDlg::pgTextKinds, 0, 1},
      {&TInitSetDlg::TextKindGrid, TInitSetDlg::pgTextKinds, 3, 4},
      {&TInitSetDlg::OffsetGrid, TInitSetDlg::pgBasePoint, 0, 0},
      {&TInitSetDlg::OffsetGrid, TInitSetDlg::pgBasePoint, 1, 2},
  };
  for (const auto& K : Cells) {
    for (const char* Text : Typed) {
      QTableWidget* Grid = Dialog.*K.Grid;
      Dialog.ShowPage(K.Page);
      Grid->setCurrentCell(K.Row, K.Col);
      Grid->editItem(Grid->item(K.Row, K.Col));
      // For an index that is being edited indexWidget returns the open editor, and null if editing
      // did not start.
      auto* Editor = qobject_cast<QLineEdit*>(Grid->indexWidget(Grid->currentIndex()));
      ASSERT_NE(Editor, nullptr) << K.Row << "," << K.Col;
      Editor->clear();
      Ui.ClearCalls();
      for (const QChar C : QString::fromUtf8(Text)) Send(Editor, QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(C)));
      EXPECT_EQ(Editor->text(), QString::fromUtf8(Text)) << K.Row << "," << K.Col;
      EXPECT_EQ(Ui.BeepCount(), 0) << K.Row << "," << K.Col << Text;
      // Escape closes the editor without committing, so a text such as "a" is not put to the
      // cell's rule and no message comes up before the next round opens a new editor.
      Send(Editor, QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
  }
  for (QLineEdit* Edit : {Dialog.PitchX, Dialog.PitchY, Dialog.OriginX, Dialog.OriginY, Dialog.LeaderEdits[0],
                          Dialog.LeaderEdits[1], Dialog.LeaderEdits[2], Dialog.Protrusion, Dialog.Gap}) {
    Edit->setText(QStringLiteral("2.5"));
    // A selection left over from before would let the check pass without the click having done
    // anything.
    Edit->deselect();
    const QPointF At(3, 3);
    Send(Edit, QMouseEvent(QEvent::MouseButtonPress, At, Edit->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    Send(Edit, QMouseEvent(QEvent::MouseButtonRelease, At, Edit->mapToGlobal(At), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("2.5")) << Edit->objectName().toStdString();
  }
}

// A base-point position selects its horizontal offset (row 0: left, centre,
// right) and its vertical one (row 1: upper, middle, lower); Return in an
// offset cell, typing or not, comes back to them.
TEST_F(SettingsEditTest, APositionSelectsItsTwoOffsetCells) {
  Dialog.ShowPage(TInitSetDlg::pgBasePoint);
  QTableWidget* Grid = Dialog.OffsetGrid;
  // Collected into a set so that the order in which Qt lists the selected cells does not matter.
  const auto Selected = [Grid] {
    std::set<std::pair<int, int>> Cells;
    for (const QModelIndex& I : Grid->selectionModel()->selectedIndexes()) Cells.insert({I.row(), I.column()});
    return Cells;
  };
  // The positions run round the box from its lower left corner and end in the middle. Position 1
  // is left and lower, columns 0 and 2; position 4 is right and middle, columns 2 and 1; position
  // 9 is centre and middle, columns 1 and 1.
  const struct {
    int Position, Across, UpDown;
  } Positions[] = {{1, 0, 2}, {2, 1, 2}, {3, 2, 2}, {4, 2, 1}, {5, 2, 0}, {6, 1, 0}, {7, 0, 0}, {8, 0, 1}, {9, 1, 1}};
  for (const auto& P : Positions) {
    Dialog.AnchorButtons[static_cast<std::size_t>(P.Position - 1)]->click();
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{{0, P.Across}, {1, P.UpDown}})) << P.Position;
  }
  // Index 3 is position 4, whose cells are {0, 2} and {1, 1}. Each Return below starts from
  // another cell and must bring the selection back to this pair.
  Dialog.AnchorButtons[3]->click();
  const struct {
    int Row, Col;
    const char* Typed;  // null: Return on the selected cell
    const char* Shown;
  } Enters[] = {{1, 2, "2", "  2.0"}, {0, 0, nullptr, "  0.0"}, {0, 1, "-1.5", " -1.5"}};
  for (const auto& E : Enters) {
    Grid->setCurrentCell(E.Row, E.Col);
    QWidget* Target = Grid;
    if (E.Typed != nullptr) {
      Grid->editItem(Grid->item(E.Row, E.Col));
      auto* Editor = qobject_cast<QLineEdit*>(Grid->indexWidget(Grid->currentIndex()));
      ASSERT_NE(Editor, nullptr) << E.Row << "," << E.Col;
      Editor->setText(QString::fromUtf8(E.Typed));
      Target = Editor;
    }
    Send(Target, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    // The editor's text is committed by a call that is still queued when the key event returns.
    // Without running events the cell could still show its old text and the selection would not
    // have gone back yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid->item(E.Row, E.Col)->text(), QString::fromUtf8(E.Shown)) << E.Row << "," << E.Col;
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{{0, 2}, {1, 1}})) << "position 4 again";
  }
  EXPECT_EQ(Stored().TextAnchor, 4);
}

// The dimension text's sizes and the arrow's length and angle are chosen
// from a box over the cell or typed into it; Return writes "%3.1f".
TEST_F(SettingsEditTest, DimensionValueCellsOfferTheirValues) {
  Dialog.ShowPage(TInitSetDlg::pgDimension);
  QTableWidget* Grid = Dialog.DimensionGrid;
  const QStringList Sizes{"1.5", "2.0", "2.5", "3.0", "3.5", "4.0"};
  const QStringList Angles{"10.0", "15.0", "20.0", "25.0"};
  // Columns 1 to 3 are the height, width and spacing of the dimension text, 4 and 5 the arrow's
  // length and angle. The fourth row relies on the first: 0.4 is refused and the cell returns to
  // the 2.5 chosen there. Typed values need not be on offer, as 0.0 and 12.0 show.
  const struct {
    int Col;
    const QStringList* Offers;
    const char* Chosen;  // null: typed
    const char* Typed;
    const char* Message;
    const char* Shown;
  } Cases[] = {
      {1, &Sizes, "2.5", nullptr, "", "2.5"},
      {2, &Sizes, nullptr, "3", "", "3.0"},
      {3, &Sizes, nullptr, " 0", "", "0.0"},
      {1, &Sizes, nullptr, "0.4", "下限値は0.5です", "2.5"},
      {4, &Sizes, "4.0", nullptr, "", "4.0"},
      {5, &Angles, nullptr, "12", "", "12.0"},
  };
  for (const auto& C : Cases) {
    // Selecting the cell is what opens the box; no edit call is needed as in the plain number
    // cells.
    Grid->setCurrentCell(0, C.Col);
    auto* Box = qobject_cast<QComboBox*>(Grid->indexWidget(Grid->currentIndex()));
    ASSERT_NE(Box, nullptr) << "the box opens on selecting column " << C.Col;
    QStringList Items;
    for (int i = 0; i < Box->count(); ++i) Items << Box->itemText(i);
    EXPECT_EQ(Items, *C.Offers) << C.Col;
    Ui.ClearCalls();
    if (*C.Message) Ui.AnswerMessage(mvk::mrOk);
    if (C.Chosen != nullptr) {
      Box->setCurrentIndex(Box->findText(QString::fromUtf8(C.Chosen)));
      emit Box->activated(Box->currentIndex());
    } else {
      Box->setEditText(QString::fromUtf8(C.Typed));
      Send(Box, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid->item(0, C.Col)->text(), QString::fromUtf8(C.Shown)) << C.Col;
    EXPECT_EQ(Ui.Messages(), *C.Message ? QStringList{QString::fromUtf8(C.Message)} : QStringList()) << C.Col;
    // With no widget left at the index the cell shows its own text again, and the accepted or
    // refused entry is finished.
    EXPECT_EQ(Grid->indexWidget(Grid->model()->index(0, C.Col)), nullptr) << "the box closes";
  }
  const TSettingsValues V = Stored();
  // Text sizes are stored in tenths, so 2.5 becomes 25, whereas the arrow's length and angle are
  // stored as the numbers shown.
  EXPECT_EQ(V.CharSets[11].Height, 25);
  EXPECT_EQ(V.CharSets[11].Width, 30);
  EXPECT_EQ(V.CharSets[11].Spacing, 0);
  EXPECT_EQ(V.Dimension.ArrowLength, 4.0f);
  EXPECT_EQ(V.Dimension.ArrowAngle, 12.0f);
}

// Every press on the point-type grid flips the dialog's on/off state; a
// press on its header then sets all ten "表示" cells to it. The page hands
// the focus to that grid.
TEST_F(SettingsEditTest, PointTypeHeaderSetsEveryDisplayCell) {
  Cancel->setFocus();  // outside the pages, so that no page change moves it
  Dialog.ShowPage(TInitSetDlg::pgSurvey);
  QCoreApplication::processEvents();  // the page laid out
  QTableWidget* Grid = Dialog.PointTypeGrid;
  EXPECT_EQ(Dialog.focusWidget(), Grid) << "entering the page";
  // Both events go to the widget given, which below is a viewport: item views and headers receive
  // their mouse events there, not on the outer widget.
  const auto Click = [](QWidget* On, QPoint At) {
    Send(On, QMouseEvent(QEvent::MouseButtonPress, At, On->mapToGlobal(QPointF(At)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier));
    Send(On, QMouseEvent(QEvent::MouseButtonRelease, At, On->mapToGlobal(QPointF(At)), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier));
  };
  // The state starts off, so the first header press turns it on and fills the column. The press on
  // row 3 clears that cell and turns the state off, and the next header press turns it on and
  // fills again. One more header press clears all ten; the press on row 5 sets that cell and turns
  // the state on, so the last header press turns it off and clears them.
  const struct {
    int Row;            // -1: the header
    const char* Shown;  // the ten cells, o for " ○"
  } Presses[] = {{-1, "oooooooooo"}, {3, "ooo.oooooo"}, {-1, "oooooooooo"},
                 {-1, ".........."}, {5, ".....o...."}, {-1, ".........."}};
  for (const auto& P : Presses) {
    if (P.Row < 0) {
      QHeaderView* Header = Grid->horizontalHeader();
      Click(Header->viewport(), QPoint(Header->sectionViewportPosition(0) + Header->sectionSize(0) / 2, Header->height() / 2));
    } else {
      Click(Grid->viewport(), Grid->visualItemRect(Grid->item(P.Row, 0)).center());
    }
    QString Shown;
    for (int r = 0; r < 10; ++r) Shown += Grid->item(r, 0)->text() == QStringLiteral(" ○") ? u'o' : u'.';
    EXPECT_EQ(Shown, QString::fromUtf8(P.Shown)) << P.Row;
  }
  EXPECT_EQ(Stored().SurveyKindShown, (std::array<uint8_t, 10>{}));
}

// Return in the text-kind and pitch grids, on a selected cell or in its
// editor, moves on to the next number cell; a refused entry stays.
TEST_F(SettingsEditTest, ReturnMovesOnThroughTheNumberCells) {
  // Number cells are columns 1 to 4 of the text kinds; the font in column 5 is passed over, so (4,
  // 4) goes on to (5, 1), and (9, 4) wraps to (0, 1). In the pitch grid the length of a row
  // varies: row 0 ends at column 2 and goes on to (1, 1), while row 3 goes on to column 3.
  const struct {
    QTableWidget* TInitSetDlg::*Grid;
    int Row, Col;
    const char* Typed;  // null: Return on the selected cell
    const char* Message;
    int ToRow, ToCol;
  } Cases[] = {
      {&TInitSetDlg::TextKindGrid, 0, 1, nullptr, "", 0, 2},
      {&TInitSetDlg::TextKindGrid, 4, 4, nullptr, "", 5, 1},
      {&TInitSetDlg::TextKindGrid, 9, 4, nullptr, "", 0, 1},
      {&TInitSetDlg::TextKindGrid, 2, 2, "3.5", "", 2, 3},
      {&TInitSetDlg::TextKindGrid, 2, 2, "0.4", "下限値は0.5です", 2, 2},
      {&TInitSetDlg::PitchGrid, 0, 2, nullptr, "", 1, 1},
      {&TInitSetDlg::PitchGrid, 3, 2, nullptr, "", 3, 3},
      {&TInitSetDlg::PitchGrid, 6, 3, nullptr, "", 0, 1},
      {&TInitSetDlg::PitchGrid, 4, 1, "2.5", "", 4, 2},
  };
  for (const auto& C : Cases) {
    QTableWidget* Grid = Dialog.*C.Grid;
    // The grid's own page has to be in front before a cell is selected and an editor opened in it.
    Dialog.ShowPage(Grid == Dialog.PitchGrid ? TInitSetDlg::pgPrint : TInitSetDlg::pgTextKinds);
    Grid->setCurrentCell(C.Row, C.Col);
    Ui.ClearCalls();
    if (*C.Message) Ui.AnswerMessage(mvk::mrOk);
    QWidget* Target = Grid;
    if (C.Typed != nullptr) {
      Grid->editItem(Grid->item(C.Row, C.Col));
      auto* Editor = qobject_cast<QLineEdit*>(Grid->indexWidget(Grid->currentIndex()));
      ASSERT_NE(Editor, nullptr) << C.Row << "," << C.Col;
      Editor->setText(QString::fromUtf8(C.Typed));
      Target = Editor;
    }
    Send(Target, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QCoreApplication::processEvents();  // the editor commits after its own key handling
    EXPECT_EQ(Ui.Messages(), *C.Message ? QStringList{QString::fromUtf8(C.Message)} : QStringList()) << C.Row << "," << C.Col;
    EXPECT_EQ(Grid->currentRow(), C.ToRow) << C.Row << "," << C.Col;
    EXPECT_EQ(Grid->currentColumn(), C.ToCol) << C.Row << "," << C.Col;
  }
  const TSettingsValues V = Stored();
  // Row 2 is kind 3. Its 3.5 is still there as 35, because the 0.4 entered after it was refused.
  EXPECT_EQ(V.CharSets[3].Height, 35);
  EXPECT_EQ(V.Print[0].DashDotPich2[0], 25);
}

// The print size grid's up-down stands at the selected width or point-size
// cell, takes its value (a width in dots) and writes its steps into it.
TEST_F(SettingsEditTest, SizeUpDownFollowsTheSelectedCell) {
  Dialog.ShowPage(TInitSetDlg::pgPrint);
  // A width shows as dots * 25.4 / 600 with two decimals: 25 gives 1.06, 26 gives 1.10. Steps stop
  // at the ends of the range: a point size of 3 less 5 stays at 1 and plus 60 stops at 50, and a
  // width of 25 less 30 stops at 1 dot, shown as 0.04. The first row steps by 0 and so checks the
  // value taken over from the cell.
  const struct {
    int Row, Col, Steps;
    int Value;
    const char* Shown;
  } Cases[] = {
      {0, 1, 0, 25, "1.06"}, {0, 1, 1, 26, "1.10"}, {6, 2, -5, 1, "1"}, {2, 2, 60, 50, "50"}, {4, 1, -30, 1, "0.04"},
  };
  QSpinBox* UpDown = Dialog.SizeUpDown;
  for (const auto& C : Cases) {
    Dialog.SizeGrid->setCurrentCell(C.Row, C.Col);
    UpDown->stepBy(C.Steps);
    EXPECT_EQ(UpDown->value(), C.Value) << C.Row << "," << C.Col;
    EXPECT_EQ(Dialog.SizeGrid->item(C.Row, C.Col)->text(), QString::fromUtf8(C.Shown)) << C.Row << "," << C.Col;
    EXPECT_FALSE(UpDown->isHidden());
    const QRect Cell = Dialog.SizeGrid->visualItemRect(Dialog.SizeGrid->item(C.Row, C.Col));
    EXPECT_TRUE(Cell.contains(UpDown->geometry().center())) << C.Row << "," << C.Col;
  }
  Dialog.SizeGrid->setCurrentCell(1, 1);
  Dialog.SizeGrid->item(1, 1)->setText(QStringLiteral("0.5"));
  EXPECT_EQ(UpDown->value(), 12) << "a typed width is followed";
  Dialog.SizeGrid->setCurrentCell(3, 0);
  EXPECT_TRUE(UpDown->isHidden()) << "the pen column has no up-down";
  const TSettingsValues V = Stored();
  // Row 0 ends at 26 because the second case stepped on from the 25 of the first. Rows of the grid
  // and entries of the stored arrays have the same index.
  EXPECT_EQ(V.Print[0].LineW[0], 26);
  EXPECT_EQ(V.Print[0].LineW[1], 12);
  EXPECT_EQ(V.Print[0].LineW[4], 1);
  EXPECT_EQ(V.Print[0].DotS[6], 1);
  EXPECT_EQ(V.Print[0].DotS[2], 50);
}

// Delete empties the selected cell of the group page's grids and stores
// the empty value; the labels stay and the other cells keep theirs.
TEST_F(SettingsDlgTest, DeleteEmptiesAGroupCell) {
  TSettingsValues V = SampleValues();
  // Names are filled so that an emptied one can be told from one that was never set.
  for (auto& Row : V.LayerNames) Row.fill("L");
  V.LayerCommands[0][2] = 5;
  V.LayerColors[0][4] = 0;  // shown empty, stored as it is until deleted
  Dialog.Load(V, {});
  // In the layer grid column 1 is the name, 2 the colour and 4 the command. The cells (5, 0) of
  // the layer grid and (0, 0) of the switch grid are labels, where Delete must change nothing.
  const struct {
    QTableWidget* TInitSetDlg::*Grid;
    int Row, Col;
  } Cells[] = {{&TInitSetDlg::LayerGrid, 1, 1}, {&TInitSetDlg::LayerGrid, 3, 2}, {&TInitSetDlg::LayerGrid, 4, 2},
               {&TInitSetDlg::LayerGrid, 2, 4}, {&TInitSetDlg::LayerGrid, 5, 0}, {&TInitSetDlg::SwitchGrid, 0, 0},
               {&TInitSetDlg::SwitchGrid, 8, 6}, {&TInitSetDlg::CommandGrid, 0, 3}};
  for (const auto& C : Cells) {
    QTableWidget* Grid = Dialog.*C.Grid;
    Grid->setCurrentCell(C.Row, C.Col);
    QKeyEvent Delete(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(Grid, &Delete);
  }
  // Changing the tab and coming back fills the grids anew from the values held, so a cell that had
  // been emptied on screen alone would show its old text again.
  Dialog.GroupTabs->setCurrentIndex(1);
  Dialog.GroupTabs->setCurrentIndex(0);
  EXPECT_EQ(Dialog.LayerGrid->item(2, 4)->text(), QString()) << "the command shows empty after a tab change";
  EXPECT_EQ(Dialog.LayerGrid->item(5, 0)->text(), QStringLiteral("5")) << "the layer label stays";
  EXPECT_EQ(Dialog.SwitchGrid->item(0, 0)->text(), QStringLiteral("実線"));
  EXPECT_TRUE(Ui.Messages().isEmpty());
  const TSettingsValues Out = Stored();
  EXPECT_EQ(Out.LayerNames[0][1], "");
  EXPECT_EQ(Out.LayerNames[0][2], "L");
  EXPECT_EQ(Out.LayerColors[0][3], 99);
  EXPECT_EQ(Out.LayerColors[0][4], 99);
  // The line type stands beside the colour deleted in row 3 and must keep its 1.
  EXPECT_EQ(Out.LayerLineTypes[0][3], 1);
  EXPECT_EQ(Out.LayerCommands[0][2], 99);
  EXPECT_EQ(Out.SwitchTables[0][5 * 9 + 8], 99) << "pen 6, auxiliary line";
  EXPECT_EQ(Out.SwitchTables[0][0], 3);
  EXPECT_EQ(Out.CommandWriteLayers[0], (std::array<uint8_t, 4>{4, 4, 4, 99})) << "only the dimension entry";
}

// The "切替ｺﾏﾝﾄﾞ" cell takes a command from the list over it, per group.
TEST_F(SettingsDlgTest, CommandCellsTakeTheCommandChosen) {
  // The checks on the list use isHidden and selection, so the dialog is shown as it would be for a
  // user.
  Dialog.show();
  QComboBox* List = Dialog.CommandList;
  Dialog.LayerGrid->setCurrentCell(2, 1);
  EXPECT_TRUE(List->isHidden()) << "only over the command column";
  Dialog.LayerGrid->setCurrentCell(2, 4);
  ASSERT_FALSE(List->isHidden());
  // The loaded 99 matches no entry of the list, so none is selected.
  EXPECT_EQ(List->currentIndex(), -1) << "not set";
  EXPECT_EQ(List->count(), 28);
  List->setCurrentIndex(27);
  // Setting the index does not emit activated, so the user's choice is signalled by hand. The
  // stored command is the list index itself, 27 for the last of the 28 entries.
  emit List->activated(27);
  EXPECT_EQ(Dialog.LayerGrid->item(2, 4)->text(), QStringLiteral("寸　法"));
  // The selected cell stays the same while the group under it changes, so both the cell's text and
  // the open list must switch to the new group's value.
  Dialog.GroupTabs->setCurrentIndex(3);
  EXPECT_EQ(Dialog.LayerGrid->item(2, 4)->text(), QString()) << "group 3 has its own";
  EXPECT_EQ(List->currentIndex(), -1);
  Dialog.GroupTabs->setCurrentIndex(0);
  EXPECT_EQ(List->currentIndex(), 27) << "the list follows the group shown";
  const TSettingsValues V = Stored();
  EXPECT_EQ(V.LayerCommands[0][2], 27);
  EXPECT_EQ(V.LayerCommands[3][2], 99);
}

// The runner over a real window: OK after changing text kind 3's height.
class SettingsRunnerTest : public MainFormTest {
 protected:
  TMvkText& AddText(int Kind, uint8_t Anchor) {
    auto Text = std::make_unique<TMvkText>(TFPoint{100, 100}, 0, static_cast<uint8_t>(Kind), "ABC", 0.0f,
                                           TFPoint{109, 100}, stNormal, 0, 0);
    Text->Anchor = Anchor;
    // The reference is taken before the pointer is moved into the list, as Text is empty
    // afterwards. From then on the list owns the object.
    TMvkText& Out = *Text;
    Form->Current().CurLists[lkTexts]->InsertData(std::move(Text));
    return Out;
  }
  void ChangeKind3Height(bool ChangeExisting) {
    // The callback is queued first because RunSettingsDialog does not return until the dialog is
    // finished. It edits the open dialog, which is then answered with OK. Row 2 is kind 3, and 6.0
    // is stored as 60.
    Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [ChangeExisting](TInitSetDlg& D) {
      D.TextKindGrid->item(2, 2)->setText(QStringLiteral("6.0"));
      D.ChangeExisting->setChecked(ChangeExisting);
    });
    RunSettingsDialog(*Form, 2);
  }
};

TEST_F(SettingsRunnerTest, KindHeightReplacesTextsInOneUndoStep) {
  Started();
  // A copy, not a reference: the canvas entry is overwritten by the dialog and the old sizes are
  // needed for the comparisons after it.
  const TCharSet Old = Form->CanvasP->CharSets[3];
  TMvkText& Centre = AddText(3, 9);
  TMvkText& Other = AddText(4, 1);
  const TFPoint OtherPos = Other.GetPos();
  // Height is in tenths of a millimetre, so half of it is Height / 20. With an old height of 40
  // the middle would lie at 102, and a box 6 mm high around the same middle would start at 99.
  const double OldBaseY = 100 + Old.Height / 20.0;  // the middle of the old box
  ChangeKind3Height(true);
  EXPECT_EQ(Form->CanvasP->CharSets[3].Height, 60);
  EXPECT_EQ(Centre.GetTextKind(), 3);
  // The middle base point stays where it was; the box is now 6 mm high.
  EXPECT_NEAR(Centre.GetPos().Y + 3.0, OldBaseY, 1e-3);
  EXPECT_EQ(Other.GetPos(), OtherPos) << "kind 4 is not touched";
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【文字種変更】"));
  EXPECT_TRUE(Form->Current().Modified);
  Form->UndoStep(false);
  TMvkList& Texts = *Form->Current().CurLists[lkTexts];
  int Restored = 0;
  // Adds 1 for each text that starts at exactly 100 again. The text of kind 4 never left it, so a
  // total of 2 means that the changed one is back as well.
  for (int i = 0; i < Texts.Count(); ++i) Restored += Texts.Item(i)->GetPos().Y == 100.0f;
  EXPECT_EQ(Restored, 2) << "one undo step brings it back";
  EXPECT_EQ(Form->CanvasP->CharSets[3].Height, Old.Height) << "and the kind the texts were placed by";
  Form->RedoBtnClick();
  EXPECT_EQ(Form->CanvasP->CharSets[3].Height, 60);
  EXPECT_NEAR(Centre.GetPos().Y + 3.0, OldBaseY, 1e-3);
}

// The dimensions' value texts follow a new dimension text kind, and undo
// brings back both the texts and the kind, so that they still match.
TEST_F(SettingsRunnerTest, UndoOfADimensionTextKindBringsBackTheKindWithTheTexts) {
  Started();
  const TCharSet Old = Form->CanvasP->CharSets[11];
  auto Dim = std::make_unique<TMvkSize>(TFPoint{10, 10}, 0, 0, 1, TFPoint{50, 10}, 7, stNormal, 0, 0);
  Dim->Label = std::make_unique<TMvkText>(TFPoint{28, 11}, 0, static_cast<uint8_t>(11), "4000", 0.0f,
                                          TFPoint{32, 11}, stNormal, 0, 0);
  const TMvkText& Label = *Dim->Label;
  // GetEndPos fills in its argument, so the call is wrapped to give a constant. It is taken while
  // the label still has the size of the old kind.
  const TFPoint LabelEnd = [&Label] { TFPoint E; Label.GetEndPos(E); return E; }();
  Form->Current().CurLists[lkSizes]->InsertData(std::move(Dim));
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg& D) {
    // Column 1 is the height of the dimension text, so kind 11 becomes 50.
    D.DimensionGrid->item(0, 1)->setText(QStringLiteral("5.0"));
  });
  RunSettingsDialog(*Form, 2);
  ASSERT_EQ(Form->CanvasP->CharSets[11].Height, 50);
  // The label is reached through the list again after the change and once more after undo, so the
  // checks see what the drawing holds at that moment. The cast is valid because the item at 0 is
  // the dimension inserted above.
  const TMvkText& Replaced = *static_cast<TMvkSize*>(Form->Current().CurLists[lkSizes]->Item(0))->Label;
  TFPoint End;
  Replaced.GetEndPos(End);
  EXPECT_NE(End, LabelEnd);
  Form->UndoStep(false);
  EXPECT_EQ(Form->CanvasP->CharSets[11].Height, Old.Height);
  EXPECT_EQ(Form->CanvasP->CharSets[11].Width, Old.Width);
  const TMvkText& Back = *static_cast<TMvkSize*>(Form->Current().CurLists[lkSizes]->Item(0))->Label;
  Back.GetEndPos(End);
  EXPECT_EQ(End, LabelEnd);
  Form->RedoBtnClick();
  EXPECT_EQ(Form->CanvasP->CharSets[11].Height, 50);
}

TEST_F(SettingsRunnerTest, KeepingExistingTextsMakesThemTextsOfTheirOwn) {
  Started();
  const TCharSet Old = Form->CanvasP->CharSets[3];
  TMvkText& Text = AddText(3, 1);
  const TFPoint Pos = Text.GetPos();
  ChangeKind3Height(false);
  // Kind 0 marks a text with sizes of its own. Height, width and font of the old kind are copied
  // into it, so it keeps its look and place although kind 3 has changed.
  EXPECT_EQ(Text.GetTextKind(), 0);
  EXPECT_EQ(Text.CharHeight, Old.Height);
  EXPECT_EQ(Text.CharWidth, Old.Width);
  EXPECT_EQ(Text.FontName, Old.FontName);
  EXPECT_EQ(Text.GetPos(), Pos);
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【文字種変更】"));
}

TEST_F(SettingsRunnerTest, MarkSizeLimitAndPlotMarkColourGoBothWays) {
  Started();
  TMvkCanvas& Canvas = *Form->CanvasP;
  Canvas.SurveyPlainLabels = 1;
  Canvas.SurveyMarkColor = 4;
  // Filled by the callback while the dialog is open and checked after the run has returned, so
  // both directions are covered by one run: canvas to dialog here, dialog to canvas below.
  bool ShownLimited = false;
  int ShownColour = 0;
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [&](TInitSetDlg& D) {
    ShownLimited = D.MarkSizeLimit->isChecked();
    ShownColour = D.PlotMarkColorPanel->ColorNo();
    D.MarkSizeLimit->setChecked(false);
    D.PlotMarkColorPanel->ColorButton(2)->click();
  });
  RunSettingsDialog(*Form, 6);
  EXPECT_TRUE(ShownLimited);
  EXPECT_EQ(ShownColour, 4);
  EXPECT_EQ(Canvas.SurveyPlainLabels, 0);
  EXPECT_EQ(Canvas.SurveyMarkColor, 2);
  // The second run changes the limit alone; the colour 2 set by the first run must come through
  // the dialog unchanged.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg& D) { D.MarkSizeLimit->setChecked(true); });
  RunSettingsDialog(*Form, 6);
  EXPECT_EQ(Canvas.SurveyPlainLabels, 1);
  EXPECT_EQ(Canvas.SurveyMarkColor, 2);
}

TEST_F(SettingsRunnerTest, PrintWidthsReachTheDrawingAndThePcSettings) {
  Started();
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg& D) {
    D.SizeGrid->item(0, 1)->setText(QStringLiteral("0.5"));
    // The other tab shows another print set in the same grid. The 0.5 entered before the change
    // must be kept for the first set, and what follows belongs to the second.
    D.PrintTabs->setCurrentIndex(1);
    D.SizeGrid->item(1, 1)->setText(QStringLiteral("0.35"));
  });
  RunSettingsDialog(*Form, 5);
  // Dots of a 600 dpi printer: 0.5 mm is 12 of them, 0.35 mm 8.
  EXPECT_EQ(Form->DrawingValues.PrintSetting.LineW[0], 12);
  // The first tab goes to the drawing's own print setting. The second goes to entry 0 of the
  // settings record, so the two are one apart in their numbering.
  EXPECT_EQ(Form->SettingsRecord().Print.Sets[0].LineW[1], 8);
  EXPECT_EQ(Form->PrintSetIndex, 1) << "the tab shown at OK";
  const auto Reg = OpenStoreKey(mvksettings::kPrnSetKey);
  // Reg is dereferenced next, so the test has to stop here if the key could not be opened.
  ASSERT_TRUE(Reg);
  EXPECT_EQ(Reg->ReadInteger(QStringLiteral("LineW1_1")), 8);
}

}  // namespace

namespace {

// Every line the user types into (edits, spin boxes, editable boxes and the
// cells' editors) on every page of the dialog, opened from the window for
// the current drawing and for the start-up environment: Enter does what
// the entry does with it and never closes the dialog as OK.
TEST_F(SettingsRunnerTest, EnterInAnyEntryNeverClosesTheDialog) {
  Started();
  for (const int Page : {1, 0}) {
    SCOPED_TRACE(Page == 0 ? "start-up environment" : "current drawing");
    // Counts the entries visited. Without the check at the end the test would also pass if the
    // loops found nothing to type into.
    int Entries = 0;
    Ui.AnswerModalAs<TInitSetDlg>(mvk::mrCancel, [&Entries, this](TInitSetDlg& D) {
      D.show();
      // The filters below go by isVisible, so the dialog has to be on screen first. An ASSERT in
      // here leaves the callback alone, not the whole test.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&D));
      const auto PressEnter = [&D, &Entries](QWidget* Entry, const QString& What) {
        SCOPED_TRACE(What.toStdString());
        // The edit inside a spin box or an editable box hands its focus to the outer widget, so
        // the key is sent to whatever really has the focus, as a user's key would be.
        QWidget* Focus = D.focusWidget() != nullptr ? D.focusWidget() : Entry;
        QTest::keyClick(Focus, Qt::Key_Return);
        QCoreApplication::processEvents();
        ++Entries;
        EXPECT_TRUE(D.isVisible());
        EXPECT_EQ(D.result(), 0);
        // A closed dialog has already been recorded as a failure. Clearing the result and showing
        // it again lets the remaining entries be tested without each reporting the same closing.
        if (!D.isVisible()) {
          D.setResult(0);
          D.show();
        }
      };
      // Searching direct children alone finds the tab widget that holds the pages and not one
      // nested inside a page.
      auto* Pages = D.findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(Pages, nullptr);
      for (int p = 0; p < Pages->count(); ++p) {
        Pages->setCurrentIndex(p);
        QCoreApplication::processEvents();
        const QString PageName = Pages->tabText(p);
        for (QLineEdit* Edit : Pages->widget(p)->findChildren<QLineEdit*>()) {
          if (!Edit->isVisible() || !Edit->isEnabled() || Edit->isReadOnly()) continue;
          Edit->setFocus(Qt::OtherFocusReason);
          PressEnter(Edit, PageName + QLatin1Char(' ') + Edit->objectName());
        }
        for (QTableWidget* Grid : Pages->widget(p)->findChildren<QTableWidget*>()) {
          if (!Grid->isVisible()) continue;
          for (int r = 0; r < Grid->rowCount(); ++r) {
            // Takes the last column and the first row in it that opens a line editor; one cell
            // stands for the whole grid, hence the break after it.
            QTableWidgetItem* Item = Grid->item(r, Grid->columnCount() - 1);
            if (Item == nullptr || !(Item->flags() & Qt::ItemIsEditable)) continue;
            Grid->setFocus(Qt::OtherFocusReason);
            Grid->setCurrentItem(Item);
            Grid->editItem(Item);
            QCoreApplication::processEvents();
            // Some cells open something other than a line editor, or nothing; the next row is
            // tried then.
            if (qobject_cast<QLineEdit*>(D.focusWidget()) == nullptr) continue;
            PressEnter(D.focusWidget(), PageName + QStringLiteral(" cell of ") + Grid->objectName());
            break;
          }
        }
      }
      // Return on values that were loaded and left as they are must not raise a message on any
      // page.
      EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join(QLatin1Char('|')).toStdString();
      D.hide();
    });
    RunSettingsDialog(*Form, Page);
    EXPECT_GT(Entries, 6);
  }
}

}  // namespace

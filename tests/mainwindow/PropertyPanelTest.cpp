// The property panel of Ctrl+click: what it shows of each kind of entity,
// the group change that moves the entity through its list as one undo step,
// the layer change applied on closing or on the next pick, the pen changes,
// the layer switch, and an entity that leaves its list while shown.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/PropertyPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Whatever the test puts under the mouse: entity Index of list Kind.
class TPickStub : public TOperationService {
 public:
  // The index comes back only when the list asked for is the one the test named; for another kind
  // the answer is -1, nothing found. The form may therefore ask for the kinds in whatever order it
  // likes. Part is set to 0 in both cases, so the caller never reads it unset.
  int PickInLayers(QPoint, int ListKind, bool, int& Part) override {
    Part = 0;
    return ListKind == Kind ? Index : -1;
  }
  // With both at -1 a fresh stub finds nothing until CtrlClick has set them.
  int Kind = -1;
  int Index = -1;
};

// Tests call Open first, since Picker and Form are used by the helpers without a check.
class PropertyPanelTest : public MainFormTest {
 protected:
  TMainForm& Open() {
    TMainForm& F = Started();
    auto Stub = std::make_unique<TPickStub>();
    // The form's services own the stub after the move, so the plain pointer is taken before it. It
    // stays good as long as Operations is not replaced.
    Picker = Stub.get();
    F.Services().Operations = std::move(Stub);
    return F;
  }
  // Looked up in the current document at each call, so a reference is not kept across a change of
  // document.
  TMvkList& List(int Kind) { return *Form->Current().CurLists[static_cast<std::size_t>(Kind)]; }
  // Ctrl+click over entity Index of list Kind.
  void CtrlClick(int Kind, int Index, bool Shapes = true) {
    // The stub has to be aimed before the form is called, because the pick happens inside
    // ShowEntityProperties.
    Picker->Kind = Kind;
    Picker->Index = Index;
    Form->ShowEntityProperties(Shapes);
  }
  // The group and layer stored in the entities, in list order. Comparing the whole vector checks
  // that an entity carries the new numbers and also that it sits at the matching place in the
  // list.
  std::vector<std::pair<int, int>> Buckets(int Kind) {
    std::vector<std::pair<int, int>> Out;
    for (int i = 0; i < List(Kind).Count(); ++i) Out.emplace_back(List(Kind).Item(i)->LayerGroup, List(Kind).Item(i)->Layer);
    return Out;
  }
  TPickStub* Picker = nullptr;
};

// At 1/50 the line to (30, 40), 50 long on paper, reads 50 x 50 = 2500.0, and its angle is atan(40
// / 30) = 53.130. The arc of radius 2 reads 100.0, with a full circumference of 2 x pi x 100 =
// 628.3.
TEST_F(PropertyPanelTest, ShowsEachKindOfEntityAsItsClass) {
  TMainForm& F = Open();
  F.Current().GroupScales[2] = 5000;  // 1/50
  // The second point lies straight above the first, which gives the 90.000 expected in Edit3.
  auto Text = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "AB", 0.0f, TFPoint{0, 10}, 0, 0, 2);
  struct Case {
    int Kind;
    std::unique_ptr<TMvkData> Entity;
    // Null for curves and dots, which have no measures to compare; the three texts are then
    // skipped.
    const char* Label2;
    const char* Edit2;
    const char* Edit3;
    bool Measures;  // labels and edits enabled
    bool Pen;
    bool FontButton;
  };
  Case Cases[] = {
      {lkLines, LineInLayer(2, 3, {30, 40}), "長さ", " 2500.0", " 53.130", true, true, false},
      {lkArcs, std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1, 2, 0, 3, 2), "半径",
       "  100.0", "  628.3", true, true, false},
      {lkCurves, std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, 0, 3, 2), nullptr, nullptr, nullptr, false, true,
       false},
      {lkDots, std::make_unique<TMvkDot>(TFPoint{0, 0}, 0, 1, 0, 3, 2), nullptr, nullptr, nullptr, false, false, false},
      {lkTexts, std::move(Text), "文字", "AB", " 90.000", true, false, true},
  };
  for (Case& C : Cases) {
    // The entity is moved out of the table, so a row can be run only once. The bucket given here
    // matches the group 2 and layer 3 the entity was built with.
    const int Index = List(C.Kind).InsertInLayer(2, 3, std::move(C.Entity));
    // Texts are picked with Shapes false, the other kinds with true.
    CtrlClick(C.Kind, Index, C.Kind != lkTexts);
    TPropertyP& P = *F.PropertyP;
    SCOPED_TRACE(C.Kind);
    EXPECT_FALSE(P.isHidden());
    EXPECT_EQ(P.windowTitle(), QStringLiteral("　プロパティ"));
    EXPECT_EQ(P.ComboBox1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(P.ComboBox2->currentText(), QStringLiteral("3"));
    EXPECT_EQ(List(C.Kind).Item(Index)->State, 1);
    EXPECT_EQ(P.Edit2->isEnabled(), C.Measures);
    EXPECT_EQ(P.BtnsPanel1->isHidden(), !C.Pen);
    EXPECT_EQ(P.Button3->isHidden(), !C.FontButton);
    if (C.Label2 != nullptr) {
      EXPECT_EQ(P.Label2->text(), QString::fromUtf8(C.Label2));
      EXPECT_EQ(P.Edit2->text(), QString::fromUtf8(C.Edit2));
      EXPECT_EQ(P.Edit3->text(), QString::fromUtf8(C.Edit3));
    }
  }
  // Showing the next entity let the one before go.
  EXPECT_EQ(List(lkLines).Item(0)->State, 0);
  EXPECT_EQ(List(lkDots).Item(0)->State, 0);
}

// Group 9 sorts behind groups 2 and 5, so the line goes from index 0 to index 2.
TEST_F(PropertyPanelTest, GroupChangeMovesTheEntityThroughItsListAsOneUndoStep) {
  TMainForm& F = Open();
  List(lkLines).InsertInLayer(0, 0, LineInLayer(0, 0));
  List(lkLines).InsertInLayer(2, 1, LineInLayer(2, 1));
  List(lkLines).InsertInLayer(5, 3, LineInLayer(5, 3));
  TMvkData* Shown = List(lkLines).Item(0);
  CtrlClick(lkLines, 0);
  // Cleared after the setup, so that the flag found set below can only come from the group change.
  F.SetModified(false);
  F.PropertyP->ComboBox1->setCurrentIndex(9);
  EXPECT_EQ(Buckets(lkLines), (std::vector<std::pair<int, int>>{{2, 1}, {5, 3}, {9, 0}}));
  // The same object has moved, not a copy, so pointers to it still hold.
  EXPECT_EQ(List(lkLines).Item(2), Shown);
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【属性変更】"));
  // The panel keeps the entity at its new place: a layer chosen now goes
  // with it on closing, within the new group.
  F.PropertyP->ComboBox2->setCurrentIndex(4);
  F.PropertyP->Button1->click();
  EXPECT_EQ(Buckets(lkLines), (std::vector<std::pair<int, int>>{{2, 1}, {5, 3}, {9, 4}}));
  EXPECT_EQ(Shown->State, 0);
  EXPECT_TRUE(F.PropertyP->isHidden());
  // Two steps are taken back in reverse order: first the layer, (9, 4) to (9, 0), then the group,
  // back to (0, 0) at the head of the list.
  F.UndoBtnClick();
  F.UndoBtnClick();
  EXPECT_EQ(Buckets(lkLines), (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {5, 3}}));
}

TEST_F(PropertyPanelTest, LayerChoiceWaitsForTheCloseOrTheNextPick) {
  TMainForm& F = Open();
  List(lkLines).InsertInLayer(0, 0, LineInLayer(0, 0));
  List(lkLines).InsertInLayer(0, 5, LineInLayer(0, 5));
  TMvkData* First = List(lkLines).Item(0);
  TMvkData* Second = List(lkLines).Item(1);
  CtrlClick(lkLines, 0);
  F.PropertyP->ComboBox2->setCurrentIndex(7);
  EXPECT_EQ(First->Layer, 0);
  EXPECT_EQ(F.PropertyP->Changed, 1);
  F.SetModified(false);
  // This pick first applies the waiting layer 7 to the first line, which moves it behind the
  // second: (0, 0), (0, 5) becomes (0, 5), (0, 7). The line picked at index 1 is then at index 0,
  // so the panel must hold on to the entity itself and not to the number the pick gave.
  CtrlClick(lkLines, 1);  // the other line
  EXPECT_EQ(First->Layer, 7);
  EXPECT_EQ(First->State, 0);
  EXPECT_EQ(Second->State, 1);
  EXPECT_EQ(F.PropertyP->Changed, 0);
  EXPECT_EQ(F.PropertyP->ComboBox2->currentIndex(), 5);
  EXPECT_TRUE(F.Current().Modified);
  // Nothing under the mouse: the panel and its entity stay.
  Ui.ClearCalls();
  CtrlClick(lkLines, -1);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(F.StatusPanelText(1), QStringLiteral("読取可能データ無し"));
  EXPECT_EQ(Second->State, 1);
  EXPECT_FALSE(F.PropertyP->isHidden());
  // Closing without a change moves nothing.
  F.PropertyP->Button1->click();
  EXPECT_EQ(Second->Layer, 5);
  EXPECT_EQ(Second->State, 0);
}

TEST_F(PropertyPanelTest, PenChangesAreWrittenAndUndone) {
  TMainForm& F = Open();
  List(lkLines).InsertInLayer(0, 0, LineInLayer(0, 0));
  TMvkData* Shown = List(lkLines).Item(0);
  CtrlClick(lkLines, 0);
  // Pen changes reach the entity at once, unlike a layer choice, and the colour and the line type
  // are separate undo steps.
  F.PropertyP->BtnsPanel1->ColorBtnClick(4);
  F.PropertyP->BtnsPanel1->StyleBtnMouseDown(3);
  EXPECT_EQ(Shown->Color, 4);
  EXPECT_EQ(Shown->LineType, 3);
  EXPECT_TRUE(F.Current().Modified);
  // The latest change goes first: the line type returns to 1, and the second undo brings the
  // colour back to 1.
  F.UndoBtnClick();
  EXPECT_EQ(Shown->LineType, 1);
  F.UndoBtnClick();
  EXPECT_EQ(Shown->Color, 1);
}

TEST_F(PropertyPanelTest, LayerSwitchMakesTheEntitysGroupAndLayerCurrent) {
  TMainForm& F = Open();
  List(lkLines).InsertInLayer(6, 9, LineInLayer(6, 9));
  TMvkData* Shown = List(lkLines).Item(0);
  // Ctrl down: the counter lines of the moment before come back at the end.
  F.CounterMessages[0] = QStringLiteral("寸法 = 5");
  F.FormKeyDown(Qt::Key_Control, Qt::NoModifier);
  CtrlClick(lkLines, 0);
  F.FormKeyUp(Qt::Key_Control);
  F.PropertyP->ComboBox2->setCurrentIndex(2);  // not applied by the switch
  // The switch takes the layer stored in the entity, 9, and drops the 2 waiting in the combo box.
  // Group dialog, canvas and layer grid must agree afterwards.
  F.PropertyP->Button2->click();
  EXPECT_EQ(F.GroupDialog->CurrentGroupIndex(), 6);
  EXPECT_EQ(F.CanvasP->CurGroup, 6);
  EXPECT_EQ(F.LayerPanel->LayerGrid->CurrentCell(), 9);
  EXPECT_EQ(Shown->Layer, 9);
  EXPECT_EQ(Shown->State, 0);
  EXPECT_TRUE(F.PropertyP->isHidden());
  QString Line1;
  // Message lines count from 1 here, while CounterMessages counts from 0.
  F.CounterPanel->GetMessageText(1, Line1);
  EXPECT_EQ(Line1, QStringLiteral("寸法 = 5"));
  EXPECT_EQ(F.CounterTag, 0);
}

TEST_F(PropertyPanelTest, TheCategorySwitchClosesThePanel) {
  TMainForm& F = Open();
  List(lkLines).InsertInLayer(0, 0, LineInLayer(0, 0));
  CtrlClick(lkLines, 0);
  // Left waiting, to show that closing by the category switch applies the layer just as the
  // panel's own button does.
  F.PropertyP->ComboBox2->setCurrentIndex(3);
  F.MenuBtns->SelectQuietly(5);
  F.MenuBtnsBtnClick();
  EXPECT_TRUE(F.PropertyP->isHidden());
  EXPECT_EQ(List(lkLines).Item(0)->Layer, 3);
  EXPECT_EQ(List(lkLines).Item(0)->State, 0);
}

TEST_F(PropertyPanelTest, AnEntityThatLeftItsListIsLeftAlone) {
  TMainForm& F = Open();
  List(lkLines).InsertInLayer(0, 0, LineInLayer(0, 0));
  List(lkLines).InsertInLayer(0, 1, LineInLayer(0, 1));
  CtrlClick(lkLines, 0);
  // The other line slides down to index 0, the place the shown one had. A panel that trusted its
  // remembered index would now change the wrong line, which is why the survivor's bucket and
  // colour are checked below.
  List(lkLines).DeleteAt(0);  // erased while shown
  // Cleared after the deletion, so that a set flag would betray a write by the panel.
  F.SetModified(false);
  F.PropertyP->ComboBox1->setCurrentIndex(4);
  F.PropertyP->BtnsPanel1->ColorBtnClick(5);
  F.PropertyP->ComboBox2->setCurrentIndex(6);
  F.PropertyP->Button1->click();
  EXPECT_EQ(Buckets(lkLines), (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(List(lkLines).Item(0)->Color, 1);
  EXPECT_FALSE(F.Current().Modified);
  EXPECT_TRUE(F.PropertyP->isHidden());
}

TEST_F(PropertyPanelTest, OpensAtThePointerAndStaysInsideTheWindow) {
  TMainForm& F = Open();
  F.resize(800, 600);
  List(lkLines).InsertInLayer(0, 0, LineInLayer(0, 0));
  const QRect Main = F.frameGeometry();
  // Near the top: below the pointer instead of above it.
  F.Command().MousePixel = QPoint(5, 5);
  CtrlClick(lkLines, 0);
  QPoint S = F.CanvasP->mapToGlobal(QPoint(5, 5));
  // The gap of 10 pixels belongs to the place below the pointer; above it the panel touches the
  // pointer with its lower edge.
  EXPECT_EQ(F.PropertyP->pos(), QPoint(S.x(), S.y() + 10));
  // Low and near the right edge: above the pointer, on its left.
  const QPoint Low(F.CanvasP->width() - 5, F.CanvasP->height() - 5);
  F.Command().MousePixel = Low;
  CtrlClick(lkLines, 0);
  S = F.CanvasP->mapToGlobal(Low);
  const QSize Size = F.PropertyP->frameGeometry().size();
  // Makes sure the panel really would run past the right edge; otherwise the place expected next
  // would not test the move to the left.
  ASSERT_GT(S.x() + Size.width(), Main.right());
  EXPECT_EQ(F.PropertyP->pos(), QPoint(S.x() - Size.width(), S.y() - Size.height()));
}

}  // namespace

// The trash of the right-drag strip and the attribute pick of Shift+click in
// a real main window: the mouse presses on the canvas, drags right over the
// strip and lets go on one of its labels, as a user does.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/Z16Dlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "operations/CleanUpDlg.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class TrashWindow : public EngineWindowTest {
 protected:
  TMainForm& Open() {
    // Real operations bound to this form, so that throwing, restoring and arranging change the
    // form's own lists.
    TMainForm& F = StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
    F.show();  // the strip shows over the window
    return F;
  }
  TMvkList& List(int Kind) { return *Form->Current().CurLists[static_cast<std::size_t>(Kind)]; }
  // The list takes ownership, and the returned pointer serves to recognise the entity later, even
  // in the trash. Group and layer are read through E because Entity may already be moved from when
  // the other arguments are evaluated.
  TMvkData* Add(int Kind, std::unique_ptr<TMvkData> Entity) {
    TMvkData* E = Entity.get();
    List(Kind).InsertInLayer(E->LayerGroup, E->Layer, std::move(Entity));
    return E;
  }
  // sendEvent handles the event before it returns, so a test can check the result on the next
  // line. Held is the button state after the event, as Qt reports it: the button itself on a
  // press, none on its release.
  void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint P,
             Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    TMvkCanvas* C = Form->CanvasP;
    QMouseEvent Event(Type, QPointF(P), C->mapToGlobal(QPointF(P)), Button, Held, Mods);
    QApplication::sendEvent(C, &Event);
  }
  QPoint Pixel(TFPoint P) const { return Form->CanvasP->WorldToScreen(P); }
  // A right press at world point At, a drag to the strip, the release on
  // Label.
  void DropOn(QLabel* Label, TFPoint At = {50, 50}) {
    TMvkCanvas* C = Form->CanvasP;
    const QPoint Press = Pixel(At);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Press);
    // The strip opens only during a drag to the right; 60 pixels are enough, which the next check
    // confirms before a label is aimed at.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, Press + QPoint(60, 0));
    ASSERT_TRUE(Form->MDMenuP->isVisible());
    // The canvas gets the events throughout the drag, so the label's centre is translated into
    // canvas coordinates.
    const QPoint Over = C->mapFromGlobal(Label->mapToGlobal(Label->rect().center()));
    // The mouse moves onto the label before it lets go, as in a real drag, so the strip can follow
    // it there.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, Over);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Over);
  }
  void ShiftClick(TFPoint At, Qt::MouseButton Button) {
    Mouse(QEvent::MouseButtonPress, Button, Button, Pixel(At), Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, Button, Qt::NoButton, Pixel(At), Qt::ShiftModifier);
  }
  TErasedList& Trash() { return *Form->CanvasP->ErasedList; }
};

// A horizontal line from x = 0 to x = 100, so a press at (50, Y) hits its middle.
std::unique_ptr<TMvkLine> TrashTestLine(float Y, int Group, int Layer, uint8_t Colour = 1, uint8_t Type = 1) {
  return std::make_unique<TMvkLine>(TFPoint{0, Y}, 0, TFPoint{100, Y}, Type, Colour, stNormal,
                                    static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group));
}

TEST_F(TrashWindow, ThrownEntitiesComeBackNewestFirstAtTheStartOfTheirBuckets) {
  TMainForm& F = Open();
  // Shares group 2, layer 3 with A, so the test can tell whether A returns to the start of the
  // bucket or behind it.
  TMvkData* Other = Add(lkLines, TrashTestLine(80, 2, 3));
  TMvkData* A = Add(lkLines, TrashTestLine(50, 2, 3));
  TMvkData* B = Add(lkLines, TrashTestLine(20, 0, 0));
  // Adding the lines is not what is tested; with the flag cleared, the check below sees only the
  // effect of the throws.
  F.SetModified(false);

  DropOn(F.DstLabel, {50, 50});
  DropOn(F.DstLabel, {50, 20});
  EXPECT_EQ(List(lkLines).Count(), 1);
  ASSERT_EQ(Trash().size(), 2u);
  // The trash grows at its end: A was thrown first and has index 0, B index 1. Taking back starts
  // from the end.
  EXPECT_EQ(Trash()[0].get(), A);
  EXPECT_EQ(A->State, stDeleted);
  EXPECT_TRUE(F.Current().Modified) << "the drawing lost two lines";

  DropOn(F.ReDstLabel);
  EXPECT_EQ(List(lkLines).Item(0), B) << "the newest comes back first";
  EXPECT_EQ(B->State, stNormal);
  DropOn(F.ReDstLabel);
  EXPECT_EQ(List(lkLines).Count(), 3);
  EXPECT_EQ(List(lkLines).Item(List(lkLines).LayerStart(2, 3)), A) << "at the start of its own bucket";
  EXPECT_EQ(List(lkLines).Item(List(lkLines).LayerStart(2, 3) + 1), Other);
  EXPECT_TRUE(Trash().empty());

  // The answer has to be waiting before the drop, because the message box runs while the release
  // is being handled.
  Ui.AnswerMessage(mvk::mrOk);
  DropOn(F.ReDstLabel);
  ASSERT_FALSE(Ui.Messages().isEmpty());
  EXPECT_EQ(Ui.Messages().back(), QStringLiteral("戻せるデータはありません"));
  EXPECT_EQ(List(lkLines).Count(), 3);
}

TEST_F(TrashWindow, ASelectedEntityFoundFirstIsNotThrownAndEmptySpaceSaysSo) {
  TMainForm& F = Open();
  // The dot lies exactly on the line, so both are under the mouse. The selected dot ends the
  // search, and the line beneath is not thrown in its place.
  auto Dot = std::make_unique<TMvkDot>(TFPoint{50, 50}, 0, 1, stSelected, 0, 0);
  Add(lkDots, std::move(Dot));
  Add(lkLines, TrashTestLine(50, 0, 0));
  Ui.AnswerMessage(mvk::mrOk);
  DropOn(F.DstLabel, {50, 50});
  ASSERT_FALSE(Ui.Messages().isEmpty());
  EXPECT_EQ(Ui.Messages().back(), QStringLiteral("選択状態のデータは捨てられません"));
  EXPECT_EQ(List(lkLines).Count(), 1) << "the dot's list is searched first";
  EXPECT_TRUE(Trash().empty());

  // Nothing lies at y = 150. A miss is told in the status panel, not in a message box.
  DropOn(F.DstLabel, {50, 150});
  EXPECT_EQ(F.StatusPanelText(1), QStringLiteral("読取可能データ無し"));
  EXPECT_TRUE(Trash().empty());
}

TEST_F(TrashWindow, UndoNeverBringsBackWhatTheTrashHolds) {
  TMainForm& F = Open();
  // The line is drawn with the command, not with Add, so that an undo step for it exists.
  F.MenuBtns->SetSelection(5);
  Form->Command().MousePixel = Pixel({0, 50});
  F.MenuPItemClick(F.MenuP, F.MenuP->MenuLevel * 10 + 1, 0, 0, 0, {});
  Form->Command().MousePixel = Pixel({100, 50});
  F.MenuPItemClick(F.MenuP, F.MenuP->MenuLevel * 10 + 1, 0, 0, 0, {});
  ASSERT_EQ(List(lkLines).Count(), 1);
  DropOn(F.DstLabel, {50, 50});
  ASSERT_EQ(Trash().size(), 1u);
  // The trash owns the line now. If undo or redo put it back as well, taking it from the trash
  // would leave the drawing with it twice, so the count must stay 0 here and be 1 at the end.
  F.UndoBtnClick();
  F.RedoBtnClick();
  EXPECT_EQ(List(lkLines).Count(), 0);
  DropOn(F.ReDstLabel);
  EXPECT_EQ(List(lkLines).Count(), 1);
}

TEST_F(TrashWindow, ShiftClickTakesTheBucketAndPenOrTheTextKind) {
  TMainForm& F = Open();
  // Group, layer, colour and line type all differ from each other, so a mix-up between them would
  // show.
  Add(lkLines, TrashTestLine(50, 2, 3, 5, 4));
  auto Text = std::make_unique<TMvkText>(TFPoint{10, 100}, 0, 1, "ABCDEFGH", 0.0f, TFPoint{60, 100}, 0, 0, 0);
  Text->SetTextKind(3);
  Text->SetVertical(true);
  Add(lkTexts, std::move(Text));

  ShiftClick({50, 50}, Qt::LeftButton);
  EXPECT_EQ(F.CanvasP->CurGroup, 2);
  EXPECT_EQ(F.CanvasP->CurLayer, 3);
  EXPECT_EQ(F.PenPanel->ColorNo(), 5);
  EXPECT_EQ(F.CanvasP->CurLineType, 4);

  // The text runs from (10, 100) to (60, 100), so this point is just above its middle and well
  // away from the line at y = 50.
  ShiftClick({35, 101}, Qt::LeftButton);
  EXPECT_EQ(F.StatusPanelText(1), QStringLiteral("読取可能データ無し")) << "the left button reads no texts";
  ShiftClick({35, 101}, Qt::RightButton);
  // Kinds count from 1 and combo rows from 0, so kind 3 is row 2.
  EXPECT_EQ(F.ToolDialog->CharTypeCombo->currentIndex(), 2) << "a vertical text's kind as a horizontal one's";
  // The text's own group is taken over, in place of group 2 from the line, while colour 5 and line
  // type 4 remain.
  EXPECT_EQ(F.CanvasP->CurGroup, 0);
  EXPECT_EQ(F.PenPanel->ColorNo(), 5) << "a text leaves the pen";
  EXPECT_EQ(F.CanvasP->CurLineType, 4);
}

TEST_F(TrashWindow, TheLayerThumbnailsArrangeTheLayersAsOneUndoStep) {
  TMainForm& F = Open();
  Add(lkLines, TrashTestLine(50, 0, 2));
  TZ16Dlg Thumbnails(F, 0, 0, &F);
  // value(0) gives null for an empty menu, which the check below turns into a failure instead of a
  // crash.
  QAction* Arrange = Thumbnails.Z16Menu->actions().value(0);
  ASSERT_NE(Arrange, nullptr);
  EXPECT_EQ(Arrange->text(), QStringLiteral("レイヤ整理"));
  // Prepared before the trigger, since the dialog opens and closes inside it. Only lines are
  // ticked, and OK is pressed as a user would.
  Ui.AnswerModalAs<TLayerArrangeDlg>(mvk::mrCancel, [](TLayerArrangeDlg& D) {
    D.KindChecks[lkLines]->setChecked(true);
    D.OKBtn->click();
  });
  Arrange->trigger();
  ASSERT_EQ(List(lkLines).Count(), 1);
  EXPECT_EQ(List(lkLines).Item(0)->Layer, F.CanvasP->CurLayer) << "onto the write layer";
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【レイヤ整理】"));
  F.UndoBtnClick();
  ASSERT_EQ(List(lkLines).Count(), 1);
  // A single undo puts the line back on layer 2, where it was added.
  EXPECT_EQ(List(lkLines).Item(0)->Layer, 2);
}

}  // namespace

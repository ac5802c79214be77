// The text command in a real main window: the text-kind, paper-size and
// scale boxes are locked while a text is typed and unlocked by Enter, Esc
// and a category switch; typing redraws the preview, a repaint draws it
// again, and a mouse move leaves it where it is. The memo pad's lines
// follow the mouse as a frame and a click writes them. The one-point font
// dialog sets text kind 0 only when it ends with OK and a change.

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/EditForm.h"
#include "mainwindow/dialogs/SpecialFontDlg.h"
#include "mainwindow/dialogs/TextEntryWindows.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MemoBlock.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

// Each test drives a whole TMainForm through the same entry points as the user: menu items, combo
// edits and mouse moves. It then judges the result by command state, by the count of texts and by
// comparing canvas images pixel for pixel.
class CmdTextWindow : public EngineWindowTest {
 protected:
  // Hides the base method of the same name, so the call inside has to be qualified. The lambda
  // gives the form its operations, category 25 is then chosen, and the final PaintNow puts the
  // canvas in a drawn state that later images can be compared with.
  TMainForm& StartWithEngine() {
    TMainForm& F = EngineWindowTest::StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
    F.MenuBtns->SetSelection(25);
    F.CanvasP->PaintNow();
    return F;
  }
  // The memo pad written with two lines: the block follows the mouse.
  // PlainScreen is the canvas before it.
  TMainForm& StartMemoBlock() {
    // The order matters here. The entry service needs the form to exist, the screen is copied
    // before any frame can be drawn on it, and the pad's answer is set up before item 5 opens the
    // modal pad.
    TMainForm& F = StartWithEngine();
    F.Services().TextEntry = std::make_unique<TTextEntryWindows>(MainFormTextEntryHost(F));
    PlainScreen = F.CanvasP->Screen.copy();
    Ui.AnswerModalAs<TEditForm>(mvk::mrOk, [](TEditForm& Pad) {
      Pad.SetLines({QStringLiteral("一行目"), QStringLiteral("二行目")});
    });
    F.MenuPItemClick(F.MenuP, 5, 0, 0, 0, {});
    return F;
  }
  QImage PlainScreen;
  // The command reads the position from MousePixel, so the world point is converted and stored
  // before the item is sent. The item is the current menu level followed by the digit 1: at level
  // 5 it is 51.
  void ClickAt(float X, float Y) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(TFPoint{X, Y});
    Form->MenuPItemClick(Form->MenuP, Form->MenuP->MenuLevel * 10 + 1, 0, 0, 0, {});
  }
  bool BoxesEnabled() const {
    return Form->ToolDialog->CharTypeCombo->isEnabled() && Form->PaperSizeBox->isEnabled() &&
           Form->ScaleBox->isEnabled();
  }
  // Not the negation of BoxesEnabled: with one box locked and two free, both return false. A
  // half-done lock therefore fails whichever of the two a test expects.
  bool BoxesDisabled() const {
    return !Form->ToolDialog->CharTypeCombo->isEnabled() && !Form->PaperSizeBox->isEnabled() &&
           !Form->ScaleBox->isEnabled();
  }
  int Texts() const { return Form->Current().CurrentDoc->Lists[lkTexts]->Count(); }
};

TEST_F(CmdTextWindow, TheBoxesAreLockedOnlyWhileATextIsTyped) {
  TMainForm& F = StartWithEngine();
  ASSERT_TRUE(BoxesEnabled());
  ClickAt(20, 20);
  EXPECT_TRUE(BoxesDisabled());
  // Setting the edit text stands in for the keyboard. PendingText has to follow at once, before
  // anything is committed.
  F.MenuP->Combo()->setEditText(QStringLiteral("AB"));
  EXPECT_EQ(F.Command().PendingText, "AB");
  F.MenuP->CommitInput();
  EXPECT_EQ(Texts(), 1);
  EXPECT_TRUE(BoxesEnabled());

  ClickAt(20, 40);
  EXPECT_TRUE(BoxesDisabled());
  // Minus the menu level stands for Esc. The text count checked at the end shows that neither this
  // way out nor the category switch writes a text.
  F.MenuPItemClick(F.MenuP, -1, 0, 0, 0, {});
  EXPECT_TRUE(BoxesEnabled());

  ClickAt(20, 60);
  F.MenuBtns->SetSelection(5);
  EXPECT_TRUE(BoxesEnabled());
  EXPECT_EQ(F.Command().CmdMode, 0);
  EXPECT_EQ(Texts(), 1);
}

TEST_F(CmdTextWindow, ThePreviewFollowsTheTypingAndARepaintNotTheMouse) {
  TMainForm& F = StartWithEngine();
  TMvkCanvas& Canvas = *F.CanvasP;
  // copy() takes a deep copy, so later painting on Screen cannot change the reference image.
  const QImage Plain = Canvas.Screen.copy();
  ClickAt(20, 20);
  const QImage Marked = Canvas.Screen.copy();
  EXPECT_NE(Marked, Plain) << "the base-point mark";
  // The mark depends on the clicked point alone. Two different positions are tried, so a preview
  // that follows the mouse would show up in at least one of them.
  for (const QPoint P : {QPoint(40, 40), QPoint(90, 70)}) {
    F.CanvasPMouseMove(0, P.x(), P.y());
    EXPECT_EQ(Canvas.Screen, Marked) << P.x();
  }
  F.MenuP->Combo()->setEditText(QStringLiteral("ABCD"));
  const QImage Outlined = Canvas.Screen.copy();
  EXPECT_NE(Outlined, Marked);
  Canvas.PaintNow();
  EXPECT_EQ(Canvas.Screen, Outlined) << "the repaint draws the preview again";
  // Leaving the command has to drop both the outline and the base-point mark, so the next paint
  // matches the image taken before the click.
  F.MenuBtns->SetSelection(5);
  Canvas.PaintNow();
  EXPECT_EQ(Canvas.Screen, Plain);
}

TEST_F(CmdTextWindow, TheMemoPadsLinesFollowTheMouseAsAFrameAndAClickWritesThem) {
  TMainForm& F = StartMemoBlock();
  TMvkCanvas& Canvas = *F.CanvasP;
  const QImage Plain = PlainScreen;
  ASSERT_EQ(F.Command().CmdMode, 26);
  EXPECT_EQ(F.MenuP->Prompt(), QStringLiteral("◆文章位置ﾏｳｽ指示◆水平(L,R)　行間="));
  // The block has no frame on the canvas until the mouse reports a position, so a move comes
  // before the first comparison.
  F.CanvasPMouseMove(0, 90, 70);
  const QImage Framed = Canvas.Screen.copy();
  EXPECT_NE(Framed, Plain) << "the frame";
  Canvas.PaintNow();
  EXPECT_EQ(Canvas.Screen, Framed) << "the repaint draws the frame again";
  F.CanvasPMouseMove(0, 120, 90);
  EXPECT_NE(Canvas.Screen, Framed) << "the frame moved";

  // The pixel is set directly, without ClickAt, to match the last mouse move, so the block is
  // written where its frame was last drawn.
  F.Command().MousePixel = QPoint(120, 90);
  F.MenuPItemClick(F.MenuP, 51, 0, 0, 0, {});
  // One text per line of the pad. Mode 0 with step 14 is the state from which item 0 takes the
  // block back.
  EXPECT_EQ(Texts(), 2);
  EXPECT_EQ(F.Command().CmdMode, 0);
  EXPECT_EQ(F.Command().CmdStep, 14);
  // The block and the undo button's [ESC]: the block comes off and waits
  // for the next click.
  F.MenuPItemClick(F.MenuP, 0, 0, 0, 0, {});
  // Both texts go with a single item, and mode 26 shows that the block is following the mouse
  // again.
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(F.Command().CmdMode, 26);
  F.MenuBtns->SetSelection(5);
  Canvas.PaintNow();
  EXPECT_EQ(Canvas.Screen, Plain);
}

TEST_F(CmdTextWindow, AnotherTextKindMeasuresTheMemoBlockAgainAndLeavesNoOldFrame) {
  TMainForm& F = StartMemoBlock();
  TMvkCanvas& Canvas = *F.CanvasP;
  const QImage Plain = PlainScreen;
  ASSERT_EQ(F.Command().CmdMode, 26);
  F.CanvasPMouseMove(0, 90, 70);
  const float Small = MemoBlock().Block.Height;
  QComboBox& Kinds = *F.ToolDialog->CharTypeCombo;
  // Qt does not emit activated when the index is set from code, so the signal is emitted by hand
  // to reach the form as a user's choice would.
  Kinds.setCurrentIndex(Kinds.currentIndex() + 4);
  emit Kinds.activated(Kinds.currentIndex());
  EXPECT_GT(MemoBlock().Block.Height, Small) << "a larger kind gives a taller block";
  // This move comes after the size change, so it has to clear the frame drawn with the old height,
  // not one of the new height.
  F.CanvasPMouseMove(0, 120, 90);
  F.MenuBtns->SetSelection(5);
  Canvas.PaintNow();
  EXPECT_EQ(Canvas.Screen, Plain) << "no frame of either size is left";
}

TEST_F(CmdTextWindow, TheOnePointFontIsKindZeroOnlyAfterOkWithAChange) {
  TMainForm& F = StartWithEngine();
  // Held by value, so the comparison after the cancelled dialog is against the old contents and
  // not against the same object.
  const TCharSet Before = F.CanvasP->CharSets[0];
  Ui.AnswerModalAs<TSpecialFontDlg>(mvk::mrCancel, [](TSpecialFontDlg& Dlg) {
    Dlg.Edit2->setText(QStringLiteral("7.5"));
    // Changing the text from code does not move the focus, so the exit handler that takes over the
    // field is called directly.
    Dlg.Edit2Exit(Dlg.Edit2);
  });
  F.MenuPItemClick(F.MenuP, 8, 0, 0, 0, {});
  EXPECT_EQ(F.CanvasP->CharSets[0], Before) << "cancelled";
  EXPECT_NE(F.Command().CurrentTextKind, 0);

  Ui.AnswerModalAs<TSpecialFontDlg>(mvk::mrOk, [](TSpecialFontDlg& Dlg) {
    // isVisibleTo asks whether the box would show once the dialog does, so the check does not
    // depend on the dialog being on screen.
    EXPECT_FALSE(Dlg.ComboBox1->isVisibleTo(&Dlg)) << "the one-point layout";
    Dlg.Edit2->setText(QStringLiteral("7.5"));
    Dlg.Edit2Exit(Dlg.Edit2);
  });
  F.MenuPItemClick(F.MenuP, 8, 0, 0, 0, {});
  // The height is kept in tenths of the typed value: 7.5 becomes 75.
  EXPECT_EQ(F.CanvasP->CharSets[0].Height, 75);
  EXPECT_EQ(F.Command().CurrentTextKind, 0);
  ClickAt(20, 20);
  F.MenuPItemClick(F.MenuP, 10, 0, 0, 0, "AB");
  ASSERT_EQ(Texts(), 1);
  // A cast to a reference throws if the item is of another type, so a wrong item fails the test
  // instead of being misread.
  const auto& Made = dynamic_cast<const TMvkText&>(*F.Current().CurrentDoc->Lists[lkTexts]->Item(0));
  EXPECT_EQ(Made.Kind, 0);
  EXPECT_EQ(Made.CharHeight, 75);
}

}  // namespace

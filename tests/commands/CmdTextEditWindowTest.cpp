// The text edit command in a real main window: a text taken up for moving is
// hidden until it is placed, so every way out of the drawing — the close and
// save items of the document menu, the program's end — ends the move first
// and the text is shown where it was.

#include <gtest/gtest.h>
#include <memory>

#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class CmdTextEditWindow : public EngineWindowTest {
 protected:
  // A text "ABC" at (20, 20), placed by the text command, then taken up by
  // a right click of the text edit command.
  TMvkText& TextTakenUp() {
    TMainForm& F = EngineWindowTest::StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
    F.MenuBtns->SetSelection(25);
    Click(20, 20, 1);
    F.MenuPItemClick(F.MenuP, 10, 0, 0, 0, "ABC");
    auto& Text = dynamic_cast<TMvkText&>(*F.Current().CurrentDoc->Lists[lkTexts]->Item(0));
    Placed = Text.GetPos();
    F.MenuBtns->SetSelection(24);
    Click(21, 21, 2);
    EXPECT_EQ(F.Command().CmdMode, 23) << "the text follows the mouse";
    EXPECT_NE(Text.State, 0) << "hidden while it moves";
    return Text;
  }
  void Click(float X, float Y, int Button) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(TFPoint{X, Y});
    Form->MenuPItemClick(Form->MenuP, Form->MenuP->MenuLevel * 10 + Button, 0, 0, 0, {});
  }
  TFPoint Placed;
};

TEST_F(CmdTextEditWindow, ClosingTheDrawingEndsTheMoveBeforeItAsksAboutSaving) {
  TMvkText& Text = TextTakenUp();
  Ui.AnswerMessage(mvk::mrCancel);  // the drawing stays open
  Form->Close1Click();
  EXPECT_EQ(Form->Command().CmdMode, 0);
  EXPECT_EQ(Text.State, 0);
  EXPECT_EQ(Text.GetPos(), Placed) << "where it was";
}

TEST_F(CmdTextEditWindow, TheProgramsEndEndsTheMoveBeforeItAsksAboutSaving) {
  TMvkText& Text = TextTakenUp();
  Ui.AnswerMessage(mvk::mrCancel);  // the program goes on
  EXPECT_FALSE(Form->FormClose());
  EXPECT_EQ(Text.State, 0);
}

}  // namespace

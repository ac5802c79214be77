// The undo and redo buttons: closing a step, the undo button's hint, the
// redo button's state, the modified flag, and the undo button stepping a
// running command back.

#include <QApplication>
#include <QHelpEvent>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// The stand-in command engine, remembering every menu event.
class TMenuClickRecorder : public TCommandDispatcher {
 public:
  explicit TMenuClickRecorder(std::vector<int32_t>& Indices) : Indices(Indices) {}
  void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) override {
    Indices.push_back(Click.Index);
    TCommandDispatcher::MenuPItemClick(Context, Click);
  }

 private:
  std::vector<int32_t>& Indices;
};

class UndoButtons : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
  }

  TMvkLine* DrawLine(float Y = 20.0f) {
    return Form->CanvasP->LineTool(TFPoint{20.0f, Y}, TFPoint{200.0f, Y}, 0, 3);
  }
  int Lines() const { return Form->Current().CurLists[lkLines]->Count(); }
  bool Modified() const { return Form->Current().Modified; }
  const QString& Hint() const { return Form->Current().UndoHint; }
  // What the undo button's tooltip says when the user hovers over it.
  QString ShownHint() {
    QHelpEvent Event(QEvent::ToolTip, QPoint(2, 2), Form->UndoBtn->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Form->UndoBtn, &Event);
    return Form->UndoBtn->toolTip();
  }
};

TEST_F(UndoButtons, AStepWithNothingLoggedChangesNothing) {
  Form->RedoBtn->setEnabled(true);
  EXPECT_FALSE(Form->CommitUndo(QStringLiteral("線引き")));
  EXPECT_EQ(Hint(), QStringLiteral("データ無"));
  EXPECT_EQ(Form->UndoBtn->toolTip(), QStringLiteral("データ無"));
  EXPECT_FALSE(Modified());
  EXPECT_EQ(Form->Current().CurrentDoc->AutoSaved, 1);
  EXPECT_TRUE(Form->RedoBtn->isEnabled());
}

TEST_F(UndoButtons, ALoggedStepSetsTheHintTheFlagsAndDisablesRedo) {
  Form->RedoBtn->setEnabled(true);
  DrawLine();
  ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
  EXPECT_EQ(Hint(), QStringLiteral("取消【線引き】"));
  EXPECT_EQ(ShownHint(), QStringLiteral("取消【線引き】"));
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Form->Current().CurrentDoc->AutoSaved, 0);
  EXPECT_FALSE(Form->RedoBtn->isEnabled());
  EXPECT_EQ(Form->CanvasP->UndoSteps(), 1);
}

TEST_F(UndoButtons, UndoAndRedoOfTheOnlyStep) {
  const auto CountsBefore = Form->KindCounts;
  DrawLine();
  ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
  Form->KindCounts[lkLines] += 1;  // as the command counts its new line

  Form->UndoBtn->click();
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Hint(), QStringLiteral("データ無"));
  EXPECT_EQ(Form->UndoBtn->toolTip(), QStringLiteral("データ無"));
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(Form->RedoBtn->isEnabled());
  EXPECT_EQ(Form->KindCounts, CountsBefore);

  Form->RedoBtn->click();
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(Hint(), QStringLiteral("取消【線引き】"));
  EXPECT_FALSE(Form->RedoBtn->isEnabled()) << "nothing further to redo";
  EXPECT_EQ(Form->KindCounts[lkLines], CountsBefore[lkLines] + 1);

  // Nothing left to take back: the button changes nothing.
  Form->UndoStep(true);
  Form->UndoStep(true);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Hint(), QStringLiteral("データ無"));
  EXPECT_EQ(Form->KindCounts, CountsBefore);
}

// A drawing saved and then undone or redone differs from its file: closing
// it must ask.
TEST_F(UndoButtons, UndoOrRedoAfterASaveMarksTheDrawingModified) {
  DrawLine();
  ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
  Form->SetModified(false);  // what a successful save leaves
  Form->UndoBtnClick();
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Form->Current().CurrentDoc->AutoSaved, 0);

  Form->SetModified(false);
  Form->RedoBtnClick();
  EXPECT_TRUE(Modified());

  Form->SetModified(false);
  Form->UndoBtnClick();
  Ui.AnswerMessage(mvk::mrCancel);
  EXPECT_FALSE(Form->ConfirmCloseCurrent());
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("無題は変更されています。保存しますか？")});
}

TEST_F(UndoButtons, WhileTheEscItemIsShownTheButtonStepsTheCommandBack) {
  DrawLine();
  ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
  std::vector<int32_t> Events;
  Form->Services().Commands = std::make_unique<TMenuClickRecorder>(Events);
  Form->MenuP->SetMenu({QStringLiteral("終点"), QString()}, true, QStringLiteral("◆線◆ 終点指示"), {}, 3);
  Form->Command().CmdMode = 1;
  Form->Command().CmdStep = 2;
  EXPECT_EQ(ShownHint(), QStringLiteral("戻る"));

  Form->UndoBtn->click();
  EXPECT_EQ(Events, std::vector<int32_t>{-3});
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(Form->CanvasP->UndoTop(), 0);
  EXPECT_EQ(Hint(), QStringLiteral("取消【線引き】"));
  EXPECT_FALSE(Form->RedoBtn->isEnabled());

  // Back at the command's top menu, without the ESC item, the hint is the step's.
  ASSERT_FALSE(Form->MenuP->IsEscVisible());
  EXPECT_EQ(ShownHint(), QStringLiteral("取消【線引き】"));
}

// Steps that act on a selection of their own keep it through an undo; the
// others bring what they put back unselected.
TEST_F(UndoButtons, TheRunningStepDecidesWhetherUndoneEntitiesStaySelected) {
  struct Case {
    int32_t CmdStep;
    uint8_t State;
  };
  for (const Case& C : {Case{0, stNormal}, Case{4, stSelected}, Case{13, stSelected}, Case{6, stNormal}}) {
    TMvkLine* Line = DrawLine(30.0f);
    ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
    Line->State = stSelected;
    Form->CanvasP->LogChange(Line, ckDeleted, lkLines);
    ASSERT_TRUE(Form->CommitUndo(QStringLiteral("消去")));
    ASSERT_EQ(Lines(), 0);
    Form->Command().CmdStep = C.CmdStep;
    Form->UndoBtnClick();
    ASSERT_EQ(Lines(), 1) << C.CmdStep;
    EXPECT_EQ(Form->Current().CurLists[lkLines]->Item(0)->State, C.State) << C.CmdStep;
    EXPECT_EQ(Hint(), QStringLiteral("取消【線引き】"));
    Form->UndoStep(true);  // the line goes again, for the next case
    ASSERT_EQ(Lines(), 0);
  }
}

// Paints lie under everything else: taking one back redraws the whole
// canvas, while other entities are erased one by one by the log.
TEST_F(UndoButtons, UndoingAPaintRepaintsTheWholeCanvas) {
  DrawLine();
  ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
  TMvkList& Paints = *Form->Current().CurLists[lkPaints];
  auto Paint = std::make_unique<TMvkPaint>(TFPoint{10.0f, 10.0f}, 0, TFPoint{90.0f, 90.0f}, 0, 0x00FF00, stNormal, 0, 0);
  TMvkPaint* Raw = Paint.get();
  Paints.InsertInLayer(0, 0, std::move(Paint));
  Form->CanvasP->LogChange(Raw, ckAdded, lkPaints);
  ASSERT_TRUE(Form->CommitUndo(QStringLiteral("塗潰し")));

  std::vector<bool> Repairs;
  Form->OnPainted = [&] { Repairs.push_back(Form->CanvasP->Repairing()); };
  Form->CanvasP->PaintNow();
  Repairs.clear();
  Form->UndoStep(true);
  EXPECT_TRUE(Paints.Empty());
  EXPECT_TRUE(Form->CanvasP->PaintPending());
  Form->CanvasP->PaintNow();
  EXPECT_EQ(Repairs, std::vector<bool>{false});

  // A line taken back is erased where it lay: the paint that follows only
  // repairs the pixels of what it crossed.
  Repairs.clear();
  Form->UndoStep(true);
  EXPECT_EQ(Lines(), 0);
  EXPECT_TRUE(Form->CanvasP->PaintPending());
  Form->CanvasP->PaintNow();
  EXPECT_EQ(Repairs, std::vector<bool>{true});
  Form->OnPainted = nullptr;
}

}  // namespace

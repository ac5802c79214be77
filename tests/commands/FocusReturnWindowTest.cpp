// Where the keyboard goes after a box of the status bar or of a floating
// panel took it: the next mouse move over the canvas, or a command button,
// gives it back to the window and the menu panel's number field, so that
// a typed length goes to the command and not into the box.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "commands/CmdParallel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/panels/HachPanel.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class FocusReturnWindow : public EngineWindowTest {
 protected:
  // The parallel command with a line picked: the number field asks for
  // the distance.
  TMainForm& Start() {
    TMainForm& F = StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
    F.show();
    F.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&F));
    F.MenuBtns->SetSelection(TCmdParallel::Category);
    auto Line = std::make_unique<TMvkLine>(TFPoint{10, 20}, 0, TFPoint{60, 20}, 1, 1, 0, 0, 0);
    F.Current().CurrentDoc->Lists[lkLines]->InsertInLayer(0, 0, std::move(Line));
    F.Command().MousePixel = F.CanvasP->WorldToScreen(TFPoint{30, 20});
    F.MenuPItemClick(F.MenuP, 1, 0, 0, 0, {});
    EXPECT_TRUE(F.MenuP->IsEditVisible());
    return F;
  }
  // The scale chosen from the box's list, as a click on the item does.
  static void ChooseScale(TMainForm& F, const QString& Scale) {
    F.ScaleBox->setFocus();
    const int Item = F.ScaleBox->findText(Scale);
    F.ScaleBox->setCurrentIndex(Item);
    emit F.ScaleBox->activated(Item);
  }
  static void MoveOverCanvas(TMainForm& F) {
    const QPoint P(200, 200);
    QMouseEvent Move(QEvent::MouseMove, QPointF(P), F.CanvasP->mapToGlobal(QPointF(P)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(F.CanvasP, &Move);
  }
  // Keys as the keyboard sends them: to the focused control, else the window.
  static void Type(TMainForm& F, const QString& Text) {
    for (const QChar C : Text + QLatin1Char('\r')) {
      QWidget* Target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &F;
      const int Key = C == QLatin1Char('\r') ? static_cast<int>(Qt::Key_Return) : static_cast<int>(C.unicode());
      QTest::keyClick(Target, static_cast<Qt::Key>(Key), Qt::NoModifier);
    }
  }
};

TEST_F(FocusReturnWindow, ALengthTypedAfterAScaleChoiceGoesToTheCommand) {
  TMainForm& F = Start();
  ChooseScale(F, QStringLiteral("300"));
  ASSERT_EQ(F.CanvasP->DrawScale, 300.0L);
  ASSERT_TRUE(F.ScaleBox->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == F.ScaleBox)
      << "the box keeps the keyboard until the mouse comes back";
  MoveOverCanvas(F);
  EXPECT_EQ(QApplication::focusWidget(), F.MenuP->Edit()) << "the number field has the keyboard again";
  Type(F, QStringLiteral("455"));
  EXPECT_EQ(F.Command().ParallelDistance, 455);
  EXPECT_EQ(F.CanvasP->DrawScale, 300.0L);
  EXPECT_EQ(F.ScaleBox->currentText(), QStringLiteral("300"));
}

TEST_F(FocusReturnWindow, FloatingPanelAndStatusBarBoxesGiveTheKeyboardBackButNotTheNumberField) {
  TMainForm& F = Start();
  F.ShowHatchPanel(true, 1);
  ASSERT_NE(F.HachP, nullptr);
  EXPECT_TRUE(F.IsFocusReturnBox(F.HachP->HachPichEdit));
  EXPECT_TRUE(F.IsFocusReturnBox(F.PaperSizeBox));
  EXPECT_TRUE(F.IsFocusReturnBox(F.ScaleBox->lineEdit()));
  EXPECT_FALSE(F.IsFocusReturnBox(F.MenuP->Edit()));
}

TEST_F(FocusReturnWindow, ACommandButtonTakesTheKeyboardFromTheScaleBox) {
  TMainForm& F = Start();
  ChooseScale(F, QStringLiteral("250"));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  F.MenuBtns->SetSelection(TCmdParallel::Category);
  F.MenuBtnsBtnClick();
  QWidget* Focus = QApplication::focusWidget();
  EXPECT_FALSE(Focus == F.ScaleBox || F.ScaleBox->isAncestorOf(Focus));
  EXPECT_EQ(F.ScaleBox->currentText(), QStringLiteral("250"));
}

}  // namespace

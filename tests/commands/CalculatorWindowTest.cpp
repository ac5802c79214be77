// The calculator beside a real window: its "寸法ﾍ" follows the category the
// user chooses on the command pad while it stays open.

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "mainwindow/CommandPad.h"
#include "mainwindow/dialogs/CalcDlg.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

using CalculatorWindow = EngineWindowTest;

TEST_F(CalculatorWindow, TheGoButtonFollowsTheCategoryChosen) {
  TMainForm& F = StartWithEngine();
  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  F.CalcBtn1MouseDown();  // the calculator, open beside the window
  TCalcDlg& Calc = F.Calculator();
  const struct {
    int Category;
    bool Enabled;
  } Steps[] = {{5, true}, {0, false}, {21, true}, {18, false}, {3, true}, {3, true}, {9, false}, {7, true}};
  for (const auto& S : Steps) {
    QTest::mouseClick(F.MenuBtns, Qt::LeftButton, Qt::NoModifier, F.MenuBtns->ButtonRect(S.Category).center());
    ASSERT_EQ(F.MenuBtns->Selection(), S.Category);
    EXPECT_EQ(Calc.GoBtn->isEnabled(), S.Enabled) << S.Category;
    EXPECT_EQ(Calc.GoBtn->text(), QStringLiteral("寸法ﾍ")) << S.Category;
  }
}

}  // namespace

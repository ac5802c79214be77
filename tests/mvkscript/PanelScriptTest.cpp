// The side panels of the real window as a user drives them: the counter
// panel counts the lines the line command makes and the one Esc takes back;
// Ctrl+click on a drawn line opens the property panel, whose group change
// moves the line into the other group.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/GridPanel.h"
#include "mainwindow/panels/PropertyPanel.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

class PanelScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }
  void Run(const char* Script) {
    EXPECT_TRUE(Session.Run(QString::fromUtf8(Script), QStringLiteral("script")))
        << Session.Failures().join(QLatin1Char('\n')).toStdString();
  }
  // The shown value of "線,点数" (0), "円数" (1) or "文字数" (2).
  QString Shown(int Value) { return Session.Form().CounterPanel->Label(3 + Value)->text(); }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_F(PanelScript, LinesDrawnAndTakenBackAreCounted) {
  Run("category 5\n"
      "click 10 10\n"
      "click 50 10\n"
      "click 50 40\n"
      "click 80 40\n"
      "expect-count lines 2\n");
  EXPECT_EQ(Shown(0), QStringLiteral("2"));
  EXPECT_EQ(Shown(1), QStringLiteral("0"));
  EXPECT_EQ(Shown(2), QStringLiteral("0"));
  Run("key Escape\n"
      "expect-count lines 1\n");
  EXPECT_EQ(Shown(0), QStringLiteral("1"));
}

TEST_F(PanelScript, CtrlClickOnADrawnLineOpensItsProperties) {
  Run("category 5\n"
      "click 10 10\n"
      "click 40 50\n"
      "ctrl+click 25 30\n");
  TMainForm& F = Session.Form();
  ASSERT_NE(F.PropertyP, nullptr);
  EXPECT_FALSE(F.PropertyP->isHidden());
  EXPECT_EQ(F.PropertyP->Label2->text(), QStringLiteral("長さ"));
  EXPECT_EQ(F.PropertyP->Edit3->text(), QStringLiteral(" 53.130"));
  TMvkList& Lines = *F.Current().CurLists[lkLines];
  ASSERT_EQ(Lines.Count(), 1);
  EXPECT_EQ(Lines.Item(0)->State, 1);
  F.PropertyP->ComboBox1->setCurrentIndex(4);
  F.PropertyP->Button1->click();
  EXPECT_EQ(Lines.Item(0)->LayerGroup, 4);
  EXPECT_EQ(Lines.Item(0)->State, 0);
  Run("expect-undo 取消【属性変更】\n");
}

// The axis-angle display is reached through the grid panel the counter
// panel shows under the mouse, each time anew, as the setting hides it.
TEST_F(PanelScript, TheAxisAngleDisplayTakesATypedAngle) {
  TMainForm& F = Session.Form();
  Run("axis-angle\n"
      "expect-prompt ◆軸角設定◆　角度 =\n"
      "type 30\n");
  EXPECT_NEAR(F.CanvasP->CrossAngle, 3.14159265358979 / 6, 1e-9);
  EXPECT_TRUE(F.GridP->isHidden());
  EXPECT_EQ(F.CounterPanel->Label(8)->text(), QStringLiteral("軸角 =  30.0000"));
  Run("axis-angle\n"
      "item 1\n");
  EXPECT_EQ(F.CanvasP->CrossAngle, 0.0);
}

}  // namespace

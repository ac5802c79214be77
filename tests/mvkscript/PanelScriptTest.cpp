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
#include "mainwindow/panels/InfoPanel.h"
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
  // The failure of a script that must fail.
  QString Failure(const char* Script) {
    EXPECT_FALSE(Session.Run(QString::fromUtf8(Script), QStringLiteral("script")));
    return Session.Failures().isEmpty() ? QString() : Session.Failures().last();
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_F(PanelScript, LinesDrawnAndTakenBackAreCounted) {
  Run("category 5\n"
      "click 10 10\n"
      "click 50 10\n"
      "click 50 40\n"
      "click 80 40\n"
      "expect-count lines 2\n"
      "expect-counter 線,点数 2\n"
      "expect-counter 円数 0\n"
      "expect-counter 文字数 0\n"
      "key Escape\n"
      "expect-count lines 1\n"
      "expect-counter 線,点数 1\n");
  EXPECT_TRUE(Session.Report().endsWith(QStringLiteral("\ncounters: 線,点数 1 円数 0 文字数 0\n")));
}

// A counter is named by its caption; a wrong figure or a caption the panel
// does not show stops the script.
TEST_F(PanelScript, ACounterIsReadUnderItsCaption) {
  EXPECT_EQ(Failure("expect-counter 円数 1\n"), QStringLiteral("script:1: expected 円数 1, seen 0"));
  EXPECT_EQ(Failure("\nexpect-counter 線 0\n"),
            QStringLiteral("script:2: the counter panel has no counter 線 (it has 線,点数, 円数, 文字数)"));
}

// The measuring commands write into the measurement panel; the script reads
// each caption with the value beside it, and the report adds them while
// the panel shows.
TEST_F(PanelScript, TheMeasurementPanelIsReadCaptionByCaption) {
  TMainForm& F = Session.Form();
  EXPECT_FALSE(Session.Report().contains(QLatin1String("\nmeasure: ")));
  Run("category 29\n"
      "expect-measure 累計距離：0 測定距離：0 角度:0.0000\n");
  F.Measure.MeasureTotal = 1234.5L * F.Current().InvScale;
  F.Measure.MeasureResult.Value1 = 50 * F.Current().InvScale;
  F.Measure.MeasureResult.Value2 = 30;
  F.InfoP->TaniChange();
  Run("expect-measure 累計距離：1,235 測定距離：50 角度:30.0000\n");
  EXPECT_TRUE(Session.Report().endsWith(QStringLiteral("\nmeasure: 累計距離：1,235 測定距離：50 角度:30.0000\n")))
      << Session.Report().right(200).toStdString();
  EXPECT_EQ(Failure("expect-measure 累計距離：1,234 測定距離：50 角度:30.0000\n"),
            QStringLiteral("script:1: expected measure \"累計距離：1,234 測定距離：50 角度:30.0000\", seen "
                           "\"累計距離：1,235 測定距離：50 角度:30.0000\""));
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

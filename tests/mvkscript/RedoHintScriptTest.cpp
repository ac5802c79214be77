// The redo button while the running command holds back the step it took
// back: greyed, and pointed at it says why, in its tooltip and on the
// status line. Back at the command's first step it can be pressed again.

#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "mainwindow/panels/StatusText.h"
#include "platform/UiServices.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

// Two lines, the second taken back by the undo button: the command stands
// at the second line's end again, holding the step back.
class RedoHintScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }
  bool TakeBackTheSecondLine() {
    return Session.Run(QStringLiteral("category 5\nclick 40 40\nclick 80 40\nclick 80 40\nclick 80 80\n"
                                      "undo\nexpect-redo no\nexpect-count lines 1\n"),
                       QStringLiteral("lines"));
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_F(RedoHintScript, AGreyedRedoSaysWhyWhenPointedAtAndComesBackAtTheFirstStep) {
  TMainForm& Form = Session.Form();
  ASSERT_TRUE(TakeBackTheSecondLine()) << Session.Failures().join(QLatin1Char('\n')).toStdString();
  const QString Hint = QStringLiteral("進む【線引き】：コマンドを終えるか最初の指示に戻ると使用できます");
  mvk::SetStatusText(1, QString());
  QTest::mouseMove(Form.RedoBtn, Form.RedoBtn->rect().center());
  QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
  EXPECT_EQ(QToolTip::text().toStdString(), Hint.toStdString());
  EXPECT_EQ(Form.StatusPanelText(1).toStdString(), Hint.toStdString());
  QToolTip::hideText();
  // Esc back to the first step (始点指示 without [ESC]): the command holds
  // nothing of the step any more.
  ASSERT_TRUE(Session.Run(QStringLiteral("key Escape\nexpect-redo yes\nredo\nexpect-count lines 2\n"),
                          QStringLiteral("first step")))
      << Session.Failures().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Form.RedoBtn->toolTip().toStdString(), "");
}

// The hint on the status line is read whole in a window 1024 pixels wide,
// where the bar leaves its message panel less room than the text takes in
// the bar's font.
TEST_F(RedoHintScript, TheHintShowsWholeOnTheStatusLineOfANarrowWindow) {
  TMainForm& Form = Session.Form();
  Form.resize(1024, 768);
  ASSERT_TRUE(TakeBackTheSecondLine()) << Session.Failures().join(QLatin1Char('\n')).toStdString();
  mvk::SetStatusText(1, Form.RedoHeldHint());
  QApplication::processEvents();
  auto* Panel = Form.findChild<TStatusText*>(QStringLiteral("StatusPanel1"));
  ASSERT_NE(Panel, nullptr);
  ASSERT_FALSE(Panel->text().isEmpty());
  ASSERT_GT(QFontMetrics(Panel->font()).horizontalAdvance(Panel->text()), Panel->contentsRect().width())
      << "the window leaves room for the hint in the bar's own font";
  EXPECT_TRUE(Panel->ShowsWhole()) << Panel->text().toStdString();
  EXPECT_GE(QFontInfo(Panel->ShownFont()).pixelSize(), 8);
}

}  // namespace

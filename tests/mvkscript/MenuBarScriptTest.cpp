// The menu bar of the real window when a menu takes its second row: the
// group print menu (入出力 → 印刷(R) → グループ別連続印刷(R), a set of one
// group made in the dialog, the printer set-up confirmed) shows its prompt
// and its help whole, as nothing lies over the bar.

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "mainwindow/MenuPanel.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

class MenuBarScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }

  // What the window shows where Label is, against the label's own drawing.
  static bool ShownWhole(TMainForm& Form, QWidget& Label) {
    const QRect Where(Label.mapTo(&Form, QPoint(0, 0)), Label.size());
    if (!Form.rect().contains(Where)) return false;
    return Form.grab(Where).toImage() == Label.grab().toImage();
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_F(MenuBarScript, TheGroupPrintMenuShowsItsPromptAndHelpWhole) {
  TMainForm& Form = Session.Form();
  // The window as the program opens it.
  Form.resize(1024, 768);
  QApplication::processEvents();
  ASSERT_TRUE(Session.Run(QStringLiteral("item 2\n"), QStringLiteral("print")));
  // The set dialog as a user fills it: the first group chosen by its Space key, ">>", OK.
  ASSERT_TRUE(Session.Run(QStringLiteral("dialog-keys {space}\ndialog-button >>\nanswer ok\ndialog-field filename {ctrl+a}group.pdf\nanswer ok\nitem 2\n"),
                          QStringLiteral("group print")))
      << Session.Failures().join(QLatin1Char('\n')).toStdString();
  TMenuPanel& Menu = *Form.MenuP;
  ASSERT_EQ(Menu.Prompt().toStdString(), "◆ｸﾞﾙｰﾌﾟ連続印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)=");
  // The menu takes both rows of the bar at the window's size.
  ASSERT_GT(Menu.height(), Menu.HelpLabel()->height());
  EXPECT_TRUE(ShownWhole(Form, *Menu.PromptLabel())) << "the prompt";
  EXPECT_TRUE(Menu.HelpLabel()->isVisible());
  EXPECT_TRUE(ShownWhole(Form, *Menu.HelpLabel())) << "ヘルプ";
  for (int Tag = 3; Tag <= 7; ++Tag) EXPECT_TRUE(ShownWhole(Form, *Menu.ItemLabels(Tag))) << "item " << Tag;
  // Back to one row: the bar takes nothing of the canvas any more.
  ASSERT_TRUE(Session.Run(QStringLiteral("key Escape\nkey Escape\n"), QStringLiteral("back")));
  EXPECT_EQ(Menu.height(), Menu.HelpLabel()->height());
}

}  // namespace

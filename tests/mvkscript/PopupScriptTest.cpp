// Popup menus under a script: a right click that reads nothing in the line
// command opens the snap popup, which a queued `answer cancel` dismisses as
// Esc does and a queued `choose N` answers with a click on its N-th shown
// item. A popup nothing answers is closed and fails the script, and so does
// an answer that does not fit the window it meets.

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "mainwindow/MenuPanel.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

struct TOutcome {
  QStringList Failures;
  TPopupMode Mode = TPopupMode::pmNon;
  std::map<QString, int> Triggered;  // caption of a snap popup item: times it acted
};

class PopupScript : public ::testing::Test {
 protected:
  void SetUp() override { Env.Apply(); }

  // Runs SCRIPT in a freshly started window.
  TOutcome Run(const char* Script) {
    TOutcome Out;
    TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
    QString Error;
    EXPECT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
    if (!Error.isEmpty()) return Out;
    for (QAction* Item : Session.Form().PopupMenu1->actions()) {
      QObject::connect(Item, &QAction::triggered, [&Out, Item] { ++Out.Triggered[Item->text()]; });
    }
    Session.Run(QString::fromUtf8(Script), QStringLiteral("t"));
    Out.Failures = Session.Failures();
    Out.Mode = Session.Form().MenuP->PopupMode();
    return Out;
  }

  TScriptTestEnv Env;
};

// (80, 80) is blank paper: the right click of the line command reads
// nothing there and opens the snap popup.
TEST_F(PopupScript, TheSnapPopupOfAMissedReadTakesTheQueuedAnswer) {
  const struct {
    const char* Answer;
    QStringList Failures;
    TPopupMode Mode;
    const char* Picked;  // the item that acted, once
  } Cases[] = {
      {"", {QStringLiteral("t:3: unexpected window QMenu closed")}, TPopupMode::pmNon, nullptr},
      {"answer cancel", {}, TPopupMode::pmNon, nullptr},
      // Shown in the line command: キャンセル, 線上点, 中間点, 円中心.
      {"choose 0", {}, TPopupMode::pmNon, "キャンセル"},
      {"choose 1", {}, TPopupMode::pmOnLine, "線上点"},
      {"choose 3", {}, TPopupMode::pmArcCenter, "円中心"},
      {"choose 4", {QStringLiteral("t:2: choose 4: the popup menu shows 4 items; closed")}, TPopupMode::pmNon,
       nullptr},
      {"answer yes", {QStringLiteral("t:2: answer はい is no answer to a popup menu; closed")}, TPopupMode::pmNon,
       nullptr},
  };
  for (const auto& C : Cases) {
    const QByteArray Script = QByteArray("category 5\n") + C.Answer + "\nrclick 80 80\n";
    const TOutcome Out = Run(Script.constData());
    EXPECT_EQ(Out.Failures.join(QLatin1Char('|')).toStdString(), C.Failures.join(QLatin1Char('|')).toStdString())
        << C.Answer;
    EXPECT_EQ(Out.Mode, C.Mode) << C.Answer;
    std::map<QString, int> Expected;
    if (C.Picked != nullptr) Expected[QString::fromUtf8(C.Picked)] = 1;
    EXPECT_EQ(Out.Triggered, Expected) << C.Answer;
  }
}

// A popup item is no answer to a dialog: 新規保存 asks for a file name,
// which the queued choice cannot give, so the dialog is cancelled and the
// line that queued it fails.
TEST_F(PopupScript, AChoiceMetByADialogFailsItsLine) {
  const TOutcome Out = Run("choose 0\nitem 1\nitem 1\nitem 1\n");
  ASSERT_EQ(Out.Failures.size(), 1);
  EXPECT_TRUE(Out.Failures[0].startsWith(QStringLiteral("t:1: choose 0 is no answer to the dialog ")))
      << Out.Failures[0].toStdString();
}

}  // namespace

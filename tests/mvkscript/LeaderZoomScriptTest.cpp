// The leader of a text being placed, over a zoom step: after the step the
// canvas draws it again at the new view, and whatever ends the placement
// (Esc, another command) takes it off there, so the canvas is what a full
// repaint shows, a wall under the leader included.

#include <QApplication>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

// Event-loop turns given to the window to paint what is pending; a count,
// not a time.
constexpr int kSettleTurns = 50;

// A wall across the leader from (50,50) to (40,40), and the leader's text
// "AB" up to its placement towards (60,40): through the snap popup's
// "引出文字" in the text command, or the text edit command's "引出".
const char* const kWall = "category 5\nclick 40 50\nclick 50 40\n";
const char* const kPopupLeader =
    "category 25\nmove 30 40\nchoose 5\nrclick 30 40\ntype AB\n"
    "move 50 50\nclick 50 50\nmove 40 40\nclick 40 40\nmove 60 40\n";
const char* const kEditLeader =
    "category 25\nmove 20 20\nclick 20 20\ntype AB\ncategory 24\nitem 8\nmove 21 20.5\nclick 21 20.5\n"
    "move 50 50\nclick 50 50\nmove 40 40\nclick 40 40\nmove 60 40\n";

struct TLeaderCase {
  const char* Name;
  const char* Leader;
  const char* Zoom;
  // Esc goes back to the leader's end, whose band the next move draws.
  const char* End;
};

class LeaderZoomScript : public ::testing::TestWithParam<TLeaderCase> {
 protected:
  void SetUp() override {
    Env.Apply();
    // The screen is compared here at the steps that end the leader.
    Session.SetRepaintCheck(false);
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }
  void Run(const QString& Script) {
    EXPECT_TRUE(Session.Run(Script, QStringLiteral("script"))) << Session.Failures().join(QLatin1Char('\n')).toStdString();
  }
  QImage Settled() {
    TMvkCanvas& Canvas = *Session.Form().CanvasP;
    for (int i = 0; i < kSettleTurns && Canvas.PaintPending(); ++i) QApplication::processEvents();
    return Canvas.Screen.copy();
  }
  QImage Repainted() {
    TMvkCanvas& Canvas = *Session.Form().CanvasP;
    Canvas.Invalidate();
    Canvas.PaintNow();
    return Canvas.Screen.copy();
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_P(LeaderZoomScript, LeavesNoLeaderBehind) {
  const TLeaderCase& C = GetParam();
  Run(QString::fromUtf8(kWall) + QString::fromUtf8(C.Leader) + QString::fromUtf8(C.Zoom));
  EXPECT_EQ(Settled(), Repainted()) << "after the zoom";
  Run(QString::fromUtf8(C.End));
  EXPECT_EQ(Settled(), Repainted()) << "after the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderZoomScript,
    ::testing::Values(
        TLeaderCase{"PopupPageUpEsc", kPopupLeader, "key PageUp\nmove 61 41\n", "key Escape\nmove 62 42\n"},
        TLeaderCase{"PopupPageUpLineCommand", kPopupLeader, "key PageUp\nmove 61 41\n", "category 5\n"},
        TLeaderCase{"PopupPageDownEscEsc", kPopupLeader, "key PageDown\nmove 61 41\n",
                    "key Escape\nmove 62 42\nkey Escape\n"},
        TLeaderCase{"EditPageUpEsc", kEditLeader, "key PageUp\nmove 61 41\n", "key Escape\nmove 62 42\n"},
        TLeaderCase{"EditPageUpLineCommand", kEditLeader, "key PageUp\n", "category 5\n"},
        TLeaderCase{"PopupPageUpEscUnmoved", kPopupLeader, "key PageUp\n", "key Escape\nmove 62 42\n"},
        TLeaderCase{"EditTwoStepsEscEsc", kEditLeader, "key PageUp\nmove 61 41\nkey PageUp\n",
                    "key Escape\nkey Escape\n"}),
    [](const ::testing::TestParamInfo<TLeaderCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

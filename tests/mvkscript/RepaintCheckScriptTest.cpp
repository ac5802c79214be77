// The script runner's repaint check: a pixel that a step leaves on the
// canvas and a full repaint of the same view does not draw fails the line
// that left it, unless the script turned the check off. It compares what
// the window shows as the program left it: a drawing the window was never
// told of fails, and the check's own repaint tells the window nothing.

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

class RepaintCheckScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }
  // A stray pixel straight on the canvas's screen, as a step that forgot
  // to take its drawing off would leave it, at world point (20, 20).
  void Stain() {
    TMvkCanvas& Canvas = *Session.Form().CanvasP;
    const QPoint At = Canvas.WorldToScreen(TFPoint{20, 20});
    Canvas.Screen.setPixel(At, QColor(0, 0, 127).rgb());
  }

  // A line put into the drawing and the canvas's screen painted with it,
  // but the window never told: the screen is what a repaint draws, the
  // window shows it without the line.
  void DrawUntold() {
    TMvkCanvas& Canvas = *Session.Form().CanvasP;
    TMvkList& Lines = *Canvas.DocLists[lkLines];
    Lines.InsertInLayer(0, 0, std::make_unique<TMvkLine>(TFPoint{100, 100}, 0, TFPoint{140, 100}, 1, 1, stNormal, 0, 0));
    Canvas.RepaintUntold();
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_F(RepaintCheckScript, AStrayPixelFailsTheLineThatLeftIt) {
  EXPECT_TRUE(Session.Run(QStringLiteral("category 5\nclick 10 10\nclick 40 10\n"), QStringLiteral("lines")));
  Stain();
  EXPECT_FALSE(Session.Run(QStringLiteral("move 30 30\nmove 31 31\n"), QStringLiteral("stained")));
  ASSERT_EQ(Session.Failures().size(), 1);
  EXPECT_TRUE(Session.Failures()[0].startsWith(
      QStringLiteral("stained:1: the canvas differs from a full repaint in 1 pixels, the first at (20, 20)")))
      << Session.Failures()[0].toStdString();
}

TEST_F(RepaintCheckScript, AScriptMayTurnTheCheckOff) {
  Stain();
  EXPECT_TRUE(Session.Run(QStringLiteral("repaint-check off\nmove 30 30\n"), QStringLiteral("off")));
  Stain();
  EXPECT_FALSE(Session.Run(QStringLiteral("move 31 31\nrepaint-check on\nmove 32 32\n"), QStringLiteral("on")));
  ASSERT_EQ(Session.Failures().size(), 1);
  EXPECT_TRUE(Session.Failures()[0].startsWith(QStringLiteral("on:2:"))) << Session.Failures()[0].toStdString();
}

// The check before the drawing repainted the canvas whole; were the window
// told of that repaint, or told of the line by the check itself, the line
// would reach it and the step pass.
TEST_F(RepaintCheckScript, ADrawingTheWindowWasNotToldOfFailsTheLine) {
  EXPECT_TRUE(Session.Run(QStringLiteral("category 5\nclick 10 10\nclick 40 10\n"), QStringLiteral("lines")));
  DrawUntold();
  EXPECT_FALSE(Session.Run(QStringLiteral("move 30 50\n"), QStringLiteral("untold")));
  ASSERT_EQ(Session.Failures().size(), 1);
  EXPECT_TRUE(Session.Failures()[0].startsWith(QStringLiteral("untold:1: the window differs from a full repaint in ")))
      << Session.Failures()[0].toStdString();
}

}  // namespace

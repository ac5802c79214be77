// The window's canvas on a high-density screen: its screen image has the
// screen's device pixels, clicks land on the world point's pixel, and the
// window shows the image pixel for pixel, a marker of a point just read
// inverting its own device pixels and nothing of it left once it is taken
// off. test_mvkscript runs these at a ratio of 1; the mvkscript_density
// tests at device pixel ratios of 1.25, 1.5 and 2 (QT_SCALE_FACTOR).

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/PointMarkerOverlay.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"
#include "tools/mvkscript/ScriptWindowCheck.h"

namespace {

class HighDensityScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }

  TMvkCanvas& Canvas() { return *Session.Form().CanvasP; }

  // Lines with the repaint check (of the image and the window) after each.
  void Run(const QString& Lines) {
    ASSERT_TRUE(Session.Run(Lines, QStringLiteral("t"))) << Session.Failures().join(QLatin1Char('\n')).toStdString();
  }
  // One line as it comes: the repaint check would paint the marker away.
  void Step(const char* Line) {
    QString Error;
    const std::optional<TScriptStep> S = ParseScriptLine(QString::fromUtf8(Line), Error);
    ASSERT_TRUE(S && Session.RunStep(*S, 1, Error)) << Line << ": " << Error.toStdString();
    TScriptInput::Idle();
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

TEST_F(HighDensityScript, TheCanvasDrawsOnTheScreensOwnPixels) {
  const TMvkCanvas& C = Canvas();
  const double Ratio = C.devicePixelRatioF();
  EXPECT_EQ(C.PixelRatio(), Ratio);
  EXPECT_EQ(C.Screen.width(), static_cast<int>(std::ceil(C.width() * Ratio - 1e-9)));
  EXPECT_EQ(C.Screen.height(), static_cast<int>(std::ceil(C.height() * Ratio - 1e-9)));
  // The sheet is as large on the screen as at a ratio of 1: four widget
  // pixels a millimetre.
  EXPECT_EQ(C.GetZoom(), 4.0L * Ratio);
  // Clicks land where they were aimed: at whole millimetres, and at half
  // ones where the pointer can reach them (a half millimetre is a whole
  // number of widget and of device pixels at 1, 1.5 and 2).
  std::vector<std::pair<TFPoint, TFPoint>> Lines = {{{20, 250}, {61, 231}}, {{100, 100}, {140, 61}}};
  if (std::fmod(C.GetZoom() / 2, 1) == 0) Lines.push_back({{21.5f, 200}, {33.5f, 199.5f}});
  Run(QStringLiteral("category 5\n"));
  for (const auto& [From, To] : Lines) {
    Run(QStringLiteral("move %1 %2\nclick %1 %2\nmove %3 %4\nclick %3 %4\n")
            .arg(From.X)
            .arg(From.Y)
            .arg(To.X)
            .arg(To.Y));
  }
  std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> Made, Aimed;
  for (const auto& [From, To] : Lines) Aimed.insert({{From.X, From.Y}, {To.X, To.Y}});
  for (int i = 0; i < C.DocLists[lkLines]->Count(); ++i) {
    const auto* Line = dynamic_cast<const TMvkLine*>(C.DocLists[lkLines]->Item(i));
    ASSERT_NE(Line, nullptr);
    Made.insert({{Line->GetPos().X, Line->GetPos().Y}, {Line->GetEndPos().X, Line->GetEndPos().Y}});
  }
  EXPECT_EQ(Made, Aimed);
  const TWindowDifference D = WindowAgainstImage(C, C.Screen);
  ASSERT_TRUE(D.Readable);
  EXPECT_EQ(D.Count, 0) << "the window shows other pixels than the canvas's image";
}

// A right click reads a line's end: the marker inverts a ring of the
// image's own pixels about the end until the next press on the canvas
// takes it off, every pixel of it. The commands that read so, each at an
// end that lies on a whole and on a half millimetre.
TEST_F(HighDensityScript, AReadMarkerIsDrawnAndTakenOffOnTheImagesPixels) {
  Run(QStringLiteral("category 5\nclick 20 250\nclick 60 250\nclick 70.5 200.5\nclick 90 180\n"));
  const struct {
    int Category;
    TFPoint End;
  } Reads[] = {{27, {60, 250}}, {27, {70.5f, 200.5f}}, {5, {60, 250}}, {5, {70.5f, 200.5f}}, {21, {60, 250}}};
  TMvkCanvas& C = Canvas();
  TPointMarkerOverlay& Markers = TPointMarkerOverlay::Of(C);
  for (const auto& R : Reads) {
    const std::string Case = "category " + std::to_string(R.Category) + " at " + std::to_string(R.End.X);
    Run(QStringLiteral("category %1\n").arg(R.Category));
    const QByteArray Read = QStringLiteral("rclick %1 %2").arg(R.End.X).arg(R.End.Y).toUtf8();
    Step(Read.constData());
    const QPoint End = C.WorldToScreen(R.End);
    ASSERT_TRUE(Markers.Shown(End)) << Case;
    const QRect Box = Markers.MarkerBox(End);
    EXPECT_EQ(Box.width(), 2 * C.ScaledPixels(3) + 1) << Case;
    TWindowDifference D = WindowAgainstImage(C, C.Screen, false);
    ASSERT_TRUE(D.Readable);
    EXPECT_GE(D.Count, 4 * C.ScaledPixels(3)) << Case;
    EXPECT_EQ(D.Inverted, D.Count) << Case;
    EXPECT_TRUE(Box.contains(D.Box)) << Case << ": the marker reaches past its box";
    EXPECT_EQ(D.Box.center(), End) << Case;
    // A press away from the drawing takes it off; Esc leaves the command.
    Step("move 150 20");
    Step("click 150 20");
    EXPECT_FALSE(Markers.Shown(End)) << Case;
    D = WindowAgainstImage(C, C.Screen, false);
    EXPECT_EQ(D.Count, 0) << Case << ": pieces of the marker stay, around (" << D.Box.x() << ", " << D.Box.y()
                          << ")";
    Run(QStringLiteral("key Escape\nkey Escape\nkey Escape\n"));
  }
}

}  // namespace

// The text edit command's previews as the band dispatcher draws them: the
// even-spacing frame and the leader's three previews. Each is XOR on a
// canvas with no back buffer, so every move must take the last one off,
// every drawing must reach the screen, and the end of the mode must leave
// the image as it was.

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "mainwindow/CommandState.h"
#include "operations/TextEditBands.h"
#include "operations/TextTools.h"

namespace {

class TBandCountingModel : public TMvkCanvasModel {
 public:
  void ScreenChanged() override { ++Changes; }
  int Changes = 0;
};

class TextEditBandsTest : public ::testing::Test {
 protected:
  TextEditBandsTest() {
    Model.SetSize(400, 300);
    Model.View.Zoom = 8;
    Model.View.Origin = TFPoint{0, 0};
    Model.UpdateViewCorners();
    Model.Screen.fill(QColor(0, 0, 0));
    Model.CharSets[1].Height = Model.CharSets[1].Width = 30;
    S.PendingText = "ABCD";
    S.CurrentTextKind = 1;
    S.StartPoint = TFPoint{10, 10};
    S.SecondPoint = TFPoint{5, 25};
    TTextEditBands& B = TextEditBands();
    B = TTextEditBands{};
    B.Justify = TJustifyFrame{3, 6, 0, HalfPi};
    B.JustifyEnd = TFPoint{16, 10};
    B.LeaderOffset = {10, 5};
  }
  TBandCountingModel Model;
  TCommandState S;
};

TEST_F(TextEditBandsTest, EachMoveRedrawsThePreviewWithoutATrailAndTheEndLeavesNothing) {
  for (const int32_t Mode : {kTextJustifyMode, kTextLeaderStartMode, kTextLeaderPlaceMode}) {
    SCOPED_TRACE(Mode);
    S.CmdMode = Mode;
    S.RubberMode = 1;
    S.StartPoint = TFPoint{10, 10};
    const QImage Before = Model.Screen.copy();
    if (Mode == kTextLeaderPlaceMode) ShowFixedLeader(Model, S, true);
    const QImage Fixed = Model.Screen.copy();
    Model.Changes = 0;
    TextEditBand(Model, S, {30, 12}, 15);
    EXPECT_EQ(Model.Changes, 1);
    EXPECT_NE(Model.Screen, Fixed);
    const QImage First = Model.Screen.copy();
    TextEditBand(Model, S, {35, 20}, 15);
    EXPECT_NE(Model.Screen, First);
    EXPECT_EQ(Model.Changes, 2) << "one screen update a move";
    TextEditBand(Model, S, {30, 12}, 15);
    EXPECT_EQ(Model.Screen, First) << "the move back leaves no trail";
    // A gesture cursor holds the band; the view moving takes it off.
    Model.ControlCursor = 10;
    TextEditBand(Model, S, {40, 25}, 15);
    EXPECT_EQ(Model.Screen, First);
    Model.ControlCursor = 0;
    TextEditBand(Model, S, {40, 25}, 14);
    EXPECT_EQ(Model.Screen, Fixed);
    TextEditBand(Model, S, {30, 12}, 15);
    EndTextEditBand(Model, S);
    EXPECT_EQ(Model.Screen, Before);
    EXPECT_EQ(S.RubberMode, 1);
  }
}

TEST_F(TextEditBandsTest, TheLeaderTextWaitsAtItsPlaceAndOnlyARepaintDrawsItAgain) {
  S.CmdMode = kTextLeaderTextMode;
  const QImage Before = Model.Screen.copy();
  ShowLeaderTextPreview(Model, S);
  EXPECT_EQ(Model.Changes, 1);
  const QImage Shown = Model.Screen.copy();
  EXPECT_NE(Shown, Before);
  TextEditBand(Model, S, {40, 40}, 15);
  EXPECT_EQ(Model.Screen, Shown) << "the mouse does not move it";
  // A repaint wiped the screen: the outline comes back, not off.
  Model.Screen.fill(QColor(0, 0, 0));
  TextEditBand(Model, S, {40, 40}, 2);
  EXPECT_EQ(Model.Screen, Shown);
  EndTextEditBand(Model, S);
  EXPECT_EQ(Model.Screen, Before);
  EXPECT_EQ(Model.Changes, 3);
}

// The fixed leader comes off where it was drawn, whatever the state's
// points hold by then, and a repaint that wiped it leaves nothing to take
// off.
TEST_F(TextEditBandsTest, TheFixedLeaderComesOffWhereItWasDrawnAndNotAfterARepaint) {
  S.CmdMode = kTextLeaderPlaceMode;
  const QImage Before = Model.Screen.copy();
  ShowFixedLeader(Model, S, true);
  EXPECT_NE(Model.Screen, Before);
  S.StartPoint = TFPoint{40, 30};
  S.SecondPoint = TFPoint{45, 35};
  ShowFixedLeader(Model, S, false);
  EXPECT_EQ(Model.Screen, Before);
  ShowFixedLeader(Model, S, true);
  Model.Paint();
  const QImage Painted = Model.Screen.copy();
  ShowFixedLeader(Model, S, false);
  EXPECT_EQ(Model.Screen, Painted);
}

TEST_F(TextEditBandsTest, TheLeaderWithTheStepEndsOnAThirtyDegreeRay) {
  TextEditBands().LeaderStep30 = true;
  S.CmdMode = kTextLeaderStartMode;
  S.SecondPoint = TFPoint{0, 0};
  TextEditBand(Model, S, {10, 1}, 15);
  EXPECT_NEAR(S.StartPoint.Y, 0, 1e-4);
  EXPECT_NEAR(S.StartPoint.X, 10, 1e-3);
  EndTextEditBand(Model, S);
}

}  // namespace

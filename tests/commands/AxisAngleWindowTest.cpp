// The axis angle set from the display of a real main window while the
// rectangle command waits for its second corner.

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/panels/GridPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class AxisAngleWindow : public EngineWindowTest {
 protected:
  void Send(int32_t Index, Extended Value = 0) { Form->MenuPItemClick(Form->MenuP, Index, 1, Value, Value, {}); }
};

TEST_F(AxisAngleWindow, TypedAngleTurnsTheCrosshairAndTheRectangleGoesOn) {
  TMainForm& F = StartWithEngine();
  F.MenuBtns->SetSelection(7);
  F.Command().MousePixel = F.CanvasP->WorldToScreen(TFPoint{10, 10});
  Send(1);
  ASSERT_EQ(F.Command().CmdStep, 4);
  const QString Prompt = F.MenuP->Prompt();
  const TFPoint Start = F.Command().StartPoint;

  F.JikukakuSTClick();
  EXPECT_EQ(F.Command().InterruptMode, 30);
  EXPECT_EQ(F.MenuP->Prompt(), QStringLiteral("◆軸角設定◆　角度 ="));
  // A second click on the display while the setting runs keeps the one
  // saved state of the rectangle command.
  F.Command().StartPoint = TFPoint{77, 77};
  F.JikukakuSTClick();
  Send(10, 30);
  EXPECT_EQ(static_cast<double>(F.DrawingValues.CommandValues.AxisAngle), 30.0);
  EXPECT_TRUE(F.GridP->JikuKakuCB->isChecked());
  EXPECT_EQ(F.GridP->JikukakuST->text(), QStringLiteral("  30.0000"));
  EXPECT_NEAR(F.CanvasP->CrossAngle, 3.14159265358979 / 6, 1e-9);
  EXPECT_EQ(F.Command().InterruptMode, -1);
  EXPECT_EQ(F.Command().CmdStep, 4);
  EXPECT_EQ(F.Command().CmdMode, 10);
  EXPECT_EQ(F.Command().StartPoint, Start);
  EXPECT_EQ(F.MenuP->Prompt(), Prompt);
  // Zero unchecks the box.
  F.JikukakuSTClick();
  Send(11);
  EXPECT_FALSE(F.GridP->JikuKakuCB->isChecked());
  EXPECT_EQ(F.CanvasP->CrossAngle, 0.0);
}

}  // namespace

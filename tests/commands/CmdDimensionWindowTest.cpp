// The dimension command in the real window: the dimension panel's preset
// buttons start a chain from a measured point with the chosen pair.
#include <gtest/gtest.h>

#include <QPushButton>

#include "commands/CmdDimension.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MvkSettings.h"
#include "mainwindow/panels/SunpouPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class CmdDimensionWindow : public EngineWindowTest {
 protected:
  void ChooseCategory(int Category) {
    Form->MenuBtns->SetSelection(Category);
    Form->MenuBtnsBtnClick();
  }
};

TEST_F(CmdDimensionWindow, APresetButtonStartsFromAMeasuredPointWithItsPair) {
  StartWithEngine();
  Form->SettingsRecord().SunpouLineDS1 = 3;
  Form->SettingsRecord().SunpouLineLS1 = 12;
  ChooseCategory(TCmdDimension::Category);
  Form->ShowDimensionPanel(true);
  ASSERT_NE(Form->SunpouP, nullptr);
  ASSERT_EQ(Form->MenuP->MenuLevel, 0);
  Form->SunpouP->KBtn2->click();
  EXPECT_EQ(Form->MenuP->MenuLevel, 10);
  EXPECT_EQ(Form->Command().CmdStep, 16);
  EXPECT_EQ(Form->MenuP->Prompt(), QStringLiteral("◆寸法作成◆　開始測定点ﾏｳｽ指示(L)　／　離れ基準点指示(R)"));
  EXPECT_EQ(Form->Command().DimOffsets[0], 3);
  EXPECT_EQ(Form->Command().DimOffsets[1], 12);
  // Choosing the category again starts it as usual.
  ChooseCategory(TCmdDimension::Category);
  EXPECT_EQ(Form->MenuP->MenuLevel, 0);
}

}  // namespace

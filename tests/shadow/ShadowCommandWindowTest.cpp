// The sun-shadow command in a real window started offscreen, driven through
// the command engine: the group button and the grids while the targets and
// heights are entered, what the diagram level and the category switch give
// back, the building layers made pickable by the gathering, and the gauge
// of the long runs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/MvkCommandDispatcher.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/MvkGrid.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "shadow/ShadowBuildings.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/WindowShows.h"

namespace {

constexpr int kOptionsCategory = 26;

class ShadowCommandWindow : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    MarkFileTypeAsked();
    Form = std::make_unique<TMainForm>();
    Form->FileCtrl().OnPictureMissing = nullptr;
    Form->Services().Commands = std::make_unique<TMvkCommandDispatcher>(*Form);
    Form->Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(*Form));
    ASSERT_TRUE(Form->FormCreate(TStartupOptions{{}, ProgramDir, DataDir}).Continue);
    Form->CanvasP->DrawScale = 200;
    // A 30 mm square building on layer 0 of group 0.
    const TFPoint Corners[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    for (int i = 0; i < 4; ++i) {
      Form->Current().CurLists[lkLines]->InsertInLayer(
          0, 0, std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % 4], 1, 1, 0, 0, 0));
    }
    Choose(kOptionsCategory);
  }
  void Choose(int Category) {
    Form->MenuBtns->SelectQuietly(Category);
    Form->MenuBtnsBtnClick();
  }
  void Step(int32_t Index, TFPoint At = {0, 0}, int32_t Count = 0, Extended Value = 0) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(At);
    Form->MenuPItemClick(Form->MenuP, Index, Count, Value, 0, std::string());
  }
  // Targets by a window with the right button, 10 m typed at the first
  // corner and the previous value at the others: level 62, four labels.
  void OutlineWithHeights() {
    Step(6);
    Step(61);
    Step(611, {5, 5});
    Step(6112, {45, 45});
    Step(621, {10, 10});
    Step(6210, {10, 10}, 1, 10);
    for (const TFPoint C : {TFPoint{40, 10}, TFPoint{40, 40}, TFPoint{10, 40}}) Step(622, C);
  }
  bool GroupButtonOn() const { return Form->ToolDialog->GroupButton->isEnabled(); }
  int GroupGridMode() const { return Form->GroupDialog->GroupGrid->GridMode(); }
  TMvkGrid& LayerGrid() const { return *Form->LayerPanel->LayerGrid; }
  int SelectedLines() const {
    const TMvkList& Lines = *Form->Current().CurLists[lkLines];
    int N = 0;
    for (int i = 0; i < Lines.Count(); ++i) N += Lines.Item(i)->State == stSelected;
    return N;
  }
};

TEST_F(ShadowCommandWindow, PanelsHeldWhileTargetsAndHeightsAreEntered) {
  struct TCase {
    const char* What;
    int32_t Index;
    TFPoint At;
    bool ButtonOn;
    int GroupMode, LayerMode;
  };
  const TCase Cases[] = {
      {"entry", 6, {0, 0}, true, 0, 0},
      {"targets", 61, {0, 0}, false, 2, 1},
      {"first corner", 611, {5, 5}, false, 2, 1},
      {"window, left button", 6111, {45, 45}, false, 2, 2},
      {"Esc at the added lines", -6111, {0, 0}, false, 2, 1},
      {"first corner again", 611, {5, 5}, false, 2, 1},
      {"window, left button again", 6111, {45, 45}, false, 2, 2},
      {"range confirmed", 61113, {0, 0}, false, 2, 1},
      {"a corner's height", 622, {10, 10}, false, 2, 1},
  };
  for (const TCase& C : Cases) {
    Step(C.Index, C.At);
    EXPECT_EQ(GroupButtonOn(), C.ButtonOn) << C.What;
    EXPECT_EQ(GroupGridMode(), C.GroupMode) << C.What;
    EXPECT_EQ(LayerGrid().GridMode(), C.LayerMode) << C.What;
  }
  EXPECT_EQ(Form->MenuP->MenuLevel, 62);
}

TEST_F(ShadowCommandWindow, DiagramGivesPanelsBackAndBuildingLayersPickable) {
  OutlineWithHeights();
  ASSERT_EQ(Form->MenuP->MenuLevel, 62);
  // The building's layer was made unpickable meanwhile (as when the write
  // layer changed while the grid kept only the write layer): the gathering
  // makes it pickable again and the group keeps that.
  LayerGrid().ClearLayerFlag(0, lfPickable);
  Form->GroupDialog->StoreLayerStates();
  ASSERT_EQ(Form->Current().LayerSearchable[0][0], 0);
  Step(623);
  EXPECT_EQ(Form->MenuP->MenuLevel, 63);
  EXPECT_TRUE(GroupButtonOn());
  EXPECT_EQ(GroupGridMode(), 0);
  EXPECT_EQ(LayerGrid().GridMode(), 0);
  EXPECT_TRUE(LayerGrid().HasLayerFlag(0, lfPickable));
  EXPECT_EQ(Form->Current().LayerSearchable[0][0], 1);
  EXPECT_EQ(Form->Current().LayerSearchable[0][1], 0) << "only the building's layer";
}

TEST_F(ShadowCommandWindow, CategorySwitchGivesPanelsBackAndDropsTheSelection) {
  OutlineWithHeights();
  ASSERT_EQ(Form->Command().CmdMode, 51);
  ASSERT_EQ(SelectedLines(), 4);
  Choose(5);
  EXPECT_TRUE(GroupButtonOn());
  EXPECT_EQ(GroupGridMode(), 0);
  EXPECT_EQ(LayerGrid().GridMode(), 0);
  EXPECT_EQ(SelectedLines(), 0);
  // A later switch, with nothing held, leaves a grid the user set alone.
  LayerGrid().SetGridMode(1);
  Choose(kOptionsCategory);
  EXPECT_EQ(LayerGrid().GridMode(), 1);
}

TEST_F(ShadowCommandWindow, LongRunsCountOnTheGauge) {
  OutlineWithHeights();
  Step(623);
  ASSERT_EQ(Form->MenuP->MenuLevel, 63);
  QProgressBar& Gauge = *Form->Gauge;
  int Highest = -1;
  QObject::connect(&Gauge, &QProgressBar::valueChanged, [&Highest](int V) { Highest = std::max(Highest, V); });
  struct TCase {
    const char* What;
    std::vector<int32_t> Steps;
    int Maximum;
    int32_t Level;
  };
  const TCase Cases[] = {
      {"equal-time lines", {634, 6343}, 480, 6343},
      {"animation", {63439, 636, 6363}, 48, 6363},
  };
  for (const TCase& C : Cases) {
    Highest = -1;
    for (const int32_t Index : C.Steps) Step(Index);
    EXPECT_EQ(Form->MenuP->MenuLevel, C.Level) << C.What;
    EXPECT_EQ(Gauge.maximum(), C.Maximum) << C.What;
    EXPECT_EQ(Highest, C.Maximum) << C.What;
    EXPECT_TRUE(Gauge.isHidden()) << C.What;
  }
}

// The outlines "作図開始" adds reach the screen with that click, not at the
// next change of view.
TEST_F(ShadowCommandWindow, TimeDiagramReachesTheWindowWithTheClick) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  // The building 10 m high, gathered, true north kept: level 633.
  OutlineWithHeights();
  Step(623);
  Step(633);
  ASSERT_EQ(Form->MenuP->MenuLevel, 633);
  TMvkCanvas& Canvas = *Form->CanvasP;
  const testwindow::TWindowShows Shows = testwindow::WindowAfter(Canvas, [&] {
    Form->MenuP->ClickItem(1);  // "作図開始", the first item shown
  });
  ASSERT_EQ(Form->MenuP->MenuLevel, 6333);
  ASSERT_NE(Canvas.Screen, Shows.Before) << "the diagram is drawn";
  EXPECT_EQ(Shows.Window, Canvas.Screen) << "painted: " << Shows.Painted.boundingRect().width() << " x "
                                         << Shows.Painted.boundingRect().height();
}

}  // namespace

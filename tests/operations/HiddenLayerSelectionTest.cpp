// A selection in a real main window when the user makes a layer (layer
// panel) or a group (group dialog) unpickable: the entities there leave the
// selection when the panel says so, deleted entities stay deleted, and the
// rest of the selection is kept.

#include <gtest/gtest.h>
#include <memory>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "tests/mainwindow/GridMouse.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

struct THideCase {
  const char* Name;
  int32_t CmdMode;
  bool Group;    // a group is made unpickable in the group dialog, else a layer in the layer panel
  bool Dropped;  // the selected entity there leaves the selection
};

class HiddenLayerSelectionTest : public MainFormTest, public testing::WithParamInterface<THideCase> {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    Form->Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(*Form));
  }
  TMvkLine* Put(int Group, int Layer, uint8_t State) {
    auto Line = std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{20, 20}, 1, 1, State, Layer, Group);
    TMvkLine* Raw = Line.get();
    Form->CanvasP->DocLists[lkLines]->InsertData(std::move(Line));
    return Raw;
  }
};

TEST_P(HiddenLayerSelectionTest, OnlyTheSelectionOnTheHiddenPlaceIsDropped) {
  const THideCase& Case = GetParam();
  TGroupDlg& Groups = *Form->GroupDialog;
  TMvkGrid& LayerGrid = *Form->LayerPanel->LayerGrid;
  const int Current = Groups.CurrentGroupIndex();
  const int Write = LayerGrid.CurrentCell();
  // The place made unpickable, and a place that stays pickable.
  const int HiddenGroup = Case.Group ? (Current + 1) % 16 : Current;
  const int HiddenLayer = (Write + 1) % 16;
  TMvkLine* Target = Put(HiddenGroup, HiddenLayer, stSelected);
  TMvkLine* Deleted = Put(HiddenGroup, HiddenLayer, stDeleted);
  TMvkLine* Kept = Put(Current, Write, stSelected);
  Form->Command().CmdMode = Case.CmdMode;

  if (Case.Group) {
    ClickAt(*Groups.GroupGrid, Groups.GroupGrid->CellRect(HiddenGroup).center());
    ASSERT_FALSE(Form->Current().GroupPickable(HiddenGroup));
  } else {
    ClickAt(LayerGrid, LayerGrid.CellRect(HiddenLayer).center());
    ASSERT_EQ(Form->Current().LayerSearchable[Current][HiddenLayer], 0);
  }
  EXPECT_EQ(Target->State, Case.Dropped ? stNormal : stSelected);
  EXPECT_EQ(Deleted->State, stDeleted);
  EXPECT_EQ(Kept->State, stSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, HiddenLayerSelectionTest,
    testing::Values(THideCase{"LayerWhileASelectionWaits", 36, false, true},
                    THideCase{"LayerWhileNoCommandWaits", 0, false, false},
                    THideCase{"LayerWhileACopyIsPlaced", 34, false, false},
                    THideCase{"GroupWhileNoCommandWaits", 0, true, true},
                    THideCase{"GroupWhileASelectionWaits", 36, true, true},
                    // The move takes the selection out of the drawing when it is placed.
                    THideCase{"GroupWhileAMoveIsPlaced", 34, true, false},
                    THideCase{"GroupAfterAMoveWasPlaced", 55, true, false}),
    [](const testing::TestParamInfo<THideCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

// The group dialog's "All" and the layer panel's "All", which step the
// other cells of their grid through the display cycle, and the floating
// group dialog, which snaps one layout at a time as it is resized.

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "tests/mainwindow/GridMouse.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// A cell's state as the window's tables keep it: 0 hidden, 1 shown, 2 shown
// and pickable.
constexpr int kHidden = 0;
constexpr int kShown = 1;
constexpr int kPickable = 2;

class GroupDialogTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    Groups = Form->GroupDialog;
  }
  TCurrentDocValues& C() { return Form->Current(); }
  TGroupDlg* Groups = nullptr;
};

struct TAllArea {
  const char* Name;
  // Makes the grid's current cell shown but not pickable, as a drawing
  // opened or a registered pattern applied may leave it, with every other
  // cell pickable.
  std::function<void()> Prepare;
  std::function<void()> Press;
  // The stored state of the grid's current cell and of another one.
  std::function<int()> Current;
  std::function<int()> Other;
};

TEST_F(GroupDialogTest, AllStepsTheOtherCellsAndLeavesTheCurrentOneAsItWas) {
  const int Group = 4;
  const int Layer = 7;
  const auto G = static_cast<std::size_t>(Group);
  const auto L = static_cast<std::size_t>(Layer);
  const auto GroupCode = [this](int g) { return std::min<int>(C().GroupStates[static_cast<std::size_t>(g)], kPickable); };
  const auto LayerCode = [this, G](int l) {
    const auto I = static_cast<std::size_t>(l);
    return C().LayerSearchable[G][I] != 0 ? kPickable : C().LayerVisible[G][I];
  };
  const TAllArea Areas[] = {
      {"group dialog",
       [&] {
         C().GroupStates.fill(kPickable);
         C().GroupStates[G] = 3;
         Groups->LoadGroupStates(Group);
         C().GroupStates[G] = kShown;
         Groups->LoadGroupStates(Group);
       },
       [&] { ClickAt(*Groups->Label2, QPoint(2, 2)); }, [&] { return GroupCode(Group); },
       [&] { return GroupCode(Group + 1); }},
      {"layer panel",
       [&] {
         for (std::size_t l = 0; l < 16; ++l) {
           C().LayerVisible[G][l] = 1;
           C().LayerSearchable[G][l] = 1;
         }
         C().GroupWriteLayers[G] = static_cast<uint8_t>(Layer);
         C().GroupStates[G] = 3;
         Groups->LoadGroupStates(Group);
         C().LayerSearchable[G][L] = 0;
         Groups->RefreshLayerGrid();
       },
       [&] { ClickAt(*Form->LayerPanel, QPoint(5, 5)); }, [&] { return LayerCode(Layer); },
       [&] { return LayerCode(Layer + 1); }},
  };
  // Other cells hidden, then shown only, then every cell pickable again.
  const std::pair<int, int> Steps[] = {{kShown, kHidden}, {kShown, kShown}, {kPickable, kPickable}};
  for (const TAllArea& Area : Areas) {
    SCOPED_TRACE(Area.Name);
    Area.Prepare();
    ASSERT_EQ(Area.Current(), kShown);
    ASSERT_EQ(Area.Other(), kPickable);
    for (const auto& [Current, Other] : Steps) {
      Area.Press();
      EXPECT_EQ(Area.Current(), Current);
      EXPECT_EQ(Area.Other(), Other);
    }
  }
}

// A floating dialog takes the layout next to the one it has in the
// direction of the new width: a drag from the wide strip to a narrow width
// shows the middle layout first.
TEST_F(GroupDialogTest, AFloatingResizeStepsThroughTheMiddleLayout) {
  struct TStep {
    QSize Requested;
    TGridOrdering Ordering;
    QSize Form;
  };
  const TStep Steps[] = {
      {{431, 45}, go8x2, {193, 96}},  // docked layout (4 x 4) to the wide width: one step
      {{431, 45}, go16x1, {431, 45}},
      {{320, 45}, go16x1, {431, 45}},
      {{100, 45}, go8x2, {193, 96}},
      {{153, 96}, go8x2, {193, 96}},
      {{100, 96}, go4x4, {112, 147}},
      {{152, 147}, go4x4, {112, 147}},
      {{431, 147}, go8x2, {193, 96}},
  };
  Form->FloatClient(Form->GroupDlg, QPoint(0, 0), Steps[0].Requested);
  ASSERT_TRUE(Groups->isWindow());
  bool First = true;
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Requested.width());
    if (!First) Groups->resize(S.Requested);
    First = false;
    QApplication::processEvents();
    EXPECT_EQ(Groups->GroupGrid->GridOrdering(), S.Ordering);
    EXPECT_EQ(Groups->FloatOrdering, S.Ordering);
    EXPECT_EQ(Groups->size(), S.Form);
  }
}

}  // namespace

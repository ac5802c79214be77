// The restriction panel: every change filters the selection at once, and
// the panel's own rules between its data modes and exclusions.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>

#include "core/MvkText.h"
#include "operations/DataLimiterDlg.h"
#include "operations/LineTypeColorDlg.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class DataLimiterDlgTest : public OperationsTest {
 protected:
  DataLimiterDlgTest() {
    Own = PutLine({0, 0}, {10, 0}, 0, 0);    // the write layer, pen 1
    Other = PutLine({0, 5}, {10, 5}, 0, 3);  // another layer, pen 1
    Never = PutLine({0, 9}, {10, 9}, 0, 3);  // not selected
    Own->State = Other->State = stSelected;
    auto T = std::make_unique<TMvkText>(TFPoint{30, 5}, 0, 1, "A", 0.0f, TFPoint{33, 5}, stSelected, 0, 0);
    Text = T.get();
    Doc(lkTexts).InsertInLayer(0, 0, std::move(T));
  }
  TMvkLine* Own = nullptr;
  TMvkLine* Other = nullptr;
  TMvkLine* Never = nullptr;
  TMvkText* Text = nullptr;
};

TEST_F(DataLimiterDlgTest, LayerChoicesDropAndRestoreAndNeverSelectTheUnselected) {
  TDataLimterDlg Panel(Host.Model);
  Panel.LayerRGClick(1);  // 書込ﾚｲﾔのみ
  EXPECT_EQ(Own->State, stSelected);
  EXPECT_EQ(Other->State, stFiltered);
  Panel.LayerRGClick(2);  // 書込ﾚｲﾔ除外
  EXPECT_EQ(Own->State, stFiltered);
  EXPECT_EQ(Other->State, stSelected);
  Panel.LayerRGClick(0);
  EXPECT_EQ(Own->State, stSelected);
  EXPECT_EQ(Other->State, stSelected);
  EXPECT_EQ(Never->State, stNormal);
}

TEST_F(DataLimiterDlgTest, AnExclusionEndsTheDataModeAndADataModeClearsTheExclusions) {
  TDataLimterDlg Panel(Host.Model);
  Panel.DtLimtRGClick(6);  // 寸法のみ: no line passes
  EXPECT_EQ(Own->State, stFiltered);
  Panel.DtOutCLB->item(3)->setCheckState(Qt::Checked);  // 実点を除外
  EXPECT_EQ(Panel.DataMode, 0);
  EXPECT_TRUE(Panel.DtLimtRG->button(0)->isChecked());
  EXPECT_TRUE(Panel.ExcludeFlags[3]);
  EXPECT_EQ(Own->State, stSelected);
  Panel.DtLimtRGClick(1);
  EXPECT_EQ(Panel.ExcludeFlags, (std::array<bool, 6>{}));
  EXPECT_EQ(Panel.DtOutCLB->item(3)->checkState(), Qt::Unchecked);
}

TEST_F(DataLimiterDlgTest, ClearingPenOneDropsItsLinesButNotItsTexts) {
  TDataLimterDlg Panel(Host.Model);
  Ui.AnswerModalAs<TLTypeColorDlg>(mvk::mrOk, [](TLTypeColorDlg& D) { D.ColorChecks[0]->setChecked(false); });
  Panel.LTypeColorBtnClick();
  EXPECT_EQ(Own->State, stFiltered);
  EXPECT_EQ(Text->State, stSelected);
  // "全切替" clears a group on its first press and ticks it on the next.
  Ui.AnswerModalAs<TLTypeColorDlg>(mvk::mrOk, [](TLTypeColorDlg& D) {
    D.ToggleAll(0);
    EXPECT_FALSE(D.ColorChecks[5]->isChecked());
    D.ToggleAll(0);
  });
  Panel.LTypeColorBtnClick();
  EXPECT_EQ(Own->State, stSelected);
}

TEST_F(DataLimiterDlgTest, AHiddenPanelIsFreedSoTheNextStartsUnrestricted) {
  Ops.ShowRestrictionPanel(true);
  ASSERT_NE(Ops.RestrictionPanel(), nullptr);
  // It opens at the canvas panel's top-left corner.
  EXPECT_EQ(Ops.RestrictionPanel()->pos(), Host.Corner);
  Ops.RestrictionPanel()->LayerRGClick(1);
  Ops.ShowRestrictionPanel(false);
  EXPECT_EQ(Ops.RestrictionPanel(), nullptr);
  Ops.ShowRestrictionPanel(true);
  EXPECT_EQ(Ops.RestrictionPanel()->LayerMode, 0);
  Ops.ShowRestrictionPanel(false);
}

}  // namespace

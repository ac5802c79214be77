// The duplicate-line dialog: a run deletes, counts and reports, and waits
// for a changed condition before it can run again.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

#include "operations/CleanUpDlg.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class CleanUpDlgTest : public OperationsTest {};

TEST_F(CleanUpDlgTest, ARunReportsItsCountAndWaitsForAChangedCondition) {
  PutLine({1, 1}, {5, 1});
  PutLine({1, 1}, {5, 1});
  PutLine({1, 1}, {5, 1});
  TDoubleLineDelDlg Dialog(Host.Model, {});
  int Reported = 0;
  Dialog.OnChanged = [&](int Deleted) { Reported += Deleted; };
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Dialog.StartBtn->click();
  EXPECT_EQ(Reported, 2);
  EXPECT_EQ(Dialog.DelCountLabel->text(), QStringLiteral("2"));
  EXPECT_EQ(Dialog.DeletedCount(), 2);
  EXPECT_FALSE(Dialog.StartBtn->isEnabled());
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("チェック完了")});
  Dialog.LTypeStateRG->button(1)->click();
  EXPECT_TRUE(Dialog.StartBtn->isEnabled());
  // Nothing left to delete: no change reported, the count stays.
  Dialog.StartBtn->click();
  EXPECT_EQ(Reported, 2);
  EXPECT_EQ(Dialog.DeletedCount(), 2);
  EXPECT_TRUE(Dialog.Conditions().OtherLineTypes);
}

}  // namespace

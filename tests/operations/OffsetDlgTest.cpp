// The offset dialog: numbers confirmed by Enter, refused texts, and the
// operations keeping the last offsets for the next point.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <utility>

#include "operations/OffsetDlg.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class OffsetDlgTest : public OperationsTest {};

TEST_F(OffsetDlgTest, EnterShowsTheNumberInSevenPlacesAndRefusesAText) {
  TOffsetDlg Dlg;
  Dlg.XEdit->setText(QStringLiteral("1"));
  EXPECT_TRUE(Dlg.EditEnter(Dlg.XEdit));
  EXPECT_EQ(Dlg.XEdit->text(), QStringLiteral("  1.000"));
  Dlg.YEdit->setText(QStringLiteral("-12.5"));
  EXPECT_TRUE(Dlg.EditEnter(Dlg.YEdit));
  EXPECT_EQ(Dlg.YEdit->text(), QStringLiteral("-12.500"));
  Ui.AnswerMessage(mvk::mrOk);
  Dlg.XEdit->setText(QStringLiteral("1a"));
  EXPECT_FALSE(Dlg.EditEnter(Dlg.XEdit));
  EXPECT_EQ(Dlg.XEdit->text(), QStringLiteral("1a"));
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("不正な数値です")});
  EXPECT_EQ(Ui.BeepCount(), 1);
}

TEST_F(OffsetDlgTest, OkWithATextIsRefusedAndTheDialogStaysOpen) {
  TOffsetDlg Dlg;
  Dlg.OffsetX = 3;
  Dlg.XEdit->setText(QStringLiteral("x"));
  Dlg.YEdit->setText(QStringLiteral("2"));
  Ui.AnswerMessage(mvk::mrOk);
  Dlg.OKBtnClick();
  EXPECT_NE(Dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Dlg.OffsetX, 3);
  EXPECT_EQ(Ui.Messages().size(), 1);
}

TEST_F(OffsetDlgTest, OperationsOfferTheLastOffsetsAndCancelKeepsThePoint) {
  float X = 0, Y = 0;
  Ui.AnswerModalAs<TOffsetDlg>(mvk::mrOk, [](TOffsetDlg& D) {
    D.FormShow();
    D.XEdit->setText(QStringLiteral("-2.5"));
    D.YEdit->setText(QStringLiteral("4"));
    D.OKBtnClick();
  });
  ASSERT_TRUE(Ops.RunOffsetDialog(X, Y));
  EXPECT_EQ(X, -2.5f);
  EXPECT_EQ(Y, 4.0f);
  // The next showing starts from the values passed in ("オフセット０" cancels).
  QString Shown;
  Ui.AnswerModalAs<TOffsetDlg>(mvk::mrCancel, [&Shown](TOffsetDlg& D) {
    D.FormShow();
    Shown = D.XEdit->text();
  });
  EXPECT_FALSE(Ops.RunOffsetDialog(X, Y));
  EXPECT_EQ(Shown, QStringLiteral(" -2.500"));
  EXPECT_EQ(X, -2.5f);
}

// OK on offsets nobody typed over gives them back whole, more decimals than
// the field's three included.
TEST_F(OffsetDlgTest, OkUntouchedGivesTheOffsetsBackWhole) {
  for (const auto& [KeptX, KeptY] : {std::pair{0.0001f, -123.45678f}, std::pair{2.5f, 1e-7f}}) {
    float X = KeptX, Y = KeptY;
    Ui.AnswerModalAs<TOffsetDlg>(mvk::mrOk, [](TOffsetDlg& D) {
      D.FormShow();
      D.OKBtnClick();
    });
    ASSERT_TRUE(Ops.RunOffsetDialog(X, Y));
    EXPECT_EQ(X, KeptX);
    EXPECT_EQ(Y, KeptY);
  }
}

}  // namespace

// The single survey point's dialog: its rows from a point, the mark and kind
// rows refusing a value out of range as it is typed, and 保存 closing only
// when every number row reads.

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTableWidget>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include "survey/ServeyPtDlg.h"
#include "tests/survey/SurveyTestSupport.h"

namespace {

using namespace survey;

std::unique_ptr<TMvkServey> DialogPoint() {
  auto P = std::make_unique<TMvkServey>(TFPoint{}, "memo", 2, 12, 4, 1.5f, 20.0, 10.0, 0, 0, 0);
  for (std::size_t i = 0; i < 4; ++i) {
    P->Labels[i] = std::make_unique<TMvkText>(TFPoint{}, 0, 1, "", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  }
  P->Labels[0]->Text = "7";
  P->Labels[1]->Text = "BM";
  return P;
}

void TriggerMenu(QDialog& D, const QString& Text) {
  for (QAction* A : D.findChild<QMenuBar*>()->actions()) {
    if (A->text() == Text) A->trigger();
  }
}

TEST(ServeyPtDlg, RefusesMarksAndKindsOutOfRangeAndHalfWrittenNumbers) {
  mvk::TScopedScriptedUi Ui;
  std::array<std::string, 10> Kinds;
  TServeyPtDlg D(Kinds);
  const auto P = DialogPoint();
  D.LoadPoint(*P);
  EXPECT_EQ(D.windowTitle(), QStringLiteral("測点－7"));
  EXPECT_EQ(D.SvyGrid->item(1, 1)->text(), QStringLiteral("     10.000"));
  EXPECT_EQ(D.SvyGrid->item(5, 1)->text(), QStringLiteral("1.2"));
  struct {
    int Row;
    const char* Typed;
    const char* Kept;
  } Cases[] = {{4, "13", "4"}, {4, "x", "4"}, {6, "10", "2"}, {4, "12", "12"}, {6, "9", "9"}};
  for (const auto& C : Cases) {
    if (std::string(C.Typed) != C.Kept) Ui.AnswerMessage(mvk::mrOk);
    D.SvyGrid->item(C.Row, 1)->setText(QString::fromUtf8(C.Typed));
    EXPECT_EQ(D.SvyGrid->item(C.Row, 1)->text(), QString::fromUtf8(C.Kept)) << C.Typed;
  }
  EXPECT_EQ(Ui.Messages(), QStringList({"範囲外の数値です", "範囲外の数値です", "範囲外の数値です"}));

  D.SvyGrid->item(2, 1)->setText(QStringLiteral("north"));
  Ui.AnswerMessage(mvk::mrOk);
  D.setResult(-1);
  TriggerMenu(D, QStringLiteral("保存"));
  EXPECT_EQ(D.result(), -1) << "a row that is no number keeps the dialog open";
  EXPECT_EQ(D.SvyGrid->currentRow(), 2);
  D.SvyGrid->item(2, 1)->setText(QStringLiteral("25.5"));
  TriggerMenu(D, QStringLiteral("保存"));
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_EQ(D.Rows()[2], "25.5");
}

// The mark, kind and marker rows have their list behind the button at the
// end of the chosen cell; the kind row shows the kind's name beside its
// number.
TEST(ServeyPtDlg, TheMarkKindAndMarkerRowsOfferTheirLists) {
  mvk::TScopedScriptedUi Ui;
  std::array<std::string, 10> Kinds;
  Kinds[2] = U("境界点");
  TServeyPtDlg D(Kinds);
  D.LoadPoint(*DialogPoint());
  D.show();
  struct {
    int Row;
    int Item;
    const char* Cell;
  } Cases[] = {{4, 5, "5"}, {6, 2, "2"}, {7, 1, "木杭"}};
  for (const auto& C : Cases) {
    D.SvyGrid->setCurrentCell(C.Row, 1);
    EXPECT_TRUE(D.MarkBtn->isVisible()) << C.Row;
    const QRect Cell = D.SvyGrid->visualItemRect(D.SvyGrid->item(C.Row, 1));
    EXPECT_EQ(D.MarkBtn->pos(), QPoint(Cell.right() - 14, Cell.top() + 2)) << C.Row;
    D.ApplyChoice(C.Item);
    EXPECT_EQ(D.SvyGrid->item(C.Row, 1)->text(), QString::fromUtf8(C.Cell)) << C.Row;
  }
  EXPECT_EQ(D.ChoiceItems().size(), 12) << "the marker list";
  D.SvyGrid->setCurrentCell(4, 1);
  EXPECT_EQ(D.ChoiceItems().size(), 13) << "the marks 1 to 13";
  D.SvyGrid->setCurrentCell(1, 1);
  EXPECT_FALSE(D.MarkBtn->isVisible());
  EXPECT_TRUE(D.ChoiceItems().isEmpty());
  EXPECT_TRUE(Ui.Messages().isEmpty());

  // The same kind with no name draws nothing beside the number.
  TServeyPtDlg Unnamed(std::array<std::string, 10>{});
  Unnamed.LoadPoint(*DialogPoint());
  Unnamed.SvyGrid->item(6, 1)->setText(QStringLiteral("2"));
  Unnamed.show();
  D.SvyGrid->setCurrentCell(0, 0);
  Unnamed.SvyGrid->setCurrentCell(0, 0);
  const auto CellImage = [](TServeyPtDlg& Dlg) {
    return Dlg.SvyGrid->viewport()->grab(Dlg.SvyGrid->visualItemRect(Dlg.SvyGrid->item(6, 1))).toImage();
  };
  EXPECT_NE(CellImage(D), CellImage(Unnamed));
}

// The dialog opens with all nine rows and both columns in view, every
// caption whole (the kind row "点種別" too).
TEST(ServeyPtDlg, OpensWithEveryRowAndCaptionWhole) {
  TServeyPtDlg D(std::array<std::string, 10>{});
  D.LoadPoint(*DialogPoint());
  D.show();
  const QRect View = D.SvyGrid->viewport()->rect();
  for (int Row = 0; Row < 9; ++Row) {
    for (int Col = 0; Col < 2; ++Col) {
      EXPECT_TRUE(View.contains(D.SvyGrid->visualItemRect(D.SvyGrid->item(Row, Col)))) << Row << "/" << Col;
    }
    const QString Caption = D.SvyGrid->item(Row, 0)->text();
    EXPECT_LE(D.SvyGrid->fontMetrics().horizontalAdvance(Caption), D.SvyGrid->columnWidth(0)) << Row;
  }
}

// Coordinates and elevations wider than the tables print are refused with
// the dialog's number message, the largest printable ones taken.
TEST(ServeyPtDlg, RefusesCoordinatesAndElevationsBeyondTheTables) {
  mvk::TScopedScriptedUi Ui;
  std::array<std::string, 10> Kinds;
  struct {
    int Row;
    const char* Typed;
    bool Taken;
  } Cases[] = {{2, "1e300", false}, {3, "1e40", false},        {1, "inf", false},
               {1, "10000000", false}, {3, "-10000", false}, {1, "-9999999.999", true},
               {2, "9999999.999", true}, {3, "9999.999", true}};
  for (const auto& C : Cases) {
    TServeyPtDlg D(Kinds);
    D.LoadPoint(*DialogPoint());
    D.SvyGrid->item(C.Row, 1)->setText(QString::fromUtf8(C.Typed));
    if (!C.Taken) Ui.AnswerMessage(mvk::mrOk);
    D.setResult(-1);
    TriggerMenu(D, QStringLiteral("保存"));
    EXPECT_EQ(D.result(), C.Taken ? QDialog::Accepted : -1) << C.Typed;
    if (!C.Taken) {
      EXPECT_EQ(D.SvyGrid->currentRow(), C.Row) << C.Typed;
    }
  }
  EXPECT_EQ(Ui.Messages(), QStringList(5, QStringLiteral("数値が正しくありません")));
}

}  // namespace

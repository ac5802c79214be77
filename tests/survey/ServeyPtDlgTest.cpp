// The single survey point's dialog: its rows from a point, the mark and kind
// rows refusing a value out of range as it is typed, and 保存 closing only
// when every number row reads.

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTableWidget>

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
    if (!C.Taken) EXPECT_EQ(D.SvyGrid->currentRow(), C.Row) << C.Typed;
  }
  EXPECT_EQ(Ui.Messages(), QStringList(5, QStringLiteral("数値が正しくありません")));
}

}  // namespace

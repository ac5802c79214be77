// The survey point table shows every number and name whole: a column is
// as wide as its widest text at the grid's font, heading included.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include "core/MvkServey.h"
#include "survey/ServeyListDlg.h"
#include "survey/SurveyGridView.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

std::unique_ptr<TMvkServey> Point(const char* Name, double X, double Y, float H) {
  auto P = std::make_unique<TMvkServey>(TFPoint{}, "", 0, 12, 3, H, Y, X, 0, 0, 0);
  P->Labels[1] = std::make_unique<TMvkText>(TFPoint{}, 0, 1, U(Name), 0.0f, TFPoint{}, 0, 0, 0);
  return P;
}

// The width a cell's text takes in the view, with the delegate's margins.
int TextWidth(const QAbstractItemView& View, const QString& Text) {
  const int Margin = View.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &View) + 1;
  return View.fontMetrics().horizontalAdvance(Text) + 2 * Margin;
}

TEST(SurveyTableWidths, LongNumbersAndNamesShowWhole) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::List);
  TSurveyPointList Points;
  Points.push_back(nullptr);
  Points.push_back(Point("ＫＢ－１２３４５６", -123456.789, -98765.432, -1234.5f));
  Points.push_back(Point("A", 1, 2, 3));
  Dialog.LoadPoints(Points);
  const TSurveyGridView& View = *Dialog.Grid();
  const QAbstractItemModel& Model = *View.model();
  for (int Col = 0; Col < Model.columnCount(); ++Col) {
    if (View.isColumnHidden(Col)) continue;
    for (int Row = 0; Row < 2; ++Row) {
      const QString Text = Model.data(Model.index(Row, Col), Qt::DisplayRole).toString();
      EXPECT_GE(View.columnWidth(Col), TextWidth(View, Text)) << "column " << Col << " \"" << Text.toStdString() << '"';
    }
  }
}

}  // namespace

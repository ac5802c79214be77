// Which rows of the point table the survey report prints, and its pages.

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include "survey/SurveyReport.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

TEST(SurveyReport, PrintsNumberedRowsAndInMode1OnlyTheMarkedOnes) {
  TSurveyTable T;
  T.SetRowCount(5);
  for (int Row = 1; Row <= 4; ++Row) T.SetCell(ColNumber, Row, FormatInt("%4lld", Row));
  T.SetCell(ColNumber, 3, "");
  T.SetCell(ColRowMark, 2, "_");
  EXPECT_EQ(PrintedReportRows(SurveyReportOf(T, false)), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(PrintedReportRows(SurveyReportOf(T, true)), (std::vector<int>{2}));
  T.ClearMarks();
  EXPECT_TRUE(PrintedReportRows(SurveyReportOf(T, true)).empty());
}

// A table of its heading alone still prints one page; 120 rows need three.
TEST(SurveyReport, PagesFollowTheLinesAPageHolds) {
  QTemporaryDir Dir;
  const struct {
    int Rows;
    int Pages;
  } Cases[] = {{0, 1}, {ReportLinesPerPage(), 1}, {ReportLinesPerPage() + 1, 2}, {120, 3}};
  for (const auto& C : Cases) {
    TSurveyReportData Data;
    Data.Rows.resize(static_cast<std::size_t>(C.Rows) + 1);
    for (int Row = 1; Row <= C.Rows; ++Row) Data.Rows[static_cast<std::size_t>(Row)][0] = QString::number(Row);
    QPdfWriter Writer(Dir.filePath(QStringLiteral("r%1.pdf").arg(C.Rows)));
    EXPECT_EQ(PaintSurveyReport(Writer, Data), C.Pages) << C.Rows;
  }
}

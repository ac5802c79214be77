#pragma once
// The survey report ("測点座標一覧表", or "逆トラバース計算書" in mode 3): a
// title, column titles, a rule under every line and "- n -" at the foot of
// each page, on A4 portrait, painted on any paged device (a printer or a
// PDF file).

#include <QString>
#include <array>
#include <vector>

class QPagedPaintDevice;

namespace survey {

class TSurveyTable;

struct TSurveyReportData {
  // 0 every row with a first column, 1 only those whose sixth cell (the
  // row mark) is set too, 3 the inverse traverse with its sixth column.
  int Mode = 0;
  // The grid's rows, row 0 its heading (never printed).
  std::vector<std::array<QString, 6>> Rows;
};

// The point list of the survey point table: number, name, X, Y, elevation
// and the row mark; mode 1 when only the marked rows are to print.
TSurveyReportData SurveyReportOf(const TSurveyTable& Table, bool MarkedOnly);

// The rows that print, in order.
std::vector<int> PrintedReportRows(const TSurveyReportData& Data);
// Detail lines a page holds.
int ReportLinesPerPage();

// Paints the report, one page of the device per report page; returns the
// number of pages. Millimetres become device pixels through each axis's
// own resolution.
int PaintSurveyReport(QPagedPaintDevice& Device, const TSurveyReportData& Data);
// The report as a PDF file; false with Error when it cannot be written.
bool WriteSurveyReportPdf(const QString& Path, const TSurveyReportData& Data, QString& Error);

}  // namespace survey

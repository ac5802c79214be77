#pragma once
// The survey report on the printer: "印刷" through the print dialog (which
// offers the marked rows as its selection range when there are any) and
// "印刷プレビュー" in the preview window, both painting the same pages as
// the PDF report.

#include "survey/SurveyReport.h"

class QPrinter;
class QWidget;

namespace survey {

// The printer as the report needs it: A4 portrait painted from the paper's
// corner, the job named "MORVEK測点座標一覧".
void SetupReportPrinter(QPrinter& Printer);
// Prints Data on Printer as it is set up; the pages printed, 0 when the
// printer could not be opened.
int PrintSurveyReportOn(QPrinter& Printer, const TSurveyReportData& Data);
// The range the user chose: a mode 0 report printed with the selection
// range prints only the marked rows (mode 1).
TSurveyReportData ReportForRange(TSurveyReportData Data, bool SelectionRange);

// "印刷": the print dialog first (Cancel prints nothing; a file to print to
// that is no file to write keeps it open with the reason); with
// SelectionOffered it offers the selection range and starts with it. The
// pages printed.
int PrintSurveyReport(const TSurveyReportData& Data, bool SelectionOffered, QWidget* Parent);
// "印刷プレビュー": the preview of what "印刷" would print with the range
// left as the dialog starts.
void PreviewSurveyReport(const TSurveyReportData& Data, bool SelectionOffered, QWidget* Parent);

}  // namespace survey

/*
 * Sends the survey report to a printer or a preview window, both set up alike and painted by the
 * shared report routine. The marked-rows choice is applied to a copy of the data just before
 * painting, so the caller's report keeps its mode.
 */
#include "survey/SurveyReportPrint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/UiServices.h"
#include "platform/print/PrintTargetDialog.h"

namespace survey {

void SetupReportPrinter(QPrinter& Printer) {
  Printer.setDocName(QStringLiteral("MORVEK測点座標一覧"));
  // The report adds its own margins, so its origin must be the paper's corner.
  Printer.setFullPage(true);
  Printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

int PrintSurveyReportOn(QPrinter& Printer, const TSurveyReportData& Data) {
  return PaintSurveyReport(Printer, Data);
}

TSurveyReportData ReportForRange(TSurveyReportData Data, bool SelectionRange) {
  // Only mode 0 changes; an inverse traverse stays whole.
  if (SelectionRange && Data.Mode == 0) Data.Mode = 1;
  return Data;
}

int PrintSurveyReport(const TSurveyReportData& Data, bool SelectionOffered, QWidget* Parent) {
  QPrinter Printer(QPrinter::HighResolution);
  SetupReportPrinter(Printer);
  mvk::TPrintTargetDialog Dialog(&Printer, Parent);
  Dialog.setOption(QAbstractPrintDialog::PrintSelection, SelectionOffered);
  // Set before the dialog so that it opens with this range, and read back after it closes.
  Printer.setPrintRange(SelectionOffered ? QPrinter::Selection : QPrinter::AllPages);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return 0;
  return PrintSurveyReportOn(Printer, ReportForRange(Data, Printer.printRange() == QPrinter::Selection));
}

void PreviewSurveyReport(const TSurveyReportData& Data, bool SelectionOffered, QWidget* Parent) {
  QPrinter Printer(QPrinter::HighResolution);
  SetupReportPrinter(Printer);
  const TSurveyReportData Shown = ReportForRange(Data, SelectionOffered);
  QPrintPreviewDialog Preview(&Printer, Parent);
  // The preview may ask for painting repeatedly; Shown outlives the modal call, so the reference
  // holds.
  QObject::connect(&Preview, &QPrintPreviewDialog::paintRequested, &Preview,
                   [&Shown](QPrinter* P) { PrintSurveyReportOn(*P, Shown); });
  mvk::Ui().ShowModal(&Preview);
}

}  // namespace survey

#include "automation/AutomationPrint.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "mainwindow/MorvekMain.h"
#include "printing/DocumentPrint.h"
#include "printing/PrintRenderer.h"

namespace automation {

bool PrintCurrentDrawing(TMainForm& Form, int Orientation, int Copies, QString& Error) {
  TMvkWorkData* Doc = Form.Current().CurrentDoc;
  if (Doc == nullptr) {
    Error = QStringLiteral("図面が開かれていません。");
    return false;
  }
  // The job reads the document, so it must hold what the window shows.
  Form.SaveDocumentState();
  TPrintJob Job = DocumentPrintJob(*Doc);
  QPrinter Printer(QPrinter::HighResolution);
  const QString PdfFile = qEnvironmentVariable("MORVEK_PRINT_PDF");
  if (!PdfFile.isEmpty()) {
    SetupPdfPrinter(Printer, PdfFile, DocumentSheet(*Doc));
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    Error = QStringLiteral("プリンターが設定されていません。");
    return false;
  } else {
    // A PDF page takes the sheet's own shape; a printer is told the client's.
    Printer.setPageOrientation(Orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
  }
  Printer.setCopyCount(Copies);
  TPrinterPrintTarget Target(Printer);
  SetJobMetrics(Job, Target.Metrics());
  if (!DirectPrint(Target, Job)) {
    Error = PrintFailureText(Target);
    return false;
  }
  return true;
}

}  // namespace automation

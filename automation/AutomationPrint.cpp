#include "automation/AutomationPrint.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "mainwindow/MorvekMain.h"
#include "printing/DocumentPrint.h"
#include "printing/MainFormPrintHost.h"
#include "printing/PrinterSheet.h"

namespace automation {

// The page is the window's: what the window shows of the current drawing,
// placed by the drawing's print frame, scale and rotation, through the one
// way every print of a drawing goes.
bool PrintCurrentDrawing(TMainForm& Form, int Orientation, int Copies, QString& Error) {
  TMvkWorkData* Doc = Form.Current().CurrentDoc;
  if (Doc == nullptr) {
    Error = QStringLiteral("図面が開かれていません。");
    return false;
  }
  Form.SaveDocumentState();
  TMainFormPrintHost Host(Form);
  QPrinter Printer(QPrinter::HighResolution);
  const QString PdfFile = qEnvironmentVariable("MORVEK_PRINT_PDF");
  if (!PdfFile.isEmpty()) {
    SetupDocumentPdfPrinter(Printer, PdfFile, *Doc);
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    Error = QStringLiteral("プリンターが設定されていません。");
    return false;
  } else {
    // A PDF page takes the sheet's own shape; a printer the drawing's paper
    // in the client's orientation.
    SetDocumentSheet(Printer, *Doc, Orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    Host.ShowPrintNote(SheetFitNote(Host.PaperLength(), Host.PrintPlacement(), PaperOf(MetricsOf(Printer))));
  }
  Printer.setCopyCount(Copies);
  TPrinterPrintTarget Target(Printer);
  if (!PrintPlacedPage(Target, Host.CurrentJob(), Host.PrintFrameOrigin(), Host.PrintPlacement())) {
    Error = PrintFailureText(Target);
    return false;
  }
  return true;
}

}  // namespace automation

#include "printing/PrinterSheet.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

bool SameSheet(const QPageLayout& A, const QPageLayout& B) {
  return A.pageSize().isEquivalentTo(B.pageSize()) && A.orientation() == B.orientation();
}

void DropPdfMargins(QPrinter& Printer) {
  if (Printer.outputFormat() == QPrinter::PdfFormat) Printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

}  // namespace

QPageLayout DrawingSheetLayout(int PaperLength, int Rotation) {
  const double Long = std::max(1, PaperLength);
  // The canvas's sheet: the long side over the square root of two.
  const QPageSize Size(QSizeF(Long / std::sqrt(2.0), Long), QPageSize::Millimeter);
  return QPageLayout(Size, Rotation == 90 ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF());
}

void TPrinterSheet::Reset() {
  Chosen = false;
  Offered.reset();
}

bool TPrinterSheet::Apply(QPrinter& Printer, int PaperLength, int Rotation) {
  if (Chosen) return false;
  const QPageLayout Before = Printer.pageLayout();
  const QPageLayout Sheet = DrawingSheetLayout(PaperLength, Rotation);
  // Size and orientation only: a real printer keeps its own margins.
  Printer.setPageSize(Sheet.pageSize());
  Printer.setPageOrientation(Sheet.orientation());
  DropPdfMargins(Printer);
  Offered = Printer.pageLayout();
  return Before != *Offered;
}

void TPrinterSheet::Answered(QPrinter& Printer) {
  if (Chosen || !Offered) return;
  if (!SameSheet(Printer.pageLayout(), *Offered)) {
    Chosen = true;
    return;
  }
  // The dialog may have turned the print into a PDF file.
  DropPdfMargins(Printer);
  Offered = Printer.pageLayout();
}

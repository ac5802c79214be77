#include "printing/PrinterSheet.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/MvkCanvasBase.h"

namespace {

// A sheet within this much (mm) of the paper fits it: the printer's paper
// is measured in device pixels.
constexpr double kFitTolerance = 1.0;

void DropPdfMargins(QPrinter& Printer) {
  if (Printer.outputFormat() == QPrinter::PdfFormat) Printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

// The sheet's name as the paper box and the exchange files name it.
QString SheetName(int PaperLength) {
  static constexpr std::array<const char*, 9> Names{"A0", "A1", "A2", "A3", "A4", "2A", "3A", "4A", "5A"};
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (PaperLongSide(static_cast<TPaperSize>(i)) == PaperLength) return QString::fromLatin1(Names[i]);
  }
  return QString();
}

QString Millimetres(double Width, double Height) {
  return QStringLiteral("%1×%2mm").arg(std::lround(Width)).arg(std::lround(Height));
}

}  // namespace

QPageLayout DrawingSheetLayout(int PaperLength, int Rotation) {
  const double Long = std::max(1, PaperLength);
  // The canvas's sheet at its standard size.
  const QPageSize Size(QSizeF(PaperShortSide(static_cast<int>(Long)), Long), QPageSize::Millimeter);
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
  OfferedLength = PaperLength;
  OfferedRotation = Rotation;
  return Before != *Offered;
}

void TPrinterSheet::Answered(QPrinter& Printer, bool UserChose) {
  if (Chosen || !Offered) return;
  if (UserChose) {
    Chosen = true;
    return;
  }
  // The dialog may have put a paper of its own on the printer, or turned
  // the print into a PDF file.
  Apply(Printer, OfferedLength, OfferedRotation);
}

QString SheetFitNote(int PaperLength, const TPrintPlacement& Placement, const TPrinterPaper& Paper) {
  const double Zoom = EffectivePrintScale(static_cast<float>(Placement.Scale)) / 100.0;
  double Across = PaperLength, Down = PaperShortSide(PaperLength);
  if (Placement.Rotation == 90) std::swap(Across, Down);
  if (Across * Zoom <= Paper.PaperWidth + kFitTolerance && Down * Zoom <= Paper.PaperHeight + kFitTolerance) {
    return QString();
  }
  const QString Name = SheetName(PaperLength);
  return QStringLiteral("図面の用紙（%1%2、印刷倍率%3%）はプリンターの用紙（%4）に入りません。印刷枠の外は印刷されません。")
      .arg(Name.isEmpty() ? QString() : Name + QStringLiteral(" "))
      .arg(Millimetres(PaperLength, PaperShortSide(PaperLength)))
      .arg(std::lround(Zoom * 100))
      .arg(Millimetres(Paper.PaperWidth, Paper.PaperHeight));
}

#include "printing/PrintTarget.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/RegularFile.h"

TImagePrintTarget::TImagePrintTarget(double PixelsPerMm, double WidthMm, double HeightMm) {
  TPrintMetrics& M = MetricsValue;
  M.PixelsPerMmX = M.PixelsPerMmY = PixelsPerMm;
  M.DpiY = static_cast<int>(std::lround(PixelsPerMm / kMmPerInchFactor));
  M.PhysicalWidth = M.PageWidth = static_cast<int>(std::lround(WidthMm * PixelsPerMm));
  M.PhysicalHeight = M.PageHeight = static_cast<int>(std::lround(HeightMm * PixelsPerMm));
  M.Landscape = WidthMm > HeightMm;
}

bool TImagePrintTarget::BeginPage(const QString& PageTitle) {
  const int W = std::max(1, MetricsValue.PageWidth);
  const int H = std::max(1, MetricsValue.PageHeight);
  Page = QImage(W, H, QImage::Format_RGB32);
  Page.fill(Qt::white);
  Canvas.SetTarget(&Page);
  Title = PageTitle;
  ++PagesBegun;
  return true;
}

TPrintMetrics MetricsOf(QPrinter& Printer) {
  TPrintMetrics M;
  const int DpiX = std::max(1, Printer.logicalDpiX());
  M.DpiY = std::max(1, Printer.logicalDpiY());
  M.PixelsPerMmX = DpiX * kMmPerInchFactor;
  M.PixelsPerMmY = M.DpiY * kMmPerInchFactor;
  const QRect Paper = Printer.paperRect(QPrinter::DevicePixel).toAlignedRect();
  const QRect Page = Printer.pageRect(QPrinter::DevicePixel).toAlignedRect();
  M.PhysicalWidth = Paper.width();
  M.PhysicalHeight = Paper.height();
  M.PageWidth = Page.width();
  M.PageHeight = Page.height();
  M.PhysicalOffsetX = Page.left() - Paper.left();
  M.PhysicalOffsetY = Page.top() - Paper.top();
  M.Landscape = Printer.pageLayout().orientation() == QPageLayout::Landscape;
  return M;
}

TPrinterPrintTarget::TPrinterPrintTarget(QPrinter& Printer, bool RunOfPages)
    : Printer(Printer), RunOfPages(RunOfPages) {}

TPrinterPrintTarget::~TPrinterPrintTarget() {
  EndPage();
  FinishFile();
}

TPrintMetrics TPrinterPrintTarget::Metrics() const { return MetricsOf(Printer); }

bool TPrinterPrintTarget::BeginPage(const QString& Title) {
  EndPage();
  Reason.clear();
  if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty()) {
    return BeginFilePage(Title);
  }
  FinishFile();
  Printer.setDocName(Title);
  Painter = std::make_unique<QPainter>();
  if (!Painter->begin(&Printer)) {
    Painter.reset();
    return false;
  }
  Canvas.SetTarget(Painter.get());
  PageOpen = true;
  return true;
}

bool TPrinterPrintTarget::BeginFilePage(const QString& Title) {
  if (FilePrinter && FilePrinter->outputFileName() == Printer.outputFileName()) {
    // A PDF printer takes a new sheet for the page it starts next.
    FilePrinter->setPageLayout(Printer.pageLayout());
    if (!FilePrinter->newPage()) return false;
  } else {
    FinishFile();
    if (!mvk::CheckWriteTarget(Printer.outputFileName(), Reason)) {
      Reason = Printer.outputFileName() + QStringLiteral("\n") + Reason;
      return false;
    }
    FilePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FilePrinter->setOutputFormat(Printer.outputFormat());
    FilePrinter->setOutputFileName(Printer.outputFileName());
    FilePrinter->setResolution(Printer.resolution());
    FilePrinter->setFullPage(Printer.fullPage());
    FilePrinter->setPageLayout(Printer.pageLayout());
    FilePrinter->setColorMode(Printer.colorMode());
    FilePrinter->setCopyCount(Printer.copyCount());
    FilePrinter->setCreator(Printer.creator());
    FilePrinter->setPdfVersion(Printer.pdfVersion());
    FilePrinter->setDocName(Title);
    Painter = std::make_unique<QPainter>();
    if (!Painter->begin(FilePrinter.get())) {
      Reason = Printer.outputFileName() + QStringLiteral("\n") + QStringLiteral("ファイルに書き込めませんでした。");
      Painter.reset();
      FilePrinter.reset();
      return false;
    }
  }
  // Each page starts from the painter's first state.
  Painter->save();
  Canvas.SetTarget(Painter.get());
  PageOpen = true;
  return true;
}

void TPrinterPrintTarget::EndPage() {
  if (!PageOpen) return;
  PageOpen = false;
  Canvas.SetTarget(static_cast<QPainter*>(nullptr));
  if (FilePrinter) {
    Painter->restore();
    if (!RunOfPages) FinishFile();
    return;
  }
  Painter->end();
  Painter.reset();
}

void TPrinterPrintTarget::FinishFile() {
  if (!FilePrinter) return;
  if (Painter) Painter->end();
  Painter.reset();
  FilePrinter.reset();
}

QString PrintFailureText(const TPrintTarget& Target) {
  const QString Reason = Target.FailureReason();
  return QStringLiteral("プリンターに出力できませんでした") + (Reason.isEmpty() ? QString() : QStringLiteral("\n") + Reason);
}

#include "printing/PrintTarget.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/RegularFile.h"
#include "platform/SafeSaveFile.h"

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

// The PDF file being written: a writer over the safe save's temporary
// file, and the painter on it, both kept between the pages of a run.
struct TPrinterPrintTarget::TFileOutput {
  explicit TFileOutput(const QString& Name) : Save(Name) {}
  mvk::TSafeSaveFile Save;
  std::unique_ptr<QPdfWriter> Writer;
  QPainter Painter;
  int Pages = 0;  // ended so far
};

TPrinterPrintTarget::TPrinterPrintTarget(QPrinter& Printer, bool RunOfPages)
    : Printer(Printer), RunOfPages(RunOfPages) {}

TPrinterPrintTarget::~TPrinterPrintTarget() {
  if (PageOpen && !File) Painter->end();
  DropFile();
}

TPrintMetrics TPrinterPrintTarget::Metrics() const { return MetricsOf(Printer); }

bool TPrinterPrintTarget::WritesFile() const {
  return Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty();
}

int TPrinterPrintTarget::CopiesWritten() const { return WritesFile() ? std::max(1, Printer.copyCount()) : 1; }

bool TPrinterPrintTarget::BeginPage(const QString& Title) {
  if (PageOpen && !EndPage()) return false;
  Reason.clear();
  if (WritesFile()) return BeginFilePage(Title);
  if (!FinishFile()) return false;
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
  const QString Name = Printer.outputFileName();
  if (File && File->Save.FileName() == Name) {
    // A PDF writer takes a new sheet for the page it starts next.
    File->Writer->setPageLayout(Printer.pageLayout());
    if (!File->Writer->newPage()) {
      Reason = Name + QStringLiteral("\n") + QStringLiteral("ファイルに書き込めませんでした。");
      DropFile();
      return false;
    }
  } else {
    if (!FinishFile()) return false;
    if (!mvk::CheckWriteTarget(Name, Reason)) {
      Reason = Name + QStringLiteral("\n") + Reason;
      return false;
    }
    File = std::make_unique<TFileOutput>(Name);
    if (!File->Save.Open()) {
      Reason = Name + QStringLiteral("\n") + File->Save.ErrorString();
      File.reset();
      return false;
    }
    File->Writer = std::make_unique<QPdfWriter>(&File->Save.Device());
    QPdfWriter& W = *File->Writer;
    W.setResolution(Printer.resolution());
    W.setPageLayout(Printer.pageLayout());
    W.setPdfVersion(static_cast<QPagedPaintDevice::PdfVersion>(Printer.pdfVersion()));
    W.setCreator(Printer.creator());
    W.setTitle(Title);
    if (!File->Painter.begin(&W)) {
      Reason = Name + QStringLiteral("\n") + QStringLiteral("ファイルに書き込めませんでした。");
      DropFile();
      return false;
    }
  }
  // Each page starts from the painter's first state.
  File->Painter.save();
  Canvas.SetTarget(&File->Painter);
  PageOpen = true;
  return true;
}

bool TPrinterPrintTarget::EndPage() {
  if (!PageOpen) return true;
  PageOpen = false;
  Canvas.SetTarget(static_cast<QPainter*>(nullptr));
  if (File) {
    File->Painter.restore();
    // A page and its copies make a file, unless the file takes a run.
    return RunOfPages || ++File->Pages < CopiesWritten() || FinishFile();
  }
  Painter->end();
  Painter.reset();
  return true;
}

bool TPrinterPrintTarget::Finish() {
  if (PageOpen && !EndPage()) return false;
  return FinishFile();
}

// The writer puts the file's last part out when its painter ends; only then
// is the whole file checked and put in place of the old one.
bool TPrinterPrintTarget::FinishFile() {
  if (!File) return true;
  File->Painter.end();
  File->Writer.reset();
  const bool Kept = File->Save.Commit();
  if (!Kept) Reason = File->Save.FileName() + QStringLiteral("\n") + File->Save.ErrorString();
  File.reset();
  return Kept;
}

// Output that is not to be kept: the old file stays as it was.
void TPrinterPrintTarget::DropFile() {
  if (!File) return;
  if (File->Painter.isActive()) File->Painter.end();
  File->Writer.reset();
  File->Save.Cancel();
  File.reset();
}

QString PrintFailureText(const TPrintTarget& Target) {
  const QString Reason = Target.FailureReason();
  return QStringLiteral("プリンターに出力できませんでした") + (Reason.isEmpty() ? QString() : QStringLiteral("\n") + Reason);
}

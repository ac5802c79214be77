#pragma once
// Where a printed page goes, and what the printer renderer knows of it: the
// device's resolution, its paper and its printable area. Three kinds: a real
// printer (CUPS through QPrinter), a PDF file (QPrinter in PDF mode) and an
// image (tests, pixel-exact).
//
// Device units follow the printer's: the drawing origin is the top-left
// corner of the printable area, y grows downwards; PhysicalHeight is the
// whole sheet's height in device pixels.

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

#include "platform/Canvas.h"

class QPrinter;

// Millimetres per inch as the printer metrics are converted (the factor the
// print frames and dash lengths have always been measured with).
inline constexpr double kMmPerInchFactor = 0.0393707;

struct TPrintMetrics {
  double PixelsPerMmX = 0.0;
  double PixelsPerMmY = 0.0;
  int DpiY = 0;               // vertical resolution in dots per inch
  int PhysicalWidth = 0;      // the sheet, device pixels
  int PhysicalHeight = 0;
  int PageWidth = 0;          // the printable area, device pixels
  int PageHeight = 0;
  int PhysicalOffsetX = 0;    // the printable area's top-left on the sheet
  int PhysicalOffsetY = 0;
  bool Landscape = false;
};

// One page target. BeginPage starts the page (the print job titled Title)
// and gives the canvas to draw on; EndPage finishes it. False when the
// device could not be opened or written.
class TPrintTarget {
 public:
  virtual ~TPrintTarget() = default;
  virtual TPrintMetrics Metrics() const = 0;
  virtual bool BeginPage(const QString& Title) = 0;
  virtual mvk::TCanvas& PageCanvas() = 0;
  virtual bool EndPage() = 0;
  // The output is complete: a file that held a run of pages is put in
  // place. False when it could not be written; nothing is then left of it.
  virtual bool Finish() { return true; }
  // How many times one print goes onto the target: a printer makes its
  // copies itself, a file holds each copy as a page of its own.
  virtual int CopiesWritten() const { return 1; }
  // Why the last BeginPage, EndPage or Finish failed, in Japanese, where
  // the target knows it.
  virtual QString FailureReason() const { return QString(); }
};

// What the user or an automation client is told when a print failed on
// Target: that nothing reached the printer, and why where Target knows.
QString PrintFailureText(const TPrintTarget& Target);

// A white page image of the sheet's size at the given resolution, with no
// unprintable margins unless given. The image is kept after EndPage.
class TImagePrintTarget : public TPrintTarget {
 public:
  TImagePrintTarget(double PixelsPerMm, double WidthMm, double HeightMm);
  TPrintMetrics Metrics() const override { return MetricsValue; }
  bool BeginPage(const QString& Title) override;
  mvk::TCanvas& PageCanvas() override { return Canvas; }
  bool EndPage() override { return true; }

  TPrintMetrics MetricsValue;
  QImage Page;
  QString Title;
  int PagesBegun = 0;

 private:
  mvk::TCanvas Canvas;
};

// The metrics of a printer's current set-up, in device pixels.
TPrintMetrics MetricsOf(QPrinter& Printer);

// A printer or PDF file as Printer is set up at each page; Printer is the
// caller's and must outlive the target. On a printer each page is a print
// job of its own, as a page of the drawing is. A file is complete when its
// page ends with its copies (CopiesWritten), unless the target was made for
// a run of pages (a batch or the group sets): then the pages all go into
// one file in order until Finish, each at the sheet Printer gives at its
// page, and a page to another file finishes the one before. The file is
// written by a PDF writer of the target's own, so the set-up dialog may run
// between pages, through the one safe save (platform/SafeSaveFile.h): a
// file that cannot be written whole (a full disk) leaves the old one as it
// was and the target says why.
class TPrinterPrintTarget : public TPrintTarget {
 public:
  explicit TPrinterPrintTarget(QPrinter& Printer, bool RunOfPages = false);
  // Unfinished output is given up; call Finish to keep it.
  ~TPrinterPrintTarget() override;
  TPrintMetrics Metrics() const override;
  bool BeginPage(const QString& Title) override;
  mvk::TCanvas& PageCanvas() override { return Canvas; }
  bool EndPage() override;
  bool Finish() override;
  int CopiesWritten() const override;
  QString FailureReason() const override { return Reason; }

 private:
  struct TFileOutput;
  QPrinter& Printer;
  QString Reason;
  bool RunOfPages;
  std::unique_ptr<TFileOutput> File;  // the open file, between pages too
  std::unique_ptr<QPainter> Painter;  // on a printer, one per page
  bool PageOpen = false;
  mvk::TCanvas Canvas;

  bool WritesFile() const;
  bool BeginFilePage(const QString& Title);
  bool FinishFile();
  void DropFile();
};

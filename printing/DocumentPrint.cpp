/*
 * Builds a print job from a drawing, places it on a target's paper and draws it, and sets up
 * QPrinter pages to match. DocumentPrintJob supplies the content with frames covering the whole
 * sheet; PrintPlacedPage then replaces frames, rotation, scale and metrics before drawing. The job
 * and the document's printer setups all take their size from DocumentSheet, so they agree on the
 * paper.
 */
#include "printing/DocumentPrint.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>

#include "core/MvkCanvasBase.h"
#include "printing/PrintFrames.h"
#include "printing/PrintRenderer.h"
#include "printing/PrinterSheet.h"

QSizeF DocumentSheet(const TMvkWorkData& Doc) {
  // An index past A5A is treated as A5A.
  const auto Paper = static_cast<TPaperSize>(std::min<int>(Doc.PaperSizeIndex, A5A));
  const double Long = PaperLongSide(Paper);
  // The sides stand in the ratio of the square root of 2: a long side of 420 gives a short one of
  // about 296.98.
  return QSizeF(Long, Long / 1.41421356237309504880);
}

TPrintJob DocumentPrintJob(const TMvkWorkData& Doc) {
  TPrintJob Job;
  for (int k = 0; k < TMvkWorkData::ListCount; ++k) Job.Lists[k] = Doc.Lists[k].get();
  Job.SurveyPoints = &Doc.SurveyPoints;
  Job.Parcels = &Doc.Parcels;
  Job.Setting = Doc.PrintSetting;
  for (int k = 1; k <= 11; ++k) Job.TextKinds[k] = Doc.CharSets[k];
  Job.ShowAsDocument(Doc);
  Job.PrintPaints = true;
  Job.SurveyGroup = Doc.SurveyGroup;
  Job.SurveyKindShown = Doc.SurveyKindShown;
  Job.SurveyLabelShown = Doc.SurveyLabelShown;
  Job.SurveyLabelKind = Doc.SurveyLabelKind;
  Job.ParcelLabelShown = Doc.ParcelLabelShown;
  Job.ParcelLabelKind = Doc.ParcelLabelKind;
  Job.SurveyLabelFill = Doc.SurveyLabelFill;
  const QSizeF Sheet = DocumentSheet(Doc);
  Job.PaperLength = static_cast<int>(std::lround(Sheet.width()));
  // Provisional frames, which hold until PrintPlacedPage sets the placed ones.
  Job.SetWholeSheetFrames(static_cast<float>(Sheet.width()), static_cast<float>(Sheet.height()));
  Job.Title = QString::fromStdString(Doc.FileName);
  return Job;
}

void SetJobMetrics(TPrintJob& Job, const TPrintMetrics& Metrics) {
  Job.PixelsPerMmX = Metrics.PixelsPerMmX;
  Job.PixelsPerMmY = Metrics.PixelsPerMmY;
  Job.PageHeight = Metrics.PhysicalHeight;
  // PrintPlacedPage places its frames with the same PaperOf, so offset and frames rest on one
  // reading of the metrics.
  Job.OffsetY = PaperOf(Metrics).OffsetY;
}

// Job is taken by value, so the caller's job keeps its own frames and scale and can be printed
// again.
bool PrintPlacedPage(TPrintTarget& Target, TPrintJob Job, TFPoint Origin, const TPrintPlacement& Placement) {
  const TPrintMetrics Metrics = Target.Metrics();
  const TPrintFrames Frames = RestingPrintFrames(PaperOf(Metrics), Origin, Placement);
  Job.Rotation = Placement.Rotation;
  Job.Scale = EffectivePrintScale(static_cast<float>(Placement.Scale));
  Job.PaperFrame = TPrintJob::TFrame{Frames.PaperTopLeft, Frames.PaperBottomRight};
  Job.AreaFrame = TPrintJob::TFrame{Frames.AreaTopLeft, Frames.AreaBottomRight};
  SetJobMetrics(Job, Metrics);
  // The first failure ends the loop, and copies already drawn are not taken back. A count of 0
  // draws nothing and still returns true.
  for (int Copy = 0; Copy < Target.CopiesWritten(); ++Copy) {
    if (!DirectPrint(Target, Job)) return false;
  }
  return true;
}

void ShowOnlyGroups(TPrintJob& Job, uint16_t Mask) {
  // Overwrites all 16 flags: Mask 0x0005 shows groups 0 and 2 and hides the rest.
  for (int g = 0; g < 16; ++g) Job.GroupShown[g] = (Mask & (1u << g)) != 0;
}

void SetupPdfPrinter(QPrinter& Printer, const QString& Path, QSizeF SheetMm) {
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(Path);
  Printer.setFullPage(true);
  // QPageSize wants the upright size, and the orientation turns it: a 420 x 297 sheet becomes 297
  // x 420 with Landscape. Passing the wide size with Landscape would turn it upright again.
  const QSizeF Portrait(std::min(SheetMm.width(), SheetMm.height()), std::max(SheetMm.width(), SheetMm.height()));
  const auto Orientation = SheetMm.width() > SheetMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
  Printer.setPageLayout(QPageLayout(QPageSize(Portrait, QPageSize::Millimeter), Orientation, QMarginsF()));
}

void SetupDocumentPdfPrinter(QPrinter& Printer, const QString& Path, const TMvkWorkData& Doc) {
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(Path);
  Printer.setFullPage(true);
  const int Long = static_cast<int>(std::lround(DocumentSheet(Doc).width()));
  Printer.setPageLayout(DrawingSheetLayout(Long, Doc.PrintPlacement.Rotation));
}

void SetDocumentSheet(QPrinter& Printer, const TMvkWorkData& Doc, QPageLayout::Orientation Orientation) {
  const int Long = static_cast<int>(std::lround(DocumentSheet(Doc).width()));
  // Only the page size is taken from this layout; the orientation comes from the caller, not from
  // the drawing's rotation.
  Printer.setPageSize(DrawingSheetLayout(Long, 0).pageSize());
  Printer.setPageOrientation(Orientation);
}

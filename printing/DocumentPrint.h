#pragma once
// Printing a drawing's page, the one way every print goes: the window's
// print command (normal, batch and group printing), the automation print
// method and mvkprint. The page is placed by the drawing's print frame (its
// lower-left corner, the scale and the rotation) on the target's paper and
// drawn by the printer renderer.
//
// A drawing printed on its own, without the main window (mvkprint, or
// automation's PDF file), prints with its own print setting, text kinds,
// shown groups and layers and survey display onto a PDF page of its sheet.

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include "core/MvkWorkData.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

class QPrinter;

// The drawing's sheet (long side across) in millimetres.
QSizeF DocumentSheet(const TMvkWorkData& Doc);

// What a drawing's page shows, taken from the drawing alone; the page's
// place is given when it is printed.
TPrintJob DocumentPrintJob(const TMvkWorkData& Doc);

// The printer's resolution and sheet height into Job.
void SetJobMetrics(TPrintJob& Job, const TPrintMetrics& Metrics);

// Prints Job's page on Target with the frames at rest at Origin by
// Placement (RestingPrintFrames on the target's paper), as many times as
// the target makes copies itself (a file keeps every copy as a page). False
// when the target could not be written (its FailureReason says why).
bool PrintPlacedPage(TPrintTarget& Target, TPrintJob Job, TFPoint Origin, const TPrintPlacement& Placement);

// The groups of a group print set: exactly the groups of Mask (bit g =
// group g) print, a group hidden in the drawing too, as the window's group
// print shows the set's groups; their layers print as the drawing shows
// them.
void ShowOnlyGroups(TPrintJob& Job, uint16_t Mask);

// Printer set up to write a PDF file of one sheet of SheetMm, without
// margins.
void SetupPdfPrinter(QPrinter& Printer, const QString& Path, QSizeF SheetMm);
// The same with the sheet the print command offers for Doc: its paper,
// upright when its print rotation is 90.
void SetupDocumentPdfPrinter(QPrinter& Printer, const QString& Path, const TMvkWorkData& Doc);
// A printer given Doc's paper in Orientation (an automation client's),
// whatever paper it was set up with.
void SetDocumentSheet(QPrinter& Printer, const TMvkWorkData& Doc, QPageLayout::Orientation Orientation);

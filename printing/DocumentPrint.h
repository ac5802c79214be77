#pragma once
// Printing a drawing on its own, without the main window: the drawing's own
// print setting, text kinds, shown groups and layers and survey display,
// both frames the whole sheet of its paper size. mvkprint and the
// automation print method use it; a PDF file is set up the same way.

#include <QSizeF>
#include <QString>

#include "core/MvkWorkData.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

class QPrinter;

// The drawing's sheet (long side across) in millimetres.
QSizeF DocumentSheet(const TMvkWorkData& Doc);

TPrintJob DocumentPrintJob(const TMvkWorkData& Doc);

// The printer's resolution and sheet height into Job.
void SetJobMetrics(TPrintJob& Job, const TPrintMetrics& Metrics);

// The groups of a group print set: exactly the groups of Mask (bit g =
// group g) print, a group hidden in the drawing too, as the window's group
// print shows the set's groups; their layers print as the drawing shows
// them.
void ShowOnlyGroups(TPrintJob& Job, uint16_t Mask);

// Printer set up to write a PDF file of one sheet of SheetMm, without
// margins.
void SetupPdfPrinter(QPrinter& Printer, const QString& Path, QSizeF SheetMm);

#pragma once
// What saving a document as an SXF file (.sfc, .p21) changes or leaves
// out of what it keeps, one line per kind with its count, for the
// question asked before the save and for the tools that convert files:
//
//   for (const QString& Line : SxfLossLines(Doc, SxfFormOf(Path))) ...  // "文字の下線（保存されません）：2個"
//
// Kinds of content the file cannot hold at all (pictures, OLE objects,
// parcels, auxiliary points) are named by the save's own list; this list
// names what the SXF writer changes on the way: dimensions written as
// their parts or read back otherwise, the look of texts, survey points
// written as figures, arrows written as polylines.

#include <QString>
#include <QStringList>

#include "files/MvkSxfWriter.h"

class TMvkWorkData;

QStringList SxfLossLines(const TMvkWorkData& Doc, TSxfForm Form);

// The whole list the save asks about: the kinds the file cannot hold, then
// SxfLossLines. SXF keeps paints as fill areas and dimensions as its own
// dimension features.
QStringList SxfSaveLossLines(const TMvkWorkData& Doc, TSxfForm Form);

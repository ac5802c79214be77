#pragma once
// What saving a document as a DXF file leaves out or changes, one line per
// kind of content with its count, for the question asked before the save
// (and what mvkdump prints when it writes a DXF file). This program's own
// DXF files keep more than the DXF entities hold (see DxfOwnApp): the lines
// name what other programs will not see.

#include <QString>
#include <QStringList>
#include <functional>

#include "files/MvkDxfWriter.h"

class TMvkData;
class TMvkWorkData;

// Empty when the file holds the whole drawing. Only what a file written
// with Options holds counts (a file of the active group says nothing of
// the other groups).
QStringList DxfLossLines(const TMvkWorkData& Doc, const TDxfWriteOptions& Options = {});

// The kinds of content that an exchange file (DXF, SXF) does not hold:
// pictures, OLE objects, survey points, parcels and auxiliary points; with
// PaintsAndDimensions also paints (left out) and dimensions (written as
// their parts). Survey points the writer keeps as figures are not named.
// Kept, when given, chooses the entities the file would hold.
QStringList ExchangeKindLossLines(const TMvkWorkData& Doc, bool PaintsAndDimensions, int SurveyPointsWritten = 0,
                                  const std::function<bool(const TMvkData&)>& Kept = {});

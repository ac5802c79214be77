#pragma once
// What saving a drawing as DXF leaves out, for the question asked before
// the export, in the same words as the Jw_cad save's question.

#include <QStringList>

class TMvkWorkData;

// One line per kind of content the DXF file cannot hold, with its count;
// empty when the entities all go into the file.
QStringList DxfLossLines(const TMvkWorkData& Doc);
// The lines and whether to save anyway.
QString DxfLossQuestion(const QStringList& Lines);

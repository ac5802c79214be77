#pragma once
// What saving a drawing as DXF or SXF leaves out, for the question asked
// before the export, in the same words as the Jw_cad save's question.

#include <QStringList>

class TMvkWorkData;

enum class TExchangeFormat { Dxf, Sxf };

// One line per kind of content the exchange file Path cannot hold, with
// its count; empty when the entities all go into the file. The SXF form
// follows Path's extension (without one, the STEP form, which keeps less).
QStringList ExchangeLossLines(const TMvkWorkData& Doc, TExchangeFormat Format, const QString& Path = {});
// The lines and whether to save anyway.
QString ExchangeLossQuestion(TExchangeFormat Format, const QStringList& Lines);
// The same for a drawing of this program's own format.
QString NativeLossQuestion(const QStringList& Lines);

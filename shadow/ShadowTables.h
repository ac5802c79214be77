#pragma once
// The cells of the two sun-shadow tables the result-table window shows:
// the conditions of the calculation and the shadow times at the measuring
// points. Row 0 is the heading row; the window adds its caption, widths
// and size for the table's tag.

#include <QPolygonF>
#include <QString>
#include <vector>

#include "core/MvkTypes.h"
#include "shadow/ShadowEngine.h"

using TShadowTableRows = std::vector<std::vector<QString>>;

// Seven rows of two cells from the parameters the calculation used.
TShadowTableRows ShadowConditionRows(const TShadowParams& Params);

// One row per point after the heading row: "No.n", the minutes in shadow
// over the minute outlines (capped at the regulation window) and one cell
// per shadowed interval; every row as long as the longest.
TShadowTableRows ShadowTimeRows(const std::vector<std::vector<QPolygonF>>& Minutes,
                                const std::vector<TFPoint>& Points, int Hokkaido);

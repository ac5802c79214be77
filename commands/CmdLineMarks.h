#pragma once
// The marks the line options panel puts on a line that the line command
// makes: a point or an arrow at its start, its end or both ends, and a text
// of its length. A one-time choice ("１回") is used up by the line.

#include <QString>

#include "core/MvkTypes.h"
#include "mainwindow/MvkServices.h"

// Makes the marks for the line A-B (logged; the caller closes the undo step
// with the line) and counts them; returns the line's work byte: 1 per point
// or arrow, 10 more for the length text. ArrowSize in tenths of a mm.
int MakeLineMarks(TCommandContext& Context, TFPoint A, TFPoint B, int32_t ArrowSize);

// The spread of the line commands' arrows (radians): the arrow angle of the
// dimension settings, 15 degrees when that holds no usable angle.
float LineArrowSpread(const TCommandContext& Context);

// The length text of a line of Length real millimetres: whole millimetres
// without decimals, else one decimal.
QString LineLengthText(Extended Length);

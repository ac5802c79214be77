#pragma once
// The built-in drawing defaults: what a document holds when no environment
// file can be read, what the shipped standard environment file
// (data/標準環境.mvi) is written from, and what repairs a value read from a
// file that the rest of the program could not use.

#include <QStringList>

#include "core/MvkNewDrawing.h"
#include "core/MvkWorkData.h"

// Puts back the built-in default of every value out of its range: the
// ranges its users index or divide with, and every range the settings
// dialog checks on OK, so that a file read never leaves the dialog unable to
// close. Layer colours, line types and switching commands (99 when not
// 1..6, 1..9, 0..27), switching tables and command write layers (99 when not
// a layer), group scales, the grid's settings (its origin within
// 10^12 mm), text-kind pens and sizes (0.5 .. 99.9 mm, spacing from
// 0), the base point, the leader's end, pens and distances (0 .. 4.0 mm), the
// dimension's sizes and options, print widths, point sizes and dash pitches
// (1..50, 1..50, 0.1 .. 99.9 mm), and the survey's pens, text kinds, group and
// blanking. Values in range stay as read. Returns what was put back, each
// named once as the user knows it ("文字種f3の高さ").
QStringList RepairEnvironmentSettings(TMvkWorkData& Doc);
// Its two parts: the group scales and layer tables, and the rest (the
// settings a drawing carries too).
QStringList RepairGroupTables(TMvkWorkData& Doc);
QStringList RepairDrawingSettings(TMvkWorkData& Doc);

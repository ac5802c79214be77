#pragma once
// The built-in drawing defaults: what a document holds when no environment
// file can be read, what the shipped standard environment file
// (data/標準環境.mvi) is written from, and what repairs a value read from a
// file that the rest of the program could not use.

#include "core/MvkWorkData.h"

// Sets every setting that the environment file holds (the fields the
// environment reader fills) to the built-in defaults; nothing else of DOC
// changes. Groups: no names, scale 1:100, group 0 the write group, every
// layer shown and pickable with layer 0 of group 0 the write layer, no layer
// colours, line types, switching commands or command write layers. Grid off
// at a 910 mm pitch. Text kinds 1..10 from 2.0 mm to 10.0 mm in "ＭＳ ゴシック".
void SetBuiltInEnvironment(TMvkWorkData& Doc);

// Puts back the built-in default of every value that is out of the range its
// users index or divide with: layer colours, line types and switching
// commands (99 when not 1..6, 1..9, 0..27), switching tables and command
// write layers (99 when not a layer), text-kind pens, the base point, leader
// pens, survey pens and text kinds, grid enumerations, non-positive or
// non-finite grid pitches and group scales, non-finite grid origins and
// dimension sizes, the dimension option bytes, and print widths, point sizes
// and dash pitches outside 1..50 and 1..999. Values in range stay as read.
void RepairEnvironmentSettings(TMvkWorkData& Doc);

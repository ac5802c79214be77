#pragma once
// The range window band (command mode 35): the window from the range start
// to the pointer, its sides turned by the canvas's axis angle, drawn in XOR
// so that drawing it twice takes it off.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "mainwindow/CommandState.h"

void RangeWindowBand(TMvkCanvasModel& Canvas, const TCommandState& State, TFPoint P);

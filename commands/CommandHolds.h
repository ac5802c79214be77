#pragma once
// What the running command holds of the drawing and of the screen, and its
// letting go: the entities it selected or marked for its steps, the steps
// it took back itself, and the marker of a point it read. The category
// switch lets go of all of it; so does a command that comes back to its
// category's first menu with nothing under way, which is where a switch
// would leave it.

#include <QPoint>

#include "core/MvkCanvasModel.h"
#include "mainwindow/MvkServices.h"

// Whether an entity of the drawing is shown selected or marked for a
// command's step.
bool AnyHeld(TMvkCanvasModel& Canvas);

// Whether the running command stands at its category's first menu with
// nothing under way: no [ESC] to step back with, no band, no snap prompt,
// no interrupt, and nothing selected or marked.
bool CommandAtRest(TCommandContext& Context);

// After a step: a command come to rest gives back the steps it took back
// (a redo no longer puts the drawing forward without it), and a step back
// to there takes off the marker of the point it read.
void SettleAtRest(TCommandContext& Context, const TItemClick& Click);

// The undone steps' entities come back as a command's end leaves the
// drawing's own (TMvkUndoLog::ReleaseUndoneMarks).
void ReleaseUndoneMarks(TCommandContext& Context);

// The marker of a point just read at Pixel: one at a time, taken off by the
// next press on the canvas, a step back to rest and the category switch.
void ShowReadMarker(TCommandContext& Context, QPoint Pixel);
void TakeOffReadMarkers(TCommandContext& Context);

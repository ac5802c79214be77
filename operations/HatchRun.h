#pragma once
// One run of the hatch command on a closed outline: hatch lines (kinds 0 to
// 4) or random points (kind 5) created in commit mode, logged for undo but
// not closed into a step (the command closes it with Label).

#include <QPoint>

#include "operations/Hatch.h"

#include "core/MvkCanvasModel.h"
class TMvkPaint;

enum class THatchOutcome {
  Done,      // entities made
  TooSmall,  // a distance below its least value: nothing made
  NoPoints,  // random points: not enough inside pixels found: nothing made
};

struct THatchRun {
  THatchOutcome Outcome = THatchOutcome::TooSmall;
  int Made = 0;
  int ListKind = 0;    // the list the entities went to
  const char* Label = "";  // the undo label of the run
};

// MousePixel seeds the random points.
THatchRun MakeHatchOrRandomPoints(TMvkCanvasModel& Canvas, const TMvkPaint& Outline, const THatchParams& Params,
                                  QPoint MousePixel);

#pragma once
// Extending and trimming lines to a reference line, circle or arc, as the
// batch mode of the extend command does for every line its fence crosses
// and for single lines.

#include <memory>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkData;
class TMvkLine;

struct TTrimResult {
  bool Changed = false;
  // The far part of a line that a circle cut twice, not yet in any list.
  std::unique_ptr<TMvkLine> Piece;
};

// Brings Line to Reference. Side is a point on the part of the line that
// stays where the reference crosses it. A reference line: the line's end
// nearer the crossing moves to it when the crossing lies beyond the line,
// the part on Side's side stays when the reference crosses the line, and
// nothing changes when the crossing lies off the reference or the lines are
// parallel or collinear. A reference circle or arc: the line is cut or
// extended at its outline. A changed line is logged as modified first.
TTrimResult TrimToReference(TMvkCanvasModel& Canvas, TMvkLine& Line, const TMvkData& Reference, TFPoint Side);

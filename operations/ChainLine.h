#pragma once
// The chain line (command mode 14): segments in angle steps counted from
// the previous segment's direction, each bend optionally rounded. The
// previous segment runs from State.SecondPoint to the bend State.StartPoint
// and is made only when the next one is given.

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "operations/LineBand.h"

class TMvkArc;
class TMvkLine;
struct TCommandState;

// The chain line's options, kept across commands.
struct TChainLineState {
  uint8_t BendMode = 0;             // 0 the bend follows the mouse, 1 it stays (前折点)
  uint8_t CornerKind = 0;           // 0 none, 1 radius in real mm, 2 radius in paper mm
  Extended CornerRadius = 0;        // real mm
  Extended CornerRadiusPaper = 0;   // paper mm
  bool PlacedInStep = false;        // a segment was just made: the next move only re-arms
};
TChainLineState& ChainLineState();

// What lbCreate made: the previous segment and, at a rounded bend, its arc.
struct TChainMade {
  TMvkLine* Line = nullptr;
  TMvkArc* Arc = nullptr;
};

// The band for P (lbPreview) or the previous segment made (lbCreate; logged,
// the caller closes the undo step with "連線引き"): the new segment's end
// is returned. A rounded bend whose tangent length exceeds either segment
// is left sharp.
TFPoint ChainLine(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                  TLineBandMode Mode, TChainMade* Made = nullptr);

#pragma once
// Erasing from the current document: one entity taken out (the undo log
// keeps it), the part of a line or circle arc between two points, and the
// selection (or everything else on the searchable layers). Each change is
// logged for undo; the callers close the step with their label.

#include <functional>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkArc;
class TMvkData;
class TMvkLine;

// Takes Data out of document list ListKind: erased from the screen and
// logged as deleted, so that the undo log owns it from then on. False when
// Data is not in that list.
bool EraseEntity(TMvkCanvasModel& Canvas, TMvkData& Data, int ListKind);

// What a partial erase did.
enum class TPartialErase {
  Refused,    // a cut point off the entity or both cuts at one place: unchanged
  Whole,      // the cuts were its ends: taken out (logged as deleted)
  Shortened,  // one cut at an end: that end moved to the other cut
  Split,      // two inner cuts: the entity keeps one side, Piece the other
};
struct TPartialEraseResult {
  TPartialErase Kind = TPartialErase::Refused;
  TMvkData* Piece = nullptr;  // the new entity of a split, in the same list
};

// Erases the part of Line between First and Second (points on or beside
// it, taken to their feet on the line). A cut that is not exactly an end
// must fall strictly inside the line. The line goes to state 0.
TPartialEraseResult PartialEraseLine(TMvkCanvasModel& Canvas, TMvkLine& Line, TFPoint First, TFPoint Second);
// Erases the part of a circle or circle arc between the directions of First
// and Second from its centre. A full circle loses the part counter-clockwise
// from First to Second (the long way when Second comes first); an arc loses
// the part between the two cuts, taken in order from its start, and each
// cut must lie within its range. Ellipses are refused.
TPartialEraseResult PartialEraseArc(TMvkCanvasModel& Canvas, TMvkArc& Arc, TFPoint First, TFPoint Second);

// Whether group Group and its layer Layer may be erased by the inverted erase.
using TLayerTest = std::function<bool(int Group, int Layer)>;
// Lists 1 to 8: not inverted, every selected entity is taken out; inverted,
// selected entities become normal again and every other entity on a
// searchable layer is taken out, hidden or not. Counts receives the
// entities taken out per list kind.
void EraseSelection(TMvkCanvasModel& Canvas, bool Inverse, const TLayerTest& Searchable, int (&Counts)[10]);

// The direction of P from Centre, counter-clockwise from +X, in [0, 2pi).
Extended DirectionFrom(TFPoint Centre, TFPoint P);
// Angle brought into [0, 2pi).
Extended FoldTurn(Extended Angle);

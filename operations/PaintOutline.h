#pragma once
// The closed outline that the paint and hatch commands build by picking
// the drawing's lines and arcs one after another (command mode 6): the
// region being built with its parts, the part of the latest pick, the
// picked entities and the clicks that chose each part's side.
//
// Ownership: the outline's parts are fresh copies owned by the region or
// by the pending part; the picked entities are the drawing's own and are
// only referred to, never changed or freed. The category switch ends an
// outline through EndPaintOutline. One outline is built at a time, so one
// is kept for the program.

#include <memory>
#include <vector>

#include "core/MvkTypes.h"

#include "core/MvkCanvasModel.h"
class TMvkData;
class TMvkList;
class TMvkPaint;

// The command mode of an outline being picked, or of a closed hatch
// outline kept for another run; it draws no rubber band.
inline constexpr int32_t kPaintOutlineMode = 6;

struct TPaintOutline {
  std::unique_ptr<TMvkPaint> Region;  // null when no outline is under way
  std::unique_ptr<TMvkData> Part;     // the part of the latest pick, not yet in Region
  std::vector<TMvkData*> Picks;       // the drawing's entities, in pick order
  TMvkData* LastPick = nullptr;       // the entity picked last after the first
  std::vector<TFPoint> Clicks;        // one per part: the click that kept its side
  // A closed hatch outline kept after a run, so that Esc can take the
  // hatch back and show the outline again for another run.
  std::unique_ptr<TMvkPaint> Kept;
  // Drops everything but the kept outline (the picks are only forgotten).
  void Clear();
};

TPaintOutline& PaintOutline();

// A new region with the canvas's current group, layer, paint colour and
// brush, both points at (0, 0).
std::unique_ptr<TMvkPaint> NewOutlineRegion(const TMvkCanvasModel& Canvas);
// A part copied from a line or arc of the drawing (points as shown, at
// scale 1): group 0, layer 0, selected, colour 1, line type 1 for a first
// part and 2 for any other. Null for other kinds.
std::unique_ptr<TMvkData> OutlinePartOf(const TMvkData& Entity, bool FirstPart);
// Joins two parts at their corner; false when they cannot be joined. Two
// straight parts meet where their lines cross, wherever each was picked:
// First keeps its corner with Before (the part before it; null for the
// first part of an outline, which keeps its end farther from the crossing)
// and ends at the crossing, and Second starts there, running to its end
// farther from it; an outline of lines is so the polygon of the
// consecutive crossings of the lines picked. A part that is an arc joins as
// the corner command does, the picks telling which part of each remains
// (no merge of collinear lines, nothing logged).
bool JoinOutlineParts(TMvkCanvasModel& Canvas, TMvkData& First, TFPoint FirstClick, TMvkData& Second,
                      TFPoint SecondClick, const TMvkData* Before);
// Where the outline closes on its first part: the end of First that is not
// its corner with Next (the part after it) is moved to Corner.
void CloseOnFirstPart(TMvkData& First, const TMvkData& Next, TFPoint Corner);

// Draws the outline's parts (shown selected); a repaint calls it again.
void DrawPaintOutline(TMvkCanvasModel& Canvas);
// The outline under way and the kept one are dropped, and the screen
// painted again when an outline was shown.
void EndPaintOutline(TMvkCanvasModel& Canvas);

// Puts Region into the current document's paints (bucket of its group and
// layer, logged as added) with the canvas's paint colour and, for
// Hollow, brush style 1, else the canvas's brush.
TMvkPaint* InsertOutlineRegion(TMvkCanvasModel& Canvas, std::unique_ptr<TMvkPaint> Region, bool Hollow);

// Follows the chain of touching lines and arcs of Start's group and layer
// (its line type and colour, or auxiliary lines of any colour) from
// Start's end until it comes back to Start, appending one part per entity
// to Region and the entities to Used. False when the chain does not close;
// each entity is used once, so a chain that runs into another loop ends.
bool ChainOutline(const TMvkList* Lines, const TMvkList* Arcs, const TMvkData& Start, TMvkPaint& Region,
                  std::vector<TMvkData*>& Used);

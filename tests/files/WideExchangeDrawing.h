#pragma once
// Drawings made at random that set every field the dump prints for the
// kinds the exchange formats carry, for the trips through them over many
// seeds: every display state of groups and layers (a current group and a
// write layer in each), groups at every scale and empty groups among them
// (the current group too), group and layer names with leading blanks, of
// blanks only and of their full length, and names of other programs'
// fields cut inside a double-byte character, with stray bytes, quotes,
// backslashes, carets and tabs, points, arrows, lines, polylines (of one
// segment too) in every pen, arcs (whole and open, circular and flattened,
// longer across than along their tilt, tilted, from any start),
// texts with the characters other formats give a meaning ("\", "^", "%%",
// "\U+0041", "\M+1815A", tabs, line ends, stray bytes; empty and blank
// ones), paints (solid, hatched and hollow, outlined by
// lines or a whole circle or ellipse), sun-shadow lines with their
// heights, pictures, OLE objects, sub-kinds 0..3, states the window gives
// (shown, selected, remembered) and tags on all of them, survey points
// with their labels and parcels over them, dimensions of every kind in
// every other drawing, a memo and registered layer-state patterns, and a
// table of text kinds of every pen, size and font (spacings below 0 among
// them, as one-point texts have them too). The same seed gives the same
// drawing.

#include <cstdint>
#include <memory>

#include "core/MvkWorkData.h"

std::unique_ptr<TMvkWorkData> WideExchangeDrawing(uint32_t Seed);

// The drawing a read goes into, as a new window's drawing with Original's
// paper and text kinds: every group and layer shown, group 0 and its layer 0
// the write group and layer.
std::unique_ptr<TMvkWorkData> TripTarget(const TMvkWorkData& Original);

#pragma once
// What the tests of trips through the exchange formats (SXF, DXF, Jw_cad)
// share: one drawing with every dimension kind, texts at base points 1-9
// with an underline, a fill, spacing, a text kind and italics, line types
// 1-10 and an ellipse, in group 0 at 1:1 and group 1 at 1:5000 (each
// entity on a layer of its own within its list); and the differences
// between the dumps (tools/mvkdump/MvkDump.h) of two drawings; and
// drawings made at random for the trips over many seeds.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/MvkWorkData.h"

std::unique_ptr<TMvkWorkData> ExchangeTripDrawing();

// A drawing made at random from Seed, as a user might make it: layer and
// group names of digits, kana, kanji and symbols (some beginning with a
// digit), groups at several scales, one group with all 16 layers in use,
// texts of every kind (one-point ones with their own sizes and fonts),
// vertical ones, every base point, style, filled box and pen, points and
// lines in every pen (some lines of hatching), arcs, a drawing memo, and
// in every other drawing the dimensions of ExchangeTripDrawing in a
// random group. The same seed gives the same drawing.
std::unique_ptr<TMvkWorkData> RandomExchangeDrawing(uint32_t Seed);

// Every difference as "kind.field" ("text.anchor", "size.kind",
// "size.arrow.spread" for a part, "size.parts" when the parts differ);
// "<kind>.gone" and "<kind>.new" for entities in one drawing only, and
// "size.gone" for the entities that a dimension gone from the same layer
// became; "layer.names", "group.names", "group.scale" and "memo". Entities are matched by list,
// group and layer; numbers agree within 0.002. SXF_LOSSES_DEBUG in the
// environment prints each differing pair.
std::set<std::string> DumpDifferences(const TMvkWorkData& First, const TMvkWorkData& Last);

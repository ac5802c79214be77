#pragma once
// What the tests of trips through the exchange formats (SXF, DXF, Jw_cad)
// share: one drawing with every dimension kind, texts at base points 1-9
// with an underline, a fill, spacing, a text kind and italics, line types
// 1-10 and an ellipse, in group 0 at 1:1 and group 1 at 1:5000 (each
// entity on a layer of its own within its list); and the differences
// between the dumps (tools/mvkdump/MvkDump.h) of two drawings.

#include <memory>
#include <set>
#include <string>

#include "core/MvkWorkData.h"

std::unique_ptr<TMvkWorkData> ExchangeTripDrawing();

// Every difference as "kind.field" ("text.anchor", "size.kind",
// "size.arrow.spread" for a part, "size.parts" when the parts differ);
// "<kind>.gone" and "<kind>.new" for entities in one drawing only, and
// "size.gone" for the entities that a dimension gone from the same layer
// became; "layer.names" and "group.scale". Entities are matched by list,
// group and layer; numbers agree within 0.002. SXF_LOSSES_DEBUG in the
// environment prints each differing pair.
std::set<std::string> DumpDifferences(const TMvkWorkData& First, const TMvkWorkData& Last);

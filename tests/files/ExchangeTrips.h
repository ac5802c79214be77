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
#include <vector>

#include <QString>

#include "TripDice.h"
#include "core/MvkText.h"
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

// A text of S at random: its place, kind (its own sizes and font for
// kind 0), angle, pen, writing direction, style, fill and base point.
std::unique_ptr<TMvkText> RandomTripText(TTripDice& R, const TMvkWorkData& D, const std::string& S, uint8_t L,
                                         uint8_t G);

// One dimension of each kind and placement, each on a layer of its own
// (layers 0..10 of Group), as ExchangeTripDrawing has them.
void AddTripDimensions(TMvkWorkData& Doc, uint8_t Group);

// Every difference as "kind.field" ("text.anchor", "size.kind",
// "size.arrow.spread" for a part, "size.parts" when the parts differ);
// "<kind>.gone" and "<kind>.new" for entities in one drawing only. The entities that a
// dimension gone from their layer became are that dimension ("size.gone"),
// its value's text with them; the figures on a
// new layer "測点" are "survey.figures". Then "layer.names" (but for that
// layer), "group.names", "group.scale", "memo" and those of NameChanges. Entities (survey points
// and parcels too) are matched by list, group and layer, pairs with the
// fewest fields apart first; numbers agree within 0.002, angles, tilts and
// arrows' directions a full turn apart; arcs compare in one form of those
// that draw them alike (a circle's tilt turns its angles, an open arc's
// angles lie in one turn). An entity's state and tag must come back 0: a
// read gives no entity the window's marks. SXF_LOSSES_DEBUG in the
// environment prints each differing pair.
std::set<std::string> DumpDifferences(const TMvkWorkData& First, const TMvkWorkData& Last);
// The same from the entities' differences that EntityDifferences gave for
// First and Last: pairing the entities is most of the work, done once where
// a test also counts them.
std::set<std::string> DumpDifferences(const TMvkWorkData& First, const TMvkWorkData& Last,
                                      const std::vector<std::set<std::string>>& Entities);

// "group.state" and "layer.state" when the groups or layers are shown,
// shown only or hidden otherwise (the write group and layers are shown);
// "write.place" when the write group or a group's write layer differs (a
// group without one writes to its layer 0, a drawing without one to
// group 0).
std::set<std::string> StateDifferences(const TMvkWorkData& First, const TMvkWorkData& Last);

// The same one by one, for counting: a set of differences for each pair
// of entities that differ (with "text.style.bold" and the like besides
// "text.style" for each look that differs), {"<kind>.gone"} or {"<kind>.new"} for each
// entity in one drawing only (nothing for the parts of a dimension gone
// from their layer, {"survey.figures"} for each figure on the survey
// points' layer); and one for each group or layer shown otherwise and
// each write place moved.
std::vector<std::set<std::string>> EntityDifferences(const TMvkWorkData& First, const TMvkWorkData& Last);
// One for each layer and group whose name differs ("layer.name",
// "group.name"; not the new layer of the survey points' figures) and each
// registered layer-state pattern lost ("pattern.gone"), of other states
// ("pattern.states") or of another caption ("pattern.caption").
std::vector<std::set<std::string>> NameChanges(const TMvkWorkData& First, const TMvkWorkData& Last);
std::vector<std::set<std::string>> StateChanges(const TMvkWorkData& First, const TMvkWorkData& Last);

// The lines of Box ("…：N個") whose N is not the number of Changed that
// hold a difference the line names (the table in ExchangeTrips.cpp), each
// with the number that did change; lines that count what other programs
// show otherwise are left out.
std::vector<std::string> MiscountedLines(const std::vector<std::set<std::string>>& Changed, const QString& Box);

// The differences of Found that no line of Box names: each difference may
// be named by the lines (of any format, each words its own) that begin as
// the table in ExchangeTrips.cpp says.
std::vector<std::string> UnnamedDifferences(const std::set<std::string>& Found, const QString& Box);

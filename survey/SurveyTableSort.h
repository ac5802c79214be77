#pragma once
// The list-wide operations of the survey point table: sorting its rows by
// number, name or kind, and marking rows by a name query. Rows move whole,
// their numbers with them, so that sorting back by number gives every point
// its own row again and the parcels keep pointing at the right points.

#include "survey/SurveySelection.h"
#include "survey/SurveyTable.h"

namespace survey {

// Sorts rows 1.. by column Col (ColNumber, ColName or ColKind); nothing
// happens for another column or the one already sorted. Numbers compare
// as numbers; names and kinds in the locale's order ignoring case, an
// empty cell as "zzz". Rows with equal keys keep their order.
void SortSurveyRows(TSurveyTable& Table, int Col);

// Marks (Query.Add) or unmarks the rows whose name the query acts on;
// returns how many rows changed.
int MarkRowsByName(TSurveyTable& Table, const TNameQuery& Query);

}  // namespace survey

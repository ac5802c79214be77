#pragma once
// The list-wide operations of the survey point table: sorting its rows by
// number, name or kind, marking rows by a name or attribute query, and the
// bulk edit of the marked rows. Rows move whole,
// their numbers with them, so that sorting back by number gives every point
// its own row again and the parcels keep pointing at the right points.

#include <optional>
#include <string>

#include "survey/SurveySelection.h"
#include "survey/SurveyTable.h"

namespace survey {

// Sorts rows 1.. by column Col (ColNumber, ColName or ColKind); nothing
// happens for another column or the one already sorted. Numbers compare
// as numbers; names and kinds in the locale's order ignoring case, an
// empty cell as "zzz". Rows with equal keys keep their order.
void SortSurveyRows(TSurveyTable& Table, int Col);
// Whether sorting by Col would do anything.
bool SortChangesRows(const TSurveyTable& Table, int Col);

// Marks (Query.Add) or unmarks the rows whose name the query acts on;
// returns how many rows changed.
int MarkRowsByName(TSurveyTable& Table, const TNameQuery& Query);

// The same for the attribute query over the rows' texts: the mark and kind
// cells against the chosen item's index, the marker cell against the text.
int MarkRowsByAttribute(TSurveyTable& Table, const TAttributeQuery& Query);

// The bulk edit of the marked rows: each ticked item of Edit written into
// its cell, the size as the table keeps it ("%3.1f", whatever form of the
// number was typed). Returns the rows changed.
int EditMarkedRows(TSurveyTable& Table, const TBulkEdit& Edit);

// What the bulk edit dialog starts with, read from Row: the mark, kind and
// digits cells as item indexes; empty when one of them is no whole number.
struct TRowAttributes {
  int Mark = 0;
  std::string Size;
  int Kind = 0;
  std::string Sign;
  int Digits = 0;
};
std::optional<TRowAttributes> RowAttributes(const TSurveyTable& Table, int Row);

}  // namespace survey

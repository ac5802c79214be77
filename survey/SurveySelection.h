#pragma once
// What the survey point queries and attribute dialogs decide, without the
// dialogs: whether a point's name or attributes answer a query, the bulk
// attribute edit of one point, and the single-point dialog's nine rows
// read from and written back into a point.

#include <array>
#include <optional>
#include <string>

#include "core/MvkServey.h"
#include "survey/SurveyPlacement.h"

namespace survey {

// The name query ("測点名選択クエリ"): the name begins with Pattern1 (or
// Pattern2 with UseSecond), case-sensitive or not; Include acts on the
// points that match, otherwise on those that match neither.
struct TNameQuery {
  std::string Pattern1, Pattern2;  // CP932, trimmed
  bool CaseSensitive = true;
  bool UseSecond = false;
  bool Include = true;
  bool Add = true;  // the points acted on are selected, else deselected
};
bool NameQueryActs(const TNameQuery& Query, const std::string& Name);

// The attribute query ("属性選択クエリー"): Item 0 the mark, 1 the kind, 2 the
// marker; Index the list item chosen (mark or kind value, -1 none), Text
// the marker typed or chosen.
struct TAttributeCondition {
  int Item = 0;
  int Index = -1;
  std::string Text;
};
struct TAttributeQuery {
  TAttributeCondition First, Second;
  int Join = 0;  // 0 "の" (the first alone), 1 "又は", 2 "且つ"
  bool Add = true;
};
bool AttributeQueryActs(const TAttributeQuery& Query, const TMvkServey& Point);

// The ticked items of the bulk edit ("測点属性の一括編集").
struct TBulkEdit {
  std::optional<uint8_t> Mark;
  std::optional<uint8_t> SizeTenths;
  std::optional<uint8_t> Kind;
  std::optional<std::string> Marker;
  std::optional<int> Digits;
  // Nothing chosen to change.
  bool Empty() const { return !Mark && !SizeTenths && !Kind && !Marker && !Digits; }
};
// Applies Edit to Point; a changed marker or elevation label gets a new box
// at the point's position.
void ApplyBulkEdit(const TBulkEdit& Edit, const TSurveyLabelStyle& Style, TMvkServey& Point);
// The size typed (a number, in 0..25.5) as tenths, halves to even; empty
// for a text that is no such number.
std::optional<uint8_t> MarkSizeTenths(const std::string& Text);

// The single-point dialog's rows: 0 name, 1 X, 2 Y, 3 elevation, 4 mark,
// 5 size, 6 kind, 7 marker, 8 memo (CP932).
using TPointRows = std::array<std::string, 9>;
TPointRows PointRows(const TMvkServey& Point);
// Writes the rows back; false, with the point untouched and Row the first
// row at fault, when X, Y or the elevation is no number or wider than the
// tables print it (coordinates beyond ±9999999.999 m, elevations beyond
// ±9999.999 m), the size no size,
// the mark outside 0..12 or the kind outside 0..KindCount - 1.
bool StorePointRows(const TPointRows& Rows, int KindCount, TMvkServey& Point, int& Row);

}  // namespace survey

/*
 * Works on the table in place, with row 0 as the title row that no loop here touches. Sorting
 * first builds a list of row indexes in key order and then lets the table move its rows by that
 * list. Marking and bulk editing are linked through the row mark cell: the two marking functions
 * set or clear it from a query, and the edit writes only to rows that carry it.
 */
#include "survey/SurveyTableSort.h"

#include <QCollator>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/Cp932.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// A row without a number sorts after every numbered one.
long long NumberKey(const std::string& Text) {
  // The whole text must be a number apart from blanks around it: "  12 " gives 12, while "12a" and
  // an empty cell give LLONG_MAX and go last.
  const char* Begin = Text.c_str();
  char* End = nullptr;
  const long long N = std::strtoll(Begin, &End, 10);
  if (End == Begin) return LLONG_MAX;
  while (*End == ' ') ++End;
  return *End == '\0' ? N : LLONG_MAX;
}

// Row indexes 1.. of Table in the order of their keys; equal keys keep
// their order.
std::vector<int> OrderByNumber(const TSurveyTable& Table) {
  std::vector<int> Order;
  for (int Row = 1; Row < Table.RowCount(); ++Row) Order.push_back(Row);
  std::stable_sort(Order.begin(), Order.end(), [&Table](int A, int B) {
    // Compares the parsed values, as text would put "10" before "9".
    return NumberKey(Table.Cell(ColNumber, A)) < NumberKey(Table.Cell(ColNumber, B));
  });
  return Order;
}

std::vector<int> OrderByText(const TSurveyTable& Table, int Col) {
  QCollator Collator;
  Collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::pair<QString, int>> Keyed;
  for (int Row = 1; Row < Table.RowCount(); ++Row) {
    const std::string& Cell = Table.Cell(Col, Row);
    // Each key is converted once here and not again in every comparison; "zzz" moves unnamed rows
    // behind ordinary Latin names.
    Keyed.emplace_back(Cell.empty() ? QStringLiteral("zzz") : mvk::Cp932ToQString(Cell), Row);
  }
  std::stable_sort(Keyed.begin(), Keyed.end(),
                   [&Collator](const auto& A, const auto& B) { return Collator.compare(A.first, B.first) < 0; });
  std::vector<int> Order;
  for (const auto& Entry : Keyed) Order.push_back(Entry.second);
  return Order;
}

}  // namespace

bool SortChangesRows(const TSurveyTable& Table, int Col) {
  return Col != Table.SortCol && (Col == ColNumber || Col == ColName || Col == ColKind);
}

void SortSurveyRows(TSurveyTable& Table, int Col) {
  if (!SortChangesRows(Table, Col)) return;
  Table.ReorderRows(Col == ColNumber ? OrderByNumber(Table) : OrderByText(Table, Col));
  // SortChangesRows compares against this column, so a second sort by it returns early.
  Table.SortCol = Col;
}

int MarkRowsByName(TSurveyTable& Table, const TNameQuery& Query) {
  int Changed = 0;
  for (int Row = 1; Row < Table.RowCount(); ++Row) {
    // A row already in the wanted state is passed over, so the count holds real changes only.
    if (!NameQueryActs(Query, Table.Cell(ColName, Row)) || Table.IsMarked(Row) == Query.Add) continue;
    Table.SetCell(ColRowMark, Row, Query.Add ? std::string("_") : std::string());
    Table.HasSelection = true;
    ++Changed;
  }
  return Changed;
}

namespace {

bool RowAnswers(const TSurveyTable& Table, int Row, const TAttributeCondition& C) {
  switch (C.Item) {
    // Compared as text, so the cell must read exactly like the index: "3" matches 3, but " 3" or
    // "03" does not.
    case 0: return Table.Cell(ColMark, Row) == std::to_string(C.Index);
    case 1: return Table.Cell(ColKind, Row) == std::to_string(C.Index);
    case 2: return Table.Cell(ColSign, Row) == C.Text;
    default: return false;
  }
}

bool RowActedOn(const TSurveyTable& Table, int Row, const TAttributeQuery& Q) {
  const bool First = RowAnswers(Table, Row, Q.First);
  if (Q.Join == 0) return First;
  const bool Second = RowAnswers(Table, Row, Q.Second);
  // Join 0 has used the first condition alone; 1 means either one, and any other value means both.
  return Q.Join == 1 ? First || Second : First && Second;
}

std::optional<int> WholeNumber(const std::string& Text) {
  const char* Begin = Text.c_str();
  while (*Begin == ' ') ++Begin;
  char* End = nullptr;
  const long N = std::strtol(Begin, &End, 10);
  // The range is checked before the cast to int, which could otherwise alter the value.
  if (End == Begin || N < INT_MIN || N > INT_MAX) return std::nullopt;
  while (*End == ' ') ++End;
  if (*End != '\0') return std::nullopt;
  return static_cast<int>(N);
}

}  // namespace

int MarkRowsByAttribute(TSurveyTable& Table, const TAttributeQuery& Query) {
  int Changed = 0;
  for (int Row = 1; Row < Table.RowCount(); ++Row) {
    if (!RowActedOn(Table, Row, Query) || Table.IsMarked(Row) == Query.Add) continue;
    Table.SetCell(ColRowMark, Row, Query.Add ? std::string("_") : std::string());
    Table.HasSelection = true;
    ++Changed;
  }
  return Changed;
}

int EditMarkedRows(TSurveyTable& Table, const TBulkEdit& Edit) {
  int Changed = 0;
  for (int Row = 1; Row < Table.RowCount(); ++Row) {
    if (!Table.IsMarked(Row)) continue;
    if (Edit.Mark) Table.SetCell(ColMark, Row, std::to_string(*Edit.Mark));
    // The size arrives as a whole number of tenths: 25 is written as "2.5".
    if (Edit.SizeTenths) Table.SetCell(ColSize, Row, Format("%3.1f", *Edit.SizeTenths / 10.0));
    if (Edit.Kind) Table.SetCell(ColKind, Row, std::to_string(*Edit.Kind));
    if (Edit.Marker) Table.SetCell(ColSign, Row, *Edit.Marker);
    if (Edit.Digits) Table.SetCell(ColDigits, Row, std::to_string(*Edit.Digits));
    // Counts every marked row, even when Edit holds no item or the cells already had these values.
    ++Changed;
  }
  return Changed;
}

std::optional<TRowAttributes> RowAttributes(const TSurveyTable& Table, int Row) {
  if (Row < 1 || Row >= Table.RowCount()) return std::nullopt;
  const auto Mark = WholeNumber(Table.Cell(ColMark, Row));
  const auto Kind = WholeNumber(Table.Cell(ColKind, Row));
  const auto Digits = WholeNumber(Table.Cell(ColDigits, Row));
  // Size and sign are handed on as text, so only the three index cells can make the result empty.
  if (!Mark || !Kind || !Digits) return std::nullopt;
  return TRowAttributes{*Mark, Table.Cell(ColSize, Row), *Kind, Table.Cell(ColSign, Row), *Digits};
}

}  // namespace survey

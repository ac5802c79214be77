#include "survey/SurveyTableSort.h"

#include <QCollator>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/Cp932.h"

namespace survey {

namespace {

// A row without a number sorts after every numbered one.
long long NumberKey(const std::string& Text) {
  const char* Begin = Text.c_str();
  char* End = nullptr;
  const long long N = std::strtoll(Begin, &End, 10);
  if (End == Begin) return LLONG_MAX;
  while (*End == ' ') ++End;
  return *End == '\0' ? N : LLONG_MAX;
}

void SortByNumber(std::vector<TRow>& Rows) {
  std::stable_sort(Rows.begin(), Rows.end(),
                   [](const TRow& A, const TRow& B) { return NumberKey(A[ColNumber]) < NumberKey(B[ColNumber]); });
}

void SortByText(std::vector<TRow>& Rows, int Col) {
  QCollator Collator;
  Collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::pair<QString, TRow>> Keyed;
  Keyed.reserve(Rows.size());
  for (TRow& Row : Rows) {
    const std::string& Cell = Row[static_cast<std::size_t>(Col)];
    Keyed.emplace_back(Cell.empty() ? QStringLiteral("zzz") : mvk::Cp932ToQString(Cell), std::move(Row));
  }
  std::stable_sort(Keyed.begin(), Keyed.end(),
                   [&Collator](const auto& A, const auto& B) { return Collator.compare(A.first, B.first) < 0; });
  for (std::size_t i = 0; i < Rows.size(); ++i) Rows[i] = std::move(Keyed[i].second);
}

}  // namespace

void SortSurveyRows(TSurveyTable& Table, int Col) {
  if (Col == Table.SortCol || (Col != ColNumber && Col != ColName && Col != ColKind)) return;
  std::vector<TRow> Rows;
  for (int Row = 1; Row < Table.RowCount(); ++Row) Rows.push_back(Table.RowAt(Row));
  if (Col == ColNumber) {
    SortByNumber(Rows);
  } else {
    SortByText(Rows, Col);
  }
  for (std::size_t i = 0; i < Rows.size(); ++i) Table.SetRowAt(static_cast<int>(i) + 1, Rows[i]);
  Table.SortCol = Col;
}

int MarkRowsByName(TSurveyTable& Table, const TNameQuery& Query) {
  int Changed = 0;
  for (int Row = 1; Row < Table.RowCount(); ++Row) {
    if (!NameQueryActs(Query, Table.Cell(ColName, Row)) || Table.IsMarked(Row) == Query.Add) continue;
    Table.SetCell(ColRowMark, Row, Query.Add ? std::string("_") : std::string());
    Table.HasSelection = true;
    ++Changed;
  }
  return Changed;
}

}  // namespace survey

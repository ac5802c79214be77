// Sorting the survey point table and marking its rows by a name query.

#include <gtest/gtest.h>

#include "survey/SurveyTableSort.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// Rows 1.. numbered and named as given.
TSurveyTable TableOf(std::initializer_list<std::pair<const char*, const char*>> Rows) {
  TSurveyTable T;
  T.SetRowCount(static_cast<int>(Rows.size()) + 1);
  int Row = 1;
  for (const auto& [Number, Name] : Rows) {
    T.SetCell(ColNumber, Row, Number);
    T.SetCell(ColName, Row, U(Name));
    ++Row;
  }
  return T;
}

std::vector<std::string> Column(const TSurveyTable& T, int Col) {
  std::vector<std::string> Out;
  for (int Row = 1; Row < T.RowCount(); ++Row) Out.push_back(T.Cell(Col, Row));
  return Out;
}

}  // namespace

// Numbers of five digits sort as numbers, and each row keeps its number.
TEST(SurveyTableSort, ByNumberComparesNumbersAndKeepsThem) {
  TSurveyTable T = TableOf({{"20000", "D"}, {"  10", "B"}, {"10000", "C"}, {"   9", "A"}});
  T.SortCol = ColName;
  SortSurveyRows(T, ColNumber);
  EXPECT_EQ(Column(T, ColNumber), (std::vector<std::string>{"   9", "  10", "10000", "20000"}));
  EXPECT_EQ(Column(T, ColName), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(T.SortCol, ColNumber);
}

TEST(SurveyTableSort, ByNameAndBackRestoresTheNumberOrder) {
  TSurveyTable T = TableOf({{"   1", "b"}, {"   2", ""}, {"   3", "A"}, {"   4", "C"}});
  T.SetCell(ColRowMark, 3, "_");
  SortSurveyRows(T, ColName);
  // Case is ignored; a row without a name sorts as "zzz".
  EXPECT_EQ(Column(T, ColName), (std::vector<std::string>{"A", "b", "C", ""}));
  EXPECT_EQ(Column(T, ColNumber), (std::vector<std::string>{"   3", "   1", "   4", "   2"}));
  EXPECT_EQ(T.Cell(ColRowMark, 1), "_");  // the mark goes with its row
  const auto Sorted = Column(T, ColName);
  SortSurveyRows(T, ColName);  // already sorted by name: nothing happens
  EXPECT_EQ(Column(T, ColName), Sorted);
  SortSurveyRows(T, ColX);  // not a sort column
  EXPECT_EQ(T.SortCol, ColName);
  SortSurveyRows(T, ColNumber);
  EXPECT_EQ(Column(T, ColNumber), (std::vector<std::string>{"   1", "   2", "   3", "   4"}));
  EXPECT_EQ(T.Cell(ColRowMark, 3), "_");
}

TEST(SurveyTableSort, NameQueryMarksOnlyTheMatchingRows) {
  TSurveyTable T = TableOf({{"   1", "Pt-1"}, {"   2", "PT-2"}, {"   3", "P1"}, {"   4", ""}});
  TNameQuery Q;
  Q.Pattern1 = "pt";
  Q.CaseSensitive = true;
  EXPECT_EQ(MarkRowsByName(T, Q), 0);
  EXPECT_FALSE(T.HasSelection);
  Q.CaseSensitive = false;
  EXPECT_EQ(MarkRowsByName(T, Q), 2);
  EXPECT_EQ(Column(T, ColRowMark), (std::vector<std::string>{"_", "_", "", ""}));
  EXPECT_EQ(T.SelCount(), 2);
  EXPECT_TRUE(T.HasSelection);
  // Removing from the selection the rows that do not match: none is marked.
  Q.Include = false;
  Q.Add = false;
  EXPECT_EQ(MarkRowsByName(T, Q), 0);
  EXPECT_EQ(T.SelCount(), 2);
  // "を含まない" also acts on the row without a name.
  Q.Add = true;
  EXPECT_EQ(MarkRowsByName(T, Q), 2);
  EXPECT_EQ(T.SelCount(), 4);
}

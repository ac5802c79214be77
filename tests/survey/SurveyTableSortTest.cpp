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

namespace {

TSurveyTable AttributeTable() {
  TSurveyTable T;
  const struct {
    const char* Mark;
    const char* Kind;
    const char* Sign;
  } Rows[] = {{"3", "5", "KUI"}, {"3", "1", ""}, {"0", "5", ""}, {"1", "2", "KUI"}};
  int Row = 1;
  for (const auto& R : Rows) {
    PutPoint(T, Row, "P", Row, Row);
    T.SetCell(ColMark, Row, R.Mark);
    T.SetCell(ColKind, Row, R.Kind);
    T.SetCell(ColSign, Row, R.Sign);
    ++Row;
  }
  return T;
}

std::vector<int> MarkedRows(const TSurveyTable& T) {
  std::vector<int> Out;
  for (int Row = 1; Row < T.RowCount(); ++Row) {
    if (T.IsMarked(Row)) Out.push_back(Row);
  }
  return Out;
}

}  // namespace

// Conditions compare the cells' texts: the mark and kind with the chosen
// item's index, the marker with the text; "の", "又は" and "且つ" join them.
TEST(SurveyTableQuery, AttributeQueryMarksTheRowsItsConditionsHoldFor) {
  const TAttributeCondition Kind5{1, 5, ""};
  const TAttributeCondition Mark3{0, 3, ""};
  const TAttributeCondition Kui{2, -1, "KUI"};
  const TAttributeCondition NoSign{2, -1, ""};
  const struct {
    TAttributeQuery Query;
    std::vector<int> Marked;
  } Cases[] = {
      {{Kind5, Mark3, 0, true}, {1, 3}},
      {{Kind5, Mark3, 1, true}, {1, 2, 3}},
      {{Kind5, Mark3, 2, true}, {1}},
      {{Kui, Mark3, 0, true}, {1, 4}},
      // An empty marker also matches the empty rows after the points.
      {{NoSign, Kind5, 0, true}, {2, 3, 5}},
  };
  for (const auto& C : Cases) {
    TSurveyTable T = AttributeTable();
    std::vector<int> Marked = C.Marked;
    if (Marked.back() == 5) {
      for (int Row = 6; Row < T.RowCount(); ++Row) Marked.push_back(Row);
    }
    MarkRowsByAttribute(T, C.Query);
    EXPECT_EQ(MarkedRows(T), Marked);
    EXPECT_EQ(T.SelCount(), static_cast<int>(Marked.size()));
  }
  // Taking rows out of a selection they are not in changes nothing.
  TSurveyTable T = AttributeTable();
  EXPECT_EQ(MarkRowsByAttribute(T, {Kind5, Mark3, 1, false}), 0);
  EXPECT_EQ(T.SelCount(), 0);
}

// Only the ticked items reach the marked rows; the others keep their cells.
TEST(SurveyTableQuery, BulkEditWritesTheTickedItemsIntoMarkedRowsOnly) {
  TSurveyTable T = AttributeTable();
  T.ToggleMark(2);
  T.ToggleMark(4);
  TBulkEdit Edit;
  Edit.Mark = 7;
  Edit.SizeTenths = 25;
  Edit.Marker = "PIN";
  EXPECT_EQ(EditMarkedRows(T, Edit), 2);
  for (int Row : {2, 4}) {
    EXPECT_EQ(T.Cell(ColMark, Row), "7");
    EXPECT_EQ(T.Cell(ColSize, Row), "2.5");
    EXPECT_EQ(T.Cell(ColSign, Row), "PIN");
  }
  EXPECT_EQ(T.Cell(ColKind, 2), "1");
  EXPECT_EQ(T.Cell(ColDigits, 4), "2");
  EXPECT_EQ(T.Cell(ColMark, 1), "3");
  EXPECT_EQ(T.Cell(ColSign, 3), "");
}

// The edit dialog is seeded from the row the popup was opened on; a row
// whose mark, kind or digits is no whole number cannot seed it.
TEST(SurveyTableQuery, RowAttributesNeedWholeNumbers) {
  TSurveyTable T = AttributeTable();
  const auto Seed = RowAttributes(T, 1);
  ASSERT_TRUE(Seed);
  EXPECT_EQ(Seed->Mark, 3);
  EXPECT_EQ(Seed->Kind, 5);
  EXPECT_EQ(Seed->Sign, "KUI");
  EXPECT_EQ(Seed->Digits, 2);
  T.SetCell(ColKind, 2, "");
  T.SetCell(ColDigits, 3, "2x");
  EXPECT_FALSE(RowAttributes(T, 2));
  EXPECT_FALSE(RowAttributes(T, 3));
  EXPECT_FALSE(RowAttributes(T, 0));
  EXPECT_FALSE(RowAttributes(T, 99));
}

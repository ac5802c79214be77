// The survey point queries and attribute edits without their dialogs: name
// and attribute queries, the bulk edit, the single-point rows and the
// refusal that leaves a point untouched.

#include <gtest/gtest.h>

#include "survey/SurveySelection.h"
#include "tests/survey/SurveyTestSupport.h"

namespace {

using namespace survey;

// The test point: label 1 holds the name, 2 the elevation text and 3 the marker, while label 0
// stays blank. All four labels must exist before their texts are set.
std::unique_ptr<TMvkServey> QueryPoint(const std::string& Name, uint8_t Mark, uint8_t Kind, const std::string& Marker) {
  auto P = std::make_unique<TMvkServey>(TFPoint{10, 10}, "memo", Kind, 10, Mark, 12.3456f, 2.0, 1.0, 0, 0, 0);
  for (std::size_t i = 0; i < 4; ++i) {
    P->Labels[i] = std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, "", 0.0f, TFPoint{12, 10}, 0, 0, 0);
  }
  P->Labels[1]->Text = Name;
  // The text shows two decimals of the stored 12.3456, so a later change to three digits has to go
  // back to the number and not to this text.
  P->Labels[2]->Text = "12.35";
  P->Labels[2]->LineType = 2;
  P->Labels[3]->Text = Marker;
  return P;
}

// With Include the query acts on names that begin with a pattern, without it on names that begin
// with none: excluding T and B skips B1 but takes A1. Pattern2 takes part only when UseSecond is
// set.
TEST(SurveySelection, NameQueriesMatchTheBeginningOfTheName) {
  struct {
    const char* P1;
    const char* P2;
    bool CaseSensitive, UseSecond, Include;
    const char* Name;
    bool Acts;
  } Cases[] = {
      {"T-", "", true, false, true, "T-12", true},
      {"T-", "", true, false, true, "t-12", false},
      {"T-", "", false, false, true, "t-12", true},
      {"T", "", true, false, false, "A1", true},
      {"T", "B", true, true, false, "B1", false},
      {"T", "B", true, true, false, "A1", true},
      {"T", "B", true, true, true, "B1", true},
      {"境界", "", false, false, true, "境界１", true},
  };
  for (const auto& C : Cases) {
    TNameQuery Q;
    Q.Pattern1 = U(C.P1);
    Q.Pattern2 = U(C.P2);
    Q.CaseSensitive = C.CaseSensitive;
    Q.UseSecond = C.UseSecond;
    Q.Include = C.Include;
    EXPECT_EQ(NameQueryActs(Q, U(C.Name)), C.Acts) << C.P1 << " " << C.Name;
  }
}

TEST(SurveySelection, AttributeQueriesJoinTwoConditions) {
  const auto P = QueryPoint("A", 3, 5, U("木杭"));
  TAttributeQuery Q;
  Q.First = {0, 3, ""};  // mark item "4" is value 3
  EXPECT_TRUE(AttributeQueryActs(Q, *P));
  // The first member picks the attribute: 0 the mark, 1 the kind, 2 the marker text. Item 4 misses
  // the point's kind 5, so from here the result depends on Second and Join.
  Q.First = {1, 4, ""};
  EXPECT_FALSE(AttributeQueryActs(Q, *P));
  Q.Second = {2, -1, U("木杭")};
  Q.Join = 1;
  EXPECT_TRUE(AttributeQueryActs(Q, *P)) << "又は";
  Q.Join = 2;
  EXPECT_FALSE(AttributeQueryActs(Q, *P)) << "且つ";
  // Second still matches the marker, so a false result with Join 0 shows that First alone decides.
  Q.First = {1, -1, ""};
  Q.Join = 0;
  EXPECT_FALSE(AttributeQueryActs(Q, *P)) << "an unselected combo matches no kind";
}

TEST(SurveySelection, BulkEditAppliesOnlyTheTickedItems) {
  std::array<TCharSet, 12> Sets{};
  for (auto& S : Sets) S.Height = S.Width = 20;
  const TSurveyLabelStyle Style{{1, 1, 1, 1}, Sets};
  auto P = QueryPoint("A", 3, 5, "");
  TBulkEdit E;
  E.SizeTenths = MarkSizeTenths("2.5");
  E.Digits = 3;
  ApplyBulkEdit(E, Style, *P);
  EXPECT_EQ(P->SymbolSize, 25);
  EXPECT_EQ(P->Symbol, 3) << "the mark was not ticked";
  EXPECT_EQ(P->Labels[2]->Text, "12.346");
  const TFPoint Box = P->Labels[2]->Pos;
  // A fresh edit drops the earlier size and digits, so each step applies one item only.
  E = TBulkEdit{};
  E.Digits = 0;
  ApplyBulkEdit(E, Style, *P);
  EXPECT_EQ(P->Labels[2]->Text, " ");
  EXPECT_EQ(P->Labels[2]->Pos.X, Box.X) << "a blanked elevation keeps its box";
  E = TBulkEdit{};
  E.Marker = U("石杭");
  ApplyBulkEdit(E, Style, *P);
  EXPECT_EQ(P->Labels[3]->Text, U("石杭"));
  // 0.25 is 2.5 tenths, which goes to the even 2 and not to 3.
  EXPECT_EQ(MarkSizeTenths("0.25"), 2) << "halves to even";
  EXPECT_FALSE(MarkSizeTenths("26"));
  EXPECT_FALSE(MarkSizeTenths("abc"));
}

TEST(SurveySelection, ThePointRowsGoBackOnlyWhenEveryNumberReads) {
  auto P = QueryPoint("A", 3, 5, "");
  TPointRows Rows = PointRows(*P);
  EXPECT_EQ(Rows[1], "      1.000");
  EXPECT_EQ(Rows[5], "1.0");
  // The new name stands ahead of the unreadable row 3, so storing row by row would already have
  // renamed the point. Bad receives the index of the refused row.
  Rows[0] = "B";
  Rows[3] = "x";
  int Bad = 0;
  EXPECT_FALSE(StorePointRows(Rows, 10, *P, Bad));
  EXPECT_EQ(Bad, 3);
  EXPECT_EQ(P->Labels[1]->Text, "A") << "nothing is half written";
  Rows[3] = "  7.5";
  // 13 reads as a number but is refused as a mark, while 12 below is accepted.
  Rows[4] = "13";
  EXPECT_FALSE(StorePointRows(Rows, 10, *P, Bad));
  EXPECT_EQ(Bad, 4);
  Rows[4] = "12";
  Rows[1] = "-3.25";
  ASSERT_TRUE(StorePointRows(Rows, 10, *P, Bad));
  EXPECT_EQ(P->Labels[1]->Text, "B");
  EXPECT_EQ(P->Labels[2]->Text, "7.5");
  EXPECT_DOUBLE_EQ(P->SurveyX, -3.25);
  EXPECT_EQ(P->Symbol, 12);
}

}  // namespace

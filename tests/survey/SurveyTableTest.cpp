// The survey point table's own rules: what typing a cell checks and fills
// in, where Enter moves, row marks, blank rows, and the row operations.

#include <gtest/gtest.h>

#include "core/MvkServey.h"
#include "survey/SurveyTable.h"
#include "survey/SurveyTableSort.h"
#include "tests/support/ScriptedUi.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

// Row 0 is the title row, so the 11 rows of a new table are the titles and ten data rows. The two
// modes share column constants under different headings: ColMemo holds the pole height in traverse
// mode.
TEST(SurveyTable, TitlesDropAsciiBlanksAndKeepFullWidthOnes) {
  const auto Titles = TSurveyTable::Titles(TTableMode::List);
  EXPECT_EQ(Titles[ColNumber], "No.");
  EXPECT_EQ(Titles[ColX], U("　Ｘ座標"));
  EXPECT_EQ(TSurveyTable::Titles(TTableMode::Traverse)[ColMemo], U("ﾎﾟｰﾙ高"));
  EXPECT_EQ(TSurveyTable().RowCount(), 11);
}

// EditChanged takes the column, the row, the typed text and the text to fall back on. Accepting a
// name also fills the number column from row 1 down to that row and no further, so row 8 stays
// without a number.
TEST(SurveyTable, NamingARowBelowUnnumberedRowsNumbersThemAll) {
  TSurveyTable T;
  EXPECT_EQ(T.EditChanged(ColName, 7, "P7", ""), TSurveyTable::TEdit::Accepted);
  for (int Row = 1; Row <= 7; ++Row) EXPECT_EQ(T.Cell(ColNumber, Row), FormatInt("%4lld", Row));
  EXPECT_EQ(T.Cell(ColNumber, 8), "");
}

// Six of the edits below are refused, and each shows one message box, hence six queued answers.
TEST(SurveyTable, TypingWithoutANameOrOutOfRangeIsRefused) {
  mvk::TScopedScriptedUi Ui;
  AnswerOks(Ui, 6);
  TSurveyTable T;
  EXPECT_EQ(T.EditChanged(ColX, 2, "1.0", ""), TSurveyTable::TEdit::NeedName);
  EXPECT_EQ(T.Cell(ColX, 2), "");
  T.EditChanged(ColName, 2, "A", "");
  // On a refusal the last argument goes back into the cell: "13" is out of range for the mark, so
  // the cell ends up holding "4". This refusal shows its message without a beep, as the transcript
  // below records.
  EXPECT_EQ(T.EditChanged(ColMark, 2, "13", "4"), TSurveyTable::TEdit::Refused);
  EXPECT_EQ(T.Cell(ColMark, 2), "4");
  EXPECT_EQ(T.EditChanged(ColKind, 2, "9", ""), TSurveyTable::TEdit::Accepted);
  EXPECT_EQ(T.EditChanged(ColDigits, 2, "x", "1"), TSurveyTable::TEdit::Refused);
  // Separators of the CSV, SIMA and clipboard texts never get into a name,
  // sign or memo.
  EXPECT_EQ(T.EditChanged(ColName, 2, "A,B", "A"), TSurveyTable::TEdit::Refused);
  EXPECT_EQ(T.EditChanged(ColSign, 2, "a\tb", ""), TSurveyTable::TEdit::Refused);
  EXPECT_EQ(T.EditChanged(ColMemo, 2, "x,y", ""), TSurveyTable::TEdit::Refused);
  EXPECT_EQ(T.Cell(ColName, 2), "A");
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: 先に測点名を入れておいてください。",
                                          "message: 範囲外の数値です", "beep", "message: 入力値が不正です",
                                          "beep", "message: 測点名・標識・備考には「,」とタブを使えません",
                                          "beep", "message: 測点名・標識・備考には「,」とタブを使えません",
                                          "beep", "message: 測点名・標識・備考には「,」とタブを使えません"}));
}

// The proposal takes the digits at the end of the name one row up and adds one. The hyphen in
// "Pt-12" belongs to the name, not to a negative number, and "P9" may grow a digit to "P10". A
// name without digits at its end proposes nothing, nor does row 1, which has only the titles above
// it.
TEST(SurveyTable, ProposedNameCountsOnFromTheRowAbove) {
  TSurveyTable T;
  T.SetCell(ColName, 3, "Pt-12");
  T.SetCell(ColName, 5, "P9");
  T.SetCell(ColName, 7, U("境界"));
  EXPECT_EQ(T.ProposedName(4), "Pt-13");
  EXPECT_EQ(T.ProposedName(6), "P10");
  EXPECT_EQ(T.ProposedName(8), "");
  EXPECT_EQ(T.ProposedName(1), "");
}

TEST(SurveyTable, LeavingCellsFormatsAndFillsDefaults) {
  mvk::TScopedScriptedUi Ui;
  AnswerOks(Ui, 2);
  TSurveyTable T;
  T.SetCell(ColName, 1, "A");
  T.SetCell(ColName, 5, "B");
  T.SetCell(ColX, 1, "12.5");
  T.SetCell(ColDigits, 1, "0");
  // Leaving a valid X pads it to eleven characters with three decimals and also sets the row's
  // digits to 2, overwriting the "0" put there above.
  EXPECT_TRUE(T.CheckCell(ColX, 1, true));
  EXPECT_EQ(T.Cell(ColX, 1), "     12.500");
  EXPECT_EQ(T.Cell(ColDigits, 1), "2");  // also when it held another value
  // The third argument tells Enter from other ways of leaving. An empty coordinate stops Enter,
  // but the user may still move off the cell by other means.
  EXPECT_FALSE(T.CheckCell(ColY, 1, true));  // required on Enter
  EXPECT_TRUE(T.CheckCell(ColY, 1, false));
  EXPECT_TRUE(T.CheckCell(ColHeight, 1, false));
  EXPECT_EQ(T.Cell(ColHeight, 1), "   0.000");
  // An empty mark copies the row above. Row 1 has no data row above it, so it takes the default of
  // 3.
  EXPECT_TRUE(T.CheckCell(ColMark, 1, false));
  EXPECT_EQ(T.Cell(ColMark, 1), "3");
  EXPECT_TRUE(T.CheckCell(ColMark, 5, false));  // copies row 4, which is empty
  EXPECT_EQ(T.Cell(ColMark, 5), "");
  EXPECT_TRUE(T.CheckCell(ColSize, 1, false));
  EXPECT_EQ(T.Cell(ColSize, 1), "1.2");
  // Text that is no number is refused even when the cell is not left by Enter; only emptiness is
  // excused there.
  T.SetCell(ColY, 5, "abc");
  EXPECT_FALSE(T.CheckCell(ColY, 5, false));
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: この値は必須です", "beep", "message: 入力値が不正です"}));
}

TEST(SurveyTable, MarkSizesOutsideTheByteAreRefused) {
  mvk::TScopedScriptedUi Ui;
  AnswerOks(Ui, 4);
  TSurveyTable T;
  // Sizes are kept as tenths in one byte, so 25.5 becomes 255 and just fits, while 25.6 would need
  // 256. Zero and negative sizes are refused too. Unlike EditChanged, CheckCell leaves the refused
  // text in the cell as typed.
  struct {
    const char* Typed;
    bool Ok;
    const char* Stored;
  } Cases[] = {{"0.1", true, "0.1"}, {"25.5", true, "25.5"}, {"2", true, "2.0"},
               {"25.6", false, "25.6"}, {"99", false, "99"}, {"0", false, "0"}, {"-1", false, "-1"}};
  for (const auto& C : Cases) {
    T.SetCell(ColSize, 2, C.Typed);
    EXPECT_EQ(T.CheckCell(ColSize, 2, false), C.Ok) << C.Typed;
    EXPECT_EQ(T.Cell(ColSize, 2), C.Stored) << C.Typed;
  }
  EXPECT_EQ(Ui.Messages().count(QStringLiteral("範囲外の数値です")), 4);
}

TEST(SurveyTable, ABlockOfRowsTakesTheCurrentSize) {
  TSurveyTable T;
  T.SetCell(ColSize, 3, "2");
  T.SetCell(ColSize, 5, "0.5");
  // The last two arguments are the block's first and last row. Row 5 already has a size, and its
  // 0.5 is replaced by the current row's 2.0; row 4 has none and gets the default 1.2 instead.
  EXPECT_TRUE(T.CheckCell(ColSize, 3, false, 3, 5));
  EXPECT_EQ(T.Cell(ColSize, 3), "2.0");
  EXPECT_EQ(T.Cell(ColSize, 4), "1.2");
  EXPECT_EQ(T.Cell(ColSize, 5), "2.0");
}

TEST(SurveyTable, TraverseCellsCheckAnglesAndPoleHeights) {
  mvk::TScopedScriptedUi Ui;
  AnswerOks(Ui, 3);
  TSurveyTable T(TTableMode::Traverse);
  T.SetCell(ColName, 1, "P1");
  T.SetCell(ColName, 2, "P2");
  // Angles are typed as degrees, a point, then two digits each of minutes and seconds. So 10.6100
  // means 61 minutes and is refused, while 10.0060, with 60 seconds, passes. ColX and ColHeight
  // hold angles here, and ColY a distance with three decimals.
  struct {
    int Col;
    const char* Typed;
    bool Ok;
    const char* Stored;
  } Cases[] = {{ColX, "90", true, "  90.0000"},     {ColX, "10.6100", false, "10.6100"},
               {ColX, "10.0060", true, "  10.0060"},
               {ColX, "-1", false, "-1"},           {ColHeight, "95.3000", true, "  95.3000"},
               {ColY, "12.5", true, " 12.500"},     {ColHeight, "-1", false, "-1"}};
  for (const auto& C : Cases) {
    T.SetCell(C.Col, 1, C.Typed);
    EXPECT_EQ(T.CheckCell(C.Col, 1, true), C.Ok) << C.Typed;
    EXPECT_EQ(T.Cell(C.Col, 1), C.Stored) << C.Typed;
  }
  // With ZenithZero on, -1 was refused as a vertical angle above; with it off, negative angles are
  // allowed.
  T.Traverse.ZenithZero = false;
  T.SetCell(ColHeight, 1, "-30.1500");
  EXPECT_TRUE(T.CheckCell(ColHeight, 1, true));
  // An empty pole height becomes 0.000 in row 1, and further down repeats the row above, so row 2
  // takes over the 1.500 that row 1 was formatted to.
  EXPECT_TRUE(T.CheckCell(ColMemo, 1, false));
  EXPECT_EQ(T.Cell(ColMemo, 1), "0.000");
  T.SetCell(ColMemo, 1, "1.5");
  EXPECT_TRUE(T.CheckCell(ColMemo, 1, false));
  EXPECT_TRUE(T.CheckCell(ColMemo, 2, false));
  EXPECT_EQ(T.Cell(ColMemo, 2), "1.500");
  EXPECT_EQ(Ui.Messages().count(QStringLiteral("不正な角度値です")), 3);
}

TEST(SurveyTable, EnterMovesByModeAndOptions) {
  TSurveyTable L;
  EXPECT_EQ(L.NextCellOnEnter({ColMemo, 2}, false).Col, ColDigits);
  // Enter on the last column of the last row goes to the name of the next row and adds that row
  // when the table has none: row 10 of 11 leads to row 11, and the count becomes 12.
  const TCellPos Wrap = L.NextCellOnEnter({ColDigits, 10}, false);
  EXPECT_EQ(Wrap.Col, ColName);
  EXPECT_EQ(Wrap.Row, 11);
  EXPECT_EQ(L.RowCount(), 12);
  // With the second argument true, Enter goes one row down instead of on to the next column.
  EXPECT_EQ(L.NextCellOnEnter({ColX, 3}, true).Row, 4);

  TSurveyTable T(TTableMode::Traverse);
  // After the distance comes the vertical angle if slope distances are measured, otherwise the
  // attributes if they are entered, otherwise the next name. The pole height is the last stop and
  // needs both Slope and Heights: with Heights alone, ColY leads straight to ColName.
  struct {
    bool Slope, Heights, Attributes;
    int From, To;
  } Cases[] = {{true, true, true, ColY, ColHeight},        {false, true, true, ColY, ColMark},
               {false, true, false, ColY, ColName},        {true, true, false, ColHeight, ColMemo},
               {true, false, true, ColSign, ColName},      {true, true, true, ColSign, ColMemo}};
  for (const auto& C : Cases) {
    T.Traverse.SlopeDistance = C.Slope;
    T.Traverse.HeightsChecked = C.Heights;
    T.Traverse.Attributes = C.Attributes;
    EXPECT_EQ(T.NextCellOnEnter({C.From, 1}, false).Col, C.To) << C.From;
  }
}

TEST(SurveyTable, MarksCountOnceAndTheStatusShowsThem) {
  TSurveyTable T;
  for (int Row = 1; Row <= 8; ++Row) PutPoint(T, Row, "P", Row, Row);
  // MarkRange passes over rows without an X, so row 6 stays unmarked. Rows 3, 4, 5, 7 and 8 make
  // the count of 5.
  T.SetCell(ColX, 6, "");
  T.ToggleMark(3);
  T.ToggleMark(5);
  T.MarkRange(3, 8);  // rows 4 to 8 with an X; row 5 counted once
  EXPECT_EQ(T.SelCount(), 5);
  EXPECT_FALSE(T.IsMarked(6));
  EXPECT_TRUE(T.HasSelection);
  EXPECT_EQ(T.SelectionStatus(), U("現在の選択測点データ数：5"));
  // Inverting does not look at X, so the empty rows become marked as well.
  T.InvertMarks();
  EXPECT_EQ(T.SelCount(), 5);  // rows 1, 2, 6, 9, 10
  T.ClearMarks();
  EXPECT_EQ(T.SelCount(), 0);
  EXPECT_FALSE(T.HasSelection);
}

TEST(SurveyTable, DeletingMovesLaterRowsUpAndEmptiesTheLast) {
  TSurveyTable T;
  // Five rows leave no empty row after the four points, so row 4 is really the table's end and
  // nothing below can move up into it.
  T.SetRowCount(5);
  for (int Row = 1; Row <= 4; ++Row) PutPoint(T, Row, "P", Row, 0);
  T.SetCell(ColName, 2, "B");
  T.SetCell(ColName, 4, "D");
  T.ToggleMark(2);
  T.ToggleMark(4);  // the last row: once looped for ever
  T.DeleteMarkedRows();
  EXPECT_EQ(T.Cell(ColName, 1), "P");
  EXPECT_EQ(T.Cell(ColName, 2), "P");
  EXPECT_EQ(T.Cell(ColX, 2), "      3.000");
  EXPECT_EQ(T.Cell(ColName, 3), "");  // no doubled last point
  EXPECT_EQ(T.Cell(ColName, 4), "");
  EXPECT_EQ(T.Cell(ColNumber, 4), "   4");  // numbers stay
  EXPECT_EQ(T.SelCount(), 0);

  // With every row marked, no row is left to move up, and the table must still come out empty.
  TSurveyTable All;
  All.SetRowCount(4);
  for (int Row = 1; Row <= 3; ++Row) {
    PutPoint(All, Row, "P", Row, 0);
    All.ToggleMark(Row);
  }
  All.DeleteMarkedRows();
  EXPECT_TRUE(All.NamedRows(false).empty());
}

TEST(SurveyTable, ClearingDigitsAndTheTail) {
  TSurveyTable T;
  T.SetRowCount(26);
  for (int Row = 1; Row <= 19; ++Row) PutPoint(T, Row, "P", Row, Row);
  T.SetCell(ColDigits, 4, "");
  T.ToggleMark(2);
  T.ClearMarkedRows();
  EXPECT_EQ(T.Cell(ColName, 2), "");
  EXPECT_EQ(T.Cell(ColNumber, 2), "   2");
  // SetAllDigits writes only where digits are already present, so row 4, emptied above, stays
  // empty.
  T.SetAllDigits(3);
  EXPECT_EQ(T.Cell(ColDigits, 1), "3");
  EXPECT_EQ(T.Cell(ColDigits, 4), "");
  // Only rows at the end are dropped: 20 to 25 go, leaving the titles and 19 rows. Row 2, cleared
  // but in the middle, stays, so later rows keep their places.
  T.TrimIncompleteTail();
  EXPECT_EQ(T.RowCount(), 20);
  T.ClearAll();
  EXPECT_EQ(T.RowCount(), 11);
  EXPECT_TRUE(T.NamedRows(false).empty());
}

TEST(SurveyTable, BlankRowsShowAsOneThinLine) {
  TSurveyTable T;
  // Without any points the list is empty rather than full of Normal entries, so check that before
  // indexing it by row.
  EXPECT_TRUE(T.BlankRowShows().empty());
  T.SetRowCount(30);
  for (int Row = 1; Row <= 5; ++Row) PutPoint(T, Row, "P", Row, Row);
  const auto Shows = T.BlankRowShows();
  EXPECT_EQ(Shows[5], TRowShow::Normal);
  EXPECT_EQ(Shows[6], TRowShow::Thin);
  EXPECT_EQ(Shows[7], TRowShow::Hidden);
  EXPECT_EQ(Shows[29], TRowShow::Hidden);
}

TEST(SurveyTable, RowsFromSurveyPointsAndBack) {
  TSurveyPointList Points;
  // The index in the list is the point's number. Entry 0 has no row, and the null at 1 still gives
  // a numbered row, but one without values.
  Points.resize(3);
  // The constructor takes Y before X: 200.0 is Y and 100.0 is X. The size is passed in tenths, so
  // 25 shows as "2.5".
  auto P = std::make_unique<TMvkServey>(TFPoint{}, U("メモ"), 4, 25, 7, 1.5f, 200.0, 100.0, 0, 0, 0);
  P->Labels[1] = std::make_unique<TMvkText>(TFPoint{}, 0, 1, U("境界"), 0.0f, TFPoint{}, 0, 0, 0);
  P->Labels[2] = std::make_unique<TMvkText>(TFPoint{}, 0, 1, "1.5", 0.0f, TFPoint{}, 0, 0, 0);
  P->Labels[2]->LineType = 1;
  Points[2] = std::move(P);
  TSurveyTable T;
  T.LoadPoints(Points);
  EXPECT_EQ(T.Cell(ColNumber, 1), "   1");
  EXPECT_EQ(T.Cell(ColName, 2), U("境界"));
  EXPECT_EQ(T.Cell(ColX, 2), "    100.000");
  EXPECT_EQ(T.Cell(ColSize, 2), "2.5");
  EXPECT_EQ(T.Cell(ColMemo, 2), U("メモ"));
  const auto V = T.RowValues(2);
  ASSERT_TRUE(V);
  EXPECT_EQ(V->SizeTenths, 25);
  EXPECT_EQ(V->Mark, 7);
  EXPECT_EQ(V->Kind, 4);
  EXPECT_EQ(V->Digits, 1);
  EXPECT_DOUBLE_EQ(V->Y, 200.0);
  EXPECT_FALSE(T.RowValues(1));
}

TEST(SurveyTable, DragTimerNeverRunsFasterThanEightMilliseconds) {
  // The two intervals run in opposite directions: the title row's grows with its argument, the
  // status bar's shrinks. The floor of 8 keeps either from reaching zero, at which a Qt timer
  // would fire on every pass of the event loop.
  EXPECT_EQ(TitleRowDragInterval(0), 8);
  EXPECT_EQ(TitleRowDragInterval(-3), 8);
  EXPECT_EQ(TitleRowDragInterval(5), 40);
  EXPECT_EQ(StatusBarDragInterval(2), 137);
  EXPECT_EQ(StatusBarDragInterval(19), 8);
  EXPECT_EQ(StatusBarDragInterval(40), 8);
}

namespace {

// Points 1 to Count named by their numbers, X their numbers.
TSurveyPointList NumberedPoints(int Count) {
  // One null entry comes first so that each point's index equals its number.
  TSurveyPointList Points(1);
  for (int N = 1; N <= Count; ++N) {
    auto P = std::make_unique<TMvkServey>(TFPoint{}, "", 0, 12, 3, 0.0f, 0.0, N, 0, 0, 0);
    P->Labels[1] = std::make_unique<TMvkText>(TFPoint{}, 0, 1, "P" + std::to_string(N), 0.0f, TFPoint{}, 0, 0, 0);
    Points.push_back(std::move(P));
  }
  return Points;
}

}  // namespace

// Where "削除" sends the drawing's points: the later ones one number
// lower, the deleted ones nowhere (0), also after the rows were sorted
// by name in between; "消去" and new reads leave the numbers alone.
TEST(SurveyTable, RenumberingFollowsDeletedRows) {
  const TSurveyPointList Points = NumberedPoints(6);
  // Expected is indexed by old number, with entry 0 unused. In the sorted case the rows hold
  // numbers 6 to 1 from the top. Deleting number 3 moves points 2 and 1 up a row, where they take
  // numbers 3 and 2.
  struct {
    const char* Name;
    std::vector<int> Marked;
    bool SortByName;
    std::vector<int32_t> Expected;
  } Cases[] = {
      {"none", {}, false, {0, 1, 2, 3, 4, 5, 6}},
      {"point 4", {4}, false, {0, 1, 2, 3, 0, 4, 5}},
      {"points 2 and 3", {2, 3}, false, {0, 1, 0, 0, 2, 3, 4}},
      {"the last", {6}, false, {0, 1, 2, 3, 4, 5, 0}},
      // Names reversed: the rows below the deleted one in name order take
      // the numbers of the rows above them, as the number column stays.
      {"sorted by name", {3}, true, {0, 2, 3, 0, 4, 5, 6}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSurveyTable T;
    T.LoadPoints(Points);
    if (C.SortByName) {
      for (int N = 1; N <= 6; ++N) T.SetCell(ColName, N, "Q" + std::to_string(7 - N));
      SortSurveyRows(T, ColName);
    }
    // Marked holds point numbers, which are no longer row positions after sorting by name, so the
    // row is looked up by its number cell. The search has no end check and relies on the number
    // being in the table.
    for (const int Row : C.Marked) {
      int At = 1;
      while (T.Cell(ColNumber, At) != FormatInt("%4lld", Row)) ++At;
      T.ToggleMark(At);
    }
    T.DeleteMarkedRows();
    // Back in number order, row N holds number N again, which the check of ColX below depends on.
    // The renumbering has to survive this sort too.
    SortSurveyRows(T, ColNumber);
    // The argument is the length of the list wanted, entry 0 included: 7 for six points.
    EXPECT_EQ(T.Renumbering(7), C.Expected);
    // Each point's values stand at the number it was sent to.
    for (int Old = 1; Old <= 6; ++Old) {
      // X was set to the point's original number, so it identifies the point wherever its row has
      // gone.
      const int32_t New = T.Renumbering(7)[static_cast<std::size_t>(Old)];
      if (New > 0) {
        EXPECT_EQ(T.Cell(ColX, New), Format("%11.3f", Old)) << Old;
      }
    }
  }
  TSurveyTable Cleared;
  Cleared.LoadPoints(Points);
  Cleared.ToggleMark(2);
  Cleared.ClearMarkedRows();
  Cleared.ClearForNewRead();
  EXPECT_EQ(Cleared.Renumbering(4), (std::vector<int32_t>{0, 1, 2, 3}));
}

// Coordinates and elevations beyond what the single-point dialog takes are
// refused when the cell is left, with its message; the row gives no point.
TEST(SurveyTable, CoordinatesAndElevationsOutOfRangeAreRefused) {
  mvk::TScopedScriptedUi Ui;
  // Both signs share the limits: 9999999.999 for X and Y, 9999.999 for the elevation. 1e300 and
  // 1e40 are valid doubles, so it is the range check that must refuse them, not the number
  // parsing.
  struct {
    int Col;
    const char* Typed;
    bool Ok;
  } Cases[] = {{ColX, "9999999.999", true},  {ColX, "10000000", false}, {ColY, "-9999999.999", true},
               {ColY, "1e300", false},       {ColY, "-1e8", false},     {ColHeight, "9999.999", true},
               {ColHeight, "-9999.999", true}, {ColHeight, "10000", false}, {ColHeight, "1e40", false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Typed));
    // A new table with an otherwise complete row for each case means that only the typed cell can
    // make RowValues fail.
    TSurveyTable T;
    PutPoint(T, 1, "A", 1, 2);
    T.SetCell(C.Col, 1, C.Typed);
    if (!C.Ok) Ui.AnswerMessage(mvk::mrOk);
    EXPECT_EQ(T.CheckCell(C.Col, 1, true), C.Ok);
    // The refused text can remain in the cell, so RowValues has to turn the row down as well, or
    // the value would reach a point.
    EXPECT_EQ(T.RowValues(1).has_value(), C.Ok);
  }
  EXPECT_EQ(Ui.Messages().count(QStringLiteral("数値が正しくありません")), 5);
  EXPECT_EQ(Ui.BeepCount(), 5);
}

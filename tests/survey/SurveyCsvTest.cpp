// Whole rows as comma-separated files and as clipboard text: round trips,
// bounds, refusals and line ends.

#include <gtest/gtest.h>

#include "survey/SurveyCsv.h"
#include "tests/support/Fixtures.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// Sends survey rows through comma-separated files and tab-separated clipboard text and compares
// what comes back, with this two-point table as the usual source. Writers return text, or nothing
// and a reason in Error; readers change the table only when the whole text is accepted. The two
// readers differ in strictness: a file line whose point number is out of range is skipped and
// listed, while the same number cancels a paste. Tests of refused input first store a point named
// "keep" and look for it afterwards.
TSurveyTable SampleTable() {
  TSurveyTable T;
  PutPoint(T, 1, "境界１", -1234.567, 5678.901);
  T.SetCell(ColSign, 1, U("木杭"));
  T.SetCell(ColMemo, 1, U("メモ"));
  PutPoint(T, 12, "K12", 100, 200);
  T.SetCell(ColSize, 12, "25.5");
  return T;
}

// Compares the cells from the number to the digits only, so the row marks may differ. A failed
// ASSERT leaves just this helper, and the calling test goes on.
void ExpectSameNamedRows(const TSurveyTable& A, const TSurveyTable& B) {
  ASSERT_EQ(A.NamedRows(false), B.NamedRows(false));
  for (const int Row : A.NamedRows(false)) {
    for (int Col = ColNumber; Col <= ColDigits; ++Col) EXPECT_EQ(A.Cell(Col, Row), B.Cell(Col, Row)) << Row << "/" << Col;
  }
}

}  // namespace

TEST(SurveyCsv, WrittenAndReadBackGivesTheSameRows) {
  const TSurveyTable T = SampleTable();
  QString Error;
  const auto Text = WriteSurveyCsvText(T, T.NamedRows(false), Error);
  ASSERT_TRUE(Text);
  // Cuts out the first line with its line end. It is already point 1, so the file has no heading
  // line, and a comma also follows the last field.
  EXPECT_EQ(Text->substr(0, Text->find('\n') + 1),
            U("   1,境界１,  -1234.567,   5678.901,   0.000,3,1.2,0,木杭,メモ,2,\r\n"));
  TSurveyTable Back;
  // Stale rows at a number the text has (1) and at one it lacks (30) show that reading replaces
  // the table instead of merging into it.
  PutPoint(Back, 1, "stale", 0, 0);
  PutPoint(Back, 30, "stale", 0, 0);
  ASSERT_TRUE(ReadSurveyCsvText(Back, *Text + "\r\n").Ok);  // an empty line changes nothing
  ExpectSameNamedRows(T, Back);
  // The highest point is 12, and row 0 counts as well.
  EXPECT_EQ(Back.RowCount(), 13);
}

TEST(SurveyCsv, AFileSkipsTitlesAndBlankLinesAndReplacesOutOfListValues) {
  TSurveyTable T;
  const TReadResult R = ReadSurveyCsvFile(T, QString::fromStdString(FixturePath("survey/points.csv")));
  ASSERT_TRUE(R.Ok) << R.Message.toStdString();
  EXPECT_EQ(T.NamedRows(false), (std::vector<int>{1, 12}));
  EXPECT_EQ(T.RowAt(1), (TRow{"   1", U("境界１"), "  -1234.567", "   5678.901", "  12.345", "3", "1.2", "2", U("木杭"), U("メモ"), "2", ""}));
  // Mark 13, size 99 and digits 9 lie outside their lists.
  EXPECT_EQ(T.RowAt(12), (TRow{"  12", "K12", "    100.000", "    200.000", "   0.000", "3", "1.0", "0", "", "", "2", ""}));
}

TEST(SurveyCsv, BadNumbersAndBoundsInFiles) {
  TSurveyTable T;
  PutPoint(T, 1, "keep", 1, 1);
  // The first line is good and the second has "one" as its Y, so nothing may be stored from
  // either.
  const TReadResult Bad = ReadSurveyCsvText(T, "2,A,1,1,0,3,1.2,0,,,2,\n3,B,1,one,0,3,1.2,0,,,2,\n");
  EXPECT_FALSE(Bad.Ok);
  EXPECT_EQ(T.Cell(ColName, 1), "keep");
  const TReadResult Skipped = ReadSurveyCsvText(T, "0,A,1,1,0,3,1.2,0,,,2,\n4000000000,B,1,1,0,,1,,,,,\n2,C,1,1,0,3,1.2,0,,,2,\n");
  EXPECT_FALSE(Skipped.Ok);  // 4000000000 is no 32-bit number
  // 100000 can be read as a number and is merely out of range, so its line is skipped like that of
  // 0 and the read succeeds.
  const TReadResult Ok = ReadSurveyCsvText(T, "0,A,1,1,0,3,1.2,0,,,2,\n100000,B,1,1,0,3,1,0,,,2,\n2,C,1,1,0,3,1.2,0,,,2,\n");
  ASSERT_TRUE(Ok.Ok);
  EXPECT_EQ(Ok.SkippedLines, (std::vector<int>{1, 2}));
  // The successful read has also removed "keep", which the two failed ones left in place.
  EXPECT_EQ(T.NamedRows(false), std::vector<int>{2});
}

// Files the table cannot take, refused with the table as it was: a
// control character (a NUL) in a free text, no row at all.
TEST(SurveyCsv, FilesWithoutRowsOrWithControlBytesAreRefusedAndSaySo) {
  struct TCase {
    const char* Name;
    std::string Text;
    QString Message;
  };
  // The NUL case gives its length, 25, because a plain literal would end at the NUL. Lines and
  // columns in the messages count from 1, so the memo is column 10. The semicolon line is one
  // field without a number, which makes it a heading and leaves no row to read.
  const std::vector<TCase> Cases = {
      {"a NUL in a name", std::string("1,P\0T,1,1,0,3,1.2,0,,,2,\n", 25),
       QStringLiteral("1行目2列目（測点名）：NULなどの制御文字は使えません")},
      {"a control byte in a memo", "1,P,1,1,0,3,1.2,0,,m\x01"
                                   "x,2,\n",
       QStringLiteral("1行目10列目（備考）：NULなどの制御文字は使えません")},
      {"an empty file", "", QStringLiteral("ファイルに測点の行がありません")},
      {"blank lines only", "\r\n  \r\n", QStringLiteral("ファイルに測点の行がありません")},
      {"one row separated by semicolons", "1;P;100;200;5\r\n",
       QStringLiteral("読み込める測点の行がありません：1行目は数値を含まないため見出しとみなしました"
                      "（項目の区切りは「,」かタブです）")},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSurveyTable T;
    PutPoint(T, 1, "keep", 1, 1);
    const TReadResult R = ReadSurveyCsvText(T, C.Text);
    EXPECT_FALSE(R.Ok);
    EXPECT_EQ(R.Message.toStdString(), C.Message.toStdString());
    EXPECT_EQ(T.Cell(ColName, 1), "keep");
  }
}

TEST(SurveyCsv, SeparatorsInFreeTextsRefuseTheWrite) {
  TSurveyTable T = SampleTable();
  T.SetCell(ColMemo, 12, "a,b");
  QString Error;
  EXPECT_FALSE(WriteSurveyCsvText(T, T.NamedRows(false), Error));
  EXPECT_EQ(Error, QStringLiteral("測点番号12の測点名・標識・備考に「,」が含まれているため書き出せません"));
  EXPECT_TRUE(SurveyClipboardText(T, T.NamedRows(false), true, Error));  // a comma is fine on the clipboard
  // The tab is what separates clipboard fields, so here it is refused. Point 12 still holds its
  // comma, yet the message names point 1.
  T.SetCell(ColSign, 1, "a\tb");
  EXPECT_FALSE(SurveyClipboardText(T, T.NamedRows(false), true, Error));
  EXPECT_EQ(Error, QStringLiteral("測点番号1の測点名・標識・備考にタブが含まれているため書き出せません"));
}

TEST(SurveyClipboard, CopyingAllAndPastingRestoresEveryRow) {
  TSurveyTable T = SampleTable();
  T.SetRowCount(20);  // empty numbered rows are not copied
  T.NumberAllRows();
  QString Error;
  const auto Text = SurveyClipboardText(T, T.NamedRows(false), true, Error);
  ASSERT_TRUE(Text);
  EXPECT_EQ(Text->substr(0, 4), "No.\t");
  // One line end for the heading and one each for points 1 and 12.
  EXPECT_EQ(std::count(Text->begin(), Text->end(), '\n'), 3);
  TSurveyTable Other;
  Other.EnsureRow(12);
  Other.ToggleMark(12);
  ASSERT_TRUE(PasteSurveyText(Other, *Text).Ok);
  ExpectSameNamedRows(T, Other);
  EXPECT_TRUE(Other.IsMarked(12));  // pasting leaves the marks
}

TEST(SurveyClipboard, ShortLinesTakeDefaultsAndEveryLineEndIsALineEnd) {
  // The line ends are CR LF, LF alone and CR alone, and the first text has none after its last
  // line.
  for (const char* Text : {"5\t\t1\t2\r\n6\tB\t3\t4", "5\t\t1\t2\n6\tB\t3\t4\n", "5\t\t1\t2\r6\tB\t3\t4\r"}) {
    TSurveyTable T;
    ASSERT_TRUE(PasteSurveyText(T, Text).Ok);
    // The empty name is made from the point number, and the fields missing after Y take their
    // defaults.
    EXPECT_EQ(T.RowAt(5), (TRow{"   5", "Pt-5", "      1.000", "      2.000", "   0.000", "3", "1.0", "0", "", "", "2", ""}));
    EXPECT_EQ(T.Cell(ColName, 6), "B");
  }
}

TEST(SurveyClipboard, MarkSizesOutsideTheByteBecomeOne) {
  struct {
    const char* Size;
    // The limits lie between 0 and 0.1 and between 25.5 and 25.6: in tenths, 1 to 255 fits one
    // byte. Other values, even "x", are replaced without refusing the paste.
    const char* Stored;
  } Cases[] = {{"150", "1.0"}, {"0", "1.0"}, {"99", "1.0"}, {"25.6", "1.0"}, {"25.5", "25.5"}, {"0.1", "0.1"}, {"x", "1.0"}};
  for (const auto& C : Cases) {
    TSurveyTable T;
    ASSERT_TRUE(PasteSurveyText(T, std::string("1\tA\t1\t1\t0\t3\t") + C.Size).Ok);
    EXPECT_EQ(T.Cell(ColSize, 1), C.Stored) << C.Size;
  }
}

TEST(SurveyClipboard, ABadLineRefusesThePasteWhole) {
  // Each text begins with a valid line for point 1, which would rename "keep" to "A" if lines were
  // stored before all were checked.
  struct {
    const char* Text;
    const char* Message;
  } Cases[] = {
      {"1\tA\t1\t1\n0\tB\t1\t1\n", "測点番号が異常です！貼り付けを中止します"},
      {"1\tA\t1\t1\n100000\tB\t1\t1\n", "測点番号が異常です！貼り付けを中止します"},
      {"1\tA\t1\t1\n7\tB\tx\t1\n", "測点番号7のＸ座標が異常です！貼り付けを中止します"},
      {"1\tA\t1\t1\n8\tB\t1\t\n", "測点番号8のＹ座標が異常です！貼り付けを中止します"},
      // Beyond what a survey point can take, as the single-point dialog says.
      {"1\tA\t1\t1\n7\tB\t10000000\t1\n", "測点番号7のＸ座標が異常です！貼り付けを中止します"},
      {"1\tA\t1\t1\n8\tB\t1\t1e300\n", "測点番号8のＹ座標が異常です！貼り付けを中止します"},
      {"1\tA\t1\t1\n9\tB\t1\t1\t1e40\n", "測点番号9の標高が異常です！貼り付けを中止します"},
      {"1\tA\t1\t1\n9\tB\t1\t1\t-10000\n", "測点番号9の標高が異常です！貼り付けを中止します"},
  };
  for (const auto& C : Cases) {
    TSurveyTable T;
    PutPoint(T, 1, "keep", 5, 5);
    const TReadResult R = PasteSurveyText(T, C.Text);
    EXPECT_FALSE(R.Ok);
    EXPECT_EQ(R.Message, QString::fromUtf8(C.Message));
    EXPECT_EQ(T.Cell(ColName, 1), "keep") << C.Text;
    // The table has not grown either, even where the text names point 100000.
    EXPECT_EQ(T.RowCount(), 11);
  }
  TSurveyTable T;
  // Blank text is a paste that succeeds and stores nothing, whereas the file reader refuses it for
  // having no rows.
  EXPECT_TRUE(PasteSurveyText(T, "  \r\n").Ok);
  EXPECT_TRUE(T.NamedRows(false).empty());
}

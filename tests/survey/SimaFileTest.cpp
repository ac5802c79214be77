// SIMA files: the exact bytes written, what a file of another program
// reads as, the read modes, bounded point numbers and refused reads.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "survey/SimaFile.h"
#include "tests/support/Fixtures.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

// Runs survey tables through the SIMA writer and reader and checks the text, rows and messages
// that come out. The writer takes a table and a list of row numbers and gives back text, or
// nothing and a reason in Error; the reader fills a table as its read mode says and reports
// through TReadResult. Two kinds of trouble are kept apart: a point number out of range costs only
// its own line, while a malformed field fails the read and leaves the table alone.
TEST(SimaFile, WritesTheCoordinateRecordsByteForByte) {
  TSurveyTable T;
  PutPoint(T, 1, "境界１", 100, 200);
  T.SetCell(ColSign, 1, U("木杭"));
  QString Error;
  const auto Text = WriteSimaText(T, T.NamedRows(false), QStringLiteral("/home/u/図面/敷地.mvk"), Error);
  ASSERT_TRUE(Text);
  // Only the last part of the path reaches the G00 record. Coordinates go out padded as the table
  // holds them: 100 becomes 11 characters with three decimals.
  EXPECT_EQ(*Text, U("G00, 01,敷地.mvk,\r\nA00,\r\nA01,   1,境界１,    100.000,    200.000,   0.000,\r\nA99,\r\n"));

  TSurveyTable Back;
  ASSERT_TRUE(ReadSimaText(Back, *Text, TSimaReadMode::New).Ok);
  // Stops at the height because the file carries no sign, so Back cannot have it.
  for (int Col = ColNumber; Col <= ColHeight; ++Col) EXPECT_EQ(Back.Cell(Col, 1), T.Cell(Col, 1));
  EXPECT_EQ(Back.RowCount(), 2);
}

TEST(SimaFile, AFileOfAnotherProgramReadsItsCoordinateRecordsOnly) {
  std::string Bytes;
  QString Error;
  ASSERT_TRUE(ReadTextFile(QString::fromStdString(FixturePath("survey/blocks-lf.sim")), Bytes, Error));
  TSurveyTable T;
  const TReadResult R = ReadSimaText(T, Bytes, TSimaReadMode::New);
  ASSERT_TRUE(R.Ok) << R.Message.toStdString();
  EXPECT_EQ(T.NamedRows(false), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(T.RowCount(), 4);
  const TRow Expected[] = {
      {"   1", U("境界１"), "  -1234.567", "   5678.901", "  12.345", "3", "1.0", "0", "", "", "2", ""},
      {"   2", "K2", "    100.000", "    200.000", "   0.000", "3", "1.0", "0", "", "", "2", ""},
      {"   3", "Pt-3", "     50.500", "     60.250", "   0.000", "3", "1.0", "0", "", "", "2", ""}};
  for (int Row = 1; Row <= 3; ++Row) EXPECT_EQ(T.RowAt(Row), Expected[Row - 1]) << Row;
}

TEST(SimaFile, ReadModesKeepOrReplaceRows) {
  const std::string File = "A01,3,NEW,1,2,3,\r\n";
  TSurveyTable T;
  PutPoint(T, 1, "stale", 0, 0);
  PutPoint(T, 3, "OLD", 9, 9);
  T.SetCell(ColSign, 3, "S");
  T.SetCell(ColMemo, 3, "M");
  T.SetCell(ColMark, 3, "7");
  TSurveyTable Added = T;
  ASSERT_TRUE(ReadSimaText(Added, File, TSimaReadMode::Add).Ok);
  // Point 3 already exists, so Add keeps its whole row, the name OLD and the mark 7 included.
  EXPECT_EQ(Added.RowAt(3), T.RowAt(3));
  TSurveyTable Over = T;
  ASSERT_TRUE(ReadSimaText(Over, File, TSimaReadMode::Overwrite).Ok);
  // Overwrite takes the name and coordinates from the file and resets the mark from 7 to 3, but
  // the sign S and memo M stay.
  EXPECT_EQ(Over.RowAt(3), (TRow{"   3", "NEW", "      1.000", "      2.000", "   3.000", "3", "1.0", "0", "S", "M", "2", ""}));
  EXPECT_EQ(Over.Cell(ColName, 1), "stale");
  // A new read starts from an empty table: no stale point 1.
  TSurveyTable Fresh = T;
  ASSERT_TRUE(ReadSimaText(Fresh, File, TSimaReadMode::New).Ok);
  EXPECT_EQ(Fresh.NamedRows(false), std::vector<int>{3});
  EXPECT_EQ(Fresh.Cell(ColSign, 3), "");
}

TEST(SimaFile, PointNumbersOutsideTheTableAreSkippedAndReported) {
  TSurveyTable T;
  // 2000000000 still fits an int and is skipped for its range, like 0 and -5; 99999 is the last
  // number accepted.
  const TReadResult R = ReadSimaText(T, "A01,0,A,1,1,\nA01,-5,B,1,1,\nA01,2000000000,C,1,1,\nA01,99999,D,1,1,\nA01,100000,E,1,1,\n",
                                     TSimaReadMode::New);
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(R.SkippedLines, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(T.NamedRows(false), std::vector<int>{99999});
  EXPECT_EQ(SkippedLinesMessage(R), QStringLiteral("測点番号が範囲外（1～99999）の行を読み飛ばしました：1,2,3,5"));
}

TEST(SimaFile, ABadRecordLeavesTheTableAsItWas) {
  TSurveyTable T;
  PutPoint(T, 1, "keep", 1, 1);
  const TSurveyTable Before = T;
  // The length counts 13 bytes for the first line and 15 for the second; without it the string
  // would end at the NUL. Change it together with the text.
  const std::string WithNul("A01,2,A,1,1,\nA01,3,B\0C,1,1,\n", 28);
  for (const std::string& Text : {std::string("A01,2,A,1,1,\nA01,x,B,1,1,\n"), std::string("A01,2,A,1,1,\nA01,3,B,north,1,\n"),
                                  WithNul}) {
    const TReadResult R = ReadSimaText(T, Text, TSimaReadMode::New);
    EXPECT_FALSE(R.Ok);
    EXPECT_TRUE(R.Message.startsWith(QStringLiteral("2行目"))) << R.Message.toStdString();
    for (int Row = 0; Row < Before.RowCount(); ++Row) EXPECT_EQ(T.RowAt(Row), Before.RowAt(Row));
  }
}

TEST(SimaFile, ANameWithACommaIsNotWritten) {
  TSurveyTable T;
  PutPoint(T, 1, "A", 1, 1);
  PutPoint(T, 2, "B,C", 1, 1);
  QString Error;
  EXPECT_FALSE(WriteSimaText(T, T.NamedRows(false), QStringLiteral("x.mvk"), Error));
  EXPECT_EQ(Error, QStringLiteral("測点番号2の測点名・標識・備考に「,」が含まれているため書き出せません"));
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("out.sim"));
  EXPECT_FALSE(WriteSimaFile(T, T.NamedRows(false), QStringLiteral("x.mvk"), Path, Error));
  EXPECT_FALSE(QFile::exists(Path));
  // The list {1} leaves out point 2 and its comma, so the same table can be written.
  EXPECT_TRUE(WriteSimaFile(T, {1}, QStringLiteral("x.mvk"), Path, Error));
  EXPECT_TRUE(QFile::exists(Path));
}

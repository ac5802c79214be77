// APA field books: stations and their chooser, the observations read into
// the traverse input, and the bytes written.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "survey/ApaFieldBook.h"
#include "tests/support/Fixtures.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// A failed read is only an EXPECT, so the test goes on with whatever Bytes holds and its later
// checks fail as well.
std::string FixtureText(const char* Name) {
  std::string Bytes;
  QString Error;
  EXPECT_TRUE(ReadTextFile(QString::fromStdString(FixturePath(Name)), Bytes, Error));
  return Bytes;
}

// Builds a chooser that ignores the station list and gives a fixed answer: an index from 0, or
// nullopt for cancel. Calls, when given, counts how often the reader asked and must outlive the
// chooser.
TApaStationChooser Pick(std::optional<std::size_t> Choice, int* Calls = nullptr) {
  return [Choice, Calls](const std::vector<TApaStation>&) {
    if (Calls) ++*Calls;
    return Choice;
  };
}

}  // namespace

TEST(ApaFieldBook, StationsAreListedWithTheirBackSights) {
  const auto Stations = ScanApaStations(FixtureText("survey/two-stations.nst"));
  ASSERT_EQ(Stations.size(), 2u);
  EXPECT_EQ(Stations[0].LineIndex, 3);
  EXPECT_EQ(Stations[0].Name, "T1");
  EXPECT_EQ(Stations[0].BackSight, "T2");
  EXPECT_EQ(Stations[0].BackSightDistance, 25.0);
  EXPECT_EQ(Stations[1].LineIndex, 8);
  EXPECT_EQ(Stations[1].BackSight, "T1");
  // A station without observations does not hide the next one.
  const auto Bare = ScanApaStations("D,S1,,1,\nD,S2,,1,\nF,B,,1,r9001,0,90,1,\n");
  // S1 has no F record before the next D record, so its back sight is empty; S2 takes the name of
  // the first F record after it, B.
  ASSERT_EQ(Bare.size(), 2u);
  EXPECT_EQ(Bare[0].BackSight, "");
  EXPECT_EQ(Bare[1].BackSight, "B");
}

TEST(ApaFieldBook, TheFirstStationReadsAgainstItsBackSight) {
  TSurveyTable In(TTableMode::Traverse);
  PutPoint(In, 5, "stale", 1, 1);  // rows of an earlier file go
  int Calls = 0;
  const TApaReadResult R = ReadApaText(In, FixtureText("survey/two-stations.nst"), "T1", "T2", Pick(0, &Calls));
  ASSERT_TRUE(R.Ok) << R.Message.toStdString();
  EXPECT_EQ(Calls, 1);  // two stations: the chooser is offered
  EXPECT_TRUE(R.Warnings.isEmpty());
  EXPECT_EQ(R.InstrumentHeight, "1.500");
  EXPECT_EQ(R.FirstNumber, "  15");
  EXPECT_EQ(In.RowAt(1), (TRow{"   1", "P1", "  19.4500", " 12.345", "  88.3000", "3", "1.2", "0", "", "1.600", "", ""}));
  // An empty target height stays empty.
  EXPECT_EQ(In.RowAt(2), (TRow{"   2", U("点２"), " 109.3000", " 20.000", "  90.0000", "3", "1.2", "0", "", "", "", ""}));
  // Row 5 held "stale" before the read, so this list also shows that a successful read clears
  // earlier rows.
  EXPECT_EQ(In.NamedRows(false), (std::vector<int>{1, 2}));
}

TEST(ApaFieldBook, TheSecondStationReadsToTheEndWithOtherNamesReported) {
  TSurveyTable In(TTableMode::Traverse);
  const TApaReadResult R = ReadApaText(In, FixtureText("survey/two-stations.nst"), "K", "B", Pick(1));
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(R.InstrumentHeight, "0.000");  // empty instrument height
  EXPECT_EQ(In.NamedRows(false), std::vector<int>{1});
  EXPECT_EQ(In.Cell(ColX, 1), "  45.3000");  // a back sight of 0 copies the text
  // The names asked for, K and B, differ from the file's T2 and T1. Each mismatch adds its own
  // warning, the instrument station first, and the read still succeeds.
  EXPECT_EQ(R.Warnings, QStringList({
      QStringLiteral("ファイル中の器械点名「T2」と指示された器械点名が違います。\rファイル中の器械点名は無視して処理を続行します"),
      QStringLiteral("ファイル中の後視点名「T1」と指示された後視点名が違います。\rファイル中の後視点名は無視して処理を続行します")}));
}

TEST(ApaFieldBook, OneStationNeedsNoChoiceAndCancelReadsNothing) {
  const std::string One = "D,T1,,,\nF,B,,,r9001,0.0000,90,1,\nF,P,,,r9002,1.0000,90,2,\n#,7\n";
  TSurveyTable In(TTableMode::Traverse);
  int Calls = 0;
  // This chooser would cancel if it were asked, so both R.Ok and the zero count show that a single
  // station is taken without a question.
  const TApaReadResult R = ReadApaText(In, One, "T1", "B", Pick(std::nullopt, &Calls));
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(R.FirstNumber, "   7");
  // A closing record without a number leaves the first number as it was.
  const TApaReadResult NoNumber = ReadApaText(In, One.substr(0, One.size() - 2) + "\n", "T1", "B", {});
  // Dropping the last two characters of One removes "7" and its line end; with the line end put
  // back, the closing record is "#," with an empty field. FirstNumber is then unset, not an empty
  // string.
  ASSERT_TRUE(NoNumber.Ok) << NoNumber.Message.toStdString();
  EXPECT_FALSE(NoNumber.FirstNumber);
  TSurveyTable Other(TTableMode::Traverse);
  const TApaReadResult Cancelled = ReadApaText(Other, FixtureText("survey/two-stations.nst"), "", "", Pick(std::nullopt));
  EXPECT_TRUE(Cancelled.Cancelled);
  EXPECT_TRUE(Other.NamedRows(false).empty());
}

TEST(ApaFieldBook, SixtyMinutesOrSecondsAreAWholeDegreeOrMinute) {
  struct {
    // Angles are written as degrees, then two digits of minutes and two of seconds. In the first
    // case 10.0060 is 10°00'60", that is 10°01'; less the back sight of 350°30' it is -340°29',
    // and a full turn added gives 19°31', written 19.3100. In the second, 359.5960 amounts to
    // 360°, so the foresight comes back unchanged.
    const char *BackSight, *Foresight, *Angle;
  } Cases[] = {{"350.3000", "10.0060", "  19.3100"},
               {"359.5960", "10.1500", "  10.1500"},
               {"350.3000", "10.6000", "  20.3000"},
               {"350.2960", "45.0000", "  54.3000"}};
  for (const auto& C : Cases) {
    // The first F record after the station is the back sight and the second the foresight, so the
    // result lands in row 1 of the table.
    const std::string Text = std::string("D,T,,1,\nF,B,,,r9001,") + C.BackSight + ",90,1,\nF,P,,,r9002," +
                             C.Foresight + ",90,1,\n";
    TSurveyTable In(TTableMode::Traverse);
    const TApaReadResult R = ReadApaText(In, Text, "T", "B", {});
    ASSERT_TRUE(R.Ok) << C.Foresight << ": " << R.Message.toStdString();
    EXPECT_EQ(In.Cell(ColX, 1), C.Angle) << C.BackSight << " " << C.Foresight;
  }
}

TEST(ApaFieldBook, BadValuesStopTheReadAndLeaveTheInput) {
  TSurveyTable In(TTableMode::Traverse);
  PutPoint(In, 1, "keep", 1, 1);
  // One fault per text: an instrument height that is no number, 70 minutes, an angle that is no
  // number, a closing number that is none, and 61 seconds. Sixty is accepted, as the test above
  // shows; 61 is not.
  for (const char* Text : {"D,T,,high,\n", "D,T,,1,\nF,B,,,r,350.7000,90,1,\n",
                           "D,T,,1,\nF,B,,,r,350,90,1,\nF,P,,,r,x,90,1,\n", "D,T,,1,\n#,abc\n",
                           "D,T,,1,\nF,B,,,r,350,90,1,\nF,P,,,r,10.0061,90,1,\n"}) {
    const TApaReadResult R = ReadApaText(In, Text, "T", "B", {});
    EXPECT_FALSE(R.Ok) << Text;
    // A good read would have cleared this row. It has to survive even when the fault sits in the
    // last record, after valid ones.
    EXPECT_EQ(In.Cell(ColName, 1), "keep");
  }
}

TEST(ApaFieldBook, WritesTheComputedRowsOnly) {
  TSurveyTable In(TTableMode::Traverse);
  // With ZenithZero off the height cell is an angle up from the horizontal, and the writer turns
  // it into one from the zenith: 10.3000 becomes 90° less 10°30', written 79.3000.
  In.Traverse.ZenithZero = false;
  // Row 3 is left out on purpose. The point ids follow the row and not a running count: row 1
  // gives r9002, row 2 r9003 and row 4 r9005, with r9001 kept for the back sight.
  for (const int Row : {1, 2, 4}) {
    In.EnsureRow(Row);
    In.SetCell(ColName, Row, "P" + std::to_string(Row));
    In.SetCell(ColX, Row, "  10.1500");
    In.SetCell(ColY, Row, " 12.345");
    In.SetCell(ColHeight, Row, "  10.3000");
    // In a traverse table the memo column carries the target height, which comes out as the 1.600
    // of each point's F record.
    In.SetCell(ColMemo, Row, "1.600");
  }
  TApaWriteInput D;
  // Only the file name reaches the B record; the folder is dropped.
  D.DrawingFileName = QStringLiteral("/data/敷地.mvk");
  D.Date = "2026/12/12";
  D.StationName = "T1";
  D.BackSightName = "T2";
  D.InstrumentHeight = " 1.500";
  D.FirstNumber = "  20";
  // Comes out with three decimals, as 25.000 in the back sight's F record.
  D.BackSightDistance = 25.0004;
  D.ComputedRows = {1, 2, 4};
  QString Error;
  const auto Text = WriteApaText(In, D, Error);
  ASSERT_TRUE(Text) << Error.toStdString();
  EXPECT_EQ(*Text, U("A,01,\r\n"
                     "B,敷地.mvk,,,,2026/12/12,,\r\n"
                     "C,1,1,25,760,0.0,0,\r\n"
                     "D,T1,,1.500,0,9911004,,,\r\n"
                     "E,0,\r\n"
                     "F,T2,,1.000,r9001,0.0000,90.0000,25.000,,,,000,\r\n"
                     "F,P1,,1.600,r9002,10.1500,79.3000,12.345,,,,000,\r\n"
                     "F,P2,,1.600,r9003,10.1500,79.3000,12.345,,,,000,\r\n"
                     "F,P4,,1.600,r9005,10.1500,79.3000,12.345,,,,000,\r\n"
                     "Z,\r\n"
                     "#,20\r\n"));
}

// The writer puts the back sight at 0.0000, so the reader has nothing to subtract and an angle
// such as 45.3015 returns with the same text. Both tables keep their default ZenithZero, which
// makes the height cells comparable too.
TEST(ApaFieldBook, WrittenAndReadBackGivesTheObservations) {
  TSurveyTable In(TTableMode::Traverse);
  In.SetCell(ColName, 1, "P1");
  In.SetCell(ColX, 1, "  45.3015");
  In.SetCell(ColY, 1, " 12.345");
  In.SetCell(ColHeight, 1, "  88.3000");
  In.SetCell(ColMemo, 1, "1.600");
  In.SetCell(ColName, 2, "P2");  // no target height
  In.SetCell(ColX, 2, "  10.0060");
  In.SetCell(ColY, 2, "  5.000");
  In.SetCell(ColHeight, 2, "  90.0000");
  TApaWriteInput D;
  D.StationName = "T1";
  D.BackSightName = "T2";
  D.InstrumentHeight = "1.200";
  D.FirstNumber = "3";
  D.ComputedRows = {1, 2};
  QString Error;
  const auto Text = WriteApaText(In, D, Error);
  ASSERT_TRUE(Text);
  TSurveyTable Back(TTableMode::Traverse);
  const TApaReadResult R = ReadApaText(Back, *Text, "T1", "T2", {});
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(R.InstrumentHeight, "1.200");
  // The number went in as "3" and comes back padded to four characters, so this cannot be compared
  // with D.FirstNumber directly.
  EXPECT_EQ(R.FirstNumber, "   3");
  for (const int Row : {1, 2}) {
    for (const int Col : {ColName, ColX, ColY, ColHeight, ColMemo}) {
      EXPECT_EQ(Back.Cell(Col, Row), In.Cell(Col, Row)) << Row << " " << Col;
    }
  }
  // A comma in a name would shift every field of its record.
  D.StationName = "T,1";
  EXPECT_FALSE(WriteApaText(In, D, Error));
}

// A field book reads the same however it was saved: Shift-JIS, UTF-8 with
// or without the byte order mark. The mark never costs the station record
// its name and instrument height, nor raises a back sight question.
TEST(ApaFieldBook, AFieldBookReadsTheSameInEveryEncoding) {
  QTemporaryDir Dir;
  const std::string Sjis = FixtureText("survey/two-stations.nst");
  // The four files are built from one fixture, so any difference in what is read comes from the
  // encoding or the mark alone.
  const std::string Utf8 = mvk::Cp932ToUtf8(Sjis);
  const std::string Bom = "\xEF\xBB\xBF";
  const struct {
    const char* Name;
    std::string Bytes;
    bool Turned;  // told that the file was UTF-8
  } Cases[] = {
      {"sjis.nst", Sjis, false}, {"bom-sjis.nst", Bom + Sjis, false},
      {"utf8.nst", Utf8, true},  {"bom-utf8.nst", Bom + Utf8, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Path = Dir.filePath(QString::fromLatin1(C.Name));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(C.Bytes.data(), static_cast<qint64>(C.Bytes.size()));
    // Closed before the read, because ReadApaFile opens the path itself and would miss bytes still
    // in the buffer.
    File.close();
    TSurveyTable In(TTableMode::Traverse);
    const TApaReadResult R = ReadApaFile(In, Path, "T1", "T2", Pick(0));
    ASSERT_TRUE(R.Ok) << R.Message.toStdString();
    // The names passed in match the file's, so no name warning can add to the count: a UTF-8 file
    // gives exactly one, and a mark before Shift-JIS bytes gives none.
    EXPECT_EQ(R.Warnings.size(), C.Turned ? 1 : 0) << R.Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(R.InstrumentHeight, "1.500");
    EXPECT_EQ(R.FirstNumber, "  15");
    EXPECT_EQ(In.Cell(ColName, 1), "P1");
    // P1 has the same bytes in both encodings; only this name shows that the text was decoded
    // correctly.
    EXPECT_EQ(In.Cell(ColName, 2), U("点２"));
  }
}

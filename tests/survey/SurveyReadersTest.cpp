// The SIMA and CSV readers at scale and in other encodings: a large file
// grows the table once, a UTF-8 file reads its rows as CP932 and says so,
// a UTF-16 file is refused with the reason. Every door (the SIMA reads, the
// CSV read, the paste) says which point numbers it found twice and reads
// an elevation that is no number alike.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "survey/SurveyText.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

std::string SimaOf(int Points) {
  std::string Text = "G00, 01,big,\r\nA00,\r\n";
  for (int N = 1; N <= Points; ++N) {
    Text += "A01," + std::to_string(N) + ",P" + std::to_string(N) + "," + std::to_string(N) + ".5," +
            std::to_string(2 * N) + ",1.25,\r\n";
  }
  return Text + "A99,\r\n";
}

QString WriteFile(const QTemporaryDir& Dir, const char* Name, const std::string& Bytes) {
  const QString Path = Dir.filePath(QString::fromLatin1(Name));
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  return Path;
}

}  // namespace

TEST(SurveyReaders, SixtyThousandSimaRowsGrowTheTableOnce) {
  constexpr int Points = 60000;
  TSurveyTable T;
  T.ToggleMark(1);  // a marked row: every growth would recount the marks
  const int Before = SurveyReadGrowths();
  const TReadResult R = ReadSimaText(T, SimaOf(Points), TSimaReadMode::Add);
  ASSERT_TRUE(R.Ok) << R.Message.toStdString();
  EXPECT_EQ(SurveyReadGrowths() - Before, 1);
  EXPECT_EQ(T.RowCount(), Points + 1);
  EXPECT_EQ(T.Cell(ColName, Points), "P60000");
  EXPECT_EQ(T.Cell(ColX, Points), "  60000.500");
  EXPECT_EQ(T.Cell(ColNumber, Points), "60000");

  // The CSV of the same rows reads back alike, also growing once.
  std::string Csv;
  for (int N = 1; N <= Points; ++N) Csv += std::to_string(N) + ",Q,1,2,3,3,1.0,0,,,2,\r\n";
  TSurveyTable C;
  const int CsvBefore = SurveyReadGrowths();
  ASSERT_TRUE(ReadSurveyCsvText(C, Csv).Ok);
  EXPECT_EQ(SurveyReadGrowths() - CsvBefore, 1);
  EXPECT_EQ(C.RowCount(), Points + 1);
}

TEST(SurveyReaders, ABadLineLeavesTheTableAsItWas) {
  TSurveyTable T;
  PutPoint(T, 3, "K3", 1, 2);
  const int Rows = T.RowCount();
  const TReadResult R = ReadSimaText(T, "A01,7,A,1,2,0,\r\nA01,8,B,x,2,0,\r\n", TSimaReadMode::New);
  EXPECT_FALSE(R.Ok);
  EXPECT_EQ(R.Message, QStringLiteral("2行目4列目（Ｘ座標）：座標値が数値ではありません"));
  EXPECT_EQ(T.RowCount(), Rows);
  EXPECT_EQ(T.Cell(ColName, 3), "K3");
}

TEST(SurveyReaders, EncodingsOfSimaAndCsvFiles) {
  QTemporaryDir Dir;
  const std::string Bom = "\xEF\xBB\xBF";
  const std::string Sima = "A01,1," + std::string("境界") + ",10,20,0,\r\n";
  const std::string Csv = "1," + std::string("境界") + ",10,20,0,3,1.0,0,,,2,\r\n";
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Csv;
    bool Ok;
    bool Warned;  // told that the file was UTF-8
  };
  const Case Cases[] = {
      {"bom.sim", Bom + Sima, false, true, true},
      {"utf8.sim", Sima, false, true, true},
      {"sjis.sim", U(Sima.c_str()), false, true, false},
      {"bom.csv", Bom + Csv, true, true, true},
      {"utf8.csv", Csv, true, true, true},
      {"ascii-bom.csv", Bom + "1,K1,10,20,0,3,1.0,0,,,2,\r\n", true, true, false},
      {"utf16.sim", std::string("\xFF\xFE" "A\0" "0\0", 6), false, false, false},
  };
  for (const Case& C : Cases) {
    const QString Path = WriteFile(Dir, C.Name, C.Bytes);
    TSurveyTable T;
    const TReadResult R =
        C.Csv ? ReadSurveyCsvFile(T, Path) : ReadSimaFile(T, Path, TSimaReadMode::New);
    EXPECT_EQ(R.Ok, C.Ok) << C.Name;
    EXPECT_EQ(!R.Warnings.isEmpty(), C.Warned) << C.Name;
    if (!C.Ok) {
      EXPECT_TRUE(R.Message.contains(QStringLiteral("UTF-16"))) << C.Name;
      continue;
    }
    ASSERT_TRUE(T.HasName(1)) << C.Name;
    EXPECT_EQ(T.Cell(ColX, 1), "     10.000") << C.Name;
    if (std::string(C.Name) != "ascii-bom.csv") {
      EXPECT_EQ(T.Cell(ColName, 1), U("境界")) << C.Name;
    }
  }
}

// A coordinate or elevation beyond what a survey point can take refuses the
// whole read with the line, the column and the single-point dialog's
// message, in every format; the largest values read.
TEST(SurveyReaders, CoordinatesAndElevationsOutOfRangeRefuseTheRead) {
  struct {
    const char* X;
    const char* Y;
    const char* H;
    bool Ok;
    int Bad;  // the field refused: 0 X, 1 Y, 2 the elevation
  } Cases[] = {{"9999999.999", "-9999999.999", "9999.999", true, 0}, {"10000000", "1", "0", false, 0},
               {"1", "1e300", "0", false, 1},                        {"1", "1", "1e40", false, 2},
               {"1", "1", "10000", false, 2},                        {"-1e8", "1", "-9999.999", false, 0}};
  const char* Names[] = {"Ｘ座標", "Ｙ座標", "標高"};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.X) + " " + C.Y + " " + C.H);
    const std::string Fields = std::string(C.X) + "," + C.Y + "," + C.H + ",";
    const std::string Sima = "A01,1,A,1,1,0,\r\nA01,2,B," + Fields + "\r\n";
    const std::string Csv = "1,A,1,1,0,3,1.2,0,,,2,\r\n2,B," + Fields + "3,1.2,0,,,2,\r\n";
    for (int Format = 0; Format < 2; ++Format) {
      TSurveyTable T;
      PutPoint(T, 5, "keep", 5, 5);
      const TReadResult R = Format == 0 ? ReadSimaText(T, Sima, TSimaReadMode::New) : ReadSurveyCsvText(T, Csv);
      EXPECT_EQ(R.Ok, C.Ok) << Format;
      if (C.Ok) {
        EXPECT_EQ(T.Cell(ColX, 2), "9999999.999");
        EXPECT_EQ(T.Cell(ColHeight, 2), "9999.999");
        continue;
      }
      // SIMA lines begin with their record kind, so every field stands one column later.
      const int Column = C.Bad + (Format == 0 ? 4 : 3);
      EXPECT_EQ(R.Message, QStringLiteral("2行目%1列目（%2）：数値が正しくありません").arg(Column).arg(QString::fromUtf8(Names[C.Bad])))
          << Format;
      EXPECT_EQ(T.Cell(ColName, 5), "keep") << Format;
    }
  }
}

// "-0" is zero: typed into a cell or read from a file, it is kept as 0 and
// shown without a sign, like any value that shows as zero.
TEST(SurveyReaders, MinusZeroIsKeptAndShownAsZero) {
  for (const char* Text : {"-0", "-0.0", "-0.0000", " -0 ", "-0e3"}) {
    SCOPED_TRACE(Text);
    const auto V = ParseNumber(Text);
    ASSERT_TRUE(V.has_value());
    EXPECT_FALSE(std::signbit(*V));
  }
  const struct {
    const char* Pattern;
    double Value;
    const char* Shown;
  } Shown[] = {
      {"%11.3f", -0.0, "      0.000"}, {"%8.3f", -0.0004, "   0.000"}, {"%7.3f", -0.0, "  0.000"},
      {"%5.3f", -0.0001, "0.000"},     {"%9.4f", -0.00001, "   0.0000"}, {"%3.1f", -0.01, "0.0"},
      {"%8.3f", -0.0005, "  -0.001"},  {"%11.3f", -12.5, "    -12.500"}, {"%4.1f", -0.0, " 0.0"},
  };
  for (const auto& S : Shown) EXPECT_EQ(Format(S.Pattern, S.Value), S.Shown) << S.Pattern << " " << S.Value;

  // Typed into the list's coordinate and height cells.
  TSurveyTable T;
  T.EnsureRow(1);
  T.SetCell(ColName, 1, "K1");
  for (const int Col : {ColX, ColY, ColHeight}) {
    T.SetCell(Col, 1, "-0");
    ASSERT_TRUE(T.CheckCell(Col, 1, false));
    EXPECT_EQ(Trim(T.Cell(Col, 1)), "0.000") << Col;
  }
  // Read from a CSV file.
  QTemporaryDir Dir;
  TSurveyTable Read;
  const TReadResult R = ReadSurveyCsvFile(Read, WriteFile(Dir, "zero.csv", "1,K1,-0,-0.0,-0,3,1.0,0,,,2,\r\n"));
  ASSERT_TRUE(R.Ok) << R.Message.toStdString();
  EXPECT_EQ(Read.Cell(ColX, 1), "      0.000");
  EXPECT_EQ(Read.Cell(ColY, 1), "      0.000");
  EXPECT_EQ(Trim(Read.Cell(ColHeight, 1)), "0.000");
}

namespace {

// One text of each door with the given rows (number, name, X, elevation).
struct TReadDoor {
  const char* Name;
  std::function<std::string(const std::vector<std::tuple<int, std::string, double, std::string>>&)> Text;
  std::function<TReadResult(TSurveyTable&, const std::string&)> Read;
};

std::vector<TReadDoor> ReadDoors() {
  const auto Sima = [](const auto& Rows) {
    std::string Text;
    for (const auto& [N, Name, X, H] : Rows) {
      Text += "A01," + std::to_string(N) + "," + Name + "," + Format("%.6f", X) + ",1," + H + ",\r\n";
    }
    return Text;
  };
  const auto Fields = [](const auto& Rows, char Separator) {
    std::string Text;
    for (const auto& [N, Name, X, H] : Rows) {
      for (const std::string& F : {std::to_string(N), Name, Format("%.6f", X), std::string("1"), H,
                                   std::string("3"), std::string("1.0"), std::string("0")}) {
        Text += F + Separator;
      }
      Text += "\r\n";
    }
    return Text;
  };
  return {
      {"SIMA新規読込", Sima, [](TSurveyTable& T, const std::string& S) { return ReadSimaText(T, S, TSimaReadMode::New); }},
      {"SIMA上書読込", Sima,
       [](TSurveyTable& T, const std::string& S) { return ReadSimaText(T, S, TSimaReadMode::Overwrite); }},
      {"SIMA追加読込", Sima, [](TSurveyTable& T, const std::string& S) { return ReadSimaText(T, S, TSimaReadMode::Add); }},
      {"CSV", [Fields](const auto& Rows) { return Fields(Rows, ','); },
       [](TSurveyTable& T, const std::string& S) { return ReadSurveyCsvText(T, S); }},
      {"貼り付け", [Fields](const auto& Rows) { return Fields(Rows, '\t'); },
       [](TSurveyTable& T, const std::string& S) { return PasteSurveyText(T, S); }},
  };
}

}  // namespace

// A number that a file holds twice: one row is read, and the user is told
// which numbers were doubled, on which lines, and which line was read (the
// add read keeps the first, as it keeps the rows the table names; the
// others write each line over the last).
TEST(SurveyReaders, ADoubledPointNumberIsReportedWithTheLineRead) {
  const std::vector<std::tuple<int, std::string, double, std::string>> Rows = {
      {5, "A", 1, "0"}, {6, "B", 2, "0"}, {5, "C", 3, "0"}, {7, "D", 4, "0"}, {5, "E", 5, "0"}, {7, "F", 6, "0"}};
  for (const TReadDoor& Door : ReadDoors()) {
    SCOPED_TRACE(Door.Name);
    const bool Adding = std::string(Door.Name) == "SIMA追加読込";
    TSurveyTable T;
    const TReadResult R = Door.Read(T, Door.Text(Rows));
    ASSERT_TRUE(R.Ok) << R.Message.toStdString();
    EXPECT_EQ(T.NamedRows(false), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(T.Cell(ColName, 5), Adding ? "A" : "E");
    EXPECT_EQ(T.Cell(ColName, 7), Adding ? "D" : "F");
    const QString Expected = QStringLiteral("同じ測点番号の行が複数あります。番号ごとに一つの行だけを読み込み、ほかは読み込んでいません：\n") +
                             (Adding ? QStringLiteral("測点番号 5：1行目・3行目・5行目 → 1行目を読み込みました\n"
                                                      "測点番号 7：4行目・6行目 → 4行目を読み込みました")
                                     : QStringLiteral("測点番号 5：1行目・3行目・5行目 → 5行目を読み込みました\n"
                                                      "測点番号 7：4行目・6行目 → 6行目を読み込みました"));
    EXPECT_EQ(R.Warnings, QStringList{Expected});
  }
  // The add read keeps a row the table names, whatever the file holds.
  TSurveyTable Named;
  PutPoint(Named, 5, "kept", 0, 0);
  const TReadResult R = ReadSimaText(Named, "A01,5,A,1,1,\r\nA01,5,B,2,2,\r\n", TSimaReadMode::Add);
  EXPECT_EQ(Named.Cell(ColName, 5), "kept");
  EXPECT_EQ(R.Warnings, QStringList{QStringLiteral("同じ測点番号の行が複数あります。番号ごとに一つの行だけを読み込み、ほかは読み込んでいません：\n"
                                                   "測点番号 5：1行目・2行目 → 表にあった測点を残しました")});
}

// An elevation that is no number reads as 0.000 by every door, and the
// lines are named; an empty elevation is none, said nowhere; a number out
// of range still refuses the read.
TEST(SurveyReaders, AnElevationThatIsNoNumberReadsAsZeroByEveryDoor) {
  for (const TReadDoor& Door : ReadDoors()) {
    SCOPED_TRACE(Door.Name);
    TSurveyTable T;
    const TReadResult R =
        Door.Read(T, Door.Text({{1, "A", 1, "12.5"}, {2, "B", 2, "abc"}, {3, "C", 3, ""}}));
    ASSERT_TRUE(R.Ok) << R.Message.toStdString();
    EXPECT_EQ(T.Cell(ColHeight, 1), "  12.500");
    EXPECT_EQ(T.Cell(ColHeight, 2), "   0.000");
    EXPECT_EQ(T.Cell(ColHeight, 3), "   0.000");
    EXPECT_EQ(R.Warnings, QStringList{QStringLiteral("標高が数値でない行は標高を 0.000 として読み込みました：2行目")});
    TSurveyTable Kept;
    PutPoint(Kept, 1, "keep", 0, 0);
    const TReadResult Far = Door.Read(Kept, Door.Text({{2, "B", 2, "10000"}}));
    EXPECT_FALSE(Far.Ok);
    EXPECT_EQ(Kept.Cell(ColName, 1), "keep");
  }
}

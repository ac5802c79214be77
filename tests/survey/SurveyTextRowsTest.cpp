// The one survey text rule of the CSV read and the paste: the layouts
// survey offices write, read through the file door (encoding included) and
// pasted alike; what takes defaults and is named; refusals that name the
// line and column; and the SIMA read naming the records it leaves out.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "survey/SurveyTextRows.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// The named rows as "number:name:X:Y:elevation:mark:size:kind:digits",
// the cells trimmed, joined by " / ".
std::string Rows(const TSurveyTable& T) {
  std::string Out;
  for (const int Row : T.NamedRows(false)) {
    if (!Out.empty()) Out += " / ";
    Out += std::to_string(Row);
    for (const int Col : {ColName, ColX, ColY, ColHeight, ColMark, ColSize, ColKind, ColDigits}) {
      Out += ":" + mvk::Cp932ToUtf8(Trim(T.Cell(Col, Row)));
    }
  }
  return Out;
}

TReadResult ReadThroughFile(TSurveyTable& T, const std::string& Bytes) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("office.csv"));
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  F.close();
  return ReadSurveyCsvFile(T, Path);
}

constexpr const char* kTwoPoints = "1:P1:100.500:200.250:3.500:3:1.0:0:2 / 2:P2:110.000:210.000:0.000:3:1.0:0:2";

}  // namespace

TEST(SurveyTextRows, TheLayoutsSurveyOfficesWriteReadAsFilesAndPasteAlike) {
  struct TCase {
    const char* What;
    std::string Text;
    std::string Rows;
    const char* Warning;  // a part of the one warning expected, or null for none
  };
  const std::string Bom = "\xEF\xBB\xBF";
  const TCase Cases[] = {
      {"No,Name,X,Y,H with a heading", "No,Name,X,Y,H\r\n1,P1,100.5,200.25,3.5\r\n2,P2,110,210,0\r\n", kTwoPoints, nullptr},
      {"No,Name,X,Y,H without a heading", "1,P1,100.5,200.25,3.5\n2,P2,110,210,\n", kTwoPoints, nullptr},
      {"a Japanese heading, CR line ends", U("点番,点名,Ｘ座標,Ｙ座標,標高\r1,P1,100.5,200.25,3.5\r2,P2,110,210\r"), kTwoPoints, nullptr},
      {"Name,X,Y", "P1,100.5,200.25\r\nP2,110,210\r\n", "1:P1:100.500:200.250:0.000:3:1.0:0:2 / 2:P2:110.000:210.000:0.000:3:1.0:0:2",
       "測点番号を1から順に付けました"},
      {"Name,X,Y,H with a heading", "Name,X,Y,H\nP1,100.5,200.25,3.5\nP2,110,210,0\n", kTwoPoints, "測点番号を1から順に付けました"},
      {"blank fields and empty rows", "1,,100.5,200.25,,,,,,,\n,,,,\n\n2,P2,110,210,,,,,,,\n",
       "1:Pt-1:100.500:200.250:0.000:3:1.0:0:2 / 2:P2:110.000:210.000:0.000:3:1.0:0:2", nullptr},
      {"every field quoted", "\"No\",\"Name\",\"X\",\"Y\",\"H\"\r\n\"1\",\"P1\",\"100.5\",\"200.25\",\"3.5\"\r\n\"2\",\"P2\",\"110\",\"210\",\"0\"\r\n",
       kTwoPoints, nullptr},
      {"a quote within a quoted name", "1,\"P\"\"1\",100.5,200.25,3.5\n",
       "1:P\"1:100.500:200.250:3.500:3:1.0:0:2", nullptr},
      {"a byte order mark and UTF-8", Bom + "No,Name,X,Y,H\n1,境界1,100.5,200.25,3.5\n",
       "1:境界1:100.500:200.250:3.500:3:1.0:0:2", nullptr},
      {"tabs", "No\tName\tX\tY\tH\n1\tP1\t100.5\t200.25\t3.5\n2\tP2\t110\t210\t0\n", kTwoPoints, nullptr},
      {"the table's own file", "   1,P1,    100.500,    200.250,   3.500,5,2.5,4,S,M,1,\r\n",
       "1:P1:100.500:200.250:3.500:5:2.5:4:1", nullptr},
      {"a line without a number", "1,P1,100.5,200.25,3.5\n,P9,1,2\n2,P2,110,210\n", kTwoPoints,
       "測点番号のない行は読み込んでいません：2行目"},
      {"values the columns cannot hold", "1,P1,100,200,,13,99,12,,,9\n", "1:P1:100.000:200.000:0.000:3:1.0:0:2",
       "使えない値は既定値にしました：1行目6列目（マーク）、1行目7列目（サイズ）、1行目8列目（測点種別）、1行目11列目（標高桁）"},
      {"values beyond the last column", "1,P1,100.5,200.25,3.5,,,,,,,,\n2,P2,110,210,0,3,1.0,0,,,2,,X-1\n", kTwoPoints,
       "11列目より後ろの値は読み込んでいません：2行目"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TSurveyTable File;
    const TReadResult Read = ReadThroughFile(File, C.Text);
    ASSERT_TRUE(Read.Ok) << Read.Message.toStdString();
    EXPECT_EQ(Rows(File), C.Rows);
    QStringList Expected;
    for (const QString& W : Read.Warnings) {
      if (!W.contains(QStringLiteral("UTF-8"))) Expected << W;  // the encoding has its own warning
    }
    if (C.Warning == nullptr) {
      EXPECT_TRUE(Expected.isEmpty()) << Expected.join('\n').toStdString();
    } else {
      ASSERT_EQ(Expected.size(), 1) << Expected.join('\n').toStdString();
      EXPECT_TRUE(Expected.first().contains(QString::fromUtf8(C.Warning))) << Expected.first().toStdString();
    }
    // The same text pasted gives the same rows (the clipboard holds text,
    // not bytes: the byte order mark is no part of it).
    if (C.Text.starts_with(Bom)) continue;
    TSurveyTable Pasted;
    const TReadResult Paste = PasteSurveyText(Pasted, C.Text);
    ASSERT_TRUE(Paste.Ok) << Paste.Message.toStdString();
    EXPECT_EQ(Rows(Pasted), C.Rows);
  }
}

TEST(SurveyTextRows, RefusalsNameTheLineAndTheColumn) {
  struct TCase {
    const char* Text;
    const char* File;   // the read's message
    const char* Paste;  // the paste's, in the table's own words
  } Cases[] = {
      {"1,P1,abc,200\n", "1行目3列目（Ｘ座標）：数値ではありません", "測点番号1のＸ座標が異常です！貼り付けを中止します"},
      {"1,P1,,200\n", "1行目3列目（Ｘ座標）：値がありません", "測点番号1のＸ座標が異常です！貼り付けを中止します"},
      {"1,P1,100,200\n2,P2,100\n", "2行目4列目（Ｙ座標）：値がありません", "測点番号2のＹ座標が異常です！貼り付けを中止します"},
      {"1,P1,10000000,200\n", "1行目3列目（Ｘ座標）：数値が正しくありません", "測点番号1のＸ座標が異常です！貼り付けを中止します"},
      {"1,P1,100,200,1e40\n", "1行目5列目（標高）：数値が正しくありません", "測点番号1の標高が異常です！貼り付けを中止します"},
      {"x1,P1,100,200\n", "1行目1列目（測点番号）：数値ではありません", "測点番号が異常です！貼り付けを中止します"},
      {"1,\"P,1\",100,200\n", "1行目2列目（測点名）：「,」とタブは使えません", "1行目2列目（測点名）：「,」とタブは使えません"},
      {"1\tP1\t100\t200\t0\t3\t1\t0\ta,b\n", "1行目9列目（標識）：「,」とタブは使えません", "1行目9列目（標識）：「,」とタブは使えません"},
      // A text without numbers is refused in its own layout, at its own column.
      // Pasted, the rows follow the table's row 1: the second is number 3.
      {"P1,100,200\nP2,abc,200\n", "2行目2列目（Ｘ座標）：数値ではありません", "測点番号3のＸ座標が異常です！貼り付けを中止します"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    TSurveyTable T;
    PutPoint(T, 1, "keep", 5, 5);
    const TSurveyTable Before = T;
    const TReadResult File = ReadSurveyCsvText(T, C.Text);
    EXPECT_FALSE(File.Ok);
    EXPECT_EQ(File.Message, QString::fromUtf8(C.File));
    const TReadResult Paste = PasteSurveyText(T, C.Text);
    EXPECT_FALSE(Paste.Ok);
    EXPECT_EQ(Paste.Message, QString::fromUtf8(C.Paste));
    EXPECT_EQ(Rows(T), Rows(Before));
  }
}

// Rows without numbers follow the table's highest named row, also while the
// table is sorted by name.
TEST(SurveyTextRows, APasteWithoutNumbersFollowsTheHighestNamedRow) {
  TSurveyTable T;
  PutPoint(T, 7, "Z", 1, 1);
  PutPoint(T, 3, "A", 2, 2);
  const TReadResult R = PasteSurveyText(T, "N1\t10\t20\nN2\t30\t40\n");
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(T.NamedRows(false), (std::vector<int>{3, 7, 8, 9}));
  EXPECT_EQ(T.Cell(ColName, 8), "N1");
  EXPECT_EQ(R.Warnings, QStringList({"測点番号のない形式のため、測点番号を8から順に付けました"}));
}

TEST(SurveyTextRows, FieldsAreSplitAtTabsOrCommasWithQuotes) {
  using TFields = std::vector<std::string>;
  EXPECT_EQ(SurveyLineFields(" 1 , a b ,2,"), (TFields{"1", "a b", "2", ""}));
  EXPECT_EQ(SurveyLineFields("1\ta,b\t2"), (TFields{"1", "a,b", "2"}));
  EXPECT_EQ(SurveyLineFields("\"a,\"\"b\"\"\" , \"\" ,x"), (TFields{"a,\"b\"", "", "x"}));
  EXPECT_EQ(SurveyLineFields("\"open"), (TFields{"open"}));
  EXPECT_EQ(SurveyLineFields(""), (TFields{""}));
  EXPECT_EQ(SurveyLineFields("\t"), (TFields{"", ""}));
}

// Past the columns a row reads only what decides something is kept: the
// first field with anything in it and the first number.
TEST(SurveyTextRows, FieldsBeyondTheReadColumnsKeepOnlyWhatDecides) {
  using TFields = std::vector<std::string>;
  const std::string Read = "1,P,2,3,4,1,2,3,4,m,5";
  EXPECT_EQ(SurveyLineFields(Read + std::string(1'000'000, ',')).size(), 11u);
  EXPECT_EQ(SurveyLineFields(Read + ",,x,,y,7,8"),
            (TFields{"1", "P", "2", "3", "4", "1", "2", "3", "4", "m", "5", "x", "7"}));
  EXPECT_EQ(SurveyLineFields(Read + ",9,x").back(), "9");
}

// SIMA files carry more than coordinates; the read takes the coordinate
// records and says how much of which others it left out.
TEST(SurveyTextRows, ASimaReadNamesTheRecordsItLeavesOut) {
  const std::string Text =
      "G00,01,site,\r\nZ00,座標ﾃﾞｰﾀ,\r\nA00,\r\nA01,1,P1,100.0,200.0,1.0,\r\nA01,2,P2,110.0,210.0,,\r\nA99,\r\n"
      "D00,1,590,1,\r\nD01,1,P1,\r\nD01,2,P2,\r\nB01,1,P1,\r\nD99,\r\n\r\nsome note\r\n";
  TSurveyTable T;
  const TReadResult R = ReadSimaText(T, mvk::Utf8ToCp932(Text.c_str()), TSimaReadMode::New);
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(T.NamedRows(false), (std::vector<int>{1, 2}));
  EXPECT_EQ(R.Warnings, QStringList({"座標（A01）以外の記録は読み込んでいません：D00 1行、D01 2行、B01 1行、D99 1行、記録でない行 1行"}));
  TSurveyTable Plain;
  EXPECT_TRUE(ReadSimaText(Plain, "G00,01,a,\r\nA00,\r\nA01,1,P1,1,2,,\r\nA99,\r\n", TSimaReadMode::New).Warnings.isEmpty());
  // A refusal names the field's column.
  const TReadResult Bad = ReadSimaText(T, "A00,\r\nA01,1,A,north,1,\r\n", TSimaReadMode::New);
  EXPECT_EQ(Bad.Message, QStringLiteral("2行目4列目（Ｘ座標）：座標値が数値ではありません"));
}

// The coordinate table's rows as text: splitting file lines, the lines the
// polygon and the profile hand over, the line builder and the preview, and
// coordinate files that are not tables.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

#include "core/MvkShapeCheck.h"
#include "operations/CoordTableRows.h"

namespace {

// How many segments the rows ask for: each point after a point of the same
// chain, and each row of four numbers.
int SegmentsAsked(const QStringList& Lines) {
  int Asked = 0;
  bool InChain = false;
  for (const QString& Line : Lines) {
    const std::size_t N = RowNumbers(SplitTableLine(Line).value_or(QStringList{})).size();
    const bool Point = N == 2 || N == 3;
    if ((Point && InChain) || N >= 4) ++Asked;
    InChain = Point;
  }
  return Asked;
}

TEST(CoordTableRowsTest, FileLinesSplitLikeCommaText) {
  struct TCase {
    const char* Line;
    QStringList Fields;
  };
  const TCase Cases[] = {
      {"100,200", {"100", "200"}},
      {"100 200", {"100", "200"}},
      {"100 , 200", {"100", "200"}},
      {"100\t200", {"100", "200"}},
      {"1,,2", {"1", "", "2"}},
      {"1,", {"1", ""}},
      {"\"a b\",2", {"a b", "2"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"   ", {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Line);
    const std::optional<QStringList> Got = SplitTableLine(QString::fromUtf8(C.Line));
    ASSERT_TRUE(Got.has_value());
    EXPECT_EQ(*Got, C.Fields);
  }
  EXPECT_FALSE(SplitTableLine(QStringLiteral("\"open,1")).has_value());
}

TEST(CoordTableRowsTest, PolygonRowsSwapForSurveyAxesAndStopAtTheLastRow) {
  const std::vector<TTableRow> Rows{{"10", "20", "", ""}, {"", "", "", ""}, {"30", "40", "", ""}, {"", "", "", ""}};
  EXPECT_EQ(PolygonRows(Rows, false), (QStringList{"1,10,20,,", "2,,,,", "3,30,40,,"}));
  EXPECT_EQ(PolygonRows(Rows, true), (QStringList{"1,20,10,,", "2,,,,", "3,40,30,,"}));
}

TEST(CoordTableRowsTest, ProfileRowsInMillimetres) {
  const std::vector<TTableRow> Rows{{"0", "10"}, {"5", "11"}, {"12.5", "9.5"}};
  QStringList Lines;
  ASSERT_TRUE(ProfileRows(Rows, 0, Lines));
  EXPECT_EQ(Lines, (QStringList{"1,0,0", "2,5000,1000", "3,12500,-500"}));
  const std::vector<TTableRow> Differences{{"0", "0"}, {"5", "1"}, {"10", "-0.5"}};
  ASSERT_TRUE(ProfileRows(Differences, 1, Lines));
  EXPECT_EQ(Lines, (QStringList{"1,0,0", "2,5000,1000", "3,10000,500"}));
  // A missing or wrong height up to the last distance refuses the table.
  for (const std::vector<TTableRow>& Bad : {std::vector<TTableRow>{{"0", "1"}, {"5", ""}},
                                            std::vector<TTableRow>{{"0", "1"}, {"5", "x"}}}) {
    EXPECT_FALSE(ProfileRows(Bad, 0, Lines));
    EXPECT_TRUE(Lines.isEmpty());
  }
}

TEST(CoordTableRowsTest, BuilderChainsPointsAndScalesRealMillimetres) {
  const QStringList Lines{"1,0,0,,", "2,1000,0,,", "3,1000,1000,,"};
  int Skipped = -1;
  const std::vector<TTableSegment> S = TableSegments(Lines, 0.01L, 1, 1, 0, Skipped);
  ASSERT_EQ(S.size(), 2u);
  EXPECT_EQ(Skipped, 0);
  EXPECT_EQ(S[0].From, (TFPoint{0, 0}));
  EXPECT_EQ(S[0].To, (TFPoint{10, 0}));
  EXPECT_EQ(S[1].To, (TFPoint{10, 10}));
  // Four numbers are a segment of their own; a row without numbers breaks
  // the chain; the scale and the angle apply to all.
  const QStringList Mixed{"1,0,0", "2,100,0", "3,text", "4,0,0,0,100", "5,200,0"};
  const std::vector<TTableSegment> M = TableSegments(Mixed, 1, 2, 1, 90, Skipped);
  ASSERT_EQ(M.size(), 2u);
  EXPECT_NEAR(M[0].To.X, 0, 1e-4);
  EXPECT_NEAR(M[0].To.Y, 200, 1e-4);
  EXPECT_NEAR(M[1].To.X, -100, 1e-4);
  EXPECT_NEAR(M[1].To.Y, 0, 1e-4);
}

TEST(CoordTableRowsTest, RowsThatMakeNoLineAreSkippedAndCounted) {
  // A repeated point gives no length; a point 1e20 real mm out lies far
  // beyond the paper even at 1:100; the chain goes on from each point.
  int Skipped = 0;
  const QStringList Lines{"1,0,0", "2,0,0", "3,1e20,0", "4,5,5", "5,0,0,0,0", "6,nan,0", "7,1,1e41,2,2"};
  const std::vector<TTableSegment> S = TableSegments(Lines, 0.01L, 1, 1, 0, Skipped);
  // 0-0, 0-1e20, 1e20-5, the four zeros and the row with 1e41.
  EXPECT_EQ(Skipped, 5);
  EXPECT_TRUE(S.empty());
  // Scale factors that carry a sound row off the paper.
  EXPECT_TRUE(TableSegments({"1,0,0", "2,1e9,0"}, 1, 1e3L, 1, 0, Skipped).empty());
  EXPECT_EQ(Skipped, 1);
}

// Random rows of wild and tame numbers: every segment the builder gives is
// a line the check accepts, and every row pair it drops is counted.
TEST(CoordTableRowsTest, RandomRowsGiveOnlyLinesThatMakeAShape) {
  std::mt19937 Rng(7);
  const std::vector<QString> Wild = {"0", "-0", "1e41", "-1e41", "3.5e40", "1e-50", "1e-400", "1e20",
                                     "1e9", "nan", "inf", "-inf", "12.5", "-300", "1e11", "x"};
  std::uniform_int_distribution<std::size_t> Pick(0, Wild.size() - 1);
  std::uniform_int_distribution<int> Width(0, 5);
  for (int Round = 0; Round < 300; ++Round) {
    QStringList Lines;
    for (int Row = 1; Row <= 12; ++Row) {
      QStringList Fields{QString::number(Row)};
      for (int n = Width(Rng); n > 0; --n) Fields << Wild[Pick(Rng)];
      Lines << Fields.join(QLatin1Char(','));
    }
    int Skipped = 0;
    const std::vector<TTableSegment> Segments = TableSegments(Lines, 0.01L, 1, 1, 30, Skipped);
    for (const TTableSegment& Segment : Segments) {
      ASSERT_TRUE(MakesLine(Segment.From, Segment.To)) << Lines.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(static_cast<int>(Segments.size()) + Skipped, SegmentsAsked(Lines));
  }
}

TEST(CoordTableRowsTest, PreviewFitsTheFigureAndKeepsAFlatOneDrawable) {
  const auto Paths = TablePreview({"1,0,0", "2,100,0", "3,100,50"}, 120, 70, false, false);
  ASSERT_EQ(Paths.size(), 1u);
  EXPECT_EQ(Paths[0], (std::vector<QPoint>{{10, 60}, {110, 60}, {110, 10}}));
  // All on one horizontal line: the vertical scale is 1.
  const auto Flat = TablePreview({"1,0,5", "2,100,5"}, 1020, 70, false, false);
  ASSERT_EQ(Flat.size(), 1u);
  EXPECT_EQ(Flat[0], (std::vector<QPoint>{{10, 60}, {110, 60}}));
  // Survey axes: the second number runs to the right.
  const auto Survey = TablePreview({"1,0,0", "2,50,0"}, 120, 70, true, false);
  ASSERT_EQ(Survey.size(), 1u);
  EXPECT_EQ(Survey[0].back(), QPoint(10, 10));
}

class CoordinateFileTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& Bytes) {
    const QString Path = Dir.filePath(QStringLiteral("table.txt"));
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Bytes);
    return Path;
  }
  QTemporaryDir Dir;
};

TEST_F(CoordinateFileTest, RowsByLineWithHeadingsKept) {
  std::vector<TTableRow> Rows;
  QString Error;
  ASSERT_TRUE(ReadCoordinateFile(Write("X,Y\r\n100,200\r\n0 0 10 10\r\n"), Rows, Error)) << Error.toStdString();
  ASSERT_EQ(Rows.size(), 3u);
  EXPECT_EQ(Rows[0][0], QStringLiteral("X"));
  EXPECT_EQ(Rows[1], (TTableRow{"100", "200", "", ""}));
  EXPECT_EQ(Rows[2], (TTableRow{"0", "0", "10", "10"}));
}

TEST_F(CoordinateFileTest, LinesAreNotCheckedAndFieldsBeyondTheColumnsAreLeftOut) {
  const struct {
    const char* Text;
    TTableRow Expected;
  } Cases[] = {
      {"3,abc\n", {"3", "abc", "", ""}},
      {"5\n", {"5", "", "", ""}},
      {"1,2,3,4,5\n", {"1", "2", "3", "4"}},
      {"12,-3456.789,1234.5,10.25,BM1\n", {"12", "-3456.789", "1234.5", "10.25"}},
      {"1,\"2\n", {"1,\"2", "", "", ""}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    std::vector<TTableRow> Rows{{"kept"}};
    QString Error;
    ASSERT_TRUE(ReadCoordinateFile(Write(C.Text), Rows, Error)) << Error.toStdString();
    ASSERT_EQ(Rows.size(), 1u);
    EXPECT_EQ(Rows[0], C.Expected);
  }
  std::vector<TTableRow> Rows;
  QString Error;
  EXPECT_FALSE(ReadCoordinateFile(Dir.filePath(QStringLiteral("missing.txt")), Rows, Error));
  EXPECT_FALSE(Error.isEmpty());
}

}  // namespace

// The radial traverse as a function of the input rows, the station and the
// panel's options.

#include <gtest/gtest.h>

#include "survey/RadialTraverse.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// Runs ComputeRadialTraverse on small in-memory tables and compares the result cells, or the
// refusal message, with fixed text. Each test fills a traverse table through PutObservation,
// passes it with a station and TTraverseOptions, then reads the returned TTraverseResult. In a
// traverse table the coordinate columns carry observations: X the horizontal angle, Y the
// distance, height the vertical angle and memo the pole height. The result table uses the same
// columns for real coordinates and elevation. Angles are text in degrees, with two digits of
// minutes and two of seconds after the point, so 30.3000 is 30.5 degrees.
struct TObservation {
  const char* Angle;
  const char* Distance;
  const char* Vertical;
  const char* Pole;
};

// The attribute values (mark 5, size 2.0, kind 3, sign S) differ from the defaults 3, 1.2, 0 and
// empty, so a test can tell copied attributes from defaulted ones.
void PutObservation(TSurveyTable& T, int Row, const TObservation& O) {
  T.EnsureRow(Row);
  T.SetCell(ColNumber, Row, FormatInt("%4lld", Row));
  T.SetCell(ColName, Row, "P" + std::to_string(Row));
  T.SetCell(ColX, Row, O.Angle);
  T.SetCell(ColY, Row, O.Distance);
  T.SetCell(ColHeight, Row, O.Vertical);
  T.SetCell(ColMark, Row, "5");
  T.SetCell(ColSize, Row, "2.0");
  T.SetCell(ColKind, Row, "3");
  T.SetCell(ColSign, Row, "S");
  T.SetCell(ColMemo, Row, O.Pole);
  T.SetCell(ColDigits, Row, "1");
}

}  // namespace

// X grows with the cosine and Y with the sine of direction plus angle: 45 + 45 degrees at 10 gives
// X 1000 and Y 2000 + 10. With slope distance, elevation is station + instrument + rise - pole:
// level it is 10 + 1.5 - 1.2 = 10.3, and 10 at 30 degrees up gives 10 + 1.5 + 5 = 16.5 and a
// horizontal 8.660. Horizontal distances give elevation 0.000 whatever the station's height.
TEST(RadialTraverse, TheWorkedCases) {
  struct {
    const char* What;
    bool Slope, Zenith;
    const char* Direction;
    TObservation Obs;
    const char *X, *Y, *H;
  } Cases[] = {
      {"horizontal distance at 90 degrees", false, true, "0.0000", {"90.0000", "10.000", "", ""},
       "   1000.000", "   2010.000", "   0.000"},
      {"direction and angle add up", false, true, "45.0000", {"45.0000", "10", "", ""},
       "   1000.000", "   2010.000", "   0.000"},
      {"slope distance level from the zenith", true, true, "0.0000", {"0.0000", "100.000", "90.0000", "1.2"},
       "   1100.000", "   2000.000", "  10.300"},
      {"slope distance 30 degrees up", true, false, "0.0000", {"0.0000", "10.000", "30.0000", "0"},
       "   1008.660", "   2000.000", "  16.500"},
      {"minutes and seconds", false, true, "0.0000", {"30.3000", "2", "", ""},
       "   1001.723", "   2001.015", "   0.000"},
      // A count of 60 minutes or seconds is a whole degree or minute.
      {"60 minutes in both", false, true, "45.6000", {"43.6000", "10", "", ""},
       "   1000.000", "   2010.000", "   0.000"},
      {"60 seconds in both", false, true, "10.0060", {"79.5900", "10", "", ""},
       "   1000.000", "   2010.000", "   0.000"},
      {"59 minutes 60 seconds from the zenith", true, true, "0.0000", {"0.0000", "100.000", "89.5960", "1.2"},
       "   1100.000", "   2000.000", "  10.300"},
  };
  for (const auto& C : Cases) {
    TSurveyTable In(TTableMode::Traverse);
    In.Traverse.SlopeDistance = C.Slope;
    In.Traverse.ZenithZero = C.Zenith;
    PutObservation(In, 1, C.Obs);
    TTraverseOptions O;
    O.Direction = C.Direction;
    O.InstrumentHeight = "1.5";
    const TTraverseResult R = ComputeRadialTraverse(In, {1000, 2000, 10.0f}, O);
    // An ASSERT, since the cells below mean nothing without a result; it ends the whole test, so
    // later cases do not run.
    ASSERT_TRUE(R.Ok) << C.What << ": " << R.Message.toStdString();
    EXPECT_EQ(R.Results.Cell(ColX, 1), C.X) << C.What;
    EXPECT_EQ(R.Results.Cell(ColY, 1), C.Y) << C.What;
    EXPECT_EQ(R.Results.Cell(ColHeight, 1), C.H) << C.What;
  }
}

TEST(RadialTraverse, RowsWithGapsKeepTheirNumbersFromTheFirstNumber) {
  TSurveyTable In(TTableMode::Traverse);
  In.Traverse.SlopeDistance = false;
  for (const int Row : {1, 2, 4}) PutObservation(In, Row, {"10.0000", "5", "", ""});
  // Row 3 has a name and number but neither angle nor distance, so it is skipped.
  In.SetCell(ColName, 3, "no angle");
  In.SetCell(ColNumber, 3, "   3");
  TTraverseOptions O;
  O.FirstNumber = "20";
  const TTraverseResult R = ComputeRadialTraverse(In, {}, O);
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(R.ComputedRows, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(R.ResultCount(), 3);
  EXPECT_EQ(R.Results.Cell(ColNumber, 1), "  20");
  EXPECT_EQ(R.Results.Cell(ColNumber, 2), "  21");
  // The number follows the row, not the count of computed points: row 4 gets 20 + 4 - 1 = 23, and
  // 22 stays unused.
  EXPECT_EQ(R.Results.Cell(ColNumber, 4), "  23");
  EXPECT_EQ(R.Results.RowAt(3), TRow{});  // a skipped row holds nothing stale
  EXPECT_EQ(R.Results.RowAt(4), (TRow{"  23", "P4", "      4.924", "      0.868", "   0.000", "5", "2.0", "3", "S", "", "1", ""}));
}

// The input row does carry attributes; with the option off they must not reach the result.
TEST(RadialTraverse, WithoutAttributeInputEveryPointTakesTheDefaults) {
  TSurveyTable In(TTableMode::Traverse);
  In.Traverse.Attributes = false;
  PutObservation(In, 1, {"0", "1", "90", "0"});
  const TTraverseResult R = ComputeRadialTraverse(In, {}, {});
  ASSERT_TRUE(R.Ok);
  EXPECT_EQ(R.Results.Cell(ColMark, 1), "3");
  EXPECT_EQ(R.Results.Cell(ColSize, 1), "1.2");
  EXPECT_EQ(R.Results.Cell(ColKind, 1), "0");
  EXPECT_EQ(R.Results.Cell(ColSign, 1), "");
}

// The row is valid during the loop, so each refusal comes from the options. Sixty minutes or
// seconds still pass in TheWorkedCases; 61 is the first count refused.
TEST(RadialTraverse, AnglesThatAreNoDmsAnglesAreRefused) {
  TSurveyTable In(TTableMode::Traverse);
  In.Traverse.SlopeDistance = false;
  PutObservation(In, 1, {"10.0000", "5", "", ""});
  struct {
    const char* Direction;
    const char* FirstNumber;
    const char* Message;
  } Cases[] = {{"10.7500", "1", "不正な角度値です"},   // 75 minutes are no minutes
               {"10.0075", "1", "不正な角度値です"},
               {"10.6100", "1", "不正な角度値です"},
               {"10.0061", "1", "不正な角度値です"},
               {"361", "1", "不正な角度値です"},
               {"abc", "1", "不正な角度値です"},
               {"0", "x", "不正な数値です"},
               {"0", "100000", "測点番号が範囲外です"}};
  for (const auto& C : Cases) {
    TTraverseOptions O;
    O.Direction = C.Direction;
    O.FirstNumber = C.FirstNumber;
    const TTraverseResult R = ComputeRadialTraverse(In, {}, O);
    EXPECT_FALSE(R.Ok) << C.Direction;
    EXPECT_EQ(R.Message, QString::fromUtf8(C.Message)) << C.Direction;
  }
  // From here the options are the defaults, which pass, so the message names the row at fault.
  In.SetCell(ColX, 1, "10.6100");
  EXPECT_EQ(ComputeRadialTraverse(In, {}, {}).Message, QStringLiteral("1行目の測定水平角が不正です"));
  // The angle is made valid again, otherwise it would be reported in place of the distance.
  In.SetCell(ColX, 1, "10");
  In.SetCell(ColY, 1, "far");
  EXPECT_EQ(ComputeRadialTraverse(In, {}, {}).Message, QStringLiteral("1行目の測定距離が不正です"));
}

// A point whose distance puts it beyond the coordinates a survey point can
// take, or whose elevation goes beyond the elevations, is refused with its
// row, as typed and read points are.
TEST(RadialTraverse, PointsOutOfRangeAreRefused) {
  struct {
    TObservation Obs;
    bool Ok;
  } Cases[] = {{{"0.0000", "9998999.999", "90.0000", "0"}, true},
               {{"0.0000", "9999000", "90.0000", "0"}, false},
               {{"0.0000", "1e300", "90.0000", "0"}, false},
               {{"0.0000", "10", "90.0000", "-1e6"}, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Obs.Distance + std::string(" ") + C.Obs.Pole);
    TSurveyTable In(TTableMode::Traverse);
    // A good first row shows that the message names the failing row, 2, and not simply the first.
    PutObservation(In, 1, {"1.0000", "5", "90.0000", "0"});
    PutObservation(In, 2, C.Obs);
    const TTraverseResult R = ComputeRadialTraverse(In, {1000, 2000, 10.0f}, TTraverseOptions{});
    EXPECT_EQ(R.Ok, C.Ok);
    if (!C.Ok) {
      EXPECT_EQ(R.Message, QStringLiteral("2行目：数値が正しくありません"));
    }
  }
}

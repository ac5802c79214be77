// The measurement result tables: their cells from the records and the
// panel's settings, the area with its circular segments, and the printed
// inverse traverse table.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>

#include "dialoglib/MvkStringGrid.h"
#include "survey/SurveyGridDlg.h"
#include "survey/SurveyResultTables.h"
#include "tests/survey/SurveyTestSupport.h"
#include "tests/survey/TwoDecimalRectangles.h"

using namespace survey;

namespace {

TSurveyValue Record(float X, float Y, Extended V1, Extended V2) {
  TSurveyValue V;
  V.Point = TFPoint{X, Y};
  V.Value1 = V1;
  V.Value2 = V2;
  return V;
}

// A square of side 10 m at scale 1:1 (paper mm), measured counter-clockwise
// from (0, 0); Value1 the y and Value2 the x difference from the first point.
TMeasureState Square(float Scale) {
  TMeasureState M;
  const float S = 10000 * Scale;
  for (const auto& [X, Y] : {std::pair<float, float>{0, 0}, {S, 0}, {S, S}, {0, S}}) {
    M.MeasureValues.push_back(Record(X, Y, Y, X));
  }
  return M;
}

TResultTableSettings Metres(Extended InvScale = 1) {
  TResultTableSettings S;
  S.Unit = 2;
  S.Decimals = 3;
  S.InvScale = InvScale;
  return S;
}

QString Trimmed(const TResultTable& T, int Col, int Row) {
  return T.Rows.at(static_cast<std::size_t>(Row)).at(static_cast<std::size_t>(Col)).trimmed();
}

}  // namespace

TEST(SurveyResultTables, PadLeftCountsShiftJisBytes) {
  EXPECT_EQ(PadLeft(QStringLiteral("1.5"), 5), QStringLiteral("   1.5"));
  EXPECT_EQ(PadLeft(QStringLiteral("１２"), 5), QStringLiteral("  １２"));
  EXPECT_EQ(PadLeft(QStringLiteral("1234567"), 5), QStringLiteral("1234567"));
  EXPECT_EQ(ThousandsText(1234567.891, 2), QStringLiteral("1,234,567.89"));
  EXPECT_EQ(ThousandsText(-1234, 0), QStringLiteral("-1,234"));
  EXPECT_EQ(ThousandsText(12, 0), QStringLiteral("   12"));
}

// Angles are shown as degrees, minutes and seconds with the survey axis
// choice, otherwise as decimal degrees; distances with separators.
TEST(SurveyResultTables, DistanceTableShowsAnglesAsChosen) {
  TMeasureState M;
  M.MeasureValues = {Record(0, 0, 0, 0), Record(0, 0, 1234567, 30.5)};
  TResultTableSettings S = Metres();
  S.Axis = 1;
  TResultTable T = BuildResultTable(0, M, S, 0, 0, nullptr);
  ASSERT_EQ(T.Rows.size(), 2u);
  EXPECT_EQ(T.Rows[0][1], QStringLiteral("　距　離"));
  EXPECT_EQ(T.Rows[1][1], QStringLiteral("   1,234.567"));
  EXPECT_EQ(mvk::QStringToCp932(T.Rows[1][2]).size(), 12u);
  EXPECT_TRUE(T.Rows[1][2].startsWith(QStringLiteral("   30ﾟ30'00")));
  S.Axis = 0;
  T = BuildResultTable(0, M, S, 0, 0, nullptr);
  EXPECT_EQ(Trimmed(T, 2, 1), QStringLiteral("30.5000"));
}

// The double area keeps the direction's sign; the area never does. A
// segment whose inner point lies inside the figure lowers the area, one
// outside raises it, and the answer is the same at every scale.
TEST(SurveyResultTables, AreaTableWithSegmentsOnEitherSide) {
  for (const Extended InvScale : {1.0L, 0.002L}) {
    TMeasureState M = Square(static_cast<float>(InvScale));
    const Extended R = 5000 * InvScale;  // 5 m on paper
    const float Side = static_cast<float>(10000 * InvScale);
    M.ScratchList = {Record(Side / 2, Side / 10, R, M_PI / 2), Record(Side / 2, -Side / 10, R, M_PI / 2)};
    const TResultTable T = BuildResultTable(1, M, Metres(InvScale), 0, 0, nullptr);
    ASSERT_EQ(T.Rows.size(), 4u + 2 + 4);
    EXPECT_EQ(Trimmed(T, 0, 5), QStringLiteral("計"));
    EXPECT_EQ(std::fabs(Trimmed(T, 4, 5).toDouble()), 200.0);
    EXPECT_EQ(Trimmed(T, 4, 6), QStringLiteral("100.000000"));
    const Extended Segment = SegmentArea(5, M_PI / 2);
    EXPECT_EQ(Trimmed(T, 1, 7), QStringLiteral("欠円"));
    EXPECT_NEAR(Trimmed(T, 4, 7).toDouble(), -static_cast<double>(Segment), 1e-5);
    EXPECT_NEAR(Trimmed(T, 4, 8).toDouble(), static_cast<double>(Segment), 1e-5);
    EXPECT_EQ(Trimmed(T, 0, 9), QStringLiteral("面積"));
    EXPECT_EQ(Trimmed(T, 4, 9), QStringLiteral("100.00"));
  }
}

// Areas are cut, not rounded, to two decimals.
TEST(SurveyResultTables, AreaRowIsCutToTwoDecimals) {
  TMeasureState M;
  // A right triangle of 123.456 m²: legs 15.432 m and 16 m.
  M.MeasureValues = {Record(0, 0, 0, 0), Record(15432, 0, 0, 15432), Record(0, 16000, 16000, 0)};
  const TResultTable T = BuildResultTable(1, M, Metres(), 0, 0, nullptr);
  EXPECT_EQ(Trimmed(T, 4, static_cast<int>(T.Rows.size()) - 1), QStringLiteral("123.45"));
}

// Rectangles of whole metres by metres with two decimals, measured on a
// drawing's single-precision corners at several scales, cut or rounded up:
// the sides and the area come out as the panel shows them, the drawing's
// noise taken out first (8 m x 2.38 m at 1:100 cut once gave 2.379 and
// 19.03).
TEST(SurveyResultTables, MeasuredSidesAndAreasTakeTheNoiseOut) {
  for (const Extended InvScale : {0.01L, 0.005L, 0.002L, 0.004L, 1.0L}) {
    for (const TTwoDecimalRectangle& R : TwoDecimalRectangles(40)) {
      const float X = static_cast<float>(R.Side1() * 1000 * static_cast<double>(InvScale));
      const float Y = static_cast<float>(R.Side2() * 1000 * static_cast<double>(InvScale));
      TMeasureState M;
      for (const auto& [PX, PY] : {std::pair<float, float>{0, 0}, {X, 0}, {X, Y}, {0, Y}}) {
        M.MeasureValues.push_back(Record(PX, PY, PY, PX));
      }
      for (const int Rounding : {1, 2}) {
        TResultTableSettings S = Metres(InvScale);
        S.Rounding = Rounding;
        const TResultTable T = BuildResultTable(1, M, S, 0, 0, nullptr);
        const std::string What = std::to_string(R.Metres) + " x " + std::to_string(R.Hundredths) + " at " +
                                 std::to_string(static_cast<double>(InvScale)) + " mode " + std::to_string(Rounding);
        EXPECT_EQ(Trimmed(T, 2, 3), QString::number(R.Side2(), 'f', 3)) << What;
        EXPECT_EQ(Trimmed(T, 1, 3), QString::number(R.Side1(), 'f', 3)) << What;
        EXPECT_EQ(Trimmed(T, 4, static_cast<int>(T.Rows.size()) - 1), HundredthsText(R.AreaHundredths())) << What;
      }
    }
  }
}

// The origin row holds the offsets and every point is shifted by them;
// the survey axes swap the columns.
TEST(SurveyResultTables, CoordinateAndSlopeTablesAddTheirOrigin) {
  TMeasureState M;
  M.MeasureValues = {Record(0, 0, 0, 0), Record(0, 0, 2000, 1000)};
  TResultTable T = BuildResultTable(2, M, Metres(), 100, 200, nullptr);
  EXPECT_EQ(Trimmed(T, 0, 1), QStringLiteral("原点"));
  EXPECT_EQ(Trimmed(T, 1, 1), QStringLiteral("100.000"));
  EXPECT_EQ(Trimmed(T, 1, 2), QStringLiteral("101.000"));
  EXPECT_EQ(Trimmed(T, 2, 2), QStringLiteral("202.000"));
  TResultTableSettings Survey = Metres();
  Survey.Axis = 1;
  T = BuildResultTable(2, M, Survey, 0, 0, nullptr);
  EXPECT_EQ(Trimmed(T, 1, 2), QStringLiteral("2.000"));
  T = BuildResultTable(4, M, Metres(), 0, 10, nullptr);
  EXPECT_EQ(Trimmed(T, 0, 1), QStringLiteral("起点"));
  EXPECT_EQ(Trimmed(T, 1, 2), QStringLiteral("2.000"));
  EXPECT_EQ(Trimmed(T, 2, 2), QStringLiteral("11.000"));
}

// With nothing measured beyond the first record each table keeps only its
// fixed rows.
TEST(SurveyResultTables, NothingMeasuredLeavesTheFixedRows) {
  TMeasureState M;
  M.MeasureValues = {Record(0, 0, 0, 0)};
  const struct {
    int Tag;
    std::size_t Rows;
  } Cases[] = {{0, 1}, {1, 5}, {2, 2}, {3, 3}, {4, 2}};
  for (const auto& C : Cases) EXPECT_EQ(BuildResultTable(C.Tag, M, Metres(), 0, 0, nullptr).Rows.size(), C.Rows) << C.Tag;
}

// The stake-out table lists the station, the back sight and every staked
// point with its survey coordinates; its report is mode 3 with six columns.
TEST(SurveyResultTables, InverseTraverseTableAndItsReport) {
  TMeasureState M;
  TSurveyValue Staked = Record(7, 0, 12345, 90.5);
  Staked.Name = QStringLiteral("K7");
  M.MeasureValues = {Record(0, 0, 0, 0), Staked};
  TTraverseRows R;
  R.StationName = QStringLiteral("T1");
  R.BackSightName = QStringLiteral("T2");
  R.StationX = 1;
  R.BackSightY = 2;
  R.Distance = 3000;
  R.PointXY = [](int N) -> std::optional<std::pair<Extended, Extended>> {
    if (N != 7) return std::nullopt;
    return std::pair<Extended, Extended>(10.5, 20.25);
  };
  const TResultTable T = BuildResultTable(3, M, Metres(), 0, 0, &R);
  ASSERT_EQ(T.Rows.size(), 4u);
  EXPECT_EQ(T.Rows[1][0], QStringLiteral(" K"));
  EXPECT_EQ(T.Rows[1][2], QStringLiteral("      1.000"));
  EXPECT_EQ(T.Rows[2][4], QStringLiteral("          0"));
  EXPECT_EQ(Trimmed(T, 5, 2), QStringLiteral("3.000"));
  EXPECT_EQ(T.Rows[3][0], QStringLiteral("7"));
  EXPECT_EQ(T.Rows[3][1], QStringLiteral("K7"));
  EXPECT_EQ(T.Rows[3][3], QStringLiteral("     20.250"));
  EXPECT_EQ(Trimmed(T, 5, 3), QStringLiteral("12.345"));

  TSurveyGridDlg Dlg;
  Dlg.Tag = 3;
  Dlg.FillResultTable(T);
  const TSurveyReportData Data = Dlg.ReportData();
  EXPECT_EQ(Data.Mode, 3);
  EXPECT_EQ(PrintedReportRows(Data), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Data.Rows[3][5].trimmed(), QStringLiteral("12.345"));
}

// The coordinate table (Tag 2) of one point 1 m and 2 m from the first,
// refilled for each origin typed.
namespace {
struct TCoordinateTable {
  TMeasureState M;
  TSurveyGridDlg Dlg;
  TCoordinateTable() {
    M.MeasureValues = {Record(0, 0, 0, 0), Record(0, 0, 2000, 1000)};
    Dlg.Tag = 2;
    Dlg.Refill = [this](Extended X, Extended Y) { return BuildResultTable(2, M, Metres(), X, Y, nullptr); };
    Dlg.FillResultTable(Dlg.Refill(0, 0));
  }
};
}  // namespace

// An origin typed into the coordinate table's origin row shifts every
// point; a typed text that is no number leaves the table as it was.
TEST(SurveyResultTables, TypedOriginRefillsTheCoordinateTable) {
  mvk::TScopedScriptedUi Ui;
  TCoordinateTable Table;
  TSurveyGridDlg& Dlg = Table.Dlg;
  Dlg.SurveyGrid->SetCell(1, 1, QStringLiteral("100"));
  Dlg.SurveyGrid->SetCell(2, 1, QStringLiteral("200"));
  ASSERT_TRUE(Dlg.TakeOrigin());
  EXPECT_EQ(Dlg.SurveyGrid->Cell(1, 2).trimmed(), QStringLiteral("101.000"));
  EXPECT_EQ(Dlg.SurveyGrid->Cell(2, 2).trimmed(), QStringLiteral("202.000"));
  Dlg.SurveyGrid->SetCell(1, 1, QStringLiteral("1x"));
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Dlg.TakeOrigin());
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("不正な数値です")});
  EXPECT_EQ(Dlg.SurveyGrid->Cell(1, 2).trimmed(), QStringLiteral("101.000"));
}

// Typed as a user types: Enter takes the origin at once, keys that make no
// number are dropped, and writing into the drawing first takes an origin
// still being typed, or stays open when it is no number.
TEST(SurveyResultTables, TheOriginRowTakesEnterAndOnlyNumberKeys) {
  mvk::TScopedScriptedUi Ui;
  TCoordinateTable Table;
  TSurveyGridDlg& Dlg = Table.Dlg;
  Dlg.show();
  Dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  TMvkStringGrid& Grid = *Dlg.SurveyGrid;
  const auto TypeInto = [&Grid](int Col, const char* Keys, bool Enter) {
    Grid.setFocus();
    Grid.setCurrentCell(1, Col);
    for (const char* K = Keys; *K != 0; ++K) {
      QWidget* Editor = Grid.indexWidget(Grid.currentIndex());
      QTest::keyClick(Editor != nullptr ? Editor : static_cast<QWidget*>(&Grid), *K);
    }
    if (Enter) QTest::keyClick(Grid.indexWidget(Grid.currentIndex()), Qt::Key_Return);
    // The editor commits after the key, and the origin is taken after that.
    QApplication::processEvents();
    QApplication::processEvents();
  };
  TypeInto(1, "x5a", true);
  EXPECT_EQ(Dlg.OffsetX, 5);
  EXPECT_EQ(Grid.Cell(1, 2).trimmed(), QStringLiteral("6.000"));
  // Still typing when "図面に書込み" is chosen.
  TypeInto(2, "-7", false);
  Dlg.WriteIntoDrawing();
  EXPECT_EQ(Dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Dlg.OffsetY, -7);
  EXPECT_EQ(Grid.Cell(2, 2).trimmed(), QStringLiteral("-5.000"));
  // An origin that is no number is not written.
  Dlg.setResult(QDialog::Rejected);
  Dlg.show();
  TypeInto(1, "1-2", false);
  Ui.AnswerMessage(mvk::mrOk);
  Dlg.WriteIntoDrawing();
  EXPECT_EQ(Dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("不正な数値です")});
  EXPECT_EQ(Grid.Cell(1, 2).trimmed(), QStringLiteral("6.000"));
}

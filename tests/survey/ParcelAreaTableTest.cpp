// The parcel area table ("求積表"): its rows, the summary values cut to two
// decimals, where the summary stands, and the area label of a parcel.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/MvkConstructions.h"
#include "core/MvkServey.h"
#include "survey/ParcelAreaTable.h"
#include "tests/survey/TwoDecimalRectangles.h"

using namespace survey;

namespace {

// Survey points numbered 1.. at the given northing X and easting Y, named
// "P<n>" on their second label, with a marker on the fourth.
struct TAreaFixture {
  std::vector<std::unique_ptr<TMvkServey>> Points;
  TMvkKakuti Parcel;

  explicit TAreaFixture(std::initializer_list<std::pair<double, double>> XY) {
    Points.emplace_back();
    for (const auto& [X, Y] : XY) {
      const int N = static_cast<int>(Points.size());
      auto P = std::make_unique<TMvkServey>(TFPoint{0, 0}, "", 0, 10, 0, 0.0f, Y, X, 0, 0, 0);
      P->Labels[1] = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "P" + std::to_string(N), 0.0f, TFPoint{1, 0}, 0, 0, 0);
      P->Labels[3] = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "K", 0.0f, TFPoint{1, 0}, 0, 0, 0);
      Points.push_back(std::move(P));
      Parcel.AddPoint(N);
    }
    Parcel.NameLabel = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "590, 1 A", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  }

  TParcelAreaTable Build(const TParcelAreaOptions& O) const { return BuildParcelAreaTable(Parcel, Points, O); }
};

const std::vector<QString>& RowTitled(const TParcelAreaTable& T, const QString& Title) {
  for (const auto& Row : T.Rows) {
    if (Row[0] == Title) return Row;
  }
  static const std::vector<QString> None;
  ADD_FAILURE() << "no row " << Title.toStdString();
  return None;
}

}  // namespace

TEST(ParcelAreaTable, ARectangleOf30By40Metres) {
  const TAreaFixture F{{0, 0}, {30, 0}, {30, 40}, {0, 40}};
  const TParcelAreaTable T = F.Build({false, false, true, false, true, false});
  ASSERT_EQ(T.ColCount, 5);
  EXPECT_EQ(T.Rows[0][1], QStringLiteral("　590, 1 A"));  // blanks and commas stay whole
  EXPECT_EQ(T.RuleFirstRow, 1);
  EXPECT_EQ(T.RuleLastRow, 5);
  EXPECT_EQ(T.Rows[1], (std::vector<QString>{QStringLiteral("測点名"), QStringLiteral("Ｘ座標"), QStringLiteral("Ｙ座標"),
                                             QStringLiteral("Ｘ－Ｘ"), QStringLiteral("Ｙ(X-X)")}));
  // The first point's neighbours are the last and the second point.
  EXPECT_EQ(T.Rows[2], (std::vector<QString>{QStringLiteral(" P1"), QStringLiteral("      0.000"), QStringLiteral("      0.000"),
                                             QStringLiteral("   30.000"), QStringLiteral("      0.0000000")}));
  EXPECT_EQ(T.Rows[4][4], QStringLiteral("  -1200.0000000"));
  EXPECT_EQ(RowTitled(T, QStringLiteral("倍面積"))[3], QStringLiteral("   2400.0000000"));
  EXPECT_EQ(RowTitled(T, QStringLiteral("面　積"))[3], QStringLiteral("   1200.0000000"));
  EXPECT_EQ(RowTitled(T, QStringLiteral("地　積"))[3], QStringLiteral("   1200.00㎡"));
  EXPECT_EQ(RowTitled(T, QStringLiteral("坪　数"))[3], QStringLiteral("    363.00坪"));
  EXPECT_EQ(T.Rows.size(), 10u);
}

// The summary stands in the next-to-last column whatever the columns are.
TEST(ParcelAreaTable, SummaryColumnFollowsTheOptions) {
  const TAreaFixture F{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const struct {
    bool Calculation, Sides;
    int Cols;
    const char* Above;
  } Cases[] = {{true, true, 6, "Ｙ(X-X)"}, {true, false, 5, "Ｘ－Ｘ"}, {false, true, 4, "Ｙ座標"}, {false, false, 3, "Ｘ座標"}};
  for (const auto& C : Cases) {
    const TParcelAreaTable T = F.Build({false, false, false, false, C.Calculation, C.Sides});
    ASSERT_EQ(T.ColCount, C.Cols);
    const int Col = C.Cols - 2;
    EXPECT_EQ(T.Rows[static_cast<std::size_t>(T.RuleFirstRow)][static_cast<std::size_t>(Col)], QString::fromUtf8(C.Above));
    EXPECT_EQ(RowTitled(T, QStringLiteral("倍面積"))[static_cast<std::size_t>(Col)], QStringLiteral("    200.0000000"));
    EXPECT_EQ(RowTitled(T, QStringLiteral("地　積"))[static_cast<std::size_t>(Col)], QStringLiteral("    100.00㎡"));
  }
  // Side lengths: each point to the one before it.
  const TParcelAreaTable T = F.Build({false, false, false, true, false, true});
  EXPECT_EQ(T.Rows[1][1], QStringLiteral("標　識"));
  EXPECT_EQ(T.Rows[2][1], QStringLiteral(" K"));
  EXPECT_EQ(T.Rows[2][4], QStringLiteral("   10.000"));
}

TEST(ParcelAreaTable, OptionalRowsAndTooFewPoints) {
  TAreaFixture F{{0, 0}};
  F.Parcel.CategoryLabel = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "X", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  const TParcelAreaTable T = F.Build({true, true, false, false, true, false});
  // Name, category, owner, header and three empty rows; no area.
  ASSERT_EQ(T.Rows.size(), 7u);
  EXPECT_EQ(T.Rows[1][0], QStringLiteral("地　目"));
  EXPECT_EQ(T.Rows[1][1], QStringLiteral("　X"));
  EXPECT_EQ(T.Rows[2][1], QStringLiteral("　"));
  EXPECT_EQ(T.RuleFirstRow, 3);
  EXPECT_EQ(T.Rows[6], std::vector<QString>(5));
}

// A number that names no point is left out instead of read.
TEST(ParcelAreaTable, MissingPointsAreLeftOut) {
  TAreaFixture F{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  F.Parcel.Points.push_back(99);
  F.Points[2].reset();
  const TParcelAreaTable T = F.Build(DefaultParcelAreaOptions);
  EXPECT_EQ(T.RuleLastRow - T.RuleFirstRow, 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(T.Area), 50.0);
}

TEST(ParcelAreaTable, AreasAreCutNotRounded) {
  const struct {
    double Area;
    const char* Label;
  } Labels[] = {{12.349, "12.34㎡"}, {12.3456, "12.34㎡"}, {99.999, "99.99㎡"}, {300, "300.00㎡"}, {0, "0.00㎡"}};
  for (const auto& L : Labels) EXPECT_EQ(ParcelAreaText(L.Area), QString::fromUtf8(L.Label)) << L.Area;
  EXPECT_DOUBLE_EQ(static_cast<double>(ParcelTsubo(123.45)), 37.34);
  EXPECT_DOUBLE_EQ(static_cast<double>(ParcelTsubo(1200)), 363.0);
}

// Areas that mean two decimals read as such, however the double holds them.
TEST(ParcelAreaTable, TwoDecimalAreasAreShownExactly) {
  for (const TTwoDecimalRectangle& R : TwoDecimalRectangles(60)) {
    const TAreaFixture F{{0, 0}, {R.Side1(), 0}, {R.Side1(), R.Side2()}, {0, R.Side2()}};
    const TParcelAreaTable T = F.Build({false, false, true, false, true, false});
    const QString Area = HundredthsText(R.AreaHundredths());
    EXPECT_EQ(RowTitled(T, QStringLiteral("地　積"))[3].trimmed(), Area + QStringLiteral("㎡")) << R.Metres << " x " << R.Hundredths;
    EXPECT_EQ(RowTitled(T, QStringLiteral("坪　数"))[3].trimmed(), HundredthsText(R.TsuboHundredths()) + QStringLiteral("坪"))
        << R.Metres << " x " << R.Hundredths;
    EXPECT_EQ(ParcelAreaText(T.Area), Area + QStringLiteral("㎡"));
  }
}

// Far from the origin a double holds each coordinate only to a few 1e-10 m,
// enough to put an exact area below its step: parcels at every distance
// the single-point dialog accepts are cut from their exact areas, in the
// table and in the area label (a triangle at X -6,808,993 m once gave
// 1569.61 for 1569.62).
TEST(ParcelAreaTable, FarOffParcelsAreCutFromTheirExactAreas) {
  const std::pair<double, double> Offsets[] = {{-6808993.123, 24.681},      {1.5, -2576123.457},
                                               {9999800.999, 9999800.001},  {-9999999.999, -9999999.999},
                                               {2000000.007, -2000000.003}, {-123456.789, 7654321.098}};
  for (const auto& [X0, Y0] : Offsets) {
    for (const TTwoDecimalRectangle& R : TwoDecimalRectangles(40)) {
      const double A = R.Side1(), B = R.Side2();
      const std::string What = std::to_string(X0) + ", " + std::to_string(Y0) + ": " + std::to_string(R.Metres) +
                               " x " + std::to_string(R.Hundredths);
      // The rectangle, and the triangle of its half (doubled sides give an
      // exact two-decimal half).
      const TAreaFixture Rectangle{{X0, Y0}, {X0 + A, Y0}, {X0 + A, Y0 + B}, {X0, Y0 + B}};
      const TAreaFixture Triangle{{X0, Y0}, {X0 + 2 * A, Y0}, {X0, Y0 + B}};
      for (const TAreaFixture* F : {&Rectangle, &Triangle}) {
        const TParcelAreaTable T = F->Build(DefaultParcelAreaOptions);
        const QString Exact = HundredthsText(R.AreaHundredths()) + QStringLiteral("㎡");
        EXPECT_EQ(RowTitled(T, QStringLiteral("地　積"))[3].trimmed(), Exact) << What;
        EXPECT_EQ(ParcelAreaText(T.Area), Exact) << What;
        const std::vector<const TMvkServey*> Ring{F->Points[1].get(), F->Points[2].get(), F->Points[3].get()};
        if (F == &Triangle) {
          EXPECT_EQ(ParcelAreaText(SurveyPolygonArea(Ring)), Exact) << What;
        }
      }
    }
  }
}

// Parcels in every quadrant, with sides along the axes: products of a
// negative coordinate and a zero difference, and coordinates that round to
// zero from below, read as zero without a sign in every cell.
TEST(ParcelAreaTable, NoCellShowsAMinusZero) {
  const std::pair<double, double> Quadrants[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (const auto& [SX, SY] : Quadrants) {
    for (const double Near : {0.0, -0.0, -0.0004}) {
      SCOPED_TRACE(std::to_string(SX) + "," + std::to_string(SY) + " near " + std::to_string(Near));
      const TAreaFixture F{{Near, Near}, {SX * 30, Near}, {SX * 30, SY * 40}, {Near, SY * 40}};
      const TParcelAreaTable T = F.Build({true, true, true, true, true, true});
      for (const auto& Row : T.Rows) {
        for (const QString& Cell : Row) {
          const QString Figure = Cell.trimmed();
          if (!Figure.startsWith(QLatin1Char('-'))) continue;
          EXPECT_TRUE(Figure.contains(QRegularExpression(QStringLiteral("[1-9]")))) << Cell.toStdString();
        }
      }
    }
  }
}

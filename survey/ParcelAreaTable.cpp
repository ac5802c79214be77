/*
 * Turns a parcel and the drawing's point list into rows of text cells by the coordinate method,
 * and cuts areas to the figures shown in square metres and tsubo. BuildParcelAreaTable fills one
 * table through a TBuilder: name rows, header, then points and summary, or blank rows when fewer
 * than two points are found. The order matters, because the header settles the column count that
 * the rows after it are built to and the summary prints the areas the point rows leave in the
 * table.
 */
#include "survey/ParcelAreaTable.h"

#include <QStringList>
#include <cmath>

#include "core/MvkConstructions.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "core/MvkServey.h"
#include "platform/Cp932.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Label texts are stored in CP932 and the table holds QStrings, so they are converted here; a
// missing label reads as empty.
QString LabelText(const std::unique_ptr<TMvkText>& Label) {
  return Label ? mvk::Cp932ToQString(Label->Text) : QString();
}

// A point's number is its index in the list. Null stands for a number outside the list as well as
// for an empty slot.
const TMvkServey* PointOf(std::span<const std::unique_ptr<TMvkServey>> Points, int32_t Number) {
  if (Number < 0 || static_cast<std::size_t>(Number) >= Points.size()) return nullptr;
  return Points[static_cast<std::size_t>(Number)].get();
}

// Whole millimetres keep the differences and products below free of binary fractions: 12.3456 m
// becomes 12346.
Extended Millimetres(double Metres) { return std::nearbyint(Extended(Metres) * 1000); }

// A figure as the table shows it; one that reads zero has no sign (a
// product of a negative coordinate and a zero difference is -0).
QString AreaFigure(const char* Pattern, Extended V) {
  return QString::fromStdString(Format(Pattern, static_cast<double>(V)));
}

// "%15.7f" of a value past a double's digits (a product of far-off
// coordinates), printed from its extended value.
QString LongFixed(Extended V) { return QString::fromStdString(FormatExtended("%15.7Lf", V)); }

// Writes straight into the caller's table and reads the caller's options by reference, so both
// must outlive the builder. Row indices are taken from Rows.size() just before the row is pushed.
class TBuilder {
 public:
  TBuilder(TParcelAreaTable& T, const TParcelAreaOptions& O) : Table(T), Options(O) {}

  void NameRows(const TMvkKakuti& Parcel) {
    LabelRow(QStringLiteral("地　番"), LabelText(Parcel.NameLabel));
    if (Options[paoCategory]) LabelRow(QStringLiteral("地　目"), LabelText(Parcel.CategoryLabel));
    if (Options[paoOwner]) LabelRow(QStringLiteral("所有者"), LabelText(Parcel.OwnerLabel));
  }

  void HeaderRow() {
    std::vector<QString> Titles{QStringLiteral("測点名")};
    if (Options[paoMarker]) Titles.push_back(QStringLiteral("標　識"));
    // The position is read before the title is pushed: X stands in column 1, or in column 2 behind
    // the marker.
    Table.XColumn = static_cast<int>(Titles.size());
    Titles.push_back(QStringLiteral("Ｘ座標"));
    Titles.push_back(QStringLiteral("Ｙ座標"));
    if (Options[paoCalculation]) {
      // Column 3 without the marker, 4 with it.
      Table.DiffColumn = static_cast<int>(Titles.size());
      Titles.push_back(QStringLiteral("Ｘ－Ｘ"));
      Titles.push_back(QStringLiteral("Ｙ(X-X)"));
    }
    if (Options[paoSideLength]) Titles.push_back(QStringLiteral("辺　長"));
    Table.ColCount = static_cast<int>(Titles.size());
    // The name rows were made with two cells before the width was known. The header has at least
    // three, so this only widens them.
    for (auto& Row : Table.Rows) Row.resize(static_cast<std::size_t>(Table.ColCount));
    Table.RuleFirstRow = static_cast<int>(Table.Rows.size());
    for (int Col = 0; Col < Table.ColCount; ++Col) Table.Centred.emplace_back(Col, Table.RuleFirstRow);
    // Titles is moved from here, so its size had to be read before.
    Table.Rows.push_back(std::move(Titles));
  }

  // The coordinate method: each point's Y times the X of its successor less
  // the X of its predecessor, in whole millimetres, so that each product is
  // shown exactly; the totals are the parcel's own area.
  void PointRows(const std::vector<const TMvkServey*>& P) {
    // P must not be empty, as the last point is read at once. For a square with (X, Y) of (0,0),
    // (0,10), (10,10), (10,0) the differences are -10, 10, 10, -10 and the products 0, 100, 100,
    // 0: their sum of 200 is twice the area.
    const std::size_t N = P.size();
    Extended Prev = Millimetres(P[N - 1]->SurveyX);
    for (std::size_t K = 0; K < N; ++K) {
      const Extended Next = Millimetres(P[(K + 1) % N]->SurveyX);
      const Extended Diff = (Next - Prev) / 1000;
      // Millimetres times millimetres, divided by a million, gives square metres: 12346 * 10000 /
      // 1000000 = 123.46.
      const Extended Product = Millimetres(P[K]->SurveyY) * (Next - Prev) / 1000000;
      // Moved on only after the product is taken; this point is the predecessor of the next.
      Prev = Millimetres(P[K]->SurveyX);
      std::vector<QString> Row{QStringLiteral(" ") + LabelText(P[K]->Labels[1])};
      if (Options[paoMarker]) Row.push_back(QStringLiteral(" ") + LabelText(P[K]->Labels[3]));
      Row.push_back(AreaFigure("%11.3f", P[K]->SurveyX));
      Row.push_back(AreaFigure("%11.3f", P[K]->SurveyY));
      if (Options[paoCalculation]) {
        Row.push_back(AreaFigure("%9.3f", Diff));
        Row.push_back(LongFixed(Product));
      }
      if (Options[paoSideLength]) {
        // The side shown is the one arriving from the point before, so the first row holds the
        // closing side from the last point. Adding N keeps the unsigned index from wrapping: K = 0
        // of 4 gives 3.
        const TMvkServey& Before = *P[(K + N - 1) % N];
        const TDPoint A{P[K]->SurveyX, P[K]->SurveyY};
        const TDPoint B{Before.SurveyX, Before.SurveyY};
        Row.push_back(AreaFigure("%9.3f", DPointDistance(A, B)));
      }
      Table.Rows.push_back(std::move(Row));
    }
    Table.RuleLastRow = static_cast<int>(Table.Rows.size()) - 1;
    // Computed from the points found rather than read from the parcel's stored Area or summed from
    // the printed products.
    Table.Area = SurveyPolygonArea(P);
    Table.DoubleArea = Table.Area * 2;
  }

  void SummaryRows() {
    ValueRow(QStringLiteral("倍面積"), AreaFigure("%15.7f", Table.DoubleArea));
    ValueRow(QStringLiteral("面　積"), AreaFigure("%15.7f", Table.Area));
    ValueRow(QStringLiteral("地　積"),
             AreaFigure("%10.2f", RoundToDigits(2, 1, Table.Area)) + QStringLiteral("㎡"));
    if (Options[paoTsubo]) {
      ValueRow(QStringLiteral("坪　数"),
               AreaFigure("%10.2f", ParcelTsubo(Table.Area)) + QStringLiteral("坪"));
    }
  }

  // The rows a table of too few points keeps empty under its header.
  void EmptyRows() {
    // The rule's last row stays -1 and both areas stay 0 in such a table.
    for (int i = 0; i < 3; ++i) Table.Rows.emplace_back(static_cast<std::size_t>(Table.ColCount));
  }

 private:
  TParcelAreaTable& Table;
  const TParcelAreaOptions& Options;

  // Gives two cells only, as the column count is not settled yet; HeaderRow fills the row up.
  void LabelRow(const QString& Title, const QString& Text) {
    Table.Centred.emplace_back(0, static_cast<int>(Table.Rows.size()));
    Table.Rows.push_back({Title, QStringLiteral("　") + Text});
  }

  // The value goes into the last column but one: column 3 of the default five, column 1 of the
  // smallest table's three. HeaderRow must have run.
  void ValueRow(const QString& Title, const QString& Value) {
    std::vector<QString> Row(static_cast<std::size_t>(Table.ColCount));
    Row[0] = Title;
    Row[static_cast<std::size_t>(Table.ColCount - 2)] = Value;
    Table.Centred.emplace_back(0, static_cast<int>(Table.Rows.size()));
    Table.Rows.push_back(std::move(Row));
  }
};

}  // namespace

TParcelAreaTable BuildParcelAreaTable(const TMvkKakuti& Parcel, std::span<const std::unique_ptr<TMvkServey>> Points,
                                      const TParcelAreaOptions& Options) {
  TParcelAreaTable Table;
  TBuilder B(Table, Options);
  B.NameRows(Parcel);
  B.HeaderRow();
  std::vector<const TMvkServey*> Found;
  for (const int32_t Number : Parcel.Points) {
    if (const TMvkServey* P = PointOf(Points, Number)) Found.push_back(P);
  }
  // Two points still get their rows, though they enclose nothing.
  if (Found.size() < 2) {
    B.EmptyRows();
    return Table;
  }
  B.PointRows(Found);
  B.SummaryRows();
  return Table;
}

QString ParcelAreaText(Extended Area) {
  return QString::asprintf("%.2f", static_cast<double>(RoundToDigits(2, 1, Area))) + QStringLiteral("㎡");
}

// One tsubo is 400/121 square metres. An area of 123.456789 gives 37.3456..., cut to 37.34; the
// summary passes the full area, not the one already cut to 123.45.
Extended ParcelTsubo(Extended Area) { return RoundToDigits(2, 1, Area / 400 * 121); }

QString ParcelAreaTableText(const TParcelAreaTable& Table) {
  QString Out;
  for (const auto& Row : Table.Rows) {
    QStringList Cells;
    for (const QString& Cell : Row) Cells << Cell;
    Out += Cells.join(QLatin1Char('|')) + QLatin1Char('\n');
  }
  return Out;
}

}  // namespace survey

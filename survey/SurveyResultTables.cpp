/*
 * Formats measurement records as tables of ready text cells. BuildResultTable picks a builder by
 * tag; the builder shapes the grid with its header and then fills the rows through a shared helper
 * that converts, rounds and formats values. Lengths go from paper millimetres through the scale
 * into the chosen unit. Nothing is written back to the records, so a table can be rebuilt whenever
 * the settings change.
 */
#include "survey/SurveyResultTables.h"

#include <QPolygonF>
#include <cmath>
#include <string>

#include "core/MvkNumbers.h"
#include "platform/Cp932.h"

namespace survey {

namespace {

QString Fixed(Extended V, int Decimals) { return QString::asprintf("%5.*f", Decimals, static_cast<double>(V)); }

QString Dms(Extended Degrees) {
  std::string Text;
  AngleToDMSText(Text, Degrees);
  return mvk::Cp932ToQString(Text);
}

// Holds references only, so it must not outlive the records and settings it was made from.
class TFiller {
 public:
  TFiller(const TMeasureState& M, const TResultTableSettings& S) : M(M), S(S) {}

  // Entry I's Value1 (Which != 0) or Value2 in the table's unit, rounded
  // as the panel rounds it: the records are measured on the drawing's
  // single-precision geometry, whose noise is no part of the value.
  Extended Coord(std::size_t I, int Which) const {
    const TSurveyValue& V = M.MeasureValues[I];
    // A paper length of 50 with InvScale 0.01 and metres as the unit gives 50 / 0.01 / 1000 = 5.
    const Extended Raw = (Which != 0 ? V.Value1 : V.Value2) / S.InvScale / UnitDivisor(S.Unit);
    return RoundLengthToDigits(S.Decimals, static_cast<uint8_t>(S.Rounding), Raw);
  }
  // With Axis 1, X comes from Value1 and Y from Value2; otherwise the two change places.
  Extended MX(std::size_t I) const { return Coord(I, S.Axis == 1 ? 1 : 0); }
  Extended MY(std::size_t I) const { return Coord(I, S.Axis == 1 ? 0 : 1); }
  QString F(Extended V) const { return Fixed(V, S.Decimals); }
  // The product of two values with D decimals has up to 2D decimals, so doubling them shows it in
  // full.
  QString F2(Extended V) const { return Fixed(V, S.Decimals * 2); }
  QString N(Extended V) const { return ThousandsText(V, S.Decimals); }

  const TMeasureState& M;
  const TResultTableSettings& S;
};

// Fills the grid with empty cells and writes the header into row 0, so Rows must be at least 1.
// Builders that later assign a whole row have to supply Cols cells.
void Shape(TResultTable& T, int Cols, std::size_t Rows, std::vector<int> Widths, const QStringList& Header) {
  T.ColCount = Cols;
  T.Rows.assign(Rows, std::vector<QString>(static_cast<std::size_t>(Cols)));
  T.Widths = std::move(Widths);
  for (int c = 0; c < Header.size() && c < Cols; ++c) T.Rows[0][static_cast<std::size_t>(c)] = Header[c];
}

void Distances(TResultTable& T, const TFiller& F) {
  const std::size_t N = F.M.MeasureValues.size();
  // Entry 0 is the base and gets no row, so N records give N - 1 lines below the header. The
  // minimum of 1 keeps the header when there are no records.
  Shape(T, 3, std::max<std::size_t>(N, 1), {20, 78, 78}, {"No.", "　距　離", "　角　度"});
  T.WindowWidth = N > 12 ? 206 : 189;
  for (std::size_t i = 1; i < N; ++i) {
    const Extended Angle = F.M.MeasureValues[i].Value2;
    // Here Axis chooses the angle's notation, not an exchange of coordinates.
    const QString A = F.S.Axis == 1 ? Dms(Angle) : QString::asprintf("%6.4f", static_cast<double>(Angle));
    T.Rows[i] = {QString::number(i), PadLeft(F.N(F.Coord(i, 1)), 11), PadLeft(A, 11)};
  }
}

// Whether the arc of a segment bulges into the measured figure: decided on
// the drawing's own coordinates, so the answer does not change with zoom.
bool InsideFigure(const TMeasureState& M, TFPoint P) {
  QPolygonF Figure;
  for (const TSurveyValue& V : M.MeasureValues) Figure << QPointF(V.Point.X, V.Point.Y);
  return Figure.containsPoint(QPointF(P.X, P.Y), Qt::WindingFill);
}

void Area(TResultTable& T, const TFiller& F, Extended OffX, Extended OffY) {
  const std::size_t N = F.M.MeasureValues.size();
  const std::size_t Segments = F.M.ScratchList.size();
  // The four extra rows are the header, the sum, the halved sum and the final area.
  Shape(T, 5, N + Segments + 4, {28, 78, 78, 85, 100},
        {"No.", "　Ｘ座標", "　Ｙ座標", "X(n+1)-X(n-1)", "Y(X(n+1)-X(n-1))"});
  T.WindowWidth = N + Segments + 4 > 11 ? 398 : 382;
  Extended Sum = 0;
  // The figure is closed, so the first vertex has the last one as its predecessor, just as the
  // last takes the first as its successor.
  Extended Prev = N > 0 ? F.MX(N - 1) + OffX : 0;
  for (std::size_t k = 0; k < N; ++k) {
    const Extended X = F.MX(k) + OffX;
    const Extended Y = F.MY(k) + OffY;
    const Extended Next = (k + 1 == N ? F.MX(0) : F.MX(k + 1)) + OffX;
    const Extended Diff = Next - Prev;
    Prev = X;
    // For (0,0), (10,0), (10,5), (0,5) the differences are 10, 10, -10, -10 and the products 0, 0,
    // -50, -50. The sum -100 halves to 50.
    const Extended Product = Y * Diff;
    Sum += Product;
    T.Rows[k + 1] = {QString::number(k + 1), PadLeft(F.F(X), 11), PadLeft(F.F(Y), 11), PadLeft(F.F(Diff), 12),
                     PadLeft(F.F2(Product), 14)};
  }
  T.Rows[N + 1][0] = QStringLiteral(" 計");
  T.Rows[N + 1][4] = PadLeft(F.F2(Sum), 14);
  // The sum's sign only tells the direction in which the figure was walked, so it is dropped
  // before the segments are applied.
  Extended Area = std::fabs(Sum / 2);
  T.Rows[N + 2][0] = QStringLiteral("２除");
  T.Rows[N + 2][4] = PadLeft(F.F2(Area), 14);
  for (std::size_t j = 0; j < Segments; ++j) {
    const TSurveyValue& Arc = F.M.ScratchList[j];
    const Extended Radius = Arc.Value1 / F.S.InvScale / UnitDivisor(F.S.Unit);
    Extended Segment = SegmentArea(Radius, Arc.Value2);
    // An arc bulging into the figure cuts its segment off the polygon's area; one bulging outward
    // adds it.
    if (InsideFigure(F.M, Arc.Point)) Segment = -Segment;
    Area += Segment;
    auto& Row = T.Rows[N + 3 + j];
    Row[0] = QString::number(j + 1);
    Row[1] = QStringLiteral(" 欠円");
    Row[4] = PadLeft(F.F2(Segment), 14);
  }
  T.Rows.back()[0] = QStringLiteral("面積");
  // Only the printed cell is rounded to two decimals; T.Area keeps the unrounded value.
  T.Rows.back()[4] = PadLeft(QString::asprintf("%5.2f", static_cast<double>(RoundToDigits(2, 1, Area))), 10);
  T.Area = Area;
}

void Coordinates(TResultTable& T, const TFiller& F, Extended OffX, Extended OffY) {
  const std::size_t N = F.M.MeasureValues.size();
  Shape(T, 3, N + 1, {28, 78, 78}, {"No.", "　Ｘ座標", "　Ｙ座標"});
  T.WindowWidth = N > 10 ? 214 : 198;
  // The origin's row stands in for entry 0, and the measured points follow from entry 1 with the
  // origin added.
  T.Rows[1] = {QStringLiteral("原点"), PadLeft(F.F(OffX), 11), PadLeft(F.F(OffY), 11)};
  for (std::size_t i = 1; i < N; ++i) {
    T.Rows[i + 1] = {QString::number(i), PadLeft(F.F(F.MX(i) + OffX), 11), PadLeft(F.F(F.MY(i) + OffY), 11)};
  }
}

QString Xy(Extended V) { return QString::asprintf("%11.3f", static_cast<double>(V)); }

void Traverse(TResultTable& T, const TFiller& F, const TTraverseRows& R) {
  const std::size_t N = F.M.MeasureValues.size();
  Shape(T, 6, N + 2, {28, 78, 78, 78, 78, 76}, {"No.", "測設点", "　Ｘ座標", "　Ｙ座標", "　水平角", "　水平距離"});
  T.WindowWidth = N > 9 ? 447 : 431;
  // The station and the back sight take the first two rows, so record i goes to row i + 2.
  T.Rows[1] = {QStringLiteral(" K"), R.StationName, Xy(R.StationX), Xy(R.StationY), QString(), QString()};
  T.Rows[2] = {QStringLiteral(" B"), R.BackSightName, Xy(R.BackSightX), Xy(R.BackSightY),
               QStringLiteral("          0"), PadLeft(F.N(R.Distance / F.S.InvScale / 1000), 11)};
  for (std::size_t i = 1; i < N; ++i) {
    const TSurveyValue& V = F.M.MeasureValues[i];
    // In these records Point.X carries a survey point number, not a coordinate; rounding turns the
    // floating value back into a whole number.
    const int Number = static_cast<int>(std::lround(V.Point.X));
    // Without a look-up, or for a number it does not know, both coordinate cells stay blank and
    // the rest of the row is still filled.
    const auto XY = R.PointXY ? R.PointXY(Number) : std::nullopt;
    T.Rows[i + 2] = {QString::number(Number), V.Name, XY ? Xy(XY->first) : QString(), XY ? Xy(XY->second) : QString(),
                     PadLeft(Dms(V.Value2), 11), PadLeft(F.N(F.Coord(i, 1)), 11)};
  }
}

void Slopes(TResultTable& T, const TFiller& F, Extended OffX, Extended OffY) {
  const std::size_t N = F.M.MeasureValues.size();
  Shape(T, 3, N + 1, {28, 78, 78}, {"No.", "区間距離", "　高低差"});
  T.WindowWidth = N > 10 ? 214 : 198;
  T.Rows[1] = {QStringLiteral("起点"), PadLeft(F.F(OffX), 11), PadLeft(F.F(OffY), 11)};
  for (std::size_t i = 1; i < N; ++i) {
    // The distance stands as measured, while the start height is added to the height difference.
    T.Rows[i + 1] = {QString::number(i), PadLeft(F.F(F.Coord(i, 1)), 11), PadLeft(F.F(F.Coord(i, 0) + OffY), 11)};
  }
}

}  // namespace

// The number of millimetres in one unit; any other unit number leaves the value in millimetres.
Extended UnitDivisor(int Unit) { return Unit == 1 ? 10 : Unit == 2 ? 1000 : 1; }

QString PadLeft(const QString& S, int Width) {
  const int Length = static_cast<int>(mvk::QStringToCp932(S).size());
  // Counted in bytes because a full-width character takes two columns. A text of 5 bytes with
  // Width 11 gets 7 blanks, 12 bytes in all.
  if (Length > Width) return S;
  return QString(Width + 1 - Length, QLatin1Char(' ')) + S;
}

QString ThousandsText(Extended Value, int Decimals) {
  QString Text = QString::asprintf("%.*f", Decimals, static_cast<double>(Value));
  const bool Negative = Text.startsWith(QLatin1Char('-'));
  const int Start = Negative ? 1 : 0;
  int Point = Text.indexOf(QLatin1Char('.'));
  if (Point < 0) Point = Text.size();
  // Works leftward from the decimal point, so an insertion does not shift the places still to
  // come: -1234567.5 becomes -1234,567.5 and then -1,234,567.5. Stopping at Start keeps a comma
  // from following the sign directly, as in -123.
  for (int i = Point - 3; i > Start; i -= 3) Text.insert(i, QLatin1Char(','));
  return Text.size() < 5 ? QString(5 - Text.size(), QLatin1Char(' ')) + Text : Text;
}

// A tag outside 0 to 4 returns the default table, which has no rows, not even a header.
TResultTable BuildResultTable(int Tag, const TMeasureState& M, const TResultTableSettings& S, Extended OffsetX,
                              Extended OffsetY, const TTraverseRows* Traverse) {
  TResultTable T;
  const TFiller F(M, S);
  switch (Tag) {
    case 0: Distances(T, F); break;
    case 1: Area(T, F, OffsetX, OffsetY); break;
    case 2: Coordinates(T, F, OffsetX, OffsetY); break;
    case 3: {
      static const TTraverseRows kNone;
      // The qualifier is needed because the parameter Traverse hides the function of that name. A
      // null pointer is replaced by empty traverse data, giving blank names, zero coordinates and
      // no look-up.
      survey::Traverse(T, F, Traverse ? *Traverse : kNone);
      break;
    }
    case 4: Slopes(T, F, OffsetX, OffsetY); break;
    default: break;
  }
  return T;
}

}  // namespace survey

/*
 * Turns table cells and comma text into numbers, and those numbers into drawing segments or
 * preview pixels. PolygonRows and ProfileRows write cells as comma lines led by a row number;
 * TableSegments and TablePreview split such lines again through SplitTableLine and RowNumbers, and
 * how many numbers a line yields decides between chain point, separate segment and break.
 * ReadCoordinateFile uses the same splitter to fill table rows from a file. No state is kept
 * between calls.
 */
#include "operations/CoordTableRows.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "core/MvkShapeCheck.h"
#include "platform/Cp932.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"
#include "platform/TypedNumber.h"

namespace {

constexpr int kValueColumns = 4;

bool IsBlank(QChar C) { return C == QLatin1Char(' ') || C == QLatin1Char('\t'); }
bool EndsField(QChar C) { return C == QLatin1Char(',') || IsBlank(C); }

// Gives Line.size() when only blanks remain, so callers test the result before indexing with it.
int SkipBlanks(const QString& Line, int i) {
  while (i < Line.size() && IsBlank(Line[i])) ++i;
  return i;
}

// The quoted field from i (at the opening quote); false when unclosed.
bool ReadQuoted(const QString& Line, int& i, QString& Field) {
  for (++i; i < Line.size(); ++i) {
    if (Line[i] != QLatin1Char('"')) {
      Field += Line[i];
    } else if (i + 1 < Line.size() && Line[i + 1] == QLatin1Char('"')) {
      // The increment steps onto the second quote and the loop then passes it: "a""b" reads as
      // a"b.
      Field += Line[++i];
    } else {
      // Leaves i just past the closing quote; SplitTableLine appends whatever follows up to the
      // next separator, so "a b"c becomes the one field a bc.
      ++i;
      return true;
    }
  }
  return false;
}

// Column counts from 1. Column 0 or one past the row's width reads as empty, so short rows behave
// as if padded.
QString CellOf(const TTableRow& Row, std::size_t Column) {
  return Column >= 1 && Column <= Row.size() ? Row[Column - 1].trimmed() : QString();
}

int LastRowWith(const std::vector<TTableRow>& Rows, std::size_t Column) {
  // Stays -1 when no row qualifies, which makes the callers' loops up to Last run zero times.
  int Last = -1;
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    if (!CellOf(Rows[r], Column).isEmpty()) Last = static_cast<int>(r);
  }
  return Last;
}

// Seventeen significant digits identify a double uniquely, so the text form loses no precision.
QString NumberText(double V) { return QString::number(V, 'g', 17); }

// A file line as a table row: its first four fields in the value columns.
// Rows are not checked: a field that is not a number breaks the figure's
// chain where it stands, and fields beyond the table's columns are left
// out. An unclosed quote takes the rest of the line.
TTableRow FileRowOf(const QString& Text) {
  TTableRow Row(kValueColumns, QString());
  const std::optional<QStringList> Fields = SplitTableLine(Text);
  if (!Fields) {
    // The whole trimmed line, opening quote included, lands in column 1, so LastRowWith still
    // counts this row.
    Row[0] = Text.trimmed();
    return Row;
  }
  const int Taken = std::min<int>(static_cast<int>(Fields->size()), kValueColumns);
  for (int c = 0; c < Taken; ++c) Row[static_cast<std::size_t>(c)] = (*Fields)[c];
  return Row;
}

}  // namespace

std::optional<QStringList> SplitTableLine(const QString& Line) {
  QStringList Fields;
  int i = SkipBlanks(Line, 0);
  // A blank line gives an empty list, not one empty field and not the nullopt of an unclosed
  // quote.
  if (i >= Line.size()) return Fields;
  while (true) {
    QString Field;
    if (Line[i] == QLatin1Char('"')) {
      if (!ReadQuoted(Line, i, Field)) return std::nullopt;
    }
    while (i < Line.size() && !EndsField(Line[i])) Field += Line[i++];
    Fields << Field;
    const int AfterBlanks = SkipBlanks(Line, i);
    if (AfterBlanks >= Line.size()) return Fields;
    i = AfterBlanks;
    // Takes at most one comma. In 1,,2 the next pass therefore starts on the second comma and
    // reads an empty field between 1 and 2.
    if (Line[i] == QLatin1Char(',')) i = SkipBlanks(Line, i + 1);
    if (i >= Line.size()) {
      // A comma at the end leaves an empty last field.
      Fields << QString();
      return Fields;
    }
  }
}

std::optional<double> TableNumber(const QString& Field) { return mvk::ParseTypedNumber(Field); }

std::vector<double> RowNumbers(const QStringList& Fields) {
  std::vector<double> Numbers;
  // Field 0 is the row number and is never returned.
  for (int i = 1; i < Fields.size(); ++i) {
    const std::optional<double> V = TableNumber(Fields[i]);
    // Stopping here keeps later values from sliding into an earlier place: 5,10,20,x,40 gives 10
    // and 20, which counts as a chain point and not as a segment.
    if (!V) break;
    Numbers.push_back(*V);
  }
  return Numbers;
}

QStringList PolygonRows(const std::vector<TTableRow>& Rows, bool Survey) {
  QStringList Lines;
  const int Last = LastRowWith(Rows, 1);
  static constexpr std::size_t kMath[4] = {1, 2, 3, 4};
  // Source columns in output order: cells 10, 20, 30, 40 of row 1 become 1,20,10,40,30 for a
  // survey.
  static constexpr std::size_t kSurvey[4] = {2, 1, 4, 3};
  // Rows before Last with an empty column 1 still get a line, so the numbers keep matching table
  // positions.
  for (int r = 0; r <= Last; ++r) {
    QStringList Cells{QString::number(r + 1)};
    for (const std::size_t Column : Survey ? kSurvey : kMath) Cells << CellOf(Rows[static_cast<std::size_t>(r)], Column);
    Lines << Cells.join(QLatin1Char(','));
  }
  return Lines;
}

bool ProfileRows(const std::vector<TTableRow>& Rows, int HeightMode, QStringList& Lines) {
  Lines.clear();
  const int Last = LastRowWith(Rows, 1);
  double Running = 0;
  std::optional<double> FirstHeight;
  for (int r = 0; r <= Last; ++r) {
    const TTableRow& Row = Rows[static_cast<std::size_t>(r)];
    const std::optional<double> Distance = TableNumber(CellOf(Row, 1));
    const std::optional<double> Height = TableNumber(CellOf(Row, 2));
    if (!Distance || !Height) {
      // Drops the lines already built, so a failed call hands back nothing partial.
      Lines.clear();
      return false;
    }
    if (!FirstHeight) FirstHeight = *Height;
    Running += *Height;
    // Heights 5, 7, 4 give 0, 2, -1 in mode 0 and 5, 12, 16 in any other mode, before the factor
    // 1000.
    const double Relative = HeightMode == 0 ? *Height - *FirstHeight : Running;
    Lines << QString::number(r + 1) + QLatin1Char(',') + NumberText(*Distance * 1000) + QLatin1Char(',') +
                 NumberText(Relative * 1000);
  }
  // Also reached with no lines at all, when no row has a distance.
  return true;
}

std::vector<TTableSegment> TableSegments(const QStringList& Lines, Extended InvScale, Extended SX, Extended SY,
                                         Extended Degrees, int& Skipped) {
  struct TPlaced {
    Extended X, Y;
  };
  std::vector<TTableSegment> Segments;
  Skipped = 0;
  const Extended C = std::cos(Degrees * RadiansPerDegree);
  const Extended S = std::sin(Degrees * RadiansPerDegree);
  const auto Place = [&](double X, double Y) {
    // Scaling comes before the turn, so SX and SY act along the table's own axes: (10, 0) with
    // InvScale 0.5, SX and SY 1 and 90 degrees becomes (5, 0), then (0, 5).
    const Extended PX = X * InvScale * SX;
    const Extended PY = Y * InvScale * SY;
    return TPlaced{PX * C - PY * S, PX * S + PY * C};
  };
  // Judged before the conversion to singles, which a number beyond their
  // range would not survive.
  const auto Add = [&](TPlaced A, TPlaced B) {
    if (!MakesLine(A.X, A.Y, B.X, B.Y)) {
      ++Skipped;
      return;
    }
    Segments.push_back({TFPoint{static_cast<float>(A.X), static_cast<float>(A.Y)},
                        TFPoint{static_cast<float>(B.X), static_cast<float>(B.Y)}});
  };
  // Empty at the start and after each break, so the first point of a chain adds no segment.
  std::optional<TPlaced> Previous;
  for (const QString& Line : Lines) {
    const std::optional<QStringList> Fields = SplitTableLine(Line);
    const std::vector<double> N = Fields ? RowNumbers(*Fields) : std::vector<double>{};
    if (N.size() == 2 || N.size() == 3) {
      const TPlaced P = Place(N[0], N[1]);
      if (Previous) Add(*Previous, P);
      // Moves on even when Add skipped the segment; the next one starts from this newer point.
      Previous = P;
    } else {
      if (N.size() >= 4) Add(Place(N[0], N[1]), Place(N[2], N[3]));
      // A separate segment ends the chain too, as does a line with fewer than two numbers.
      Previous.reset();
    }
  }
  return Segments;
}

bool ReadCoordinateFile(const QString& Path, std::vector<TTableRow>& Rows, QString& Error) {
  QByteArray Bytes;
  QString Reason;
  if (!mvk::ReadBoundedFile(Path, kMaxCoordinateFileBytes, Bytes, Reason)) {
    Error = QStringLiteral("座標ファイルを読み込めません：") + Path + QLatin1Char('\n') + Reason;
    return false;
  }
  // Bytes are split before decoding. The second byte of a CP932 character is never a newline, so
  // no character is cut in two.
  QList<QByteArray> Raw = Bytes.split('\n');
  // A closing newline leaves one empty piece that is no row. An empty file ends up with zero rows
  // and still succeeds.
  if (!Raw.isEmpty() && Raw.back().isEmpty()) Raw.removeLast();
  if (Raw.size() > kMaxCoordinateRows) {
    Error = QStringLiteral("座標ファイルの行が多すぎます（%1行まで）").arg(kMaxCoordinateRows);
    return false;
  }
  std::vector<TTableRow> Read;
  Read.reserve(static_cast<std::size_t>(Raw.size()));
  for (int n = 0; n < Raw.size(); ++n) {
    QByteArray Line = Raw[n];
    if (Line.endsWith('\r')) Line.chop(1);
    Read.push_back(FileRowOf(mvk::Cp932ToQString(Line.toStdString())));
  }
  // The caller's rows are replaced only here, after the last check that can fail.
  Rows = std::move(Read);
  return true;
}

std::vector<std::vector<QPoint>> TablePreview(const QStringList& Lines, int Width, int Height, bool Survey,
                                              bool HeightDifferences) {
  // Each row's numbers, the second replaced by the running sum when asked.
  std::vector<std::vector<double>> Rows;
  double Running = 0;
  for (const QString& Line : Lines) {
    const std::optional<QStringList> Fields = SplitTableLine(Line);
    std::vector<double> N = Fields ? RowNumbers(*Fields) : std::vector<double>{};
    if (HeightDifferences && N.size() >= 2) {
      Running += N[1];
      // The sum runs on across breaks; only rows with at least two numbers add to it.
      N[1] = Running;
    }
    // Rows without numbers are kept, because they end chains in the loop below.
    Rows.push_back(std::move(N));
  }
  double MinA = 0, MaxA = 0, MinB = 0, MaxB = 0;
  bool Any = false;
  const auto Take = [&](double A, double B) {
    if (!Any) {
      MinA = MaxA = A;
      MinB = MaxB = B;
      Any = true;
    }
    MinA = std::min(MinA, A), MaxA = std::max(MaxA, A);
    MinB = std::min(MinB, B), MaxB = std::max(MaxB, B);
  };
  for (const std::vector<double>& N : Rows) {
    // The extent of all points is needed before any pixel can be placed, hence a separate pass.
    if (N.size() >= 2) Take(N[0], N[1]);
    if (N.size() >= 4) Take(N[2], N[3]);
  }
  std::vector<std::vector<QPoint>> Paths;
  if (!Any) return Paths;
  // The axis drawn to the right and the one drawn upwards.
  const double RangeX = Survey ? MaxB - MinB : MaxA - MinA;
  const double RangeY = Survey ? MaxA - MinA : MaxB - MinB;
  // A zero range would divide by zero; it gets the factor 1, which still takes part in the minimum
  // below.
  const double SX = RangeX > 0 ? (Width - 20) / RangeX : 1;
  const double SY = RangeY > 0 ? (Height - 20) / RangeY : 1;
  // One factor for both axes keeps the proportions: a 220 x 120 box with ranges 100 and 20 gives 2
  // and 5, so 2 is used and the drawing covers 200 x 40 pixels.
  const double S = std::min(SX, SY);
  const auto Pixel = [&](double A, double B) {
    const double Right = Survey ? B - MinB : A - MinA;
    const double Up = Survey ? A - MinA : B - MinB;
    // Pixel rows count downwards, so the lowest value sits at Height - 10.
    return QPoint(static_cast<int>(std::lround(S * Right)) + 10, Height - static_cast<int>(std::lround(S * Up)) - 10);
  };
  std::vector<QPoint> Chain;
  const auto EndChain = [&] {
    // A lone point makes no path and is dropped.
    if (Chain.size() >= 2) Paths.push_back(Chain);
    Chain.clear();
  };
  for (const std::vector<double>& N : Rows) {
    if (N.size() == 2 || N.size() == 3) {
      Chain.push_back(Pixel(N[0], N[1]));
    } else {
      EndChain();
      if (N.size() >= 4) Paths.push_back({Pixel(N[0], N[1]), Pixel(N[2], N[3])});
    }
  }
  // No row follows the last chain to close it.
  EndChain();
  return Paths;
}

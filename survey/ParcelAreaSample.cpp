#include "survey/ParcelAreaSample.h"

#include <QFont>
#include <QPainter>
#include <QStringList>
#include <cmath>
#include <vector>

#include "platform/CanvasFont.h"

namespace survey {

namespace {

constexpr int kSampleRow = 16;          // every row's height
constexpr int kNameColumn = 45;   // the name column's width
constexpr int kColumn = 40;       // every other column's width
constexpr int kTextIn = 3;        // texts stand this far into their cell
constexpr int kValueFromEnd = 65; // summary values stand this far left of the table's end
constexpr int kFontPixels = 12;

// A design length on the screen.
class TSampleScale {
 public:
  explicit TSampleScale(double Scale) : Scale(Scale) {}
  int operator()(double Design) const { return static_cast<int>(std::lround(Design * Scale)); }

 private:
  double Scale;
};

void SampleText(QPainter& P, const TSampleScale& S, int X, int Y, const QString& T) {
  P.drawText(QRect(S(X), S(Y), S(400), S(kSampleRow)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, T);
}

void SampleHLine(QPainter& P, const TSampleScale& S, int Y, int Width) { P.drawLine(0, S(Y), S(Width), S(Y)); }

void SampleVLine(QPainter& P, const TSampleScale& S, int X, int Top, int Bottom) { P.drawLine(S(X), S(Top), S(X), S(Bottom)); }

// The rows above the points: the parcel's number, then its land category
// and owner when chosen; returns where they end.
int PaintTopRows(QPainter& P, const TSampleScale& S, const TParcelAreaOptions& O, int Width) {
  QStringList Rows{QStringLiteral("地　番　５９０番")};
  if (O[paoCategory]) Rows << QStringLiteral("地　目　宅地");
  if (O[paoOwner]) Rows << QStringLiteral("所有者　山田太郎");
  int Y = 0;
  for (const QString& Row : Rows) {
    Y += kSampleRow;
    SampleHLine(P, S, Y, Width);
    SampleText(P, S, kTextIn, Y - 13, Row);
  }
  return Y;
}

// The summary rows, built upwards from the line above the box's bottom;
// returns the upper line of the highest.
int PaintBottomRows(QPainter& P, const TSampleScale& S, const TParcelAreaOptions& O, int Width, int Bottom) {
  std::vector<std::pair<QString, QString>> Rows;
  if (O[paoTsubo]) Rows.emplace_back(QStringLiteral("坪　数"), QStringLiteral(" 37.34坪"));
  Rows.emplace_back(QStringLiteral("地　積"), QStringLiteral("123.45㎡"));
  Rows.emplace_back(QStringLiteral("面　積"), QStringLiteral("123.456789"));
  Rows.emplace_back(QStringLiteral("倍面積"), QStringLiteral("246.913578"));
  SampleHLine(P, S, Bottom, Width);
  int Top = Bottom;
  for (const auto& [Label, Value] : Rows) {
    Top -= kSampleRow;
    SampleHLine(P, S, Top, Width);
    SampleText(P, S, kTextIn, Top + kTextIn, Label);
    SampleText(P, S, Width - kValueFromEnd, Top + kTextIn, Value);
  }
  return Top;
}

}  // namespace

int ParcelAreaSampleWidth(const TParcelAreaOptions& Options) {
  return 122 + (Options[paoMarker] ? 40 : 0) + (Options[paoCalculation] ? 80 : 0) +
         (Options[paoSideLength] ? 40 : 0);
}

void PaintParcelAreaSample(QPainter& Painter, QSize Box, const TParcelAreaOptions& Options, double Scale,
                           const QColor& Face) {
  const TSampleScale S(Scale);
  const int Width = ParcelAreaSampleWidth(Options);
  // The box's height in design pixels, so that every line is scaled once.
  const int Height = static_cast<int>(std::lround(Box.height() / Scale));
  Painter.save();
  Painter.fillRect(QRect(QPoint(0, 0), Box), Face);
  Painter.fillRect(QRect(0, 0, S(Width), Box.height()), Qt::white);
  Painter.setPen(QPen(Qt::black, 1));
  QFont Font;
  Font.setFamilies(mvk::FaceSubstitutes(QStringLiteral("ＭＳ ゴシック")));
  Font.setPixelSize(S(kFontPixels));
  Painter.setFont(Font);

  const int HeaderTop = PaintTopRows(Painter, S, Options, Width);
  const int Bottom = Height - 2;
  const int SummaryTop = PaintBottomRows(Painter, S, Options, Width, Bottom);
  // The point header row: the name, then a column of 40 for each part
  // chosen, a rule between them down to the summary rows.
  const int HeaderBottom = HeaderTop + kSampleRow;
  SampleText(Painter, S, kTextIn, HeaderTop + kTextIn, QStringLiteral("測点名"));
  QStringList Columns;
  if (Options[paoMarker]) Columns << QStringLiteral("標　識");
  Columns << QStringLiteral("Ｘ座標") << QStringLiteral("Ｙ座標");
  if (Options[paoCalculation]) Columns << QStringLiteral("  X-X ") << QStringLiteral("Y(X-X)");
  if (Options[paoSideLength]) Columns << QStringLiteral("辺　長");
  int X = kNameColumn;
  for (int i = 0; i < Columns.size(); ++i) {
    SampleText(Painter, S, X + kTextIn, HeaderTop + kTextIn, Columns[i]);
    X += kColumn;
    if (i + 1 < Columns.size()) SampleVLine(Painter, S, X, HeaderTop, SummaryTop);
  }
  SampleHLine(Painter, S, HeaderBottom, Width);
  // The name column's rule runs from the top through the points to the
  // bottom; the table's right end over its whole height.
  SampleVLine(Painter, S, kNameColumn, 0, Bottom);
  SampleVLine(Painter, S, Width, 0, Bottom);
  Painter.restore();
}

}  // namespace survey

/*
 * Paints the sample pictures of the settings pages and supplies the widgets that show them. The
 * drawing functions work from the box and values passed in, keep nothing between calls and turn mm
 * into pixels by fixed factors. TPreviewBox hands its painter to the function stored in Draw.
 * TLineTypeSampleDelegate reads the pitch cells of a grid row, has LineTypePattern make a dash
 * pattern of them and DrawLineTypeSample paint it beside the name.
 */
#include "mainwindow/dialogs/SettingsPreviews.h"

#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "mainwindow/panels/PanelColors.h"
#include "platform/TypedNumber.h"

namespace settingspreviews {

namespace {

// The previews show distances of a few mm; this many pixels a mm keeps the
// largest (4 mm, 10 mm protrusion) inside the box and the smallest visible.
constexpr double kPixelsPerMm = 6.0;
constexpr double kPatternPixelsPerMm = 4.0;
constexpr int kDotRadius = 4;
constexpr int kDimArrowLength = 10;
constexpr int kDimArrowHalfWidth = 4;

// Rounds to the nearest pixel: 0.1 mm is 0.6 and gives 1, 2.5 mm gives 15.
int Pixels(double Mm) { return static_cast<int>(std::lround(Mm * kPixelsPerMm)); }
// V counts tenths: 35 is written " 3.5", padded to four characters.
QString Tenths(int V) { return QString::asprintf("%4.1f", V / 10.0); }

void SetFontPixels(QPainter& P, int Size) {
  QFont F = P.font();
  F.setPixelSize(Size);
  P.setFont(F);
}

// Leaves the painter without a pen, so a caller must set one before it draws lines or text.
void FillDot(QPainter& P, QPoint Centre, const QColor& Color) {
  P.setPen(Qt::NoPen);
  P.setBrush(Color);
  P.drawEllipse(Centre, kDotRadius, kDotRadius);
  P.setBrush(Qt::NoBrush);
}

// A filled arrow head with its tip at Tip, its body towards From.
void FillArrow(QPainter& P, QPointF Tip, QPointF From, double Length, double HalfWidth, const QColor& Color) {
  const QPointF D = From - Tip;
  const double L = std::hypot(D.x(), D.y());
  // With both points in one place there is no direction to divide by, and a length of 0 means no
  // head.
  if (L <= 0 || Length <= 0) return;
  const QPointF U = D / L;
  // U points from the tip into the body and N is U turned a quarter, so the two back corners lie
  // HalfWidth to either side of the shaft.
  const QPointF N(-U.y(), U.x());
  QPainterPath Head;
  Head.moveTo(Tip);
  Head.lineTo(Tip + U * Length + N * HalfWidth);
  Head.lineTo(Tip + U * Length - N * HalfWidth);
  Head.closeSubpath();
  P.fillPath(Head, Color);
}

}  // namespace

// The colour is compared as one number after the top byte is masked off, so blue, the highest
// byte, weighs most: 0x808080 gets white letters, 0x808081 black.
QColor LabelColor(TColor Back) { return (Back & 0x00FFFFFFu) < 0x808081u ? QColor(Qt::white) : QColor(Qt::black); }

// The painter's pen stays changed on return; this one does not save and restore the state as the
// previews do.
void DrawGridSample(QPainter& P, const QRect& Box, TColor Back, TColor Grid) {
  P.fillRect(Box, BgrToQColor(Back));
  P.setPen(QPen(BgrToQColor(Grid), 1));
  const int Y = Box.center().y();
  P.drawLine(Box.left() + 4, Y, Box.right() - 4, Y);
}

void DrawLeaderPreview(QPainter& P, const QRect& Box, const TLeaderPreview& L) {
  P.save();
  P.fillRect(Box, BgrToQColor(L.Back));
  const QColor Label = LabelColor(L.Back);
  const QColor Arrow = BgrToQColor(L.ArrowColor);
  // The leader runs from the marked point up to its end, beside which the
  // text stands at the two distances.
  const QPoint Mark(Box.left() + 24, Box.top() + 70);
  const QPoint End(Box.left() + 70, Box.top() + 40);
  P.setPen(QPen(Arrow, 1));
  P.drawLine(Mark, End);
  if (L.EndType == 1) {
    FillDot(P, Mark, BgrToQColor(L.DotColor));
  } else {
    // ArrowLength 35 is 3.5 mm, so the head is 21 pixels long and 6.3 wide to each side. A length
    // of 0 leaves the bare line.
    const double Length = L.ArrowLength / 10.0 * kPixelsPerMm;
    FillArrow(P, Mark, End, Length, Length * 0.3, Arrow);
  }
  SetFontPixels(P, 14);
  P.setPen(Label);
  // Screen y grows downwards, so the vertical distance is subtracted: Horizontal 20 and Vertical
  // 10 put the text's baseline start 12 pixels right of the end and 6 above it.
  P.drawText(QPoint(End.x() + Pixels(L.Horizontal / 10.0), End.y() - Pixels(L.Vertical / 10.0)),
             QStringLiteral("文字引出設定"));
  SetFontPixels(P, 11);
  const int Row1 = Box.bottom() - 20;
  const int Row2 = Box.bottom() - 6;
  const int Col2 = Box.left() + Box.width() / 2;
  P.drawText(QPoint(Box.left() + 4, Row1), QStringLiteral("縦離れ：") + Tenths(L.Vertical));
  P.drawText(QPoint(Col2, Row1), QStringLiteral("横離れ：") + Tenths(L.Horizontal));
  P.drawText(QPoint(Box.left() + 4, Row2), QStringLiteral("矢印長さ：") + Tenths(L.ArrowLength));
  P.drawText(QPoint(Col2, Row2), QStringLiteral("端処理：") + (L.EndType == 1 ? QStringLiteral("点") : QStringLiteral("矢印")));
  P.restore();
}

QString DimensionSample(const TDimensionSettings& S) {
  // The clamp keeps a stored count outside 0..3 from reaching the formatter. With 0 places the
  // value is rounded to "1235", with 3 it is "1234.560".
  QString Value = QString::number(1234.56, 'f', std::clamp<int>(S.Decimals, 0, 3));
  if (S.ThousandsComma == 1) {
    const qsizetype Point = Value.indexOf(QLatin1Char('.'));
    // Commas go in from the right, starting three digits before the point or, without one, before
    // the end, so earlier positions stay valid. "1234.56" gets its comma at 1 and becomes
    // "1,234.56"; i > 0 prevents a leading comma.
    for (qsizetype i = (Point < 0 ? Value.size() : Point) - 3; i > 0; i -= 3) Value.insert(i, QLatin1Char(','));
  }
  if (S.UnitShown == 1) Value += S.Unit == 1 ? QStringLiteral("m") : QStringLiteral("mm");
  return Value;
}

std::pair<QPoint, QPoint> DimensionLineEnds(const QRect& Box) {
  const int Y = Box.top() + 60;
  return {QPoint(Box.left() + 40, Y), QPoint(Box.right() - 40, Y)};
}

void DrawDimensionPreview(QPainter& P, const QRect& Box, const TDimensionPreview& D) {
  P.save();
  P.fillRect(Box, BgrToQColor(D.Back));
  const QColor Line = BgrToQColor(D.LineColor);
  const auto [Left, Right] = DimensionLineEnds(Box);
  const int Measured = Left.y() + 30;  // the points the dimension measures
  const int Over = Left.y() - Pixels(D.Settings.ExtensionOver);
  P.setPen(QPen(Line, 1));
  P.drawLine(Left.x(), Measured, Left.x(), Over);
  P.drawLine(Right.x(), Measured, Right.x(), Over);
  P.drawLine(Left, Right);
  if (D.Settings.EndMark == 0) {
    FillDot(P, Left, Line);
    FillDot(P, Right, Line);
  } else {
    // Each head takes the opposite end as its From, so the bodies lie on the line and the tips
    // point outwards at the extension lines.
    FillArrow(P, Left, Right, kDimArrowLength, kDimArrowHalfWidth, Line);
    FillArrow(P, Right, Left, kDimArrowLength, kDimArrowHalfWidth, Line);
  }
  SetFontPixels(P, 14);
  P.setPen(Line);
  const QString Value = DimensionSample(D.Settings);
  const int Width = P.fontMetrics().horizontalAdvance(Value);
  // The descent and one more pixel are taken off so that the lowest parts of the letters, not the
  // baseline, keep the gap to the line. The metrics must be read after the 14 pixel font is set.
  const int Base = Left.y() - Pixels(D.Settings.TextGap) - P.fontMetrics().descent() - 1;
  P.drawText(QPoint((Left.x() + Right.x() - Width) / 2, Base), Value);
  SetFontPixels(P, 11);
  P.setPen(LabelColor(D.Back));
  const int Row = Box.bottom() - 6;
  const int Step = Box.width() / 3;
  // Rounds to a tenth before formatting, so 1.25 reads " 1.3".
  const auto Mm = [](float V) { return QString::asprintf("%4.1f", std::round(V * 10) / 10.0); };
  P.drawText(QPoint(Box.left() + 4, Row), QStringLiteral("突出：") + Mm(D.Settings.ExtensionOver));
  P.drawText(QPoint(Box.left() + 4 + Step, Row), QStringLiteral("離れ：") + Mm(D.Settings.TextGap));
  P.drawText(QPoint(Box.left() + 4 + 2 * Step, Row),
             QStringLiteral("端処理：") + (D.Settings.EndMark == 0 ? QStringLiteral("点") : QStringLiteral("矢印")));
  P.restore();
}

QList<double> LineTypePattern(int Row, const QList<double>& Pitches) {
  // A pitch that is missing, zero or negative counts as 0.1 mm, so no part of a pattern vanishes.
  const auto At = [&Pitches](int i) { return i < Pitches.size() && Pitches[i] > 0 ? Pitches[i] : 0.1; };
  if (Row <= 2) return {At(0), At(1)};
  if (Row <= 4) return {At(0), At(1), At(2), At(1)};
  // Pitches 10, 1, 2 give 10, 1 for rows up to 2, then 10, 1, 2, 1 for rows 3 and 4, and 10, 1, 2,
  // 1, 2, 1 from row 5 on. The count stays even because each stroke is followed by a gap.
  return {At(0), At(1), At(2), At(1), At(2), At(1)};
}

void DrawLineTypeSample(QPainter& P, const QRect& Box, const QList<double>& PatternMm, const QColor& Color) {
  P.save();
  QPen Pen(Color, 1);
  // The default square cap would lengthen each dash at both ends and eat into the gaps.
  Pen.setCapStyle(Qt::FlatCap);
  // A dash pattern needs pairs of stroke and gap; an odd count is drawn as a solid line.
  if (!PatternMm.isEmpty() && PatternMm.size() % 2 == 0) {
    QList<qreal> Dashes;
    // Dash lengths are multiples of the pen width, which is 1 here, so they are pixels. A 0.1 mm
    // gap comes to 0.4, rounds to 0 and is raised to 1.
    for (double Mm : PatternMm) Dashes.append(std::max(1.0, std::round(Mm * kPatternPixelsPerMm)));
    Pen.setDashPattern(Dashes);
  }
  P.setPen(Pen);
  const int Y = Box.center().y();
  P.drawLine(Box.left(), Y, Box.right(), Y);
  P.restore();
}

}  // namespace settingspreviews

// The box is returned without a parent, so the caller has to place it in a layout or under a
// widget.
QSpinBox* NewUpDown(const QString& Name, int Max) {
  auto* Box = new QSpinBox;
  Box->setObjectName(Name);
  Box->setRange(0, Max);
  Box->setFixedWidth(18);
  if (QLineEdit* Text = Box->findChild<QLineEdit*>()) Text->hide();
  return Box;
}

TPreviewBox::TPreviewBox(const QString& Name, QSize Size, QWidget* Parent) : QWidget(Parent) {
  setObjectName(Name);
  setFixedSize(Size);
}

void TPreviewBox::paintEvent(QPaintEvent*) {
  QPainter P(this);
  // With no function set the box paints nothing of its own.
  if (Draw) Draw(P, rect());
}

void TLineTypeSampleDelegate::paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  // The base class paints the background, selection and name first; the sample goes on top.
  QStyledItemDelegate::paint(P, Option, Index);
  const QAbstractItemModel* Model = Index.model();
  QList<double> Pitches;
  for (int c = 1; c < Model->columnCount(); ++c) {
    // Text that is not a number becomes 0, which LineTypePattern then raises to its least pitch.
    Pitches.append(mvk::ParseTypedNumber(Model->index(Index.row(), c).data().toString()).value_or(0));
  }
  const int NameWidth = Option.fontMetrics.horizontalAdvance(Index.data().toString()) + 10;
  // In a cell 120 wide with a name of 60, the sample starts at 70 and is 46 wide.
  const QRect Box = Option.rect.adjusted(NameWidth, 0, -4, 0);
  if (Box.width() <= 4) return;
  // The row number chooses the shape of the pattern, so the grid's rows must stay in the order
  // LineTypePattern expects.
  settingspreviews::DrawLineTypeSample(*P, Box, settingspreviews::LineTypePattern(Index.row(), Pitches),
                                       Option.palette.color(QPalette::Text));
}

#include "survey/SurveyMarks.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace survey {

namespace {

// Lines leave out their end pixel and boxes their right and bottom edge,
// as the marks' offsets were laid out that way.
void Line(QPainter& P, QPoint O, int X1, int Y1, int X2, int Y2) {
  const QPoint A = O + QPoint(X1, Y1);
  const QPoint B = O + QPoint(X2, Y2);
  const int Dx = B.x() - A.x(), Dy = B.y() - A.y();
  const int Steps = std::max(std::abs(Dx), std::abs(Dy));
  if (Steps == 0) return;
  // The line up to the pixel before B.
  const QPoint End(A.x() + Dx * (Steps - 1) / Steps, A.y() + Dy * (Steps - 1) / Steps);
  P.drawLine(A, End);
}

void Ellipse(QPainter& P, QPoint O, int X1, int Y1, int X2, int Y2) {
  P.drawEllipse(QRect(O + QPoint(X1, Y1), O + QPoint(X2 - 2, Y2 - 2)));
}

void Box(QPainter& P, QPoint O) { P.drawRect(QRect(O + QPoint(16, 2), O + QPoint(27, 13))); }

void Cross(QPainter& P, QPoint O) {
  Line(P, O, 16, 8, 29, 8);
  Line(P, O, 22, 2, 22, 15);
}

void Circle(QPainter& P, QPoint O) { Ellipse(P, O, 16, 2, 29, 15); }

// The columns every mark keeps to, counted from its rectangle's left.
constexpr int kMarkLeft = 16;
constexpr int kMarkRight = 30;
// Room between the number and its mark.
constexpr int kMarkGap = 3;

// The right edge of the cell's text as the view draws it.
int TextEnd(const QStyleOptionViewItem& Shown) {
  const QStyle* Style = Shown.widget != nullptr ? Shown.widget->style() : QApplication::style();
  const QRect Text = Style->subElementRect(QStyle::SE_ItemViewItemText, &Shown, Shown.widget);
  return Text.left() + Shown.fontMetrics.horizontalAdvance(Shown.text);
}

}  // namespace

QRect MarkRectAfterText(const QStyleOptionViewItem& Shown) {
  const int Shift = std::max(0, TextEnd(Shown) + kMarkGap - (Shown.rect.left() + kMarkLeft));
  return Shown.rect.translated(Shift, 0);
}

int MarkCellWidth(const QStyleOptionViewItem& Shown) {
  return MarkRectAfterText(Shown).left() - Shown.rect.left() + kMarkRight + 2;
}

void DrawServeyMark(QPainter& Painter, const QRect& Rect, int Mark) {
  const QPoint O = Rect.topLeft();
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Ellipse(Painter, O, 22, 8, 24, 10);
  Painter.setBrush(Qt::NoBrush);
  switch (Mark) {
    case 1: Cross(Painter, O); break;
    case 2:
      Line(Painter, O, 17, 3, 29, 15);
      Line(Painter, O, 17, 14, 29, 2);
      break;
    case 3: Circle(Painter, O); break;
    case 4:
      Circle(Painter, O);
      Line(Painter, O, 16, 8, 29, 8);
      break;
    case 5:
      Circle(Painter, O);
      Line(Painter, O, 22, 2, 22, 15);
      break;
    case 6:
      Circle(Painter, O);
      Cross(Painter, O);
      break;
    case 7:
      Circle(Painter, O);
      Ellipse(Painter, O, 18, 4, 27, 13);
      break;
    case 8: Painter.drawPolyline(QPolygon({O + QPoint(16, 12), O + QPoint(28, 12), O + QPoint(22, 2), O + QPoint(16, 12)})); break;
    case 9: Painter.drawPolyline(QPolygon({O + QPoint(16, 4), O + QPoint(28, 4), O + QPoint(22, 14), O + QPoint(16, 4)})); break;
    case 10: Box(Painter, O); break;
    case 11:
      Box(Painter, O);
      Cross(Painter, O);
      break;
    case 12:
      Box(Painter, O);
      Line(Painter, O, 16, 2, 29, 15);
      Line(Painter, O, 16, 14, 29, 1);
      break;
    default: break;
  }
  Painter.restore();
  // The caller's brush is left clear, as the marks' outlines need it.
  Painter.setBrush(Qt::NoBrush);
}

QIcon SurveyMarkIcon(int Mark) {
  QPixmap Icon(32, 17);
  Icon.fill(Qt::white);
  QPainter P(&Icon);
  P.setPen(Qt::black);
  P.setBrush(Qt::black);
  DrawServeyMark(P, QRect(-6, 0, 40, 17), Mark);
  return QIcon(Icon);
}

}  // namespace survey

/*
 * Draws a label's text in a smaller font when it is too wide; ShownFont works that font out afresh
 * from the present text and width, and painting and ShowsWhole both go by it.
 */
#include "mainwindow/panels/StatusText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "mainwindow/panels/TextMeasures.h"

namespace {

constexpr int kSmallestPixelSize = 8;

}  // namespace

QFont TStatusText::ShownFont() const {
  QFont Font = font();
  const int Pixels = FittedPixelSize(Font, text(), contentsRect().width(), kSmallestPixelSize);
  // Left untouched when the text fits, so that paintEvent finds it equal to font() and lets QLabel
  // draw.
  if (Pixels != QFontInfo(Font).pixelSize()) Font.setPixelSize(Pixels);
  return Font;
}

bool TStatusText::ShowsWhole() const {
  return QFontMetrics(ShownFont()).horizontalAdvance(text()) <= contentsRect().width();
}

void TStatusText::paintEvent(QPaintEvent* Event) {
  const QFont Font = ShownFont();
  if (Font == font()) {
    QLabel::paintEvent(Event);
    return;
  }
  QPainter Painter(this);
  drawFrame(&Painter);
  Painter.setFont(Font);
  const QRect Room = contentsRect();
  // Returns the text unchanged unless it is too wide even at the smallest size.
  const QString Shown = QFontMetrics(Font).elidedText(text(), Qt::ElideRight, Room.width());
  style()->drawItemText(&Painter, Room, static_cast<int>(alignment()), palette(), isEnabled(), Shown, foregroundRole());
}

// The panel gets what the bar leaves it; its text fits itself in.
QSize TStatusText::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

#include "mainwindow/panels/CaptionLabel.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QTimer>

QString TCaptionLabel::ImageKey() const {
  const QPalette& P = palette();
  const QBrush& Ground = P.brush(backgroundRole());
  if (!autoFillBackground() || !Ground.isOpaque() || Ground.style() != Qt::SolidPattern ||
      textFormat() == Qt::RichText) {
    return {};
  }
  return QStringLiteral("mvk-caption\x1f%1\x1f%2x%3@%4\x1f%5\x1f%6,%7\x1f%8,%9,%10,%11,%12,%13\x1f%14")
      .arg(text())
      .arg(width())
      .arg(height())
      .arg(devicePixelRatioF())
      .arg(font().key())
      .arg(P.color(foregroundRole()).rgba())
      .arg(Ground.color().rgba())
      .arg(static_cast<int>(alignment()))
      .arg(margin())
      .arg(indent())
      .arg(isEnabled() ? 1 : 0)
      .arg(static_cast<int>(layoutDirection()))
      .arg(frameStyle())
      .arg(style()->name());
}

bool TCaptionLabel::HasKeptImage() const {
  const QString Key = ImageKey();
  return !Key.isEmpty() && QPixmapCache::find(Key, nullptr);
}

void TCaptionLabel::paintEvent(QPaintEvent* Event) {
  const QString Key = Drawing ? QString() : ImageKey();
  QPixmap Kept;
  if (!Key.isEmpty() && QPixmapCache::find(Key, &Kept)) {
    QPainter(this).drawPixmap(0, 0, Kept);
    return;
  }
  QLabel::paintEvent(Event);
  // Not from inside the paint: a widget rendered while it paints paints
  // nothing.
  if (Key.isEmpty() || Keeping) return;
  Keeping = true;
  QTimer::singleShot(0, this, [this] {
    Keeping = false;
    if (const QString Now = ImageKey(); !Now.isEmpty()) KeepImage(Now);
  });
}

void TCaptionLabel::KeepImage(const QString& Key) {
  if (QPixmapCache::find(Key, nullptr) || width() <= 0 || height() <= 0) return;
  const qreal Ratio = devicePixelRatioF();
  QPixmap Image(size() * Ratio);
  Image.setDevicePixelRatio(Ratio);
  Drawing = true;
  render(&Image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  Drawing = false;
  QPixmapCache::insert(Key, Image);
}

/*
 * Paints a label from a stored pixmap when its present look matches one taken earlier, and
 * otherwise lets QLabel draw and queues a capture. paintEvent searches through Find; on a miss a
 * zero timer runs KeepImage, which renders the label back through paintEvent. Drawing marks that
 * inner paint, and Keeping holds the queue to one capture.
 */
#include "mainwindow/panels/CaptionLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "mainwindow/panels/TextMeasures.h"

bool TCaptionLabel::Opaque() const {
  const QBrush& Ground = palette().brush(backgroundRole());
  return autoFillBackground() && Ground.style() == Qt::SolidPattern && Ground.isOpaque() &&
         textFormat() != Qt::RichText && !text().isEmpty();
}

TCaptionLabel::TLook TCaptionLabel::Look() const {
  return TLook{text(),
               size(),
               devicePixelRatioF(),
               {static_cast<int>(alignment()), margin(), indent(), frameStyle(),
                static_cast<int>(textFormat()), wordWrap() ? 1 : 0}};
}

const TCaptionLabel::TKept* TCaptionLabel::Find() const {
  if (!Opaque()) return nullptr;
  const TLook Now = Look();
  for (const TKept& K : Kept) {
    if (K.Look == Now) return &K;
  }
  return nullptr;
}

void TCaptionLabel::paintEvent(QPaintEvent* Event) {
  if (!Drawing) {
    if (const TKept* K = Find()) {
      QPainter(this).drawPixmap(0, 0, K->Image);
      return;
    }
  }
  QLabel::paintEvent(Event);
  // Not from inside the paint: a widget rendered while it paints paints
  // nothing.
  if (Drawing || Keeping || !Opaque()) return;
  Keeping = true;
  // With this as context, the timer is dropped if the label is destroyed first.
  QTimer::singleShot(0, this, [this] {
    Keeping = false;
    KeepImage();
  });
}

void TCaptionLabel::KeepImage() {
  // Checked again because the text or size may have changed since the paint that queued this.
  if (!Opaque() || Find() != nullptr || width() <= 0 || height() <= 0) return;
  const qreal Ratio = devicePixelRatioF();
  QPixmap Image(size() * Ratio);
  Image.setDevicePixelRatio(Ratio);
  Drawing = true;
  render(&Image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  Drawing = false;
  // Goes by age of capture, not last use: a ninth look pushes out the first.
  if (Kept.size() >= kKept) Kept.erase(Kept.begin());
  Kept.push_back(TKept{Look(), std::move(Image)});
}

void TCaptionLabel::changeEvent(QEvent* Event) {
  const QEvent::Type Type = Event->type();
  if (ChangesTextMeasures(*Event) || Type == QEvent::PaletteChange ||
      Type == QEvent::EnabledChange || Type == QEvent::LayoutDirectionChange) {
    // TLook records none of these, so Find would still match an outdated image.
    Kept.clear();
  }
  QLabel::changeEvent(Event);
}

#include "mainwindow/PointMarkerOverlay.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace {

const char kOverlayName[] = "PointMarkerOverlay";

// The circle around P, 7 pixels across.
QRect MarkerBox(QPoint P) { return {P.x() - 3, P.y() - 3, 7, 7}; }

}  // namespace

TPointMarkerOverlay::TPointMarkerOverlay(QWidget& Canvas) : QWidget(&Canvas) {
  setObjectName(QString::fromLatin1(kOverlayName));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(Canvas.rect());
  Canvas.installEventFilter(this);
  show();
}

TPointMarkerOverlay& TPointMarkerOverlay::Of(QWidget& Canvas) {
  auto* Found = Canvas.findChild<TPointMarkerOverlay*>(QString::fromLatin1(kOverlayName), Qt::FindDirectChildrenOnly);
  return Found != nullptr ? *Found : *new TPointMarkerOverlay(Canvas);
}

void TPointMarkerOverlay::Toggle(QPoint P) {
  if (const auto It = std::find(Markers.begin(), Markers.end(), P); It != Markers.end()) {
    Markers.erase(It);
  } else {
    Markers.push_back(P);
  }
  update(MarkerBox(P));
}

void TPointMarkerOverlay::Clear() {
  for (const QPoint P : Markers) update(MarkerBox(P));
  Markers.clear();
}

bool TPointMarkerOverlay::Shown(QPoint P) const { return std::find(Markers.begin(), Markers.end(), P) != Markers.end(); }

void TPointMarkerOverlay::paintEvent(QPaintEvent*) {
  if (Markers.empty()) return;
  QPainter Window(this);
  // Black in "not xor" inverts what the canvas shows under the circle.
  Window.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  Window.setPen(QPen(Qt::black, 1));
  Window.setBrush(Qt::NoBrush);
  for (const QPoint P : Markers) Window.drawEllipse(MarkerBox(P).adjusted(0, 0, -1, -1));
}

bool TPointMarkerOverlay::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parent() && Event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(Watched, Event);
}

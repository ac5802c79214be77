/*
 * Keeps a list of canvas points and draws an inverting circle at each one from paintEvent. Toggle
 * and Clear change the list and request a repaint of the touched boxes only; the drawing follows
 * later from the event loop. An event filter on the canvas keeps the overlay at the canvas's size.
 */
#include "mainwindow/PointMarkerOverlay.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "core/canvas/MvkCanvas.h"

namespace {

const char kOverlayName[] = "PointMarkerOverlay";
// Widget pixels from the centre to the circle.
constexpr int kMarkerRadius = 3;

}  // namespace

TPointMarkerOverlay::TPointMarkerOverlay(TMvkCanvas& Canvas) : QWidget(&Canvas), Canvas(Canvas) {
  setObjectName(QString::fromLatin1(kOverlayName));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(Canvas.rect());
  Canvas.installEventFilter(this);
  show();
}

TPointMarkerOverlay& TPointMarkerOverlay::Of(TMvkCanvas& Canvas) {
  // The class has no Q_OBJECT, so its type alone would match any child QWidget; the object name
  // picks out the overlay. A new one is owned by the canvas, its parent.
  auto* Found = Canvas.findChild<TPointMarkerOverlay*>(QString::fromLatin1(kOverlayName), Qt::FindDirectChildrenOnly);
  return Found != nullptr ? *Found : *new TPointMarkerOverlay(Canvas);
}

QRect TPointMarkerOverlay::CircleRect(QPoint P) const {
  const int R = Canvas.ScaledPixels(kMarkerRadius);
  // With R = 3 and P = (10, 10) the square starts at (7, 7) and is 6 wide; the pen also covers
  // pixel 13, which makes 7.
  return {P.x() - R, P.y() - R, 2 * R, 2 * R};
}

QRect TPointMarkerOverlay::MarkerBox(QPoint P) const {
  // The pen's pixels lie on the square's edges, its right and bottom ones
  // included.
  return CircleRect(P).adjusted(0, 0, 1, 1);
}

void TPointMarkerOverlay::Repaint(QPoint P) { update(Canvas.WidgetRectOf(MarkerBox(P))); }

void TPointMarkerOverlay::Toggle(QPoint P) {
  if (const auto It = std::find(Markers.begin(), Markers.end(), P); It != Markers.end()) {
    Markers.erase(It);
  } else {
    Markers.push_back(P);
  }
  Repaint(P);
}

void TPointMarkerOverlay::Clear() {
  // update() only queues the painting, so the boxes can be requested while the points are still
  // listed.
  for (const QPoint P : Markers) Repaint(P);
  Markers.clear();
}

bool TPointMarkerOverlay::Shown(QPoint P) const { return std::find(Markers.begin(), Markers.end(), P) != Markers.end(); }

void TPointMarkerOverlay::paintEvent(QPaintEvent*) {
  if (Markers.empty()) return;
  QPainter Window(this);
  // On the canvas image's own pixels, one device pixel wide.
  if (Canvas.PixelRatio() != 1.0) Window.setWorldTransform(Canvas.ImagePixelTransform(Window));
  // Black in "not xor" inverts what the canvas shows under the circle.
  Window.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  Window.setPen(QPen(Qt::black, 1));
  Window.setBrush(Qt::NoBrush);
  for (const QPoint P : Markers) Window.drawEllipse(CircleRect(P));
}

bool TPointMarkerOverlay::eventFilter(QObject* Watched, QEvent* Event) {
  // A child widget without a layout does not follow its parent's size by itself.
  if (Watched == parent() && Event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(Watched, Event);
}

/*
 * Compares, pixel by pixel, the window's raster backing store with a given canvas image and
 * gathers the differences in one result. The backing image is fetched first, then the regions to
 * excuse are built, and the rows common to both images are scanned. Everything is kept in image
 * pixels; adding the canvas's image origin gives the window pixel.
 */
#include "tools/mvkscript/ScriptWindowCheck.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QRegion>
#include <QWidget>
#include <cmath>
#include <cstring>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/PointMarkerOverlay.h"

namespace {

// The window's backing store when it is an image (the raster platforms).
const QImage* BackingImage(const QWidget& Top) {
  QBackingStore* Store = Top.backingStore();
  QPaintDevice* Device = Store != nullptr ? Store->paintDevice() : nullptr;
  if (Device == nullptr || Device->devType() != QInternal::Image) return nullptr;
  const auto* Image = static_cast<const QImage*>(Device);
  // The comparison reads rows as QRgb, four bytes a pixel, so other depths are refused.
  return Image->depth() == 32 ? Image : nullptr;
}

// The canvas image's pixels that other visible widgets cover (not the
// canvas's ancestors, the canvas or its marker overlay).
QRegion CoveredPixels(const TMvkCanvas& Canvas) {
  const QWidget* Top = Canvas.window();
  const double Ratio = Canvas.PixelRatio();
  const QPoint Origin = Canvas.ImageOrigin();
  QRegion Covered;
  const QRect Own(Canvas.mapTo(Top, QPoint(0, 0)), Canvas.size());
  for (const QWidget* W : Top->findChildren<QWidget*>()) {
    if (W == &Canvas || W->isWindow() || !W->isVisible() || W->isAncestorOf(&Canvas)) continue;
    if (dynamic_cast<const TPointMarkerOverlay*>(W) != nullptr) continue;
    if (W->parentWidget() != nullptr && W->parentWidget()->isWindow() && W->parentWidget() != Top) continue;
    const QRect Box(W->mapTo(Top, QPoint(0, 0)), W->size());
    if (!Box.intersects(Own)) continue;
    // Widget boxes are logical, so they are scaled and rounded outwards with a pixel to spare. At
    // ratio 1.5 and origin 0, left 10 and width 5 span 15 to 22.5 and give columns 14 to 23.
    const QRect Device(QPoint(static_cast<int>(std::floor(Box.left() * Ratio)) - Origin.x() - 1,
                              static_cast<int>(std::floor(Box.top() * Ratio)) - Origin.y() - 1),
                       QPoint(static_cast<int>(std::ceil((Box.right() + 1) * Ratio)) - Origin.x(),
                              static_cast<int>(std::ceil((Box.bottom() + 1) * Ratio)) - Origin.y()));
    Covered += Device;
  }
  return Covered;
}

}  // namespace

TWindowDifference WindowAgainstImage(const TMvkCanvas& Canvas, const QImage& Image, bool Markers) {
  TWindowDifference D;
  const QImage* Window = BackingImage(*Canvas.window());
  if (Window == nullptr) {
    // Count stays 0 here too, so a caller must look at Readable before taking 0 as a match.
    D.Readable = false;
    return D;
  }
  const QPoint Origin = Canvas.ImageOrigin();
  // The window's rectangle in image pixels, cut to the image: origin (100, 50), window 800x600 and
  // image 750x700 leave 700x550 from (0, 0).
  const QRect Seen = QRect(-Origin, Window->size()) & Image.rect();
  const QRegion Covered = CoveredPixels(Canvas);
  QRegion MarkerBoxes;
  for (const QObject* Child : Canvas.children()) {
    const auto* Overlay = dynamic_cast<const TPointMarkerOverlay*>(Child);
    // Without Markers the region stays empty, so inverted marker pixels count as differences.
    if (!Markers || Overlay == nullptr || !Overlay->isVisible()) continue;
    for (const QPoint P : Overlay->Points()) MarkerBoxes += Overlay->MarkerBox(P);
  }
  for (int Y = Seen.top(); Y <= Seen.bottom(); ++Y) {
    const auto* Drawn = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
    const auto* Shown = reinterpret_cast<const QRgb*>(Window->constScanLine(Y + Origin.y()));
    // Rows alike to the byte (both opaque) need no look at their pixels.
    if (std::memcmp(Drawn + Seen.left(), Shown + Seen.left() + Origin.x(),
                    sizeof(QRgb) * static_cast<std::size_t>(Seen.width())) == 0)
      continue;
    for (int X = Seen.left(); X <= Seen.right(); ++X) {
      // The top byte is masked off, so only colour is compared.
      const QRgb A = Drawn[X] & 0xFFFFFF;
      const QRgb B = Shown[X + Origin.x()] & 0xFFFFFF;
      if (A == B) continue;
      const QPoint P(X, Y);
      const bool Inverted = B == (~A & 0xFFFFFF);
      // Only an exact inversion is excused inside a marker box; any other colour there still
      // counts.
      if (Inverted && MarkerBoxes.contains(P)) continue;
      if (Covered.contains(P)) continue;
      // Rows run top down and left to right, so First is the topmost difference, leftmost in its
      // row.
      if (D.Count++ == 0) D.First = P;
      D.Inverted += Inverted;
      D.Box |= QRect(P, QSize(1, 1));
    }
  }
  return D;
}

#pragma once
// The point markers of the canvas (the small circle at a point just read):
// drawn over what the canvas shows, inverting it, but never onto its screen
// image. A step that draws lines under a marker and the marker's removal
// then leave the image as a repaint draws it: no hole where a line ran
// under the circle, no stray pixel where the circle crossed a line.
//
// Markers stand at pixels of the canvas's screen image and are drawn on the
// image's own device pixels, 7 widget pixels across whatever the screen's
// density; taking one off repaints every device pixel it covered.
//
// A transparent child covering the canvas; it takes no mouse input.

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

class TMvkCanvas;

class TPointMarkerOverlay : public QWidget {
 public:
  explicit TPointMarkerOverlay(TMvkCanvas& Canvas);

  // The overlay of CANVAS, made on first use.
  static TPointMarkerOverlay& Of(TMvkCanvas& Canvas);

  // Shows a marker at pixel P of the canvas, or takes off the one shown
  // there.
  void Toggle(QPoint P);
  // Takes every marker off (the canvas was painted afresh).
  void Clear();
  bool Shown(QPoint P) const;
  // How many markers are shown.
  int Count() const { return static_cast<int>(Markers.size()); }
  const std::vector<QPoint>& Points() const { return Markers; }
  // The canvas pixels a marker at P may cover.
  QRect MarkerBox(QPoint P) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TMvkCanvas& Canvas;
  std::vector<QPoint> Markers;

  // The circle's bounding square about P (its pen runs on its edge).
  QRect CircleRect(QPoint P) const;
  void Repaint(QPoint P);
};

#pragma once
// The point markers of the canvas (the small circle at a point just read):
// drawn over what the canvas shows, inverting it, but never onto its screen
// image. A step that draws lines under a marker and the marker's removal
// then leave the image as a repaint draws it: no hole where a line ran
// under the circle, no stray pixel where the circle crossed a line.
//
// A transparent child covering the canvas; it takes no mouse input.

#include <QPoint>
#include <QWidget>
#include <vector>

class TPointMarkerOverlay : public QWidget {
 public:
  explicit TPointMarkerOverlay(QWidget& Canvas);

  // The overlay of CANVAS, made on first use.
  static TPointMarkerOverlay& Of(QWidget& Canvas);

  // Shows a marker at P, or takes off the one shown there.
  void Toggle(QPoint P);
  // Takes every marker off (the canvas was painted afresh).
  void Clear();
  bool Shown(QPoint P) const;
  // How many markers are shown.
  int Count() const { return static_cast<int>(Markers.size()); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::vector<QPoint> Markers;
};

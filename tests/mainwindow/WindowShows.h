// What a shown canvas puts on the window while something happens that is no
// event of the window (a reading, a call from another program, a menu
// click): the image from before with only the parts painted since copied
// from the canvas's own image. Equal to the canvas's image when everything
// drawn reached the window.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <functional>

#include "core/canvas/MvkCanvas.h"

namespace testwindow {

class TPaintedParts : public QObject {
 public:
  QRegion Painted;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(Event)->region();
    return false;
  }
};

struct TWindowShows {
  QImage Before;  // the canvas's image before the action
  QImage Window;  // what the window shows after it
  QRegion Painted;
};

// The canvas must be shown and exposed. Action runs once; the events it
// queued are handled before the window's image is made.
inline TWindowShows WindowAfter(TMvkCanvas& Canvas, const std::function<void()>& Action) {
  Canvas.Invalidate();
  QCoreApplication::processEvents();
  TWindowShows Shows;
  Shows.Before = Canvas.Screen.copy();
  TPaintedParts Parts;
  Canvas.installEventFilter(&Parts);
  Action();
  QCoreApplication::processEvents();
  Canvas.removeEventFilter(&Parts);
  Shows.Painted = Parts.Painted;
  Shows.Window = Shows.Before;
  for (const QRect& R : Parts.Painted) {
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
      for (int X = R.left(); X <= R.right(); ++X) Shows.Window.setPixel(X, Y, Canvas.Screen.pixel(X, Y));
    }
  }
  return Shows;
}

}  // namespace testwindow

#pragma once
// What the window shows over the canvas, against the canvas's image: the
// pixels a user sees are the window's backing store, where the canvas's
// image is set (on a high-density screen, device pixel for device pixel)
// and the marker overlay inverts its circles. A pixel the window keeps from
// an earlier paint (a piece of a mark taken off at other pixels than it was
// put at) shows there and not in the image.

#include <QImage>
#include <QPoint>
#include <QRect>

class TMvkCanvas;

struct TWindowDifference {
  int Count = 0;       // pixels of the window that are not the image's
  QPoint First{-1, -1};  // the first of them, in the image's pixels
  int Inverted = 0;      // of them, the image's pixel inverted
  QRect Box;             // all of them
  bool Readable = true;  // false where the window's pixels cannot be read
};

// Compares the window over CANVAS with IMAGE (the canvas's image or a full
// repaint of it). With MARKERS, pixels of a shown read marker's box may
// show the image's inverted; pixels under another widget lying over the
// canvas are not the canvas's and are left out.
TWindowDifference WindowAgainstImage(const TMvkCanvas& Canvas, const QImage& Image, bool Markers = true);

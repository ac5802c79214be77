#pragma once
// One view of the sheet: how far it is zoomed and which world point sits at
// its lower left. The canvas keeps four of them (current, back, swap, fixed)
// and the document keeps them while it is not current; they are always
// copied whole.

#include <QPoint>

#include "core/MvkTypes.h"

struct TViewState {
  Extended Zoom = 0.0L;        // pixels per mm; 0 marks an empty view
  Extended LastFactor = 0.0L;  // factor of the last window zoom, 1.0 after a fit
  TFPoint Origin;              // world point at the left and bottom of the view
  QPoint PaperOffset;          // pixel offset that centres the paper

  bool IsEmpty() const { return Zoom == 0.0L; }
  friend bool operator==(const TViewState&, const TViewState&) = default;
};

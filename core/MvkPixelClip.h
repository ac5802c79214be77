#pragma once
// Pixel points kept in extended precision until they are known to be near
// the view, and the cut of a segment to a box made on them: what a drawer
// does before any far-off coordinate becomes an int.

#include <QPoint>
#include <cmath>

#include "core/MvkNumbers.h"
#include "core/MvkTypes.h"

namespace pixelclip {

// A point in pixels, kept in extended precision until it is known to be near
// the view.
struct TXPoint {
  Extended X = 0;
  Extended Y = 0;
};

struct TXBox {
  Extended Left, Top, Right, Bottom;
};

inline int OutCode(TXPoint P, const TXBox& Box) {
  return (P.X < Box.Left    ? 1
          : P.X > Box.Right ? 2
                            : 0) |
         (P.Y < Box.Top      ? 4
          : P.Y > Box.Bottom ? 8
                             : 0);
}

// Cuts the segment A-B to the box; false when nothing of it lies inside.
// Each cut end is put on the edge it crossed and only its other coordinate
// is interpolated, so ends far beyond the box (1e30) still give exact
// points on it.
inline bool ClipToBox(TXPoint& A, TXPoint& B, const TXBox& Box) {
  int CA = OutCode(A, Box), CB = OutCode(B, Box);
  for (int Round = 0; Round < 8; ++Round) {
    if ((CA | CB) == 0) return true;
    if ((CA & CB) != 0) return false;
    const bool First = CA != 0;
    const int Code = First ? CA : CB;
    TXPoint P;
    if (Code & 3) {
      P.X = (Code & 1) ? Box.Left : Box.Right;
      P.Y = A.Y + (B.Y - A.Y) * ((P.X - A.X) / (B.X - A.X));
    } else {
      P.Y = (Code & 4) ? Box.Top : Box.Bottom;
      P.X = A.X + (B.X - A.X) * ((P.Y - A.Y) / (B.Y - A.Y));
    }
    if (First) {
      A = P;
      CA = OutCode(A, Box);
    } else {
      B = P;
      CB = OutCode(B, Box);
    }
  }
  return (CA | CB) == 0;
}

inline bool Finite(TXPoint P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

inline QPoint Rounded(TXPoint P) { return QPoint(RoundHalfAway(P.X), RoundHalfAway(P.Y)); }

}  // namespace pixelclip

#pragma once
// The midpoint walk of a segment written from its definition, one pixel a
// step, for the tests of the canvas's faster walks: every pixel from A to B,
// both ends, stepped along the longer axis (y where both are as long), the
// error term starting at half the longer side.

#include <QPoint>
#include <cstdint>
#include <cstdlib>
#include <vector>

inline std::vector<QPoint> ReferenceWalk(QPoint A, QPoint B) {
  const int64_t DX = int64_t(B.x()) - A.x(), DY = int64_t(B.y()) - A.y();
  const bool XMajor = std::llabs(DX) > std::llabs(DY);
  const int64_t Major = XMajor ? std::llabs(DX) : std::llabs(DY);
  const int64_t Minor = XMajor ? std::llabs(DY) : std::llabs(DX);
  int64_t X = A.x(), Y = A.y(), Err = Major / 2;
  std::vector<QPoint> Pixels{A};
  for (int64_t K = 1; K <= Major; ++K) {
    (XMajor ? X : Y) += (XMajor ? DX : DY) < 0 ? -1 : 1;
    Err -= Minor;
    if (Err < 0) {
      Err += Major;
      (XMajor ? Y : X) += (XMajor ? DY : DX) < 0 ? -1 : 1;
    }
    Pixels.emplace_back(int(X), int(Y));
  }
  return Pixels;
}

// The dots of a dotted segment: steps 0, 2, 5, 8, ... of the walk.
inline std::vector<QPoint> ReferenceDots(QPoint A, QPoint B) {
  const std::vector<QPoint> Walk = ReferenceWalk(A, B);
  std::vector<QPoint> Dots;
  for (std::size_t K = 0; K < Walk.size(); ++K) {
    if (K == 0 || K % 3 == 2) Dots.push_back(Walk[K]);
  }
  return Dots;
}

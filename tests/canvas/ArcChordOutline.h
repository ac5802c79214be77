#pragma once
// The outline an arc stands for, drawn the plain way: EllipsePoint at
// Start + i Step (the last point at the end), mapped by WorldToScreen, the
// chords whose box meets the control drawn in runs (dots for the dotted
// type and a partly inside arc). The arc renderer's tests compare it with
// what the renderer draws, pixel for pixel.

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

inline void DrawChordOutline(TMvkCanvasBase& C, const TMvkArc& Arc, Extended Step) {
  const Extended Start = Arc.StartAngle;
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  End = std::min(End, Start + TwoPi);
  const int Steps = std::max(1, static_cast<int>(std::ceil((End - Start) / Step - 1e-9L)));
  const QRect Control(0, 0, C.Width() + 1, C.Height() + 1);
  const bool Sparse = Arc.LineType == 9 || Arc.State == stPartlyInside;
  std::vector<QPoint> Run;
  auto Flush = [&] {
    if (Run.size() >= 2) {
      if (Sparse) {
        C.DrawSparseDots(Run);
      } else {
        C.DrawPatternPolyline(Run, Arc.LineType);
      }
    }
    Run.clear();
  };
  QPoint Previous;
  for (int i = 0; i <= Steps; ++i) {
    TFPoint P;
    EllipsePoint(Arc.GetPos(), P, i == Steps ? End : Start + i * Step, Arc.GetRadius(), Arc.Tilt,
                 Arc.Flatness);
    const QPoint Pixel = C.WorldToScreen(P);
    if (i > 0) {
      if (QRect(Previous, Pixel).normalized().intersects(Control)) {
        if (Run.empty()) Run.push_back(Previous);
        Run.push_back(Pixel);
      } else {
        Flush();
      }
    }
    Previous = Pixel;
  }
  Flush();
}

// The guide grid: auxiliary lines at a pitch, or a cross, through an
// origin at the crosshair angle, built over the whole scrollable area and
// drawn only while its lines stay far enough apart to be told apart.

#include <algorithm>
#include <cmath>

#include "core/MvkCanvasSelect.h"
#include "core/MvkGeometry.h"

namespace {

bool Finite(Extended V) { return std::isfinite(static_cast<double>(V)); }

TFPoint At(TFPoint O, Extended Along, Extended DX, Extended DY, Extended Across, Extended NX,
           Extended NY) {
  return TFPoint{static_cast<float>(O.X + Along * DX + Across * NX),
                 static_cast<float>(O.Y + Along * DY + Across * NY)};
}

}  // namespace

// One family of parallel lines at Angle: the first through O, then (with
// Parallels) one every Pitch on each side until the farthest corner of the
// area on that side is passed. Every line spans the area: its half-length is
// the distance from O to the farthest corner.
void TMvkCanvasSelect::AddGridFamily(TFPoint O, Extended Angle, Extended Pitch, bool Parallels,
                                     const std::array<TFPoint, 4>& Area) {
  const Extended DX = std::cos(Angle);
  const Extended DY = std::sin(Angle);
  const Extended NX = -DY;
  const Extended NY = DX;
  Extended Reach = 0;
  for (const TFPoint& Corner : Area) Reach = std::max(Reach, FPointDistance(O, Corner));
  auto AddLine = [&](Extended Across) {
    GuideGrid.AppendInLayer(
        0, 0,
        std::make_unique<TMvkLine>(At(O, -Reach, DX, DY, Across, NX, NY), 0,
                                   At(O, Reach, DX, DY, Across, NX, NY), 9, 1, stNormal, 0, 0));
  };
  AddLine(0);
  if (!Parallels) return;
  for (int Side : {1, -1}) {
    Extended Far = 0;
    for (const TFPoint& Corner : Area) {
      Far =
          std::max(Far, Side * ((Extended(Corner.X) - O.X) * NX + (Extended(Corner.Y) - O.Y) * NY));
    }
    const Extended Lines = std::min<Extended>(std::floor(Far / Pitch), MaxGuideLinesPerSide);
    for (int i = 1; i <= static_cast<int>(Lines); ++i) AddLine(Side * i * Pitch);
  }
}

bool TMvkCanvasSelect::BuildGuideGrid(TFPoint Origin, uint8_t Style, int Kind, TColor Colour,
                                      float PitchY, float PitchX) {
  const Extended K = DrawScale;
  if (Kind != 1) {
    if (!(K > 0) || !Finite(K) || !Finite(Origin.X) || !Finite(Origin.Y)) return false;
    // No pitch, or none that gives a line beside the first: no grid.
    if (Kind == 0 && !(PitchY > 0 && PitchX > 0 && Finite(PitchY / K) && Finite(PitchX / K) &&
                       PitchY / K > 0 && PitchX / K > 0)) {
      return false;
    }
  }
  GridColor = Colour;
  GridStyle = Style;
  GuideGrid.FreeAll();
  if (Kind == 1) return true;
  const Extended S = ScrollLength;
  const Extended X0 = -(S - PaperLength) / 2;
  const Extended Root2 = std::sqrt(Extended(2));
  const auto X1 = static_cast<float>(X0);
  const auto X2 = static_cast<float>(X0 + S);
  const auto Y1 = static_cast<float>(X0 / Root2);
  const auto Y2 = static_cast<float>((X0 + S) / Root2);
  const std::array<TFPoint, 4> Area{TFPoint{X1, Y1}, TFPoint{X2, Y1}, TFPoint{X2, Y2},
                                    TFPoint{X1, Y2}};
  const TFPoint O{static_cast<float>(Origin.X / K), static_cast<float>(Origin.Y / K)};
  Extended W = CrossAngle;
  if (W < 0) W += PiExt;
  if (W > HalfPi) W -= HalfPi;
  const bool Grid = Kind == 0;
  AddGridFamily(O, W, PitchY / K, Grid, Area);
  AddGridFamily(O, W + HalfPi, PitchX / K, Grid, Area);
  return true;
}

bool TMvkCanvasSelect::DrawGuideGrid() {
  const int N = GuideGrid.Count();
  if (N == 0) return true;
  if (N > 2) {
    const Extended Apart = FPointDistance(GuideGrid.Item(0)->GetPos(), GuideGrid.Item(1)->GetPos());
    if (Apart * View.Zoom < ScaledPixels(GuideGridMinPixels)) return false;
  }
  Canvas.Pen.Color = GridColor;
  Canvas.Pen.Mode = pmCopy;
  Canvas.Pen.Width = 1;
  Canvas.Pen.Style = GridStyle == 2 ? psDot : psSolid;
  for (int i = 0; i < N; ++i) {
    const auto* Line = dynamic_cast<const TMvkLine*>(GuideGrid.Item(i));
    if (Line == nullptr || !Line->InRect(View.Origin, ViewTopRight, 3, DragOffset)) continue;
    QPoint A;
    QPoint B;
    if (!WorldToScreenChecked(Line->GetPos(), A) || !WorldToScreenChecked(Line->GetEndPos(), B) ||
        !ClipToScreen(A, B)) {
      continue;
    }
    if (GridStyle == 1 || GridStyle == 2) {
      Canvas.MoveTo(A.x(), A.y());
      Canvas.LineTo(B.x(), B.y());
    } else {
      DrawDottedSegment(A, B);
    }
  }
  return true;
}

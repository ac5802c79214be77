#include "operations/HatchRun.h"

#include <span>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "operations/RandomPoints.h"
#include "platform/Region.h"

namespace {

// The outline is tested as the screen shows it, with at most this many
// vertices.
constexpr int kMostScreenVertices = 999;
constexpr uint8_t kHatchSubKind = 1;
constexpr uint8_t kRandomPointColour = 1;

THatchRun RandomPoints(TMvkCanvasModel& Canvas, const TMvkPaint& Outline, const THatchParams& P, QPoint Seed) {
  THatchRun Run;
  Run.ListKind = lkDots;
  Run.Label = "ランダム点作成";
  if (!HatchDistancesValid(P)) return Run;
  std::vector<QPoint> Pixels;
  const int N = Canvas.PaintScreenPoints(Outline, Pixels, kMostScreenVertices);
  const std::size_t Used = std::min(static_cast<std::size_t>(std::max(N, 0)), Pixels.size());
  const mvk::TRegion Region(std::span<const QPoint>(Pixels.data(), Used), fmAlternate);
  Run.Outcome = THatchOutcome::NoPoints;
  if (Used < 3 || Region.IsEmpty()) return Run;
  const QRect Bounds = Region.Bounds();
  const auto Inside = [&](TFPoint Point) {
    QPoint Pixel;
    if (!Canvas.WorldToScreenChecked(Point, Pixel)) return false;
    return Bounds.contains(Pixel) && Region.PtInRegion(Pixel.x(), Pixel.y());
  };
  TWichmannHill Generator(Seed.x(), Seed.y(), 30000);
  const std::vector<TFPoint> Points = DrawRandomPoints(Generator, HatchWorkingArea(Canvas.PaperLength),
                                                       P.PointCount, Inside, RandomPointTries(P.PointCount));
  if (static_cast<int32_t>(Points.size()) < P.PointCount) return Run;
  for (const TFPoint Point : Points) Canvas.PointTool(Point, kRandomPointColour, 0, dmCommit);
  Run.Outcome = THatchOutcome::Done;
  Run.Made = static_cast<int>(Points.size());
  return Run;
}

}  // namespace

THatchRun MakeHatchOrRandomPoints(TMvkCanvasModel& Canvas, const TMvkPaint& Outline, const THatchParams& P,
                                  QPoint MousePixel) {
  if (P.Kind == hkRandomPoints) return RandomPoints(Canvas, Outline, P, MousePixel);
  THatchRun Run;
  Run.ListKind = lkLines;
  Run.Label = "線ハッチ作成";
  if (!HatchDistancesValid(P)) return Run;
  std::vector<THatchSegment> Lines =
      HatchSegments(OutlineSegments(Outline), P, HatchWorkingArea(Canvas.PaperLength));
  // Where the outline cuts a hatch line within a hair of a corner, the
  // piece left is shorter than a drawing keeps: no part of the hatch, not a
  // value refused (the hatch is made, with no word of the pieces).
  std::erase_if(Lines, [](const THatchSegment& L) { return !MakesLine(L.first, L.second); });
  for (const auto& [A, B] : Lines) Canvas.LineTool(A, B, kHatchSubKind, dmCommit);
  Canvas.ScreenChanged();
  Run.Outcome = THatchOutcome::Done;
  Run.Made = static_cast<int>(Lines.size());
  return Run;
}

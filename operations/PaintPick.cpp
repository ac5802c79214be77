#include "operations/PaintPick.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "operations/LayerWalk.h"
#include "platform/Region.h"
#include "platform/UiServices.h"

namespace {

// The most outline points one paint is tested with.
constexpr int kMaxOutlinePoints = 9999;
// How far, in pixels, a pixel a paint's region holds may lie from the
// paint's extent: its outline points are rounded to pixels.
constexpr Extended kRoundingPixels = 3;

}  // namespace

int PickPaint(TMvkCanvasModel& Canvas, QPoint Pixel, const std::function<bool(int, int)>& Pickable, bool ReportMiss) {
  const TMvkList* Paints = Canvas.DocLists[lkPaints];
  int Found = -1;
  if (Paints != nullptr) {
    std::vector<QPoint> Points;
    // The outline is tested as the pixels its points round to: a paint
    // holds the pixel only within a pixel or so of its extent.
    const Extended Zoom = Canvas.GetZoom();
    const Extended Reach = Zoom > 0 ? kRoundingPixels / Zoom : HUGE_VALL;
    Found = WalkBucketsNear(
        Canvas, *Paints, Canvas.ScreenToWorld(Pixel), Reach,
        [&](int Group, int Layer) { return !Pickable || Pickable(Group, Layer); },
        [&](const TMvkData& Data, int) {
          const auto* Paint = dynamic_cast<const TMvkPaint*>(&Data);
          if (Paint == nullptr) return false;
          Points.clear();
          const int N = Canvas.PaintScreenPoints(*Paint, Points, kMaxOutlinePoints);
          if (N < 3) return false;
          const std::size_t Used = std::min(static_cast<std::size_t>(N), Points.size());
          const mvk::TRegion Region(std::span<const QPoint>(Points.data(), Used), fmAlternate);
          return Region.PtInRegion(Pixel.x(), Pixel.y());
        },
        true);
  }
  if (Found < 0 && ReportMiss) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
  }
  return Found;
}

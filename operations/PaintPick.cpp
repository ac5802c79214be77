#include "operations/PaintPick.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "platform/Region.h"
#include "platform/UiServices.h"

namespace {

// The most outline points one paint is tested with.
constexpr int kMaxOutlinePoints = 9999;

}  // namespace

int PickPaint(TMvkCanvasModel& Canvas, QPoint Pixel, const std::function<bool(int, int)>& Pickable, bool ReportMiss) {
  const TMvkList* Paints = Canvas.DocLists[lkPaints];
  if (Paints != nullptr) {
    std::vector<QPoint> Points;
    for (int Group = 0; Group < 16; ++Group) {
      for (int Layer = 0; Layer < 16; ++Layer) {
        if (Pickable && !Pickable(Group, Layer)) continue;
        const int Start = Paints->LayerStart(Group, Layer);
        const int End = Start + Paints->LayerCount(Group, Layer);
        for (int i = Start; i < End; ++i) {
          const auto* Paint = dynamic_cast<const TMvkPaint*>(Paints->Item(i));
          if (Paint == nullptr) continue;
          Points.clear();
          const int N = Canvas.PaintScreenPoints(*Paint, Points, kMaxOutlinePoints);
          if (N < 3) continue;
          const std::size_t Used = std::min(static_cast<std::size_t>(N), Points.size());
          const mvk::TRegion Region(std::span<const QPoint>(Points.data(), Used), fmAlternate);
          if (Region.PtInRegion(Pixel.x(), Pixel.y())) return i;
        }
      }
    }
  }
  if (ReportMiss) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
  }
  return -1;
}

// The polylines of the screen benchmarks' drawings painted alone, on the
// 1920 x 1080 control of CanvasRedrawBench: what drawing the polylines
// costs by itself, apart from the lines that a full paint keeps and draws
// when a polyline first asks for the image's pixels.
//
//   BM_PolylinePaint/<drawing>/<zoomed>  one paint (background and the
//       curves list, bucket by bucket, in DrawData) of drawing 0 (100,000
//       mixed entities, 10,000 polylines of 3..6 segments, A3) or drawing
//       2 (1,000,000 mixed, A1); zoomed 0 fitted to the sheet, 1 ten times
//       in on its middle with only the polylines near the view drawn (the
//       list's grid made before the timing).
//
// Counters: drawn (polylines handed to the renderer per paint).

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchBucketPass.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchScreen.h"
#include "bench/BenchMain.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkWorkData.h"

namespace {

struct TScene {
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
  int Kind = -1;
};

TScene& Scene(bench::TDrawingKind Kind) {
  static TScene S;
  if (S.Doc && S.Kind == Kind) return S;
  S = TScene{};
  S.Kind = Kind;
  const TPaperSize Paper = Kind == bench::dkMixed ? A3 : A1;
  S.Canvas = bench::FittedCanvas(Paper);
  S.Doc = bench::MakeDocument(Kind, Paper, S.Canvas->CharSets);
  S.Canvas->AttachDocument(*S.Doc);
  return S;
}

void BM_PolylinePaint(benchmark::State& State) {
  TScene& S = Scene(static_cast<bench::TDrawingKind>(State.range(0)));
  TMvkCanvasModel& C = *S.Canvas;
  const bool Zoomed = State.range(1) != 0;
  if (Zoomed) bench::ZoomOnMiddle(C);
  const TMvkList& List = *S.Doc->Lists[lkCurves];
  std::vector<int32_t> Near;
  int64_t Drawn = 0;
  C.OnMvkPaint = [&](bool) {
    const auto Margin = static_cast<float>(8.0L / C.View.Zoom);
    const TFPoint Low{C.View.Origin.X - Margin, C.View.Origin.Y - Margin};
    const TFPoint High{C.ViewTopRight.X + Margin, C.ViewTopRight.Y + Margin};
    const bool UseNear = Zoomed && List.IndicesNear(Low, High, Near);
    for (int g = 0; g < TMvkList::BucketCount; ++g) {
      for (int l = 0; l < TMvkList::BucketCount; ++l) {
        Drawn += bench::DrawBucket(C, List, g, l, UseNear ? &Near : nullptr);
      }
    }
  };
  C.Paint();  // caches and the list's grid as after the first paint
  C.Paint();
  Drawn = 0;
  for (auto _ : State) {
    C.Paint();
    benchmark::ClobberMemory();
  }
  C.OnMvkPaint = nullptr;
  State.counters["drawn"] = static_cast<double>(Drawn) / static_cast<double>(State.iterations());
  C.ResetView(0, 0);
}

}  // namespace

BENCHMARK(BM_PolylinePaint)
    ->ArgNames({"drawing", "zoomed"})
    ->Args({bench::dkMixed, 0})
    ->Args({bench::dkMixed, 1})
    ->Args({bench::dkMixedMillion, 0})
    ->Args({bench::dkMixedMillion, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }

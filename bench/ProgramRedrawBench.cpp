// The program's own redraw on a 1920 x 1080 control, drawn on one core: the
// canvas's Paint and a paint handler that draws every bucket the way the
// main window's does (TMvkCanvasSelect's bucket passes: the line-work lists
// of each (group, layer), then its texts, then its dimensions), so that
// what the passes cull is measured, not a painter of the benchmark's own.
//
//   BM_ProgramRedraw/<drawing>/<paper>/<zoom>/<culled>
//       drawing and paper as bench/BenchDrawings.h (0 100k mixed, 1 1M
//       lines, 2 1M mixed; paper 3 A3, 1 A1); zoom 1 the fitted sheet, 10
//       ten times closer on its middle (about 1 % of the sheet in view);
//       culled 0 the passes hand every entity to the renderers (as before
//       the index was used), 1 only those near the screen.
//
//   BM_DensityRedraw/<drawing>/<paper>/<ratio>
//       the same paint of the fitted sheet (culled) on a screen of that
//       device pixel ratio (ratio 1 or 2, the control 1920 x 1080 widget
//       pixels and so ratio^2 times the pixels): what a high-density screen
//       costs.
//
// Counters:
//   x_ratio1      BM_DensityRedraw: the time per paint over ratio 1's of
//                 the same drawing and paper (run ratio 1 first)
//   same_as_walk  1 when the picture is the one the walk of every entity
//                 gives, pixel for pixel
//   ms_first      the first paint after the drawing changed (the lists'
//                 grids are out of date: it walks) ...
//   ms_second     ... and the second (it remakes the grids)

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"
#include "bench/BenchScreen.h"
#include "core/MvkCanvasModel.h"

namespace {

using namespace bench;

struct TScene {
  TDrawingKind Kind = dkMixed;
  TPaperSize Paper = A3;
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
};

TScene& Scene(TDrawingKind Kind, TPaperSize Paper, int Ratio = 1) {
  static TScene S;
  if (S.Doc && S.Kind == Kind && S.Paper == Paper && S.Canvas->PixelRatio() == Ratio) return S;
  S = TScene{};
  S.Kind = Kind;
  S.Paper = Paper;
  S.Canvas = std::make_unique<TMvkCanvasModel>();
  S.Canvas->SetPixelRatio(Ratio);
  S.Canvas->SetSize(bench::ScreenWidth * Ratio, bench::ScreenHeight * Ratio);
  S.Canvas->SetPaperSize(Paper);
  S.Canvas->ResetView(0, 0);
  S.Doc = MakeDocument(Kind, Paper, S.Canvas->CharSets);
  S.Canvas->AttachDocument(*S.Doc);
  S.Canvas->OnMvkPaint = [C = S.Canvas.get()](bool) { PaintBuckets(*C); };
  return S;
}

void ZoomOnMiddle(TMvkCanvasModel& C, int Times) {
  C.ResetView(0, 0);
  if (Times > 1) bench::ZoomOnMiddle(C, Times);
}

double PaintMs(TMvkCanvasModel& C) {
  const auto Start = std::chrono::steady_clock::now();
  C.Paint();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

void BM_ProgramRedraw(benchmark::State& State) {
  TScene& S = Scene(static_cast<TDrawingKind>(State.range(0)),
                    static_cast<TPaperSize>(State.range(1)));
  TMvkCanvasModel& C = *S.Canvas;
  ZoomOnMiddle(C, static_cast<int>(State.range(2)));
  C.CullByIndex = false;
  C.Paint();  // fonts and caches as after the first paint of a session
  const QImage Walked = C.Screen.copy();
  C.CullByIndex = State.range(3) != 0;
  // A change of the drawing: the first paint after it and the second.
  for (const auto& List : S.Doc->Lists) List->Touch();
  const double First = PaintMs(C);
  const double Second = PaintMs(C);
  for (auto _ : State) {
    C.Paint();
    benchmark::ClobberMemory();
  }
  State.counters["same_as_walk"] = C.Screen == Walked ? 1 : 0;
  State.counters["ms_first"] = First;
  State.counters["ms_second"] = Second;
  C.CullByIndex = true;
  C.ResetView(0, 0);
}

void BM_DensityRedraw(benchmark::State& State) {
  const auto Kind = static_cast<TDrawingKind>(State.range(0));
  const auto Paper = static_cast<TPaperSize>(State.range(1));
  const int Ratio = static_cast<int>(State.range(2));
  TScene& S = Scene(Kind, Paper, Ratio);
  TMvkCanvasModel& C = *S.Canvas;
  C.ResetView(0, 0);
  C.Paint();  // fonts and caches as after the first paint of a session
  C.Paint();  // the lists' grids made
  int64_t Paints = 0;
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : State) {
    C.Paint();
    benchmark::ClobberMemory();
    ++Paints;
  }
  const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count() /
                    static_cast<double>(std::max<int64_t>(Paints, 1));
  // Ratio 1's time per paint of each drawing and paper, for the others.
  static std::map<std::pair<int, int>, double> RatioOneMs;
  const std::pair<int, int> Key{static_cast<int>(Kind), static_cast<int>(Paper)};
  if (Ratio == 1) RatioOneMs[Key] = Ms;
  if (const auto It = RatioOneMs.find(Key); It != RatioOneMs.end() && It->second > 0) {
    State.counters["x_ratio1"] = Ms / It->second;
  }
  State.counters["pixels_M"] = static_cast<double>(C.Width()) * C.Height() / 1e6;
}

}  // namespace

BENCHMARK(BM_DensityRedraw)
    ->ArgNames({"drawing", "paper", "ratio"})
    ->Args({dkMixed, A3, 1})
    ->Args({dkMixed, A3, 2})
    ->Args({dkLines, A1, 1})
    ->Args({dkLines, A1, 2})
    ->Args({dkMixedMillion, A1, 1})
    ->Args({dkMixedMillion, A1, 2})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ProgramRedraw)
    ->ArgNames({"drawing", "paper", "zoom", "culled"})
    ->Args({dkMixed, A3, 1, 0})
    ->Args({dkMixed, A3, 1, 1})
    ->Args({dkMixed, A3, 10, 0})
    ->Args({dkMixed, A3, 10, 1})
    ->Args({dkLines, A1, 1, 0})
    ->Args({dkLines, A1, 1, 1})
    ->Args({dkLines, A1, 10, 0})
    ->Args({dkLines, A1, 10, 1})
    ->Args({dkMixedMillion, A1, 1, 0})
    ->Args({dkMixedMillion, A1, 1, 1})
    ->Args({dkMixedMillion, A1, 10, 0})
    ->Args({dkMixedMillion, A1, 10, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }

// Screen speed of a drawing whose texts are all different strings, beside
// the drawing of lines alone, on a 1920 x 1080 control: the canvas's Paint
// and the main window's paint of every bucket through the canvas's own
// bucket passes (bench/BenchScreen.h), the lists culled by their index as
// the window paints them. Taken on two processors (taskset -c N,M): the
// paint on one, the band workers beside it.
//
//   BM_TextRedraw/<drawing>/<steps>
//       drawing 1: 1,000,000 lines on an A1 sheet;
//       drawing 3: the same count with every twentieth entity a text, each
//                  its own string (room and point numbers, owners' names
//                  with lot numbers), 2.5 mm high (bench/BenchDrawings.h);
//       steps 0: the sheet fitted; 4: four zoom steps in on the middle of
//                the control, as the zoom key takes them; 12: twelve, where
//                the characters are larger than Qt's glyph cache holds and
//                Qt fills their outlines.
//
// TextRedrawBench --write=DIR writes the two drawings as DIR/lines.mvk and
// DIR/texts.mvk for the measurement in the real window
// (bench/TextRedrawWindow.sh).
//
// Counters:
//   texts_px   the text height in pixels at that zoom
//   ms_first   the first paint of the view (no glyph drawn before)
//   ms_texts   the part of a paint the text passes take on the paint's
//              thread (what they keep for the band workers is set beside)

#include <benchmark/benchmark.h>

#include <QDir>
#include <chrono>
#include <cstring>
#include <memory>

#include "bench/BenchDrawingFile.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"
#include "bench/BenchScreen.h"
#include "core/MvkCanvasModel.h"

namespace {

using namespace bench;

struct TScene {
  TDrawingKind Kind = dkLines;
  double TextsMs = 0;
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
};

// One drawing at a time: each holds a million entities.
TScene& Scene(TDrawingKind Kind) {
  static TScene S;
  if (S.Doc && S.Kind == Kind) return S;
  S = TScene{};
  S.Kind = Kind;
  S.Canvas = FittedCanvas(A1);
  S.Doc = MakeDocument(Kind, A1, S.Canvas->CharSets);
  S.Canvas->AttachDocument(*S.Doc);
  S.Canvas->OnMvkPaint = [](bool) { PaintBuckets(*S.Canvas, &S.TextsMs); };
  return S;
}

double PaintMs(TMvkCanvasModel& C) {
  const auto Start = std::chrono::steady_clock::now();
  C.Paint();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

void BM_TextRedraw(benchmark::State& State) {
  TScene& S = Scene(static_cast<TDrawingKind>(State.range(0)));
  TMvkCanvasModel& C = *S.Canvas;
  C.ResetView(0, 0);
  for (int Step = 0; Step < State.range(1); ++Step) C.ZoomInStep(true);
  const double First = PaintMs(C);
  C.Paint();  // the lists' grids made
  S.TextsMs = 0;
  for (auto _ : State) {
    C.Paint();
    benchmark::ClobberMemory();
  }
  State.counters["ms_first"] = First;
  State.counters["ms_texts"] = S.TextsMs / static_cast<double>(State.iterations());
  State.counters["texts_px"] = static_cast<double>(RoundHalfAway(C.View.Zoom * 2.5L));
  C.ResetView(0, 0);
}

}  // namespace

BENCHMARK(BM_TextRedraw)
    ->ArgNames({"drawing", "steps"})
    ->Args({dkLines, 0})
    ->Args({dkLinesTexts, 0})
    ->Args({dkLines, 4})
    ->Args({dkLinesTexts, 4})
    ->Args({dkLines, 12})
    ->Args({dkLinesTexts, 12})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  constexpr const char* Write = "--write=";
  if (argc == 2 && std::strncmp(argv[1], Write, std::strlen(Write)) == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const QDir Dir(QString::fromLocal8Bit(argv[1] + std::strlen(Write)));
    return WriteDrawingFile(dkLines, Dir.filePath(QStringLiteral("lines.mvk"))) +
           WriteDrawingFile(dkLinesTexts, Dir.filePath(QStringLiteral("texts.mvk")));
  }
  return RunGuiBenchmarks(argc, argv);
}

// Memory of a canvas holding a large drawing, stage by stage, as the window
// goes through them: the drawing read (the model), attached to a canvas of
// 1920 x 1080 and painted fitted, painted ten times closer (the lists'
// grids of extents made), and a change of a tenth of
// the entities logged for undo. Run once (one iteration); the figures are
// the process's resident memory from /proc/self/status, so run one
// drawing per process (--benchmark_filter).
//
//   BM_CanvasMemory/<drawing>   drawing as bench/BenchDrawings.h (1 1M
//       lines, 2 1M mixed).
//
// Counters (MB):
//   model         what building the drawing added to the resident memory
//   fitted        ... added by attaching it and painting it fitted
//   zoomed        ... added by the zoomed-in paints (grids, glyphs)
//   undo_tenth    ... added by logging a change of every tenth entity
//   peak_over_model  the highest resident memory of the run over the model
//                    (the process's start and the benchmark library
//                    excluded), as a multiple of the model
//
// With --write-drawing=PATH the program instead writes the 1M mixed drawing
// as a native file, for measuring the whole window on it (the program with
// MORVEK_QUIT_AFTER_PAINT=1 under /usr/bin/time -v).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchDrawings.h"
#include "bench/ProcessMemory.h"
#include "core/MvkCanvasModel.h"
#include "files/MvkNativeWriter.h"

namespace {

using namespace bench;

void BM_CanvasMemory(benchmark::State& State) {
  for (auto _ : State) {
    const double Start = StatusMb("VmRSS");
    auto Canvas = std::make_unique<TMvkCanvasModel>();
    Canvas->SetSize(1920, 1080);
    Canvas->SetPaperSize(A1);
    Canvas->ResetView(0, 0);
    auto Doc = MakeDocument(static_cast<TDrawingKind>(State.range(0)), A1, Canvas->CharSets);
    const double Model = StatusMb("VmRSS") - Start;

    Canvas->AttachDocument(*Doc);
    Canvas->OnMvkPaint = [C = Canvas.get()](bool) {
      for (int g = 0; g < 16; ++g) {
        for (int l = 0; l < 16; ++l) C->DrawLayerLinework(g, l, false);
      }
      for (int g = 0; g < 16; ++g) {
        for (int l = 0; l < 16; ++l) C->DrawLayer(g, l, false, dmNormal, lkTexts);
      }
    };
    Canvas->Paint();
    const double Fitted = StatusMb("VmRSS") - Start - Model;

    const Extended Zoom = Canvas->View.Zoom * 10;
    const auto W = static_cast<float>(Canvas->PaperLength);
    Canvas->SetPixelView(Zoom, TFPoint{W / 2, W / std::sqrt(2.0f) / 2});
    for (int i = 0; i < 3; ++i) Canvas->Paint();  // the second paint makes the grids
    const double Zoomed = StatusMb("VmRSS") - Start - Model - Fitted;

    const double BeforeUndo = StatusMb("VmRSS");
    for (const auto& List : Doc->Lists) {
      for (int i = 0; i < List->Count(); i += 10) {
        Doc->UndoList.LogChange(List->Item(i), ckModified, List->ListKind);
      }
    }
    Doc->UndoList.CloseUndoStep("bench");
    const double Undo = StatusMb("VmRSS") - BeforeUndo;

    State.counters["model"] = Model;
    State.counters["fitted"] = Fitted;
    State.counters["zoomed"] = Zoomed;
    State.counters["undo_tenth"] = Undo;
    State.counters["peak_over_model"] = (StatusMb("VmHWM") - Start) / Model;
    Canvas->DetachDocument();
  }
}

}  // namespace

BENCHMARK(BM_CanvasMemory)
    ->ArgNames({"drawing"})
    ->Arg(dkLines)
    ->Arg(dkMixedMillion)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Fonts need a GUI application; the benchmark never needs a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  const std::string Write = "--write-drawing=";
  if (argc > 1 && std::string(argv[1]).rfind(Write, 0) == 0) {
    TMvkCanvasModel Canvas;
    const auto Doc = MakeDocument(dkMixedMillion, A1, Canvas.CharSets);
    Doc->PaperSizeIndex = 1;  // A1
    QFile Out(QString::fromLocal8Bit(argv[1] + Write.size()));
    return Out.open(QIODevice::WriteOnly) && WriteNativeDrawing(Out, *Doc) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

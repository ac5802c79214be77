// Screen speed of a drawing whose texts are all different strings, beside
// the drawing of lines alone, on a 1920 x 1080 control: the canvas's Paint
// and the main window's paint of every bucket through the canvas's own
// bucket passes (bench/BenchScreen.h), the lists culled by their index as
// the window paints them. Taken on two processors (taskset -c N,M): the
// paint on one, the band workers beside it.
//
//   BM_TextRedrawPaired/<steps>
//       the lines-only drawing and the drawing with texts painted in turn
//       at the same view (steps as below): lines_ms and texts_ms, the
//       medians of their paints, and texts_over_lines, the median of the
//       ratio paint by paint, which holds on a machine whose speed drifts.
//   BM_TextZoomPaired/<steps>
//       as BM_TextRedrawPaired (steps 0, 4 and 12), but each paint one zoom
//       step in or out of the last (in and out in turn, as the zoom keys
//       take them), so that every paint is at a new size: from the view of
//       <steps> to one step further in and back. A step out does not quite
//       undo a step in; the view starts again from <steps> every 40 paints,
//       as the window's measurement does (bench/TextRedrawWindow.sh).
//       fitted_ms is the median paint of the drawing with texts at the
//       sheet fitted, taken in the same run, and zoom_over_fitted the ratio
//       of the medians; first_over_lines the first paint of the view of
//       <steps> (no glyph of its size drawn before) with texts over the
//       lines-only one, and first_cpu_over_lines the same ratio of the
//       processor time the whole process spent in those two paints (on
//       every thread: the work, less swayed by a host that lends the
//       processors to others); first_cycle_over_lines the median ratio of the
//       paints before the first start again (all at sizes not drawn before
//       in this run, whatever the records' budget holds), and record_paints
//       the share of the paints that made records (the sizes of the paints
//       after a start again may still be held); ms_texts as below, and
//       where a zoom step's time goes, a paint on average
//       (platform/CanvasCounters.h):
//         records        glyphs rasterized, once per size and character
//         records_freetype  of them, those FreeType filled (the others Qt
//                        drew)
//         records_kept   of those, the ones filled from the outline kept
//                        across sizes (platform/CanvasKeptOutlines.h)
//         records_unheld of the records, those that could not hold their
//                        pixels (Qt draws those characters from then on)
//         record_ms      the time spent making them (the outline, its fill,
//                        the record), on whichever thread
//         record_fill_ms of record_ms, the time inside the fill of the
//                        outlines (FreeType's or Qt's)
//         records_helpers  of the records, those the band workers drew
//                        beside the paint, and record_ms_helpers their time
//         runs           text runs made
//         glyph_mpx      millions of glyph pixels handed out to be set
//         band_ms        the time the kept bands (lines and glyphs) took,
//                        summed over the paint's thread and the band
//                        workers, for the drawing with texts
//         band_ms_lines  the same for the lines-only drawing
//         band_ms_helpers  of band_ms, the part on the band workers (the
//                        rest is on the paint's thread)
//         page_faults    the pages the process touched for the first time
//                        (minor faults, on every thread), a pair of paints:
//                        the records' memory growing toward their budget
//                        on a fresh canvas (the lines-only paints touch
//                        none)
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
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "bench/BenchDrawingFile.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"
#include "bench/BenchScreen.h"
#include "core/MvkCanvasModel.h"
#include "platform/CanvasCounters.h"

namespace {

using namespace bench;

struct TScene {
  TDrawingKind Kind = dkLines;
  double TextsMs = 0;
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
};

// Each drawing once, kept for the benchmarks after: the paired one paints
// both in turn.
TScene& Scene(TDrawingKind Kind) {
  static std::map<TDrawingKind, TScene> Scenes;
  TScene& S = Scenes[Kind];
  if (S.Doc) return S;
  S.Kind = Kind;
  S.Canvas = FittedCanvas(A1);
  S.Doc = MakeDocument(Kind, A1, S.Canvas->CharSets);
  S.Canvas->AttachDocument(*S.Doc);
  S.Canvas->OnMvkPaint = [&S](bool) { PaintBuckets(*S.Canvas, &S.TextsMs); };
  return S;
}

double PaintMs(TMvkCanvasModel& C) {
  const auto Start = std::chrono::steady_clock::now();
  C.Paint();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

// The minor page faults the process has taken so far, on all its threads.
double MinorFaults() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return static_cast<double>(Usage.ru_minflt);
}

// The processor time the process has spent so far, on all its threads.
double ProcessCpuMs() {
  timespec Now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) * 1e3 + static_cast<double>(Now.tv_nsec) / 1e6;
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

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0.0 : V[V.size() / 2];
}

// The two drawings painted in turn at the same view, so that a machine whose
// speed drifts from second to second slows both alike: the medians of their
// times and of the ratio paint by paint.
void BM_TextRedrawPaired(benchmark::State& State) {
  TScene* Pair[] = {&Scene(dkLines), &Scene(dkLinesTexts)};
  for (TScene* S : Pair) {
    S->Canvas->ResetView(0, 0);
    for (int Step = 0; Step < State.range(0); ++Step) S->Canvas->ZoomInStep(true);
    S->Canvas->Paint();
    S->Canvas->Paint();
  }
  std::vector<double> Lines, Texts, Ratios;
  for (auto _ : State) {
    const double L = PaintMs(*Pair[0]->Canvas);
    const double T = PaintMs(*Pair[1]->Canvas);
    State.SetIterationTime((L + T) / 1000.0);
    Lines.push_back(L);
    Texts.push_back(T);
    Ratios.push_back(T / L);
  }
  State.counters["lines_ms"] = Median(Lines);
  State.counters["texts_ms"] = Median(Texts);
  State.counters["texts_over_lines"] = Median(Ratios);
  for (TScene* S : Pair) S->Canvas->ResetView(0, 0);
}

// The view of STEPS zoom steps in from the sheet fitted.
void StepIn(TMvkCanvasModel& C, int64_t Steps) {
  C.ResetView(0, 0);
  for (int Step = 0; Step < Steps; ++Step) C.ZoomInStep(true);
}

void BM_TextZoomPaired(benchmark::State& State) {
  TScene* Pair[] = {&Scene(dkLines), &Scene(dkLinesTexts)};
  // The drawing with texts at the sheet fitted, for the comparison; the
  // lines-only one painted there too, so that neither's first paint of the
  // view below makes its lists' grids.
  TMvkCanvasModel& Texts = *Pair[1]->Canvas;
  StepIn(*Pair[0]->Canvas, 0);
  Pair[0]->Canvas->Paint();
  StepIn(Texts, 0);
  Texts.Paint();
  Texts.Paint();
  std::vector<double> Fitted;
  for (int i = 0; i < 15; ++i) Fitted.push_back(PaintMs(Texts));
  double First[2] = {}, FirstCpu[2] = {};
  for (int k = 0; k < 2; ++k) {
    TMvkCanvasModel& C = *Pair[k]->Canvas;
    StepIn(C, State.range(0));
    const double CpuBefore = ProcessCpuMs();
    First[k] = PaintMs(C);
    FirstCpu[k] = ProcessCpuMs() - CpuBefore;
    C.Paint();
  }
  constexpr int Restart = 40;
  // What the paints with texts spent, and the lines-only ones' bands.
  mvk::TCanvasCounters& Counters = mvk::CanvasCounters();
  double Records = 0, FreeTypeRecords = 0, KeptRecords = 0, UnheldRecords = 0, RecordMs = 0,
         RecordFillMs = 0, Runs = 0, Pixels = 0, BandMs = 0;
  double HelperRecords = 0, HelperRecordMs = 0, HelperBandMs = 0;
  double LinesBandMs = 0;
  const auto Take = [](std::atomic<uint64_t>& Counter) {
    return static_cast<double>(Counter.exchange(0, std::memory_order_relaxed));
  };
  std::vector<double> Lines, Zoomed, Ratios, FirstCycle;
  double PaintRecords = 0, RecordPaints = 0;
  Pair[1]->TextsMs = 0;
  int Paints = 0;
  const double FaultsBefore = MinorFaults();
  for (auto _ : State) {
    const bool In = Paints % 2 == 0;
    double Ms[2] = {};
    for (int k = 0; k < 2; ++k) {
      TMvkCanvasModel& C = *Pair[k]->Canvas;
      if (Paints % Restart == 0) StepIn(C, State.range(0));
      if (In) {
        C.ZoomInStep(true);
      } else {
        C.ZoomOutStep(true);
      }
      Counters.Reset();
      Ms[k] = PaintMs(C);
      if (k == 0) {
        LinesBandMs += Take(Counters.BandNs) / 1e6;
        continue;
      }
      PaintRecords = Take(Counters.Records);
      Records += PaintRecords;
      FreeTypeRecords += Take(Counters.FreeTypeRecords);
      KeptRecords += Take(Counters.KeptOutlineRecords);
      UnheldRecords += Take(Counters.UnheldRecords);
      RecordMs += Take(Counters.RecordNs) / 1e6;
      RecordFillMs += Take(Counters.RecordDrawNs) / 1e6;
      Runs += Take(Counters.Runs);
      Pixels += Take(Counters.GlyphPixels) / 1e6;
      BandMs += Take(Counters.BandNs) / 1e6;
      HelperRecords += Take(Counters.HelperRecords);
      HelperRecordMs += Take(Counters.HelperRecordNs) / 1e6;
      HelperBandMs += Take(Counters.HelperBandNs) / 1e6;
    }
    ++Paints;
    State.SetIterationTime((Ms[0] + Ms[1]) / 1000.0);
    Lines.push_back(Ms[0]);
    Zoomed.push_back(Ms[1]);
    Ratios.push_back(Ms[1] / Ms[0]);
    RecordPaints += PaintRecords > 0 ? 1 : 0;
    if (Paints <= Restart) FirstCycle.push_back(Ms[1] / Ms[0]);
  }
  State.counters["lines_ms"] = Median(Lines);
  State.counters["texts_ms"] = Median(Zoomed);
  State.counters["texts_over_lines"] = Median(Ratios);
  State.counters["first_cycle_over_lines"] = Median(FirstCycle);
  State.counters["record_paints"] = RecordPaints / static_cast<double>(State.iterations());
  State.counters["fitted_ms"] = Median(Fitted);
  State.counters["zoom_over_fitted"] = Median(Zoomed) / Median(Fitted);
  const auto Iterations = static_cast<double>(State.iterations());
  State.counters["first_over_lines"] = First[1] / First[0];
  State.counters["first_cpu_over_lines"] = FirstCpu[1] / FirstCpu[0];
  State.counters["ms_texts"] = Pair[1]->TextsMs / Iterations;
  State.counters["records"] = Records / Iterations;
  State.counters["records_freetype"] = FreeTypeRecords / Iterations;
  State.counters["records_kept"] = KeptRecords / Iterations;
  State.counters["records_unheld"] = UnheldRecords / Iterations;
  State.counters["record_ms"] = RecordMs / Iterations;
  State.counters["record_fill_ms"] = RecordFillMs / Iterations;
  State.counters["runs"] = Runs / Iterations;
  State.counters["glyph_mpx"] = Pixels / Iterations;
  State.counters["band_ms"] = BandMs / Iterations;
  State.counters["band_ms_lines"] = LinesBandMs / Iterations;
  State.counters["records_helpers"] = HelperRecords / Iterations;
  State.counters["record_ms_helpers"] = HelperRecordMs / Iterations;
  State.counters["band_ms_helpers"] = HelperBandMs / Iterations;
  State.counters["page_faults"] = (MinorFaults() - FaultsBefore) / Iterations;
  for (TScene* S : Pair) S->Canvas->ResetView(0, 0);
}

}  // namespace

BENCHMARK(BM_TextZoomPaired)
    ->ArgNames({"steps"})
    ->Arg(0)
    ->Arg(4)
    ->Arg(12)
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TextRedrawPaired)
    ->ArgNames({"steps"})
    ->Arg(0)
    ->Arg(4)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

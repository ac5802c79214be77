// The thread that checks the characters a paint drew small for their kept
// outlines, ahead of a zoom in (platform/CanvasOutlineCheckAhead.h), beside
// the window's next step. Taken on one processor (taskset -c N), where the
// thread and the paint share it; on more, the thread runs beside the paint.
//
//   BM_NextZoomAfterKanji
//       a drawing of 1,000 texts of five kanji each, 5,000 kanji none alike,
//       2.5 mm high and narrowed to 80 %, on an A3 sheet fitted to a
//       1920 x 1080 control (11 pixels high, 14 a step in), in a
//       face and style no paint of the run checked before (a character's
//       check holds for the process: each iteration takes another of the
//       four IPA faces, upright or slanted). A new canvas paints the sheet,
//       and at once the view one zoom step in: that second paint, the next
//       zoom, is timed with the checks of the first paint's characters
//       under way, and on another new canvas without them (the checks
//       off), the two in turn, after a canvas has painted both views once
//       (Qt's glyphs of both sizes made for both).
//   Counters:
//     next_ms            the next zoom with the checks under way, median
//     next_ms_without    the same paint without them, median
//     with_over_without  the median of the ratio, iteration by iteration
//     checks             the characters checked ahead, an iteration
//     check_cpu_ms       the processor time the checks took, an iteration
//     check_us           of that, a character's

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchScreen.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "core/MvkWorkData.h"
#include "platform/CanvasCounters.h"
#include "platform/CanvasOutlineCheckAhead.h"
#include "platform/Cp932.h"

namespace {

using namespace bench;

constexpr int kTexts = 1000;
constexpr int kPerText = 5;

// The first COUNT kanji of code page 932, each its two bytes.
std::vector<std::string> Kanji(std::size_t count) {
  std::vector<std::string> found;
  std::set<char32_t> seen;
  for (int lead = 0x88; lead <= 0xEA && found.size() < count; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC && found.size() < count; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const QList<uint> code = mvk::Cp932ToQString(bytes).toUcs4();
      if (code.size() != 1 || code[0] < 0x4E00 || code[0] > 0x9FFF) continue;
      if (seen.insert(code[0]).second) found.push_back(bytes);
    }
  }
  return found;
}

// The drawing of the kanji in the text style of FACE, slanted or not.
std::unique_ptr<TMvkWorkData> KanjiDrawing(const std::string& face, bool italic) {
  static const std::vector<std::string> kanji = Kanji(std::size_t{kTexts} * kPerText);
  auto Doc = std::make_unique<TMvkWorkData>("kanji.mvk", "/tmp/kanji.mvk");
  for (int g = 0; g < 16; ++g) {
    Doc->GroupStates[g] = 1;
    for (int l = 0; l < 16; ++l) Doc->LayerStates[g][l] = 1;
  }
  TMvkItems Texts;
  for (int t = 0; t < kTexts; ++t) {
    std::string s;
    for (int k = 0; k < kPerText; ++k) s += kanji[std::size_t(t * kPerText + k)];
    // 20 columns by 50 rows about the middle of the sheet, all on the
    // screen in both views.
    const TFPoint P{45.0f + 16.5f * static_cast<float>(t % 20),
                    60.0f + 3.6f * static_cast<float>(t / 20)};
    auto T = std::make_unique<TMvkText>(P, 0, 0, s, 0.0f, P, stNormal, 0, 0);
    T->Color = 1;
    T->CharHeight = 25;
    T->CharWidth = 20;  // narrowed: the glyphs a zoom in fills as outlines
    T->FontName = mvk::Utf8ToCp932(face);
    T->FontStyle = italic ? tfItalic : 0;
    T->FitToString(T->CharWidth, T->CharSpacing);
    Texts.push_back(std::move(T));
  }
  Doc->Lists[lkTexts]->AppendAll(std::move(Texts));
  return Doc;
}

struct TScene {
  std::unique_ptr<TMvkCanvasModel> Canvas;
  explicit TScene(TMvkWorkData& Doc) : Canvas(FittedCanvas(A3)) {
    Canvas->AttachDocument(Doc);
    TMvkCanvasModel* C = Canvas.get();
    Canvas->OnMvkPaint = [C](bool) { PaintBuckets(*C); };
  }
  // The sheet fitted, then at once the view one step in: that paint's
  // milliseconds.
  double NextZoomMs() {
    Canvas->ResetView(0, 0);
    Canvas->Paint();
    Canvas->ZoomInStep(true);
    const auto Start = std::chrono::steady_clock::now();
    Canvas->Paint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
        .count();
  }
};

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0.0 : V[V.size() / 2];
}

void BM_NextZoomAfterKanji(benchmark::State& State) {
  static const char* const Faces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"};
  mvk::TCanvasCounters& Counters = mvk::CanvasCounters();
  std::vector<double> With, Without, Ratios;
  double Checks = 0, CheckNs = 0;
  int Round = 0;
  for (auto _ : State) {
    const auto Doc = KanjiDrawing(Faces[Round % 4], Round / 4 % 2 == 1);
    const bool Was = mvk::UseOutlineCheckAhead(false);
    TScene(*Doc).NextZoomMs();  // Qt's glyphs of both sizes
    double Ms[2] = {};
    for (int k = 0; k < 2; ++k) {
      const bool Checking = (k + Round) % 2 == 0;
      mvk::UseOutlineCheckAhead(Checking);
      Counters.Reset();
      TScene Scene(*Doc);
      Ms[Checking ? 0 : 1] = Scene.NextZoomMs();
      Scene.Canvas->Canvas.SettleOutlineChecks();
      if (Checking) {
        Checks += static_cast<double>(Counters.OutlineChecks.load());
        CheckNs += static_cast<double>(Counters.OutlineCheckNs.load());
      }
    }
    mvk::UseOutlineCheckAhead(Was);
    State.SetIterationTime((Ms[0] + Ms[1]) / 1000.0);
    With.push_back(Ms[0]);
    Without.push_back(Ms[1]);
    Ratios.push_back(Ms[0] / Ms[1]);
    ++Round;
  }
  const auto Iterations = static_cast<double>(State.iterations());
  State.counters["next_ms"] = Median(With);
  State.counters["next_ms_without"] = Median(Without);
  State.counters["with_over_without"] = Median(Ratios);
  State.counters["checks"] = Checks / Iterations;
  State.counters["check_cpu_ms"] = CheckNs / 1e6 / Iterations;
  State.counters["check_us"] = Checks > 0 ? CheckNs / 1e3 / Checks : 0.0;
}

}  // namespace

// Eight faces and styles: each iteration checks characters none before it
// did.
BENCHMARK(BM_NextZoomAfterKanji)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }

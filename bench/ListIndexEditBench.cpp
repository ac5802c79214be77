// What an edit of a 1,000,000-line drawing costs the zoomed-in view that
// follows it. The lines lie on an A1 sheet in all 256 buckets
// (bench/BenchDrawings.h); the view is zoomed ten times in on the middle of
// the sheet (about 1 % of it) on a 1920 x 1080 control.
//
//   BM_EditThenView/<edit>/<paint>/<stale>  one iteration: the edit,
//       logged and closed as a command does, then the next two views, then
//       the undo of the edit and again the next two views.
//         edit 0: a new line put first in a bucket in the middle of the list
//                 (every later index moves up by one);
//         edit 1: a line in the middle of the list deleted;
//         edit 2: a line moved in place into the view.
//         paint 0: a view is each list's question for the items near it
//                  (TMvkList::IndicesNear);
//         paint 1: a view is the canvas's whole zoomed-in paint, which
//                  draws the items near the view, or walks every line when
//                  the list does not answer.
//         stale 1: the lines list is also told Touch () after the edit and
//                  after the undo, as every change of the list once did:
//                  the first view after it walks the list and the second
//                  makes the grid again. The same program so compares the
//                  grid that follows the edits with one remade after them.
//   BM_ViewAfterEdits/<edits>  two questions near the view after that many
//       lines were moved in place (the edits are made before the timing):
//       what the changes not yet folded into the grid cost each question.
//
// The grids are made before the timing; the drawing is seeded, so every run
// edits the same lines.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDrawings.h"
#include "bench/BenchScreen.h"
#include "bench/BenchMain.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"

namespace {

struct TScene {
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
  TFPoint Low, High;  // the zoomed-in view
};

// Built once per process: the million lines take seconds.
TScene& Scene() {
  static TScene S;
  if (S.Doc) return S;
  S.Canvas = bench::FittedCanvas(A1);
  TMvkCanvasModel& C = *S.Canvas;
  S.Doc = bench::MakeDocument(bench::dkLines, A1, C.CharSets);
  C.AttachDocument(*S.Doc);
  bench::ZoomOnMiddle(C);
  const auto Margin = static_cast<float>(8.0L / C.View.Zoom);
  S.Low = {C.View.Origin.X - Margin, C.View.Origin.Y - Margin};
  S.High = {C.ViewTopRight.X + Margin, C.ViewTopRight.Y + Margin};
  return S;
}

// The lines list drawn the way the main window draws a list zoomed in.
class TLinePainter {
 public:
  explicit TLinePainter(TScene& S) : Scene(S) {}

  void Draw() {
    const TMvkList& List = *Scene.Doc->Lists[lkLines];
    const bool UseNear = List.IndicesNear(Scene.Low, Scene.High, Near);
    TMvkCanvasModel& C = *Scene.Canvas;
    if (!UseNear) {
      for (int i = 0; i < List.Count(); ++i) C.DrawData(*List.Item(i), dmNormal);
      return;
    }
    for (int32_t i : Near) C.DrawData(*List.Item(i), dmNormal);
  }

 private:
  TScene& Scene;
  std::vector<int32_t> Near;
};

class TEditor {
 public:
  explicit TEditor(TScene& S) : Scene(S), Lines(*S.Doc->Lists[lkLines]), Log(S.Doc->UndoList) {}

  void Edit(int Kind) {
    const int Middle = Lines.Count() / 2 + (Turn++ % 1000);
    switch (Kind) {
      case 0: {
        const TFPoint P{(Scene.Low.X + Scene.High.X) / 2, (Scene.Low.Y + Scene.High.Y) / 2};
        const int At = Lines.InsertInLayer(
            7, 8,
            std::make_unique<TMvkLine>(P, 0, TFPoint{P.X + 5, P.Y + 3}, 1, 1, stNormal, 7, 8));
        Log.LogChange(Lines.Item(At), ckAdded, lkLines);
        break;
      }
      case 1: Log.LogChange(Lines.Item(Middle), ckDeleted, lkLines); break;
      default: {
        TMvkData& D = *Lines.Item(Middle);
        const TFPoint P = D.GetPos();
        Log.LogChange(&D, ckModified, lkLines);
        D.Move({Scene.Low.X + 10 - P.X, Scene.Low.Y + 10 - P.Y});
        break;
      }
    }
    Log.CloseUndoStep("edit");
  }

  void Undo() {
    int Counts[10]{};
    std::string Caption;
    Log.Undo(Counts, Caption, false);
  }

 private:
  TScene& Scene;
  TMvkList& Lines;
  TMvkUndoLog& Log;
  int Turn = 0;
};

void TwoViews(TScene& S, bool Paint, std::vector<int32_t>& Near) {
  for (int v = 0; v < 2; ++v) {
    if (Paint) {
      S.Canvas->Paint();
    } else {
      for (const auto& List : S.Doc->Lists) List->IndicesNear(S.Low, S.High, Near);
    }
  }
  benchmark::ClobberMemory();
  if (Paint) return;
  benchmark::DoNotOptimize(Near.data());
}

void BM_EditThenView(benchmark::State& State) {
  TScene& S = Scene();
  const int Kind = static_cast<int>(State.range(0));
  const bool Paint = State.range(1) != 0;
  const bool Stale = State.range(2) != 0;
  TMvkList& Lines = *S.Doc->Lists[lkLines];
  TLinePainter Painter(S);
  S.Canvas->OnMvkPaint = [&](bool) { Painter.Draw(); };
  TEditor Editor(S);
  std::vector<int32_t> Near;
  TwoViews(S, Paint, Near);  // the grids made, fonts and caches warm
  for (auto _ : State) {
    Editor.Edit(Kind);
    if (Stale) Lines.Touch();
    TwoViews(S, Paint, Near);
    Editor.Undo();
    if (Stale) Lines.Touch();
    TwoViews(S, Paint, Near);
  }
  S.Canvas->OnMvkPaint = nullptr;
  S.Doc->UndoList.Clear();
}

void BM_ViewAfterEdits(benchmark::State& State) {
  TScene& S = Scene();
  TMvkList& Lines = *S.Doc->Lists[lkLines];
  TMvkUndoLog& Log = S.Doc->UndoList;
  std::vector<int32_t> Near;
  Lines.IndicesNear(S.Low, S.High, Near);
  const auto Edits = static_cast<int>(State.range(0));
  for (int e = 0; e < Edits; ++e) {
    TMvkData& D = *Lines.Item(static_cast<int>((e * 7919LL) % Lines.Count()));
    Log.LogChange(&D, ckModified, lkLines);
    D.Move({0.5f, 0.5f});
  }
  Log.CloseUndoStep("edits");
  // Whatever the list does with the changes on the first questions is not
  // what is measured.
  Lines.IndicesNear(S.Low, S.High, Near);
  Lines.IndicesNear(S.Low, S.High, Near);
  for (auto _ : State) {
    Lines.IndicesNear(S.Low, S.High, Near);
    Lines.IndicesNear(S.Low, S.High, Near);
    benchmark::DoNotOptimize(Near.data());
  }
  State.counters["near"] = static_cast<double>(Near.size());
  int Counts[10]{};
  std::string Caption;
  Log.Undo(Counts, Caption, false);
  Log.Clear();
}

}  // namespace

BENCHMARK(BM_EditThenView)
    ->ArgNames({"edit", "paint", "stale"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewAfterEdits)
    ->ArgNames({"edits"})
    ->Arg(0)
    ->Arg(100)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }

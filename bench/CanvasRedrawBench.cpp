// Screen speed of the canvas on a 1920 x 1080 control. The paint runs on
// the calling thread; lines it keeps are set band by band by the canvas's
// band workers beside it (platform/BandWorkers.h: one fewer than the
// processors the process may run on, at most three). Pinned to one
// processor (taskset -c N) the paint runs alone; the figures of record are
// taken on two (taskset -c N,M), the least a machine has today.
//
//   BM_FullRedraw/<drawing>/<paper>  one full paint of the current document:
//       the canvas's Paint (background, pen widths) and its OnMvkPaint
//       handler drawing the document the way the main window does: pictures,
//       objects and paints, the paper frame, then every shown (group, layer)
//       bucket of the line-work lists in DrawData, survey points last. The
//       sheet is fitted (ResetView), so the paper fills the width and its
//       top and bottom lie partly off the screen: about 80 % of the entities
//       are in view, the others are culled.
//         drawing 0: 100,000 entities: 70 % lines, 10 % circles and arcs,
//                    10 % texts (kinds 1..10, Japanese and ASCII, some
//                    vertical), 10 % polylines of 3..6 segments;
//         drawing 1: 1,000,000 lines;
//         drawing 2: 1,000,000 entities mixed as drawing 0;
//         paper 3 (A3) or 1 (A1).
//   BM_ZoomedRedraw/<drawing>/<paper>/<indexed>  the same paint zoomed in
//       ten times on the middle of the sheet: the view shows about 1 % of
//       it. indexed 0 walks every entity of every shown bucket, as the
//       fitted paint does, and lets the renderers cull them one by one;
//       indexed 1 asks each list for the entities near the view
//       (TMvkList::IndicesNear, its grid made before the timing) and
//       draws only those, bucket by bucket in list order. Both ask for
//       each entity a few draws before its turn, as the canvas's bucket
//       passes do.
//   BM_IndexRebuild/<drawing>/<paper>  what the second zoomed-in paint
//       after a change of the drawing adds (the first walks): every list's
//       grid made again.
//   BM_RubberBandMove/<line type>/<crosshair>  one mouse move of the line
//       command over that drawing: the canvas's MouseMove (the crosshair of
//       cursor mode 99 erased and drawn again when asked) and its
//       OnMouseMove handler, which draws the band at its old end again in
//       XOR to take it off and then at the new end, as the line tool's
//       preview does. The band is about 1,500 pixels long; line type 1 is
//       solid, 5 dash-dot (stepped pixel by pixel).
//   BM_WindowCopy  what the widget adds to each of those moves: its paint
//       event copies the screen image to the window, and a move asks for
//       the whole control; here the copy into an image of the window's
//       format stands in for the backing store.
//
// Counters:
//   in_view        entities whose first point lies in the view
//   kinds_as_text  text kinds drawn as characters at the zoom (of 10; the
//                  others too small to read, drawn as their boxes)
//   ms_<list>      time of that part of the paint, per paint (the rest is
//                  the background fill and the lists that are empty)
//   screen_restored 1 when taking the last band and the crosshair off gave
//                  the painted screen back pixel for pixel (XOR symmetry)
//   same_as_walk   1 when the indexed paint left the same pixels as the
//                  walk of every entity
//   drawn          entities handed to the renderers per paint
//
// The drawings are random but seeded: every run draws the same sheet.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchBucketPass.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchScreen.h"
#include "bench/BenchMain.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"

namespace {

// The drawings: bench/BenchDrawings.h.
using bench::dkLines;
using bench::dkMixed;
using bench::dkMixedMillion;
using bench::MakeDocument;
using bench::Pi;
using bench::TDrawingKind;

// ------------------------------------------------------------- the paint

// Time spent per list kind over all paints.
using TListTimes = std::array<double, TMvkWorkData::ListCount>;

// The owner's part of a full paint, in the main window's order.
class TDocumentPainter {
 public:
  TDocumentPainter(TMvkCanvasModel& C, TMvkWorkData& D) : Canvas(C), Doc(D) {}

  // Draw only what each list finds near the view.
  bool Indexed = false;
  int64_t Drawn = 0;

  void Draw(TListTimes& Times) {
    for (int Kind : {lkImages, lkObjects, lkPaints}) Timed(Kind, Times);
    DrawPaperFrame();
    for (int Kind : {lkAuxPoints, lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes}) {
      Timed(Kind, Times);
    }
    Canvas.DrawSurveyPoints();
  }

 private:
  TMvkCanvasModel& Canvas;
  TMvkWorkData& Doc;

  std::vector<int32_t> Near;

  void Timed(int Kind, TListTimes& Times) {
    const auto Start = std::chrono::steady_clock::now();
    DrawList(*Doc.Lists[static_cast<std::size_t>(Kind)], Kind);
    Times[static_cast<std::size_t>(Kind)] +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  }

  // The view widened by what the renderers draw past an entity's extent:
  // the characters above a text's baseline (as the text renderer widens
  // its own test) and a few pixels of marks and pens.
  void NearView(int Kind, TFPoint& Low, TFPoint& High) const {
    float Rise = 0.0f;
    if (Kind == lkTexts || Kind == lkSizes) {
      for (const TCharSet& K : Canvas.CharSets) Rise = std::max(Rise, K.Height / 10.0f);
    }
    const auto Margin = static_cast<float>(Rise + 8.0L / Canvas.View.Zoom);
    Low = {Canvas.View.Origin.X - Margin, Canvas.View.Origin.Y - Margin};
    High = {Canvas.ViewTopRight.X + Margin, Canvas.ViewTopRight.Y + Margin};
  }

  // Bucket by bucket, skipping hidden groups and layers without looking at
  // their entities.
  void DrawList(const TMvkList& List, int Kind) {
    TFPoint Low, High;
    NearView(Kind, Low, High);
    const bool UseNear = Indexed && Kind != lkImages && Kind != lkObjects &&
                         List.IndicesNear(Low, High, Near);
    for (int g = 0; g < TMvkList::BucketCount; ++g) {
      if (Doc.GroupStates[g] == 0 || List.GroupCount(g) == 0) continue;
      for (int l = 0; l < TMvkList::BucketCount; ++l) {
        if (Doc.LayerStates[g][l] == 0) continue;
        Drawn += bench::DrawBucket(Canvas, List, g, l, UseNear ? &Near : nullptr);
      }
    }
  }

  void DrawPaperFrame() {
    const auto Long = static_cast<float>(Canvas.PaperLength);
    const QPoint A = Canvas.WorldToScreen(TFPoint{0.0f, 0.0f});
    const QPoint B = Canvas.WorldToScreen(TFPoint{Long, Long / std::sqrt(2.0f)});
    Canvas.Canvas.Pen = mvk::TPen{Canvas.Colors[8], 1, psSolid, pmCopy};
    Canvas.Canvas.Brush.Style = bsClear;
    Canvas.Canvas.Rectangle(std::min(A.x(), B.x()), std::min(A.y(), B.y()),
                            std::max(A.x(), B.x()) + 1, std::max(A.y(), B.y()) + 1);
    Canvas.Canvas.Brush.Style = bsSolid;
  }
};

// A fitted canvas of the benchmark's size with a document attached. The
// documents are built once per process (the million lines take seconds)
// and only one is kept at a time.
struct TScene {
  TDrawingKind Kind = dkMixed;
  TPaperSize Paper = A3;
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
  int InView = 0;
};

int CountInView(const TMvkCanvasModel& C, const TMvkWorkData& Doc) {
  int N = 0;
  for (const auto& List : Doc.Lists) {
    for (int i = 0; i < List->Count(); ++i) {
      const TFPoint P = List->Item(i)->GetPos();
      N += P.X >= C.View.Origin.X && P.X <= C.ViewTopRight.X && P.Y >= C.View.Origin.Y &&
           P.Y <= C.ViewTopRight.Y;
    }
  }
  return N;
}

TScene& Scene(TDrawingKind Kind, TPaperSize Paper) {
  static TScene S;
  if (S.Doc && S.Kind == Kind && S.Paper == Paper) return S;
  S = TScene{};
  S.Kind = Kind;
  S.Paper = Paper;
  S.Canvas = bench::FittedCanvas(Paper);
  S.Doc = MakeDocument(Kind, Paper, S.Canvas->CharSets);
  S.Canvas->AttachDocument(*S.Doc);
  S.InView = CountInView(*S.Canvas, *S.Doc);
  return S;
}

void ReportListTimes(benchmark::State& State, const TMvkWorkData& Doc, const TListTimes& Times) {
  const auto Paints = static_cast<double>(State.iterations());
  const std::pair<int, const char*> Names[] = {
      {lkLines, "ms_lines"}, {lkCurves, "ms_polylines"}, {lkArcs, "ms_arcs"}, {lkTexts, "ms_texts"}};
  for (const auto& [Kind, Name] : Names) {
    const auto k = static_cast<std::size_t>(Kind);
    if (!Doc.Lists[k]->Empty()) State.counters[Name] = Times[k] * 1000.0 / Paints;
  }
}

// Text kinds 1..10 drawn as characters at this zoom (the others as boxes).
int DrawableKinds(const TMvkCanvasModel& C) {
  int N = 0;
  for (int k = 1; k <= 10; ++k) N += C.CharSets[static_cast<std::size_t>(k)].Drawable ? 1 : 0;
  return N;
}

// ---------------------------------------------------------------- benchmarks

void BM_ZoomedRedraw(benchmark::State& State) {
  TScene& S = Scene(static_cast<TDrawingKind>(State.range(0)), static_cast<TPaperSize>(State.range(1)));
  TMvkCanvasModel& C = *S.Canvas;
  bench::ZoomOnMiddle(C);
  TDocumentPainter Painter(C, *S.Doc);
  TListTimes Times{};
  C.OnMvkPaint = [&](bool) { Painter.Draw(Times); };
  C.Paint();  // the walk's picture, to compare with
  const QImage Walked = C.Screen.copy();
  Painter.Indexed = State.range(2) != 0;
  C.Paint();  // fonts, caches and the lists' grids as after the first paint
  Times = {};
  Painter.Drawn = 0;
  for (auto _ : State) {
    C.Paint();
    benchmark::ClobberMemory();
  }
  C.OnMvkPaint = nullptr;
  ReportListTimes(State, *S.Doc, Times);
  State.counters["drawn"] = static_cast<double>(Painter.Drawn) / static_cast<double>(State.iterations());
  State.counters["same_as_walk"] = C.Screen == Walked ? 1 : 0;
  if (!S.Doc->Lists[lkTexts]->Empty()) State.counters["kinds_as_text"] = DrawableKinds(C);
  C.ResetView(0, 0);
}

// What the second zoomed-in paint after a change pays: every list's grid
// made again from its entities.
void BM_IndexRebuild(benchmark::State& State) {
  TScene& S = Scene(static_cast<TDrawingKind>(State.range(0)), static_cast<TPaperSize>(State.range(1)));
  std::vector<int32_t> Near;
  const TFPoint Low{100.0f, 100.0f}, High{110.0f, 110.0f};
  for (auto _ : State) {
    for (const auto& List : S.Doc->Lists) {
      List->Touch();
      // The first question after a change is left to a walk; the second
      // remakes the grid.
      List->IndicesNear(Low, High, Near);
      List->IndicesNear(Low, High, Near);
    }
    benchmark::ClobberMemory();
  }
}

void BM_FullRedraw(benchmark::State& State) {
  TScene& S = Scene(static_cast<TDrawingKind>(State.range(0)), static_cast<TPaperSize>(State.range(1)));
  TMvkCanvasModel& C = *S.Canvas;
  TDocumentPainter Painter(C, *S.Doc);
  TListTimes Times{};
  C.OnMvkPaint = [&](bool) { Painter.Draw(Times); };
  C.Paint();  // fonts and caches as after the first paint of a session
  Times = {};
  for (auto _ : State) {
    C.Paint();
    benchmark::ClobberMemory();
  }
  C.OnMvkPaint = nullptr;
  ReportListTimes(State, *S.Doc, Times);
  State.counters["entities"] = static_cast<double>(S.Doc->Lists[lkLines]->Count() +
                                                   S.Doc->Lists[lkArcs]->Count() +
                                                   S.Doc->Lists[lkTexts]->Count() +
                                                   S.Doc->Lists[lkCurves]->Count());
  State.counters["in_view"] = S.InView;
  if (!S.Doc->Lists[lkTexts]->Empty()) State.counters["kinds_as_text"] = DrawableKinds(C);
}

// The line command's band from a fixed start to the mouse, as it stands
// between two moves.
struct TRubberBand {
  TFPoint Start;
  TFPoint End;
  bool Shown = false;

  void Draw(TMvkCanvasModel& C, TFPoint To) {
    C.Canvas.Pen.Color = C.Colors[C.CurColor];
    C.Canvas.Pen.Width = 1;
    C.Canvas.Pen.Style = LineTypeToPenStyle(C.CurLineType);
    C.DrawSegment(Start, To, dmXorPreview);
  }
  void MoveTo(TMvkCanvasModel& C, TFPoint To) {
    if (Shown) Draw(C, End);
    Draw(C, To);
    End = To;
    Shown = true;
  }
  void Remove(TMvkCanvasModel& C) {
    if (Shown) Draw(C, End);
    Shown = false;
  }
};

void BM_RubberBandMove(benchmark::State& State) {
  TScene& S = Scene(dkMixed, A3);
  TMvkCanvasModel& C = *S.Canvas;
  TDocumentPainter Painter(C, *S.Doc);
  TListTimes Unused{};
  C.OnMvkPaint = [&](bool) { Painter.Draw(Unused); };
  C.Paint();
  C.OnMvkPaint = nullptr;
  const QImage Painted = C.Screen.copy();

  const bool Crosshair = State.range(1) != 0;
  C.SetToolCursor(Crosshair ? CrosshairCursorMode : 0);
  const uint8_t KeptLineType = C.CurLineType;
  C.SetCurLineType(static_cast<uint8_t>(State.range(0)));
  TRubberBand Band;
  Band.Start = C.ScreenToWorld(QPoint(300, 900));
  C.OnMouseMove = [&](TShiftState, int X, int Y) {
    Band.MoveTo(C, C.ScreenToWorld(QPoint(X, Y)));
  };
  // The mouse wanders one to three pixels per move around the far corner.
  int Step = 0;
  for (auto _ : State) {
    const int X = 1500 + (Step * 3) % 200;
    const int Y = 200 + (Step * 7 / 3) % 150;
    C.MouseMove(0, X, Y);
    ++Step;
    benchmark::ClobberMemory();
  }
  Band.Remove(C);
  C.HideCrosshair();
  C.OnMouseMove = nullptr;
  C.SetToolCursor(0);
  C.SetCurLineType(KeptLineType);
  const QPoint A = C.WorldToScreen(Band.Start), B = C.WorldToScreen(Band.End);
  State.counters["band_px"] = std::hypot(B.x() - A.x(), B.y() - A.y());
  State.counters["screen_restored"] = C.Screen == Painted ? 1 : 0;
}

void BM_WindowCopy(benchmark::State& State) {
  TScene& S = Scene(dkMixed, A3);
  QImage Window(bench::ScreenWidth, bench::ScreenHeight, QImage::Format_ARGB32_Premultiplied);
  Window.fill(Qt::black);
  const QRect All(0, 0, bench::ScreenWidth, bench::ScreenHeight);
  for (auto _ : State) {
    QPainter P(&Window);
    P.drawImage(All, S.Canvas->Screen, All);
    P.end();
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_FullRedraw)
    ->ArgNames({"drawing", "paper"})
    ->Args({dkMixed, A3})
    ->Args({dkMixed, A1})
    ->Args({dkLines, A3})
    ->Args({dkLines, A1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedRedraw)
    ->ArgNames({"drawing", "paper", "indexed"})
    ->Args({dkMixed, A3, 0})
    ->Args({dkMixed, A3, 1})
    ->Args({dkMixedMillion, A1, 0})
    ->Args({dkMixedMillion, A1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRebuild)
    ->ArgNames({"drawing", "paper"})
    ->Args({dkMixedMillion, A1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBandMove)
    ->ArgNames({"linetype", "crosshair"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowCopy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }

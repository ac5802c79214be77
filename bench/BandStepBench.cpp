// One step of a rubber band, the way the window lives it: the mouse moves,
// the canvas takes its crosshair off and draws it at the new place, the line
// command's band is drawn again at its old end in XOR (which takes it off)
// and at the new end, and what changed goes from the screen image to the
// window (here an image of the window's format stands in for the backing
// store).
//
//   BM_BandStep/<canvas>/<dirty>/<crosshair>
//       canvas 3: a control of an A3 sheet at 96 dpi (1587 x 1123 pixels),
//       0: of an A0 sheet (4494 x 3179), each showing the 100k drawing of
//       bench/BenchDrawings.h fitted; dirty 0 copies the whole screen image
//       to the window at each step (as before), 1 only the boxes the step's
//       drawers noted (TMvkCanvasBase::TakeScreenChanges); crosshair 1
//       with the crosshair cursor (its lines cross the whole control, so
//       they grow with it), 0 the arrow cursor.
//
// Counters:
//   copied_kpx      pixels copied to the window per step, thousands
//   window_same     1 when the window holds the screen image after the last
//                   step, pixel for pixel (nothing was left out)

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"
#include "core/MvkCanvasModel.h"

namespace {

using namespace bench;

struct TBandScene {
  TPaperSize Paper = A3;
  std::unique_ptr<TMvkCanvasModel> Canvas;
  std::unique_ptr<TMvkWorkData> Doc;
};

TBandScene& Scene(TPaperSize Paper) {
  static TBandScene S;
  if (S.Doc && S.Paper == Paper) return S;
  S = TBandScene{};
  S.Paper = Paper;
  S.Canvas = std::make_unique<TMvkCanvasModel>();
  if (Paper == A0) {
    S.Canvas->SetSize(4494, 3179);
  } else {
    S.Canvas->SetSize(1587, 1123);
  }
  S.Canvas->SetPaperSize(Paper);
  S.Canvas->ResetView(0, 0);
  S.Doc = MakeDocument(dkMixed, Paper, S.Canvas->CharSets);
  S.Canvas->AttachDocument(*S.Doc);
  S.Canvas->OnMvkPaint = [C = S.Canvas.get()](bool) {
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) C->DrawLayerLinework(g, l, false);
    }
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) C->DrawLayer(g, l, false, dmNormal, lkTexts);
    }
  };
  return S;
}

void CopyToWindow(QImage& Window, const QImage& Screen, const QRegion& Changed, int64_t& Pixels) {
  QPainter P(&Window);
  P.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& R : Changed) {
    P.drawImage(R, Screen, R);
    Pixels += static_cast<int64_t>(R.width()) * R.height();
  }
}

void BM_BandStep(benchmark::State& State) {
  TBandScene& S = Scene(static_cast<TPaperSize>(State.range(0)));
  TMvkCanvasModel& C = *S.Canvas;
  const bool Dirty = State.range(1) != 0;
  C.SetToolCursor(State.range(2) != 0 ? CrosshairCursorMode : 0);
  C.Paint();
  QImage Window(C.Width(), C.Height(), QImage::Format_ARGB32_Premultiplied);
  int64_t Copied = 0;
  CopyToWindow(Window, C.Screen, C.TakeScreenChanges(), Copied);
  const QRegion Whole(0, 0, C.Width(), C.Height());
  // A band of about 1,500 pixels from a fixed start to the mouse, which
  // wanders a few pixels per step near the control's middle.
  const TFPoint Start = C.ScreenToWorld(QPoint(C.Width() / 2 - 1000, C.Height() / 2 + 600));
  TFPoint End{};
  bool Shown = false;
  const auto DrawBand = [&](TFPoint To) {
    C.Canvas.Pen.Color = C.Colors[C.CurColor];
    C.Canvas.Pen.Width = 1;
    C.Canvas.Pen.Style = LineTypeToPenStyle(C.CurLineType);
    C.DrawSegment(Start, To, dmXorPreview);
  };
  C.OnMouseMove = [&](TShiftState, int X, int Y) {
    if (Shown) DrawBand(End);
    End = C.ScreenToWorld(QPoint(X, Y));
    DrawBand(End);
    Shown = true;
  };
  int Step = 0;
  Copied = 0;
  for (auto _ : State) {
    const int X = C.Width() / 2 + 300 + (Step * 3) % 200;
    const int Y = C.Height() / 2 - 300 + (Step * 7 / 3) % 150;
    C.MouseMove(0, X, Y);
    const QRegion Changed = C.TakeScreenChanges();
    CopyToWindow(Window, C.Screen, Dirty ? Changed : Whole, Copied);
    ++Step;
    benchmark::ClobberMemory();
  }
  State.counters["copied_kpx"] =
      static_cast<double>(Copied) / 1000.0 / static_cast<double>(State.iterations());
  State.counters["window_same"] =
      Window.convertToFormat(QImage::Format_RGB32) == C.Screen.convertToFormat(QImage::Format_RGB32)
          ? 1
          : 0;
  if (Shown) DrawBand(End);
  C.HideCrosshair();
  C.OnMouseMove = nullptr;
  C.SetToolCursor(0);
}

}  // namespace

BENCHMARK(BM_BandStep)
    ->ArgNames({"canvas", "dirty", "crosshair"})
    ->Args({A3, 0, 1})
    ->Args({A3, 1, 1})
    ->Args({A0, 0, 1})
    ->Args({A0, 1, 1})
    ->Args({A3, 0, 0})
    ->Args({A3, 1, 0})
    ->Args({A0, 0, 0})
    ->Args({A0, 1, 0})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }

// What an edit costs on the screen of the real window holding the 1M drawing
// of BM_TextZoomPaired (bench/TextRedrawBench.cpp: a million lines, every
// twentieth a text of its own string): the command's work and the repaint
// it leaves, until the canvas shows what a paint of the whole view shows,
// against a paint of the whole view taken right after in the same
// iteration. The window runs offscreen, every service installed as the
// program installs them, the drawing opened from a native file.
//
//   BM_EditLatency/<action>/<steps>
//       action 0: a line erased by a right click in 線消 (category 19);
//              1: a line picked by a left click there for a partial erase;
//              2: Esc after such a pick, which lets the line go;
//              3: the undo button after an erase;
//              4: the redo button after that undo, once the erase's
//                 command has ended (a switch to 線);
//              5: a new line of two clicks in 線 (category 5).
//       steps 0: the sheet fitted; 4: four zoom steps in on the middle.
//   Each iteration puts the drawing back afterwards (undo), untimed, and
//   clicks where the last one did not: on the middle of a pickable line
//   of the drawing in view (a new line: anywhere), spread over the view.
//
// Counters:
//   over_full_paint  median over the iterations of the action's time over
//                    the whole paint's that follows it
//   action_ms        median time of the action and its repaint
//   full_paint_ms    median time of a paint of the whole view
//
// The drawing file is written once into the temporary folder by this
// program itself (--write=PATH, in a process of its own).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchDrawingFile.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchWindow.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MorvekMain.h"
#include "tools/mvkdump/StderrUi.h"

namespace {

using namespace bench;

enum TAction : int { acErase, acPick, acEsc, acUndo, acRedo, acNewLine };

constexpr int kLineCategory = 5;
constexpr int kEraseCategory = 19;

QString DrawingPath() {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("morvek-edit-latency.mvk"));
}

bool EnsureDrawing(const QString& Path) {
  if (QFileInfo::exists(Path)) return true;
  const int Code = QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("--write=") + Path});
  return Code == 0 && QFileInfo::exists(Path);
}

double MsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0.0 : V[V.size() / 2];
}

// The window with the drawing open, kept for every benchmark after.
class TScene {
 public:
  std::unique_ptr<TMainForm> Form;

  bool Start() {
    if (Form) return true;
    const QString Path = DrawingPath();
    if (!EnsureDrawing(Path)) return false;
    // The canvas about the size of the other screen benchmarks' control.
    Form = StartWindow(2100, 1250);
    if (!Form) return false;
    Settle();
    if (!Form->OpenDrawing(Path, -1)) return false;
    PaintWhole();
    return true;
  }

  TMvkCanvas& Canvas() const { return *Form->CanvasP; }

  void Settle() const {
    Canvas().PaintNow();
    QCoreApplication::processEvents();
  }

  // A paint of the whole view, as a zoom or a scroll asks for it.
  double PaintWhole() const {
    const auto Start = std::chrono::steady_clock::now();
    Canvas().Invalidate();
    Settle();
    return MsSince(Start);
  }

  void View(int64_t Steps) {
    if (Steps == ViewSteps) return;
    Form->CanvasPNonZoom(Canvas().Width() / 2, Canvas().Height() / 2);
    Settle();
    for (int64_t i = 0; i < Steps; ++i) Form->ZoomBtnMouseDown(1);
    PaintWhole();
    PaintWhole();  // the lists' grids made for the view
    ViewSteps = Steps;
  }

  void Category(int Number) const {
    TMvkMenuBtn& Pad = *Form->MenuBtns;
    if (Pad.Selection() == Number) {
      Form->MenuBtnsBtnClick();
    } else {
      Pad.SetSelection(Number);
    }
    Settle();
  }

  // A click as the canvas widget passes Qt's events on: the pointer moves
  // there first (untimed by the caller's choice), then the press and the
  // release, whose handlers draw what the command does.
  void Move(QPoint At) const {
    Canvas().MouseMove(0, At.x(), At.y());
    Canvas().ScreenChanged();
    Settle();
  }
  void Click(QPoint At, TMouseButton Button) const {
    const TShiftState Held = Button == mbLeft ? ssLeft : Button == mbRight ? ssRight : ssMiddle;
    Canvas().MouseDown(Button, Held, At.x(), At.y());
    Canvas().MouseUp(Button, 0, At.x(), At.y());
    Canvas().ScreenChanged();
  }
  void Escape() const {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(Form.get(), &Press);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(Form.get(), &Release);
  }

  // Pixels spread over the drawable area, away from its edges.
  QPoint NextPixel() {
    const int W = Canvas().Width(), H = Canvas().Height();
    std::uniform_int_distribution<int> X(W / 10, W - W / 10), Y(H / 10, H - H / 10);
    return QPoint(X(Random), Y(Random));
  }

  // Whether a command can take Data: its layer is drawn normally.
  bool Pickable(const TMvkData& Data) const {
    const TCurrentDocValues& Values = Form->Current();
    return Values.GroupPickable(Data.LayerGroup) && Values.LayerSearchable[Data.LayerGroup & 15][Data.Layer & 15] == 1;
  }

  // The middle of a pickable line of the drawing in that part of the view, so that
  // an erase or a pick finds something there; any pixel when none is found.
  QPoint NextLinePixel() {
    const TMvkList* Lines = Canvas().DocLists[lkLines];
    const int W = Canvas().Width(), H = Canvas().Height();
    const QRect Inner(W / 10, H / 10, W - W / 5, H - H / 5);
    if (Lines == nullptr || Lines->Count() == 0) return NextPixel();
    std::uniform_int_distribution<int> Index(0, Lines->Count() - 1);
    for (int Try = 0; Try < 10000; ++Try) {
      const auto* Line = dynamic_cast<const TMvkLine*>(Lines->Item(Index(Random)));
      if (Line == nullptr || !Pickable(*Line)) continue;
      const TFPoint A = Line->GetPos(), B = Line->GetEndPos();
      const QPoint At = Canvas().WorldToScreen(TFPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2});
      if (Inner.contains(At)) return At;
    }
    return NextPixel();
  }

 private:
  int64_t ViewSteps = -1;
  std::mt19937 Random{98};
};

TScene& Scene() {
  static TScene S;
  return S;
}

void BM_EditLatency(benchmark::State& State) {
  TScene& S = Scene();
  if (!S.Start()) {
    State.SkipWithError("the window or the drawing did not start");
    return;
  }
  const auto Action = static_cast<TAction>(State.range(0));
  S.View(State.range(1));
  S.Category(Action == acNewLine ? kLineCategory : kEraseCategory);
  const auto Timed = [&](const std::function<void()>& Do) {
    const auto Start = std::chrono::steady_clock::now();
    Do();
    S.Settle();
    return MsSince(Start);
  };
  // One round of the action with what it needs before and what puts the
  // drawing back after; the action's time.
  const auto Round = [&]() {
    const QPoint At = Action == acNewLine ? S.NextPixel() : S.NextLinePixel();
    S.Move(At);
    double Ms = 0;
    switch (Action) {
      case acErase:
        Ms = Timed([&] { S.Click(At, mbRight); });
        S.Form->UndoBtnClick();
        break;
      case acPick:
        Ms = Timed([&] { S.Click(At, mbLeft); });
        S.Escape();
        break;
      case acEsc:
        S.Click(At, mbLeft);
        S.Settle();
        Ms = Timed([&] { S.Escape(); });
        break;
      case acUndo:
        S.Click(At, mbRight);
        S.Settle();
        Ms = Timed([&] { S.Form->UndoBtnClick(); });
        break;
      case acRedo:
        S.Click(At, mbRight);
        S.Form->UndoBtnClick();
        // The erase's own command took it back: the step waits for redo
        // until that command ends, as the switch to another one ends it.
        S.Category(kLineCategory);
        if (!S.Form->RedoBtn->isEnabled()) return -1.0;
        Ms = Timed([&] { S.Form->RedoBtnClick(); });
        S.Form->UndoBtnClick();
        S.Category(kEraseCategory);
        break;
      case acNewLine: {
        const QPoint To = S.NextPixel();
        Ms = Timed([&] { S.Click(At, mbLeft); });
        S.Move(To);
        Ms += Timed([&] { S.Click(To, mbLeft); });
        S.Form->UndoBtnClick();
        // The undo leaves the command going on from the line's end: the
        // next round's first click is to start a line again.
        S.Category(kLineCategory);
        break;
      }
    }
    S.Settle();
    return Ms;
  };
  // Fonts, glyph records and the grids of a box's first questions.
  for (int i = 0; i < 3; ++i) Round();
  std::vector<double> Actions, Wholes, Ratios;
  for (auto _ : State) {
    const double Ms = Round();
    if (Ms < 0) {
      State.SkipWithError("the action could not be taken (its button was disabled)");
      return;
    }
    const double Whole = S.PaintWhole();
    State.SetIterationTime(Ms / 1000.0);
    Actions.push_back(Ms);
    Wholes.push_back(Whole);
    Ratios.push_back(Ms / Whole);
  }
  State.counters["over_full_paint"] = Median(Ratios);
  State.counters["action_ms"] = Median(Actions);
  State.counters["full_paint_ms"] = Median(Wholes);
}

}  // namespace

BENCHMARK(BM_EditLatency)
    ->ArgNames({"action", "steps"})
    ->ArgsProduct({{acErase, acPick, acEsc, acUndo, acRedo, acNewLine}, {0, 4}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  UseOwnSettings(QStringLiteral("morvek-edit-latency-settings"));
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MORVEK"));
  const std::string Write = "--write=";
  if (argc > 1 && std::string(argv[1]).rfind(Write, 0) == 0) {
    return WriteDrawingFile(dkLinesTexts, QString::fromLocal8Bit(argv[1] + Write.size()));
  }
  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Scene().Form.reset();
  benchmark::Shutdown();
  return 0;
}

// What an edit costs on the screen of the real window holding the 1M drawing
// of BM_TextZoomPaired (bench/TextRedrawBench.cpp: a million lines, every
// twentieth a text of its own string) as users have it: read from a DXF
// file, every group and layer editable. The command's work and the repaint
// it leaves, until the canvas shows what a paint of the whole view shows,
// against a paint of the whole view taken right after in the same
// iteration. The window runs offscreen, every service installed as the
// program installs them.
//
//   BM_EditLatency/<action>/<steps>
//       action 0: a line erased by a right click in 線消 (category 19);
//              1: a line picked by a left click there for a partial erase;
//              2: Esc after such a pick, which lets the line go;
//              3: the undo button after an erase;
//              4: the redo button after that undo, once the erase's
//                 command has ended (a switch to 線);
//              5: a new line of two clicks in 線 (category 5);
//              6: a left click there for a partial erase on the empty
//                 paper, which finds nothing to pick.
//       steps 0: the sheet fitted; 4: four zoom steps in on the middle.
//   Each iteration puts the drawing back afterwards (undo), untimed, and
//   clicks where the last one did not: on the middle of a line of the
//   drawing in view (a new line: anywhere; the miss: where no line or
//   circle lies within the pick's reach), spread over the view. Three
//   rounds before the timing warm the fonts and glyph records up.
//
//   BM_FirstEdit/<steps>  the first edit after opening: each iteration
//       closes the drawing, opens it again, paints it (after zooming in
//       steps times), and times the first action: an erase by a right
//       click, as action 0 does. Nothing runs before it.
//
//   BM_Open  the drawing closed and opened again in the window, timed from
//       the open until its first paint (fitted) is on the screen, against
//       a paint of the whole view right after it. grids_after_ms: how long
//       after that first paint the lists' grids, made aside, still took to
//       stand (0 when the paint hid their making whole).
//
// Counters:
//   over_full_paint  median over the iterations of the action's time over
//                    the whole paint's that follows it
//   worst_over_full_paint  the highest of those ratios: the goal holds
//                    for every action, not for the median one
//   action_ms        median time of the action and its repaint
//   full_paint_ms    median time of a paint of the whole view
//   cpu_over_full_paint, worst_cpu_over_full_paint  the same ratios of the
//                    processor time the process spent (all its threads),
//                    which leaves out the turns other programs take on the
//                    processor: on a shared machine one preempted action
//                    makes the worst wall-clock ratio, not the program.
//                    Pinned to one processor (no band workers) it is what
//                    the wall clock shows on a quiet machine.
//
// The drawing file is written once into the temporary folder by this
// program itself (--write=PATH, in a process of its own).

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchDrawingFile.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchWindow.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MorvekMain.h"
#include "tools/mvkdump/StderrUi.h"

namespace {

using namespace bench;

enum TAction : int { acErase, acPick, acEsc, acUndo, acRedo, acNewLine, acMissedPick };

constexpr int kLineCategory = 5;
constexpr int kEraseCategory = 19;

// The empty paper, 30 mm square, in view fitted and four steps in.
constexpr TFRect kHole{440.5f, 307.0f, 470.5f, 337.0f};

// The drawing of BM_TextZoomPaired as a DXF read leaves it: every group
// and layer editable, each group's layer 0 its write layer; nothing in the
// empty square.
int WriteDrawing(const QString& Path) {
  TMvkCanvasModel Canvas;
  const auto Doc = MakeDocument(dkLinesTexts, A1, Canvas.CharSets);
  for (int g = 0; g < 16; ++g) {
    Doc->GroupStates[g] = g == 0 ? 3 : 2;
    for (int l = 0; l < 16; ++l) Doc->LayerStates[g][l] = l == 0 ? 3 : 2;
  }
  for (auto& List : Doc->Lists) {
    for (int i = List->Count() - 1; i >= 0; --i) {
      TFRect R;
      List->Item(i)->GetExtent(R);
      if (std::max(R.x1, R.x2) >= kHole.x1 && std::min(R.x1, R.x2) <= kHole.x2 &&
          std::max(R.y1, R.y2) >= kHole.y1 && std::min(R.y1, R.y2) <= kHole.y2) {
        List->DeleteAt(i);
      }
    }
  }
  return WriteDocumentFile(*Doc, Path);
}

QString DrawingPath() {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("morvek-edit-latency.dxf"));
}

bool EnsureDrawing(const QString& Path) {
  if (QFileInfo::exists(Path)) return true;
  const int Code = QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("--write=") + Path});
  return Code == 0 && QFileInfo::exists(Path);
}

// The process's processor time, all its threads, in ms.
double CpuMs() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e3 + static_cast<double>(T.tv_nsec) / 1e6;
}

// A stretch of work timed by the wall clock and in processor time.
struct TSpan {
  double Wall = 0;
  double Cpu = 0;
  TSpan& operator+=(const TSpan& O) {
    Wall += O.Wall;
    Cpu += O.Cpu;
    return *this;
  }
};

class TStopwatch {
 public:
  TSpan Stop() const {
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Wall).count(),
            CpuMs() - Cpu};
  }

 private:
  std::chrono::steady_clock::time_point Wall = std::chrono::steady_clock::now();
  double Cpu = CpuMs();
};

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0.0 : V[V.size() / 2];
}

double Highest(const std::vector<double>& V) { return V.empty() ? 0.0 : *std::max_element(V.begin(), V.end()); }

// The window with the drawing open, kept for every benchmark after.
class TScene {
 public:
  std::unique_ptr<TMainForm> Form;

  bool Start() {
    if (Form) return true;
    if (!EnsureDrawing(DrawingPath())) return false;
    // The canvas about the size of the other screen benchmarks' control.
    Form = StartWindow(2100, 1250);
    if (!Form) return false;
    Settle();
    return Open();
  }

  // The drawing opened anew in place of the one open, and painted.
  bool Open() {
    Close();
    Opened = Form->OpenDrawing(DrawingPath(), -1);
    ViewSteps = -1;
    if (Opened) PaintWhole();
    return Opened;
  }

  void Close() {
    if (!Opened) return;
    Form->SetModified(false);
    Form->CloseDrawing();
    Settle();
    Opened = false;
  }

  TMvkCanvas& Canvas() const { return *Form->CanvasP; }

  void Settle() const {
    Canvas().PaintNow();
    QCoreApplication::processEvents();
  }

  // A paint of the whole view, as a zoom or a scroll asks for it.
  TSpan PaintWhole() const {
    const TStopwatch Watch;
    Canvas().Invalidate();
    Settle();
    return Watch.Stop();
  }

  // The view fitted, then Steps zoom steps in on the middle, each painted.
  // Warm: a second paint of the view once there, as one looked over.
  void View(int64_t Steps, bool Warm) {
    if (Steps == ViewSteps) return;
    Form->CanvasPNonZoom(Canvas().Width() / 2, Canvas().Height() / 2);
    Settle();
    for (int64_t i = 0; i < Steps; ++i) {
      Form->ZoomBtnMouseDown(1);
      if (!Warm) Settle();
    }
    PaintWhole();
    if (Warm) PaintWhole();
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

  // Whether a command can take Data: its group and layer are editable.
  bool Pickable(const TMvkData& Data) const {
    const TCurrentDocValues& Values = Form->Current();
    return Values.GroupPickable(Data.LayerGroup) && Values.LayerSearchable[Data.LayerGroup & 15][Data.Layer & 15] != 0;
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

  // A pixel in the empty square where nothing comes within twice the
  // pick's reach; (-1, -1) when none is left there at this zoom.
  QPoint NextEmptyPixel() {
    const Extended Reach = 2 * 8 / Canvas().GetZoom();
    const Extended Room = (kHole.x2 - kHole.x1) / 2 - Reach;
    if (!(Room > 0)) return QPoint(-1, -1);
    std::uniform_real_distribution<double> Offset(-static_cast<double>(Room), static_cast<double>(Room));
    const TFPoint Middle{(kHole.x1 + kHole.x2) / 2, (kHole.y1 + kHole.y2) / 2};
    for (int Try = 0; Try < 20; ++Try) {
      const QPoint At = Canvas().WorldToScreen(
          TFPoint{Middle.X + static_cast<float>(Offset(Random)), Middle.Y + static_cast<float>(Offset(Random))});
      if (Empty(Canvas().ScreenToWorld(At), Reach)) return At;
    }
    return QPoint(-1, -1);
  }

 private:
  int64_t ViewSteps = -1;
  bool Opened = false;
  std::mt19937 Random{98};

  // No entity's extent within Reach of P.
  bool Empty(TFPoint P, Extended Reach) const {
    for (const TMvkList* List : Canvas().DocLists) {
      for (int i = 0; List != nullptr && i < List->Count(); ++i) {
        TFRect R;
        List->Item(i)->GetExtent(R);
        if (std::min(R.x1, R.x2) - Reach <= P.X && P.X <= std::max(R.x1, R.x2) + Reach &&
            std::min(R.y1, R.y2) - Reach <= P.Y && P.Y <= std::max(R.y1, R.y2) + Reach) {
          return false;
        }
      }
    }
    return true;
  }
};

TScene& Scene() {
  static TScene S;
  return S;
}

TSpan Timed(TScene& S, const std::function<void()>& Do) {
  const TStopwatch Watch;
  Do();
  S.Settle();
  return Watch.Stop();
}

// The counters of the iterations' figures.
void Report(benchmark::State& State, const std::vector<TSpan>& Actions, const std::vector<TSpan>& Wholes) {
  std::vector<double> Ratios, CpuRatios, ActionMs, WholeMs;
  for (std::size_t i = 0; i < Actions.size(); ++i) {
    Ratios.push_back(Actions[i].Wall / Wholes[i].Wall);
    CpuRatios.push_back(Wholes[i].Cpu > 0 ? Actions[i].Cpu / Wholes[i].Cpu : 0.0);
    ActionMs.push_back(Actions[i].Wall);
    WholeMs.push_back(Wholes[i].Wall);
  }
  State.counters["over_full_paint"] = Median(Ratios);
  State.counters["worst_over_full_paint"] = Highest(Ratios);
  State.counters["cpu_over_full_paint"] = Median(CpuRatios);
  State.counters["worst_cpu_over_full_paint"] = Highest(CpuRatios);
  State.counters["action_ms"] = Median(ActionMs);
  State.counters["full_paint_ms"] = Median(WholeMs);
}

void BM_EditLatency(benchmark::State& State) {
  TScene& S = Scene();
  if (!S.Start()) {
    State.SkipWithError("the window or the drawing did not start");
    return;
  }
  const auto Action = static_cast<TAction>(State.range(0));
  S.View(State.range(1), true);
  S.Category(Action == acNewLine ? kLineCategory : kEraseCategory);
  // One round of the action with what it needs before and what puts the
  // drawing back after; the action's time, or none when it could not be
  // taken.
  const auto Round = [&]() -> std::optional<TSpan> {
    QPoint At = Action == acNewLine ? S.NextPixel() : Action == acMissedPick ? S.NextEmptyPixel() : S.NextLinePixel();
    if (At.x() < 0) return std::nullopt;
    S.Move(At);
    TSpan Ms;
    switch (Action) {
      case acErase:
        Ms = Timed(S, [&] { S.Click(At, mbRight); });
        S.Form->UndoBtnClick();
        break;
      case acPick:
        Ms = Timed(S, [&] { S.Click(At, mbLeft); });
        S.Escape();
        break;
      case acMissedPick:
        Ms = Timed(S, [&] { S.Click(At, mbLeft); });
        break;
      case acEsc:
        S.Click(At, mbLeft);
        S.Settle();
        Ms = Timed(S, [&] { S.Escape(); });
        break;
      case acUndo:
        S.Click(At, mbRight);
        S.Settle();
        Ms = Timed(S, [&] { S.Form->UndoBtnClick(); });
        break;
      case acRedo:
        S.Click(At, mbRight);
        S.Form->UndoBtnClick();
        // The erase's own command took it back: the step waits for redo
        // until that command ends, as the switch to another one ends it.
        S.Category(kLineCategory);
        if (!S.Form->RedoBtn->isEnabled()) return std::nullopt;
        Ms = Timed(S, [&] { S.Form->RedoBtnClick(); });
        S.Form->UndoBtnClick();
        S.Category(kEraseCategory);
        break;
      case acNewLine: {
        const QPoint To = S.NextPixel();
        Ms = Timed(S, [&] { S.Click(At, mbLeft); });
        S.Move(To);
        Ms += Timed(S, [&] { S.Click(To, mbLeft); });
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
  // Fonts and glyph records.
  for (int i = 0; i < 3; ++i) Round();
  std::vector<TSpan> Actions, Wholes;
  for (auto _ : State) {
    const std::optional<TSpan> Ms = Round();
    if (!Ms) {
      State.SkipWithError("the action could not be taken (its button was disabled, or no place found)");
      return;
    }
    const TSpan Whole = S.PaintWhole();
    State.SetIterationTime(Ms->Wall / 1000.0);
    Actions.push_back(*Ms);
    Wholes.push_back(Whole);
  }
  Report(State, Actions, Wholes);
}

void BM_FirstEdit(benchmark::State& State) {
  TScene& S = Scene();
  if (!S.Start()) {
    State.SkipWithError("the window or the drawing did not start");
    return;
  }
  std::vector<TSpan> Actions, Wholes;
  for (auto _ : State) {
    State.PauseTiming();
    if (!S.Open()) {
      State.SkipWithError("the drawing did not open again");
      return;
    }
    S.View(State.range(0), false);
    S.Category(kEraseCategory);
    const QPoint At = S.NextLinePixel();
    S.Move(At);
    State.ResumeTiming();
    const TSpan Ms = Timed(S, [&] { S.Click(At, mbRight); });
    const TSpan Whole = S.PaintWhole();
    State.SetIterationTime(Ms.Wall / 1000.0);
    Actions.push_back(Ms);
    Wholes.push_back(Whole);
  }
  Report(State, Actions, Wholes);
}

void BM_Open(benchmark::State& State) {
  TScene& S = Scene();
  if (!S.Start()) {
    State.SkipWithError("the window or the drawing did not start");
    return;
  }
  std::vector<TSpan> Opens, Wholes;
  std::vector<double> GridsAfter;
  for (auto _ : State) {
    S.Close();
    const TSpan Ms = Timed(S, [&] {
      if (!S.Open()) State.SkipWithError("the drawing did not open again");
    });
    const TStopwatch Painted;
    for (const TMvkList* List : S.Canvas().DocLists) {
      if (List != nullptr) List->Indexed();
    }
    GridsAfter.push_back(Painted.Stop().Wall);
    const TSpan Whole = S.PaintWhole();
    State.SetIterationTime(Ms.Wall / 1000.0);
    Opens.push_back(Ms);
    Wholes.push_back(Whole);
  }
  Report(State, Opens, Wholes);
  std::vector<double> OpenMs;
  for (const TSpan& Open : Opens) OpenMs.push_back(Open.Wall);
  State.counters["worst_action_ms"] = Highest(OpenMs);
  State.counters["grids_after_ms"] = Median(GridsAfter);
}

}  // namespace

BENCHMARK(BM_Open)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EditLatency)
    ->ArgNames({"action", "steps"})
    ->ArgsProduct({{acErase, acPick, acEsc, acUndo, acRedo, acNewLine, acMissedPick}, {0, 4}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FirstEdit)->ArgNames({"steps"})->Arg(0)->Arg(4)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
  UseOwnSettings(QStringLiteral("morvek-edit-latency-settings"));
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MORVEK"));
  const std::string Write = "--write=";
  if (argc > 1 && std::string(argv[1]).rfind(Write, 0) == 0) {
    return WriteDrawing(QString::fromLocal8Bit(argv[1] + Write.size()));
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

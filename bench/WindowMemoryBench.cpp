// Memory of the whole window holding a large drawing: the real main window,
// every service installed as the program installs them, opens the 1M mixed
// drawing of bench/BenchDrawings.h and goes through what a user does with
// it. Each stage's figure is the highest resident memory the stage reached
// (the peak is reset before it through /proc/self/clear_refs) over the
// resident memory of the window before the drawing was opened. Run once
// (one iteration), one format per process (--benchmark_filter).
//
//   BM_WindowMemory/<format>   0 the native file, 1 DXF
//   BM_OpenClose/<format>      the drawing opened, painted fitted and
//                              closed at once: only the closed figures
//
// Counters (MB):
//   model        the heap the read drawing holds: malloc's bytes in use
//                after the open over those before it
//   file         the size of the file read (its pages are mapped while
//                it is read, and count in the resident memory)
//   open         peak of the read and the first paint, fitted
//   zoom         ... three zoom steps in, a paint each, back to fitted
//   move         ... every entity moved as one undo step
//   undo         ... that step undone and redone
//   save         ... the auto-save's backup and a save as DXF
//   closed       resident memory left once the drawing was closed and
//                the window had handled its events
//   closed_in_use  malloc's bytes in use then over those before the open:
//                what the window still holds, given back or not
//   closed_anonymous, closed_files  the resident memory left split: memory
//                of no file (heaps, stacks, blocks mapped by the program)
//                and pages of files (code, fonts), each over the window's
//                before the open
//   record_blocks  the glyph records' blocks still mapped then
//   window_peak_over_model  the highest stage over the model
//   process_peak the process's highest resident memory (libraries and
//                fonts included), for comparing with /usr/bin/time -v
//
// The drawing files are written once into the temporary folder by this
// program itself (--write=PATH, in a process of its own, so that making the
// drawing leaves nothing in the process measured).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchDrawingFile.h"
#include "bench/BenchDrawings.h"
#include "bench/BenchWindow.h"
#include "bench/ProcessMemory.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/MorvekMain.h"
#include "platform/CanvasRecordMemory.h"
#include "tools/mvkdump/StderrUi.h"

namespace {

using namespace bench;

enum TFormat : int { fmNative = 0, fmDxf = 1 };

// The peak resident memory starts again from the present one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double HeapInUseMb() {
  const struct mallinfo2 Info = mallinfo2();
  return static_cast<double>(Info.uordblks + Info.hblkhd) / (1024.0 * 1024.0);
}

QString DrawingPath(TFormat Format) {
  return QDir(QDir::tempPath())
      .filePath(Format == fmDxf ? QStringLiteral("morvek-window-memory.dxf")
                                : QStringLiteral("morvek-window-memory.mvk"));
}

int WriteDrawing(const QString& Path) { return bench::WriteDrawingFile(dkMixedMillion, Path); }

bool EnsureDrawing(const QString& Path) {
  if (QFileInfo::exists(Path)) return true;
  const int Code = QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("--write=") + Path});
  return Code == 0 && QFileInfo::exists(Path);
}

void Paint(TMainForm& Form) {
  Form.CanvasP->Invalidate();
  Form.CanvasP->PaintNow();
  QCoreApplication::processEvents();
}

// Every entity of the current drawing moved 1 mm right, logged as a move
// command logs it: a snapshot of each, then the change, one undo step.
void MoveEverything(TMainForm& Form) {
  for (std::size_t k = 0; k < Form.Current().CurLists.size(); ++k) {
    TMvkList* List = Form.Current().CurLists[k];
    if (List == nullptr) continue;
    for (int i = 0; i < List->Count(); ++i) {
      Form.CanvasP->LogChange(List->Item(i), ckModified, static_cast<uint8_t>(k));
      List->Item(i)->Move(TFPoint{1, 0});
    }
  }
  Form.CommitUndo(QStringLiteral("移動"));
}

class TStages {
 public:
  explicit TStages(double Base) : BaseMb(Base) {}
  void Begin() { ResetPeak(); }
  double End() {
    const double Peak = StatusMb("VmHWM") - BaseMb;
    ProcessPeak = std::max(ProcessPeak, StatusMb("VmHWM"));
    Highest = std::max(Highest, Peak);
    return Peak;
  }
  double Highest = 0;
  double ProcessPeak = 0;

 private:
  double BaseMb;
};

// The window as the program starts it, shown at 1920 x 1080 and painted
// with its untitled drawing; null when it did not start.
std::unique_ptr<TMainForm> StartWindow() {
  auto Form = bench::StartWindow(1920, 1080);
  if (Form) Paint(*Form);
  return Form;
}

void ZoomInAndBack(TMainForm& Form) {
  for (int i = 0; i < 3; ++i) {
    Form.ZoomBtnMouseDown(1);
    Paint(Form);
  }
  Form.CanvasPNonZoom(Form.CanvasP->width() / 2, Form.CanvasP->height() / 2);
  Paint(Form);
}

void UndoAndRedo(TMainForm& Form) {
  Form.UndoBtnClick();
  Paint(Form);
  Form.RedoBtnClick();
  Paint(Form);
}

// The auto-save's backup, then a save as DXF; the files are removed.
bool SaveTwice(TMainForm& Form) {
  TMvkWorkData& Doc = *Form.Current().CurrentDoc;
  const QDir Temp(QDir::tempPath());
  const QString Backup = Temp.filePath(QStringLiteral("morvek-window-memory.$vk"));
  const QString Dxf = Temp.filePath(QStringLiteral("morvek-window-memory-saved.dxf"));
  const bool Saved = Form.FileCtrl().WriteDrawing(Backup, true, Doc) &&
                     Form.FileCtrl().WriteFile(Dxf, false, Doc);
  QFile::remove(Backup);
  QFile::remove(Dxf);
  return Saved;
}

// A fresh window beside the drawing of the benchmark's format: the free
// heap given back, then its memory taken. Form is null (the benchmark
// skipped) when the drawing could not be written or the window not started.
struct TFreshWindow {
  std::unique_ptr<TMainForm> Form;
  QString Path;
  double HeapBefore = 0;
  double Base = 0;
  TResidentParts BaseParts;
};

TFreshWindow FreshWindow(benchmark::State& State) {
  TFreshWindow Fresh;
  Fresh.Path = DrawingPath(static_cast<TFormat>(State.range(0)));
  if (!EnsureDrawing(Fresh.Path)) {
    State.SkipWithError("the drawing could not be written");
    return Fresh;
  }
  Fresh.Form = StartWindow();
  if (!Fresh.Form) {
    State.SkipWithError("the window did not start");
    return Fresh;
  }
  malloc_trim(0);
  Fresh.HeapBefore = HeapInUseMb();
  Fresh.Base = StatusMb("VmRSS");
  Fresh.BaseParts = ResidentParts();
  return Fresh;
}

bool OpenAndPaint(TFreshWindow& Fresh, benchmark::State& State) {
  if (!Fresh.Form->OpenDrawing(Fresh.Path, -1)) {
    State.SkipWithError("the drawing was not opened");
    return false;
  }
  Paint(*Fresh.Form);
  return true;
}

// Closes the drawing as the document menu does, lets the window handle what
// the close left for later, sets the closed figures over the fresh window's
// and lets the window go.
void CloseAndMeasure(TFreshWindow& Fresh, benchmark::State& State) {
  TMainForm& Form = *Fresh.Form;
  Form.SetModified(false);
  Form.CloseDrawing();
  Paint(Form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  const TResidentParts Parts = ResidentParts();
  State.counters["closed"] = StatusMb("VmRSS") - Fresh.Base;
  State.counters["closed_anonymous"] = Parts.Anonymous - Fresh.BaseParts.Anonymous;
  State.counters["closed_files"] = Parts.Files - Fresh.BaseParts.Files;
  State.counters["closed_in_use"] = HeapInUseMb() - Fresh.HeapBefore;
  State.counters["record_blocks"] = static_cast<double>(mvk::RecordMemoryBlocks());
  Form.hide();
  Fresh.Form.reset();
}

void BM_OpenClose(benchmark::State& State) {
  for (auto _ : State) {
    TFreshWindow Fresh = FreshWindow(State);
    if (!Fresh.Form || !OpenAndPaint(Fresh, State)) return;
    CloseAndMeasure(Fresh, State);
  }
}

void BM_WindowMemory(benchmark::State& State) {
  for (auto _ : State) {
    TFreshWindow Fresh = FreshWindow(State);
    if (!Fresh.Form) return;
    TMainForm* Form = Fresh.Form.get();
    const double Base = Fresh.Base;
    const double HeapBefore = Fresh.HeapBefore;
    TStages Stage(Base);

    Stage.Begin();
    if (!OpenAndPaint(Fresh, State)) return;
    State.counters["open"] = Stage.End();
    const double Model = HeapInUseMb() - HeapBefore;
    State.counters["model"] = Model;
    State.counters["file"] = static_cast<double>(QFileInfo(Fresh.Path).size()) / (1024.0 * 1024.0);

    Stage.Begin();
    ZoomInAndBack(*Form);
    State.counters["zoom"] = Stage.End();
    Stage.Begin();
    MoveEverything(*Form);
    Paint(*Form);
    State.counters["move"] = Stage.End();
    Stage.Begin();
    UndoAndRedo(*Form);
    State.counters["undo"] = Stage.End();
    Stage.Begin();
    if (!SaveTwice(*Form)) State.SkipWithError("the drawing was not saved");
    State.counters["save"] = Stage.End();

    CloseAndMeasure(Fresh, State);
    State.counters["window_peak_over_model"] = Stage.Highest / Model;
    State.counters["process_peak"] = Stage.ProcessPeak;
  }
}

}  // namespace

BENCHMARK(BM_WindowMemory)
    ->ArgNames({"format"})
    ->Arg(fmNative)
    ->Arg(fmDxf)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenClose)
    ->ArgNames({"format"})
    ->Arg(fmNative)
    ->Arg(fmDxf)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench::UseOwnSettings(QStringLiteral("morvek-window-memory-settings"));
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
  benchmark::Shutdown();
  return 0;
}

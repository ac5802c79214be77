// Whole-program reads of drawing files, as the open command reads them
// (TMvkFileCtrl::ReadFile from a file on disk): a DXF drawing of 1,000,000
// entities, and the real SXF drawing of tests/fixtures/sxf in both forms.
// Every heap allocation of the process is counted (malloc itself is
// wrapped, so Qt's byte arrays count too), which shows whether a reader
// copies the whole file and what its parsed records cost.
//
//   BM_DxfWholeReadCopied  the file's bytes read into memory first, then
//                          the reader (the whole read before files were mapped)
//   BM_SfcParsedRecords, BM_P21ParsedRecords  the parse alone: the records
//                      the reader holds before it makes the document
//   BM_DxfFromMemory   the DXF reader on bytes already in memory, for
//                      comparison with the whole read from the file
//
// Counters:
//   file_MB        size of the file
//   peak_per_byte  the heap's peak during the read over the file's size
//   held_per_byte  the heap held by the document after the read, the same way
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchDxf.h"
#include "bench/HeapCounter.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfFile.h"
#include "files/MvkDxfReader.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfFile.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

using bench_heap::HeapNow;
using bench_heap::HeapPeak;

namespace {

// The drawing the in-process read benchmark reads.
std::string MakeDxf(int N) { return bench_dxf::MakeBenchDxf(N); }

std::unique_ptr<TMvkWorkData> NewDocument() {
  auto Doc = std::make_unique<TMvkWorkData>("bench", "bench");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates[0] = 3;
  Doc->GroupScales.fill(10000);
  return Doc;
}

std::string SxfFixture(const char* Name) {
  std::filesystem::path Source = __FILE__;
  if (Source.is_relative()) {
    std::error_code Error;
    const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error) Source = Exe.parent_path().parent_path() / Source;
  }
  return (Source.parent_path() / "../tests/fixtures/sxf" / Name).string();
}

QString TempFile(const char* Name, const std::string& Bytes) {
  const QString Path = QDir::temp().filePath(QString::fromLatin1(Name));
  QFile F(Path);
  if (F.open(QIODevice::WriteOnly)) F.write(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  return Path;
}

void ReadWhole(benchmark::State& State, const QString& File) {
  static const bool Registered = [] {
    RegisterDxfDrawingFormat();
    RegisterSxfDrawingFormats();
    return true;
  }();
  benchmark::DoNotOptimize(Registered);
  const qint64 Size = QFile(File).size();
  if (Size <= 0) State.SkipWithError("no file");
  int64_t Peak = 0, Held = 0;
  for (auto _ : State) {
    auto Doc = NewDocument();
    TMvkFileCtrl Ctrl;
    QString Path;
    const int64_t Before = HeapNow.load();
    HeapPeak = Before;
    if (!Ctrl.ReadFile(File, rmOpen, Path, *Doc)) State.SkipWithError("read failed");
    Peak = HeapPeak.load() - Before;
    Held = HeapNow.load() - Before;
    State.PauseTiming();
    Doc.reset();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
  State.counters["file_MB"] = static_cast<double>(Size) / (1024.0 * 1024.0);
  State.counters["peak_per_byte"] = static_cast<double>(Peak) / static_cast<double>(Size);
  State.counters["held_per_byte"] = static_cast<double>(Held) / static_cast<double>(Size);
}

void BM_DxfWholeRead(benchmark::State& State) {
  const QString File = TempFile("morvek-whole-read-bench.dxf", MakeDxf(static_cast<int>(State.range(0))));
  ReadWhole(State, File);
  QFile::remove(File);
}
BENCHMARK(BM_DxfWholeRead)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole read as it was before the file was mapped: the file's bytes
// copied into memory first.
void BM_DxfWholeReadCopied(benchmark::State& State) {
  const QString File = TempFile("morvek-whole-read-bench.dxf", MakeDxf(static_cast<int>(State.range(0))));
  const qint64 Size = QFile(File).size();
  int64_t Peak = 0;
  for (auto _ : State) {
    auto Doc = NewDocument();
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    const int64_t Before = HeapNow.load();
    HeapPeak = Before;
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly) || ReadDxfDrawing(F.readAll(), *Doc, Ctx) < 0)
      State.SkipWithError("read failed");
    Peak = HeapPeak.load() - Before;
    State.PauseTiming();
    Doc.reset();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
  State.counters["peak_per_byte"] = static_cast<double>(Peak) / static_cast<double>(Size);
  QFile::remove(File);
}
BENCHMARK(BM_DxfWholeReadCopied)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DxfFromMemory(benchmark::State& State) {
  const std::string Text = MakeDxf(static_cast<int>(State.range(0)));
  const QByteArray Bytes = QByteArray::fromRawData(Text.data(), static_cast<qsizetype>(Text.size()));
  int64_t Peak = 0;
  for (auto _ : State) {
    auto Doc = NewDocument();
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    const int64_t Before = HeapNow.load();
    HeapPeak = Before;
    if (ReadDxfDrawing(Bytes, *Doc, Ctx) < 0) State.SkipWithError("read failed");
    Peak = HeapPeak.load() - Before;
    State.PauseTiming();
    Doc.reset();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Text.size()));
  State.counters["peak_per_byte"] = static_cast<double>(Peak) / static_cast<double>(Text.size());
}
BENCHMARK(BM_DxfFromMemory)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SfcWholeRead(benchmark::State& State) {
  ReadWhole(State, QString::fromStdString(SxfFixture("D0LS004Z.SFC")));
}
BENCHMARK(BM_SfcWholeRead)->Unit(benchmark::kMillisecond);

void BM_P21WholeRead(benchmark::State& State) {
  ReadWhole(State, QString::fromStdString(SxfFixture("D0LS004Z.P21")));
}
BENCHMARK(BM_P21WholeRead)->Unit(benchmark::kMillisecond);

// The parsed records alone (the SXF drawing before it becomes a document),
// from the file's bytes in memory.
template <bool Step>
void ParsedRecords(benchmark::State& State, const char* Name) {
  QFile F(QString::fromStdString(SxfFixture(Name)));
  if (!F.open(QIODevice::ReadOnly)) State.SkipWithError("no file");
  const QByteArray Bytes = F.readAll();
  const std::string_view Data(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  int64_t Peak = 0, Held = 0;
  for (auto _ : State) {
    const int64_t Before = HeapNow.load();
    HeapPeak = Before;
    {
      sxf::TDrawing D;
      QString Error;
      const bool Ok = Step ? sxf::ReadAp202File(Data, D, Error) : sxf::ReadFeatureCommentFile(Data, D, Error);
      if (!Ok) State.SkipWithError("not read");
      Held = HeapNow.load() - Before;
    }
    Peak = HeapPeak.load() - Before;
  }
  State.counters["peak_per_byte"] = static_cast<double>(Peak) / static_cast<double>(Bytes.size());
  State.counters["held_per_byte"] = static_cast<double>(Held) / static_cast<double>(Bytes.size());
}

void BM_SfcParsedRecords(benchmark::State& State) { ParsedRecords<false>(State, "D0LS004Z.SFC"); }
BENCHMARK(BM_SfcParsedRecords)->Unit(benchmark::kMillisecond);

void BM_P21ParsedRecords(benchmark::State& State) { ParsedRecords<true>(State, "D0LS004Z.P21"); }
BENCHMARK(BM_P21ParsedRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

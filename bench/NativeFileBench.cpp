// Writing and reading a native drawing of a million entities: 400,000
// lines, 200,000 points, 100,000 each of arcs, texts and four-segment
// polylines, 50,000 each of paints (three boundary lines) and dimensions
// (extension lines, dimension line, two arrows, label), spread over all 256
// buckets.
//
//   BM_WriteToMemory / BM_ReadFromMemory   the codec alone, on a byte buffer
//   BM_WriteToFile / BM_ReadFromFile       through a file in the temporary
//                                          folder (the reader maps it)
//
// bytes_per_second is the file's size over the time of one write or read.
// Counters:
//   file_MB      size of the file
//   maxrss_MB    the process's resident high-water mark (getrusage) after
//                the benchmark; it never comes down, so it speaks for one
//                benchmark only when run alone (--benchmark_filter=...)
//   doc_MB       resident size growth while the document was built, for
//                telling the reader's own cost from the document's

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkNativeReader.h"
#include "files/MvkNativeWriter.h"

namespace {

double MaxRssMB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<TMvkLine> Segment(TFPoint A, TFPoint B, uint8_t G, uint8_t L) {
  return std::make_unique<TMvkLine>(A, 0, B, 1, 1, stNormal, L, G);
}

void AddEntity(TMvkWorkData& D, int i) {
  const auto G = static_cast<uint8_t>(i % 16), L = static_cast<uint8_t>((i / 16) % 16);
  const TFPoint P{static_cast<float>(i % 1000), static_cast<float>(i / 1000)};
  const TFPoint Q{P.X + 3.0f, P.Y + 2.0f};
  std::unique_ptr<TMvkData> E;
  int Kind = lkLines;
  switch (i % 20) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: E = Segment(P, Q, G, L); break;
    case 8:
    case 9:
    case 10:
    case 11:
      E = std::make_unique<TMvkDot>(P, 0, 2, stNormal, L, G);
      Kind = lkDots;
      break;
    case 12:
    case 13:
      E = std::make_unique<TMvkArc>(P, 0, 0.0f, 1.0f, 0.0f, 1.0f, 2.5f, 1, 3, stNormal, L, G);
      Kind = lkArcs;
      break;
    case 14:
    case 15:
      E = std::make_unique<TMvkText>(P, 0, 1, "Text 12", 0.0f, Q, stNormal, L, G);
      Kind = lkTexts;
      break;
    case 16:
    case 17: {
      auto C = std::make_unique<TMvkCurve>(P, 0, 1, 1, stNormal, L, G);
      for (int s = 0; s < 4; ++s) C->Add(Segment({P.X + s, P.Y}, {P.X + s + 1, P.Y}, G, L));
      E = std::move(C);
      Kind = lkCurves;
      break;
    }
    case 18: {
      auto Paint = std::make_unique<TMvkPaint>(P, 0, Q, 0, 0x00C0C0C0u, stNormal, L, G);
      Paint->AppendBoundary(Segment(P, {Q.X, P.Y}, G, L));
      Paint->AppendBoundary(Segment({Q.X, P.Y}, Q, G, L));
      Paint->AppendBoundary(Segment(Q, P, G, L));
      E = std::move(Paint);
      Kind = lkPaints;
      break;
    }
    default: {
      auto S = std::make_unique<TMvkSize>(P, 0, 0, 0, Q, 7, stNormal, L, G);
      S->ExtLine1 = Segment(P, {P.X, P.Y + 5}, G, L);
      S->ExtLine2 = Segment(Q, {Q.X, Q.Y + 5}, G, L);
      S->DimLine1 = Segment({P.X, P.Y + 4}, {Q.X, Q.Y + 4}, G, L);
      S->Mark1 = std::make_unique<TMvkArrow>(P, 1.57f, 0.26f, 2.5f, 7, stNormal, L, G);
      S->Mark2 = std::make_unique<TMvkArrow>(Q, -1.57f, 0.26f, 2.5f, 7, stNormal, L, G);
      S->Label = std::make_unique<TMvkText>(P, 0, 11, "3,606", 0.0f, Q, stNormal, L, G);
      E = std::move(S);
      Kind = lkSizes;
      break;
    }
  }
  D.Lists[static_cast<std::size_t>(Kind)]->AppendInLayer(G, L, std::move(E));
}

constexpr int EntityCount = 1000000;

struct TFixture {
  std::unique_ptr<TMvkWorkData> Doc;
  std::vector<uint8_t> Bytes;
  double DocMB = 0;
};

// Built once per process and shared by the benchmarks.
TFixture& Fixture() {
  static TFixture F = [] {
    TFixture R;
    const double Before = MaxRssMB();
    R.Doc = std::make_unique<TMvkWorkData>("bench.mvk", "/tmp/bench.mvk");
    for (int i = 0; i < EntityCount; ++i) AddEntity(*R.Doc, i);
    R.DocMB = MaxRssMB() - Before;
    WriteNativeDrawing(R.Bytes, *R.Doc);
    return R;
  }();
  return F;
}

void Report(benchmark::State& State, std::size_t Bytes) {
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Bytes));
  State.counters["file_MB"] = static_cast<double>(Bytes) / (1024.0 * 1024.0);
  State.counters["maxrss_MB"] = MaxRssMB();
  State.counters["doc_MB"] = Fixture().DocMB;
}

void BM_WriteToMemory(benchmark::State& State) {
  TFixture& F = Fixture();
  std::vector<uint8_t> Out;
  for (auto _ : State) {
    Out.clear();
    WriteNativeDrawing(Out, *F.Doc);
    benchmark::DoNotOptimize(Out.data());
  }
  Report(State, Out.size());
}

void BM_ReadFromMemory(benchmark::State& State) {
  TFixture& F = Fixture();
  for (auto _ : State) {
    auto Doc = std::make_unique<TMvkWorkData>("bench.mvk", "/tmp/bench.mvk");
    TNativeReadContext Ctx;
    if (ReadNativeDrawing(std::span<const uint8_t>(F.Bytes), *Doc, NativeModeOpen, Ctx) !=
        NativeReadOk) {
      State.SkipWithError("read failed");
    }
    State.PauseTiming();
    Doc.reset();
    State.ResumeTiming();
  }
  Report(State, F.Bytes.size());
}

QString BenchFile() { return QDir::temp().filePath(QStringLiteral("morvek-native-bench.mvk")); }

void BM_WriteToFile(benchmark::State& State) {
  TFixture& F = Fixture();
  for (auto _ : State) {
    QFile File(BenchFile());
    if (!File.open(QIODevice::WriteOnly) || !WriteNativeDrawing(File, *F.Doc)) {
      State.SkipWithError("write failed");
    }
  }
  Report(State, static_cast<std::size_t>(QFile(BenchFile()).size()));
}

void BM_ReadFromFile(benchmark::State& State) {
  TFixture& F = Fixture();
  {
    QFile File(BenchFile());
    File.open(QIODevice::WriteOnly);
    WriteNativeDrawing(File, *F.Doc);
  }
  for (auto _ : State) {
    auto Doc = std::make_unique<TMvkWorkData>("bench.mvk", "/tmp/bench.mvk");
    QFile File(BenchFile());
    TNativeReadContext Ctx;
    if (!File.open(QIODevice::ReadOnly) ||
        ReadNativeDrawing(File, *Doc, NativeModeOpen, Ctx) != NativeReadOk) {
      State.SkipWithError("read failed");
    }
    State.PauseTiming();
    Doc.reset();
    State.ResumeTiming();
  }
  Report(State, F.Bytes.size());
  QFile::remove(BenchFile());
}

BENCHMARK(BM_WriteToMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadFromMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteToFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadFromFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

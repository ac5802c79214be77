// An external transform's result at the size the reader admits: lines of
// short numbers (the densest records a program writes) up to the cap,
// read from the file, parsed, and applied to an empty drawing, as the
// exchange does after its program ended.
//
//   BM_ExchangeParse  the file read and parsed into checked operations
//   BM_ExchangeApply  the same, then the operations made entities
//
// Counters:
//   file_MB        size of the result
//   lines          records in it
//   peak_per_byte  the heap's peak over the file's size
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "bench/HeapCounter.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "macros/ExchangeFile.h"

namespace {

// Lines of four short numbers (17 bytes), up to the cap, with a few
// context records between.
QByteArray ResultText() {
  std::string T = "hd\r\n";
  T.reserve(static_cast<std::size_t>(kMaxExchangeBytes));
  for (int i = 0; T.size() + 64 < static_cast<std::size_t>(kMaxExchangeBytes); ++i) {
    if (i % 100000 == 0) T += "lc" + std::to_string(1 + i % 9) + "\r\n";
    T += std::to_string(i % 97) + " " + std::to_string(i % 89) + " " + std::to_string(i % 83) + " " +
         std::to_string(i % 79) + "\r\n";
  }
  return QByteArray::fromStdString(T);
}

const QString& ResultFile() {
  static QTemporaryDir Dir;
  static const QString Path = [] {
    const QString P = Dir.filePath(kExchangeFileName);
    QFile F(P);
    F.open(QIODevice::WriteOnly);
    F.write(ResultText());
    return P;
  }();
  return Path;
}

template <class TStep>
void Run(benchmark::State& State, TStep Step) {
  const QString& Path = ResultFile();
  const qint64 Size = QFile(Path).size();
  int64_t Peak = 0;
  std::size_t Lines = 0;
  for (auto _ : State) {
    const int64_t Before = bench_heap::HeapNow.load();
    bench_heap::HeapPeak.store(Before);
    QByteArray Bytes;
    QString Error;
    if (!ReadExchangeResult(Path, Bytes, Error)) State.SkipWithError("not read");
    TExchangeResult Result;
    if (!ParseExchangeResult(Bytes, TExchangeContext{}, Result, Error)) State.SkipWithError("not parsed");
    Lines = Result.Ops.size();
    Step(Result);
    Peak = bench_heap::HeapPeak.load() - Before;
  }
  State.counters["file_MB"] = static_cast<double>(Size) / (1 << 20);
  State.counters["lines"] = static_cast<double>(Lines);
  State.counters["peak_per_byte"] = static_cast<double>(Peak) / static_cast<double>(Size);
}

void BM_ExchangeParse(benchmark::State& State) {
  Run(State, [](TExchangeResult&) {});
}
BENCHMARK(BM_ExchangeParse)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExchangeApply(benchmark::State& State) {
  Run(State, [](TExchangeResult& Result) {
    TMvkCanvasModel Canvas;
    TExchangeSettings Settings;
    int Counts[10] = {};
    ApplyExchangeResult(Canvas, Result, Settings, TFPoint{0, 0}, Counts);
    benchmark::DoNotOptimize(Canvas.DocLists[lkLines]->Count());
  });
}
BENCHMARK(BM_ExchangeApply)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

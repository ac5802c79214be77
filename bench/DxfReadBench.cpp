// Reading large R12 DXF drawings: lines on 16 layers with 5% texts, as a
// surveyor's export looks; and block bombs, files of a few kilobytes whose
// blocks insert each other until the expansion bound stops them. Reports the time of one read and the memory it
// takes: the peak of the heap allocated while reading (the entities and the
// reader's own tables; the file's bytes are counted apart) and the
// process's peak resident size. Beside each read, in the same run, the
// parse floor: one pass of the pair reader over the file converting every
// number, which no read can beat; over_parse_floor is the read's time over
// that pass's.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchDxf.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfTokenizer.h"
#include "platform/Cp932.h"

namespace {

std::atomic<int64_t> HeapNow{0};
std::atomic<int64_t> HeapPeak{0};

void Count(void* P, int Sign) {
  if (!P) return;
  const int64_t Now = HeapNow += Sign * static_cast<int64_t>(malloc_usable_size(P));
  int64_t Peak = HeapPeak.load();
  while (Now > Peak && !HeapPeak.compare_exchange_weak(Peak, Now)) {
  }
}

void* Allocate(std::size_t N) {
  void* P = std::malloc(N ? N : 1);
  if (!P) throw std::bad_alloc();
  Count(P, 1);
  return P;
}

void Release(void* P) {
  Count(P, -1);
  std::free(P);
}

}  // namespace

void* operator new(std::size_t N) { return Allocate(N); }
void* operator new[](std::size_t N) { return Allocate(N); }
void operator delete(void* P) noexcept { Release(P); }
void operator delete[](void* P) noexcept { Release(P); }
void operator delete(void* P, std::size_t) noexcept { Release(P); }
void operator delete[](void* P, std::size_t) noexcept { Release(P); }

namespace {

using bench_dxf::MakeBenchDxf;
using bench_dxf::Pair;

QByteArray MakeDrawing(int N) {
  const std::string Text = MakeBenchDxf(N);
  return QByteArray(Text.data(), static_cast<qsizetype>(Text.size()));
}

std::unique_ptr<TMvkWorkData> NewDocument() {
  auto Doc = std::make_unique<TMvkWorkData>("bench.mvk", "bench.mvk");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates[0] = 3;
  Doc->GroupScales.fill(10000);
  return Doc;
}

double MaxRssMB() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return U.ru_maxrss / 1024.0;
}

double Seconds(std::chrono::steady_clock::time_point Since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

// The pairs of the file with every value of a number's code converted; the
// sum keeps the work from being optimised away.
double ParseFloor(const QByteArray& Data) {
  TDxfTokenizer Tokens(std::string_view(Data.constData(), static_cast<std::size_t>(Data.size())));
  TDxfPair P;
  double Sum = 0;
  while (Tokens.Next(P)) {
    if (P.Code >= 10 && P.Code < 60) {
      Sum += DxfToDouble(P.Value).value_or(0);
    } else if (P.Code >= 60 && P.Code < 80) {
      Sum += DxfToInt(P.Value).value_or(0);
    }
  }
  return Sum;
}

void BM_ReadR12Dxf(benchmark::State& State) {
  const int N = static_cast<int>(State.range(0));
  const QByteArray Data = MakeDrawing(N);
  int64_t ReadPeak = 0;
  int32_t Read = 0;
  double ReadSeconds = 0, FloorSeconds = 0, FloorSum = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const auto FloorStart = std::chrono::steady_clock::now();
    FloorSum += ParseFloor(Data);
    FloorSeconds += Seconds(FloorStart);
    auto Doc = NewDocument();
    const int64_t Before = HeapNow.load();
    HeapPeak = Before;
    State.ResumeTiming();
    const auto ReadStart = std::chrono::steady_clock::now();
    TDxfReadContext Ctx;
    const int Result = ReadDxfDrawing(Data, *Doc, Ctx);
    ReadSeconds += Seconds(ReadStart);
    State.PauseTiming();
    if (Result != drOk) State.SkipWithError("the read failed");
    ReadPeak = std::max(ReadPeak, HeapPeak.load() - Before);
    Read = Ctx.EntityCount;
    Doc.reset();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(FloorSum);
  State.counters["entities"] = Read;
  State.counters["file_MB"] = Data.size() / 1048576.0;
  State.counters["parse_floor_ms"] = FloorSeconds * 1000 / static_cast<double>(State.iterations());
  State.counters["over_parse_floor"] = ReadSeconds / FloorSeconds;
  State.counters["read_heap_peak_MB"] = ReadPeak / 1048576.0;
  State.counters["process_maxrss_MB"] = MaxRssMB();
}

// Blocks L1 .. L<Levels>, each inserting the next ten times; the last holds
// one line when Leaf, nothing otherwise. A few kilobytes that would make
// 10^(Levels - 1) inserts.
QByteArray MakeBlockBomb(int Levels, bool Leaf) {
  std::string Out;
  Pair(Out, 0, "SECTION");
  Pair(Out, 2, "BLOCKS");
  for (int Level = Levels; Level >= 1; --Level) {
    Pair(Out, 0, "BLOCK");
    Pair(Out, 2, "L" + std::to_string(Level));
    Pair(Out, 10, "0");
    Pair(Out, 20, "0");
    for (int i = 0; Level < Levels && i < 10; ++i) {
      Pair(Out, 0, "INSERT");
      Pair(Out, 2, "L" + std::to_string(Level + 1));
      Pair(Out, 10, std::to_string(i));
      Pair(Out, 20, "0");
    }
    if (Level == Levels && Leaf) {
      Pair(Out, 0, "LINE");
      Pair(Out, 10, "0");
      Pair(Out, 20, "0");
      Pair(Out, 11, "1");
      Pair(Out, 21, "1");
    }
    Pair(Out, 0, "ENDBLK");
  }
  Pair(Out, 0, "ENDSEC");
  Pair(Out, 0, "SECTION");
  Pair(Out, 2, "ENTITIES");
  Pair(Out, 0, "INSERT");
  Pair(Out, 2, "L1");
  Pair(Out, 10, "0");
  Pair(Out, 20, "0");
  Pair(Out, 0, "ENDSEC");
  Pair(Out, 0, "EOF");
  return QByteArray(Out.data(), static_cast<qsizetype>(Out.size()));
}

// The read of a block bomb ends at the expansion bound, with its message.
void BM_ReadDxfBlockBomb(benchmark::State& State) {
  const QByteArray Data = MakeBlockBomb(static_cast<int>(State.range(0)), State.range(1) != 0);
  int32_t Read = 0;
  for (auto _ : State) {
    auto Doc = NewDocument();
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    ReadDxfDrawing(Data, *Doc, Ctx);
    if (!Ctx.ExpansionLimited) State.SkipWithError("the bound did not stop the expansion");
    Read = Ctx.EntityCount;
  }
  State.counters["entities"] = Read;
  State.counters["file_KB"] = Data.size() / 1024.0;
}

// One MTEXT of Bytes bytes of words (code 3 pieces of 250 bytes, the last
// in code 1), with a box width or without; or the same pieces as TEXT
// entities one below another, as a reader would want them; or the text as
// TEXTs of 128 bytes, about the texts the MTEXT becomes.
QByteArray MakeLongText(int64_t Bytes, int Form) {
  std::string Out;
  Pair(Out, 0, "SECTION");
  Pair(Out, 2, "ENTITIES");
  const std::string Piece = [] {
    std::string P;
    while (P.size() < 250) P += "word ";
    return P.substr(0, 250);
  }();
  const int64_t Pieces = std::max<int64_t>(Bytes / 250, 1);
  if (Form == 3) {
    std::string All;
    for (int64_t i = 0; i < Pieces; ++i) All += Piece;
    for (std::size_t At = 0; At < All.size(); At += 128) {
      Pair(Out, 0, "TEXT");
      Pair(Out, 8, "0");
      Pair(Out, 10, "0");
      Pair(Out, 20, std::to_string(-5 * static_cast<int64_t>(At / 128)));
      Pair(Out, 40, "2.5");
      Pair(Out, 1, All.substr(At, 128));
    }
  } else if (Form == 2) {
    for (int64_t i = 0; i < Pieces; ++i) {
      Pair(Out, 0, "TEXT");
      Pair(Out, 8, "0");
      Pair(Out, 10, "0");
      Pair(Out, 20, std::to_string(-5 * i));
      Pair(Out, 40, "2.5");
      Pair(Out, 1, Piece);
    }
  } else {
    Pair(Out, 0, "MTEXT");
    Pair(Out, 8, "0");
    Pair(Out, 10, "0");
    Pair(Out, 20, "0");
    Pair(Out, 40, "2.5");
    if (Form == 1) Pair(Out, 41, "300");
    for (int64_t i = 0; i + 1 < Pieces; ++i) Pair(Out, 3, Piece);
    Pair(Out, 1, Piece);
  }
  Pair(Out, 0, "ENDSEC");
  Pair(Out, 0, "EOF");
  return QByteArray(Out.data(), static_cast<qsizetype>(Out.size()));
}

// A read of hostile sizes ends in time with bounded memory: its time and
// the heap it takes at its peak.
template <typename TMake>
void ReadHostile(benchmark::State& State, TMake&& Make) {
  const QByteArray Data = Make();
  int32_t Read = 0;
  int64_t ReadPeak = 0;
  for (auto _ : State) {
    auto Doc = NewDocument();
    const int64_t Before = HeapNow.load();
    HeapPeak = Before;
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    ReadDxfDrawing(Data, *Doc, Ctx);
    ReadPeak = std::max(ReadPeak, HeapPeak.load() - Before);
    Read = Ctx.EntityCount;
  }
  State.counters["entities"] = Read;
  State.counters["file_MB"] = Data.size() / 1048576.0;
  State.counters["read_heap_peak_MB"] = ReadPeak / 1048576.0;
}

// 0: one MTEXT without a box; 1: with a box width; 2: the same pieces as
// TEXTs; 3: the text as TEXTs of the MTEXT's piece size.
void BM_ReadDxfLongText(benchmark::State& State) {
  ReadHostile(State, [&State] { return MakeLongText(State.range(0), static_cast<int>(State.range(1))); });
}

// An array of Rows x Columns copies of a block of ten lines: 100 x 100 reads
// whole, larger ones end at the expansion bound.
void BM_ReadDxfArray(benchmark::State& State) {
  ReadHostile(State, [&State] {
    std::string Out;
    Pair(Out, 0, "SECTION");
    Pair(Out, 2, "BLOCKS");
    Pair(Out, 0, "BLOCK");
    Pair(Out, 2, "TEN");
    Pair(Out, 10, "0");
    Pair(Out, 20, "0");
    for (int i = 0; i < 10; ++i) {
      Pair(Out, 0, "LINE");
      Pair(Out, 8, "0");
      Pair(Out, 10, "0");
      Pair(Out, 20, std::to_string(i));
      Pair(Out, 11, "0.5");
      Pair(Out, 21, std::to_string(i));
    }
    Pair(Out, 0, "ENDBLK");
    Pair(Out, 0, "ENDSEC");
    Pair(Out, 0, "SECTION");
    Pair(Out, 2, "ENTITIES");
    Pair(Out, 0, "INSERT");
    Pair(Out, 8, "0");
    Pair(Out, 2, "TEN");
    Pair(Out, 70, std::to_string(State.range(0)));
    Pair(Out, 71, std::to_string(State.range(0)));
    Pair(Out, 44, "1");
    Pair(Out, 45, "10");
    Pair(Out, 0, "ENDSEC");
    Pair(Out, 0, "EOF");
    return QByteArray(Out.data(), static_cast<qsizetype>(Out.size()));
  });
}

}  // namespace

BENCHMARK(BM_ReadDxfLongText)
    ->Args({10 << 20, 0})
    ->Args({10 << 20, 1})
    ->Args({10 << 20, 2})
    ->Args({10 << 20, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_ReadDxfArray)->Arg(100)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(2);
// Nested inserts of empty blocks; inserts making ten million lines.
BENCHMARK(BM_ReadDxfBlockBomb)->Args({30, 0})->Args({8, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadR12Dxf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadR12Dxf)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

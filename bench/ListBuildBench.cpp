// Building the entity lists of a large drawing: a million entities of mixed
// kinds (mostly lines, some arcs, texts and points) spread over all 256
// buckets, put into a document's lists
//   - the way a reader does, collected per kind and handed over with
//     AppendAll (the append-and-sort of the file readers);
//   - one InsertInLayer per entity into a random bucket, as drawing tools do;
// then a walk over every item by index, as the renderers do, and a lines-only
// drawing for the memory a line entity costs; and the lists' pick grids made
// as an opened drawing makes them.
//
// Counters:
//   heap_B_per_entity  heap in use after the build, lists alive, per entity
//                      (mallinfo2: arena plus mapped blocks, headers included)
//   peak_B_per_entity  highest heap during the build, per entity (a counting
//                      operator new; includes the reader's staging vectors)
//   maxrss_B_per_entity growth of the process's resident high-water mark; a
//                      high-water mark never comes down, so it only speaks
//                      for the first benchmark run in a process (run one
//                      benchmark at a time with --benchmark_filter)
//   append_s           seconds spent in AppendAll alone (entity creation not
//                      included)
//   BM_MakeIndex: each iteration makes every list's grid anew (the old one
//   alive until the new one stands, the heap trimmed before: its memory is
//   fresh, as at an open); the entities lie in list order, as a reader
//   makes them.
//   walk_ms            one pass reading every item's extent, the floor of
//                      any grid made from the items
//   over_walk          the grids' time over that pass

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"

// ------------------------------------------------------- counting allocator

namespace {

std::atomic<long long> LiveBytes{0};
std::atomic<long long> PeakBytes{0};

// A block costs what the allocator hands out plus its size word.
long long BlockBytes(void* P) {
  return static_cast<long long>(malloc_usable_size(P) + sizeof(std::size_t));
}

void* CountedAlloc(std::size_t N) {
  void* P = std::malloc(N != 0 ? N : 1);
  if (P == nullptr) throw std::bad_alloc();
  const long long Now = LiveBytes += BlockBytes(P);
  long long Peak = PeakBytes.load(std::memory_order_relaxed);
  while (Now > Peak && !PeakBytes.compare_exchange_weak(Peak, Now)) {
  }
  return P;
}

void CountedFree(void* P) noexcept {
  if (P == nullptr) return;
  LiveBytes -= BlockBytes(P);
  std::free(P);
}

}  // namespace

void* operator new(std::size_t N) { return CountedAlloc(N); }
void operator delete(void* P) noexcept { CountedFree(P); }
void operator delete(void* P, std::size_t) noexcept { CountedFree(P); }

// ------------------------------------------------------------------ drawing

namespace {

constexpr int EntityCount = 1'000'000;
constexpr int DocLists = 10;

using TDocument = std::array<std::unique_ptr<TMvkList>, DocLists>;

TDocument NewDocument() {
  TDocument Doc;
  for (int i = 0; i < DocLists; ++i)
    Doc[static_cast<std::size_t>(i)] = std::make_unique<TMvkList>(static_cast<uint8_t>(i));
  return Doc;
}

// One entity of a drawing: 85 % lines, 6 % arcs, 5 % texts, 4 % points, in
// a random bucket. Returns it with the list kind it belongs to.
struct TDrawn {
  uint8_t Kind;
  std::unique_ptr<TMvkData> Data;
};

class TDrawing {
 public:
  explicit TDrawing(unsigned Seed) : Random(Seed) {}

  TDrawn Next(bool LinesOnly = false) {
    const auto G = static_cast<uint8_t>(Random() % 16);
    const auto L = static_cast<uint8_t>(Random() % 16);
    const TFPoint P{Coord(), Coord()};
    const int Roll = LinesOnly ? 0 : static_cast<int>(Random() % 100);
    if (Roll < 85) {
      return {lkLines, std::make_unique<TMvkLine>(P, 0, TFPoint{P.X + 3, P.Y + 4}, 1, 2, 0, L, G)};
    }
    if (Roll < 91) {
      return {lkArcs, std::make_unique<TMvkArc>(P, 0, 0.0f, 3.0f, 0.5f, 1.0f, 2.5f, 1, 3, 0, L, G)};
    }
    if (Roll < 96) {
      return {lkTexts,
              std::make_unique<TMvkText>(P, 0, 0, "A-12", 0.0f, TFPoint{P.X + 4, P.Y}, 0, L, G)};
    }
    return {lkDots, std::make_unique<TMvkDot>(P, 0, 1, 0, L, G)};
  }

 private:
  std::mt19937 Random;
  float Coord() { return static_cast<float>(Random() % 100000) * 0.01f; }
};

long long HeapInUse() {
  const struct mallinfo2 M = mallinfo2();
  return static_cast<long long>(M.uordblks + M.hblkhd);
}

long long MaxRssBytes() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return static_cast<long long>(U.ru_maxrss) * 1024;
}

// Heap figures of one build, taken with the document alive.
class TMemoryProbe {
 public:
  TMemoryProbe() : Heap(HeapInUse()), Live(LiveBytes.load()) { PeakBytes = Live; }
  void Report(benchmark::State& State) const {
    State.counters["heap_B_per_entity"] = static_cast<double>(HeapInUse() - Heap) / EntityCount;
    State.counters["peak_B_per_entity"] =
        static_cast<double>(PeakBytes.load() - Live) / EntityCount;
  }

 private:
  long long Heap, Live;
};

// The resident high-water mark from before the benchmark's first build.
void ReportRss(benchmark::State& State, long long RssBefore) {
  State.counters["maxrss_B_per_entity"] =
      static_cast<double>(MaxRssBytes() - RssBefore) / EntityCount;
}

void ReportCommon(benchmark::State& State) {
  State.counters["entities"] = EntityCount;
  State.counters["sizeof_TMvkLine"] = sizeof(TMvkLine);
  State.counters["sizeof_TMvkList"] = sizeof(TMvkList);
}

// ---------------------------------------------------------------- benchmarks

void AppendAllDocument(benchmark::State& State, bool LinesOnly) {
  const long long RssBefore = MaxRssBytes();
  double AppendSeconds = 0;
  for (auto _ : State) {
    const TMemoryProbe Probe;
    TDocument Doc = NewDocument();
    TDrawing Drawing(1);
    std::array<TMvkItems, DocLists> Read;
    for (int i = 0; i < EntityCount; ++i) {
      TDrawn D = Drawing.Next(LinesOnly);
      Read[D.Kind].push_back(std::move(D.Data));
    }
    const auto Start = std::chrono::steady_clock::now();
    for (int k = 0; k < DocLists; ++k)
      Doc[static_cast<std::size_t>(k)]->AppendAll(std::move(Read[static_cast<std::size_t>(k)]));
    AppendSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    benchmark::DoNotOptimize(Doc[lkLines]->Count());

    State.PauseTiming();
    Probe.Report(State);
    Doc = {};
    State.ResumeTiming();
  }
  State.counters["append_s"] = AppendSeconds;
  ReportRss(State, RssBefore);
  ReportCommon(State);
}

void BM_AppendAllMixed(benchmark::State& State) { AppendAllDocument(State, false); }
void BM_AppendAllLinesOnly(benchmark::State& State) { AppendAllDocument(State, true); }

void BM_SingleInsertsRandomBuckets(benchmark::State& State) {
  const long long RssBefore = MaxRssBytes();
  std::mt19937 Random(2);
  for (auto _ : State) {
    const TMemoryProbe Probe;
    TDocument Doc = NewDocument();
    TDrawing Drawing(1);
    for (int i = 0; i < EntityCount; ++i) {
      TDrawn D = Drawing.Next();
      const int G = static_cast<int>(Random() % 16), L = static_cast<int>(Random() % 16);
      Doc[D.Kind]->InsertInLayer(G, L, std::move(D.Data));
    }
    benchmark::DoNotOptimize(Doc[lkLines]->Count());

    State.PauseTiming();
    Probe.Report(State);
    Doc = {};
    State.ResumeTiming();
  }
  ReportRss(State, RssBefore);
  ReportCommon(State);
}

// The mixed drawing in its lists, each entity lying where it was made.
TDocument DrawnDocument() {
  TDocument Doc = NewDocument();
  TDrawing Drawing(1);
  std::array<TMvkItems, DocLists> Read;
  for (int i = 0; i < EntityCount; ++i) {
    TDrawn D = Drawing.Next();
    Read[D.Kind].push_back(std::move(D.Data));
  }
  for (int k = 0; k < DocLists; ++k) {
    Doc[static_cast<std::size_t>(k)]->AppendAll(std::move(Read[static_cast<std::size_t>(k)]));
  }
  return Doc;
}

// Item (Index) over every item of every list, as the renderers walk them:
// with argument 0 only the lookups, with 1 also a read of each entity (whose
// cost is mostly cache misses, the entities lying where they were made).
void BM_WalkByIndex(benchmark::State& State) {
  const bool ReadEntity = State.range(0) != 0;
  const TDocument Doc = DrawnDocument();
  for (auto _ : State) {
    std::uintptr_t Sum = 0;
    for (const auto& List : Doc) {
      for (int i = 0; i < List->Count(); ++i) {
        const TMvkData* D = List->Item(i);
        Sum += ReadEntity ? static_cast<std::uintptr_t>(D->Layer)
                          : reinterpret_cast<std::uintptr_t>(D);
      }
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * EntityCount);
}

// The mixed drawing with its entities made in list order, as a reader
// makes them.
TDocument ReadLikeDocument() {
  const TDocument Made = DrawnDocument();
  TDocument Doc = NewDocument();
  for (int k = 0; k < DocLists; ++k) {
    const TMvkList& From = *Made[static_cast<std::size_t>(k)];
    TMvkItems Copies;
    for (int i = 0; i < From.Count(); ++i) Copies.push_back(From.Item(i)->Clone());
    Doc[static_cast<std::size_t>(k)]->AppendAll(std::move(Copies));
  }
  return Doc;
}

void BM_MakeIndex(benchmark::State& State) {
  const TDocument Doc = ReadLikeDocument();
  double WalkMs = 1e300;
  for (int Round = 0; Round < 3; ++Round) {
    const auto Start = std::chrono::steady_clock::now();
    float Sum = 0;
    for (const auto& List : Doc) {
      for (int i = 0; i < List->Count(); ++i) {
        TFRect R{};
        List->Item(i)->GetExtent(R);
        Sum += R.x2;
      }
    }
    benchmark::DoNotOptimize(Sum);
    WalkMs = std::min(WalkMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
  }
  double MakeMs = 0;
  for (auto _ : State) {
    State.PauseTiming();
    for (const auto& List : Doc) List->Touch();
    // The memory freed before goes back to the system, as a drawing's
    // open finds it: fresh pages are part of what a grid costs.
    malloc_trim(0);
    State.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    for (const auto& List : Doc) List->MakeIndex();
    MakeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  }
  State.counters["walk_ms"] = WalkMs;
  State.counters["over_walk"] = MakeMs / static_cast<double>(State.iterations()) / WalkMs;
}

}  // namespace

BENCHMARK(BM_MakeIndex)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AppendAllMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppendAllLinesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SingleInsertsRandomBuckets)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WalkByIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

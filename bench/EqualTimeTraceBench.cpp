// Tracing equal-time lines from the minute outlines of a 60 m x 20 m
// building, 20 m high, at 1:500 and at 1:200 in Tokyo at the winter
// solstice: the rows are 0.1 mm apart on the paper at either scale, so the
// larger diagram has two and a half times the rows.
//
// Counters:
//   lines     lines traced per iteration
//   vertices  their vertices
#include <benchmark/benchmark.h>

#include "shadow/EqualTimeTrace.h"
#include "shadow/ShadowEngine.h"

namespace {

TShadowData Building(double Scale) {
  const float W = static_cast<float>(60000 / Scale), D = static_cast<float>(20000 / Scale);
  TShadowData Data;
  const TFPoint C[4] = {{0, 0}, {W, 0}, {W, D}, {0, D}};
  for (int i = 0; i < 4; ++i) {
    Data.Lines.push_back({C[i], C[(i + 1) % 4], 20, 20, 0, 0, 0});
    Data.Labels.push_back({C[i], 20, 0, 0, 0});
  }
  return Data;
}

void BM_EqualTimeTrace(benchmark::State& State) {
  const double Scale = static_cast<double>(State.range(0));
  TShadowParams P;
  P.Latitude = 35 + 41 / 60.0;
  P.Declination = -23.45;
  P.PlaneHeight = 4;
  P.InvScale = 1.0L / Scale;
  const TShadowData Data = Building(Scale);
  const auto Minutes = MinuteOutlines(Data, P);
  const auto Footprints = BuildingFootprints(Data);
  std::size_t Lines = 0, Vertices = 0;
  for (auto _ : State) {
    const auto Traced = TraceEqualTimeLines(Minutes, Footprints, 180);
    Lines = Traced.size();
    Vertices = 0;
    for (const auto& L : Traced) Vertices += static_cast<std::size_t>(L.Points.size());
    benchmark::DoNotOptimize(Traced.data());
  }
  State.counters["lines"] = static_cast<double>(Lines);
  State.counters["vertices"] = static_cast<double>(Vertices);
}
BENCHMARK(BM_EqualTimeTrace)->Arg(500)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

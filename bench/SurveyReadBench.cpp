// Reading survey point files into the survey table: a SIMA file and a CSV
// file of 60,000 points each, and APA field books of 10,000 and 40,000
// observations of one station. The readers grow the table once, to the
// highest point number, so the time grows with the rows, not their square:
// the field book of 40,000 takes about four times that of 10,000.
//
// Counters:
//   points    rows read per iteration
//   growths   how often one read grew the table (each growth recounts its marks)
#include <benchmark/benchmark.h>

#include <string>

#include "survey/ApaFieldBook.h"
#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"

namespace {

constexpr int Points = 60000;

std::string SimaText() {
  std::string T = "G00, 01,bench,\r\nA00,\r\n";
  for (int N = 1; N <= Points; ++N) {
    T += "A01," + std::to_string(N) + ",P" + std::to_string(N) + "," + std::to_string(1000 + N % 977) +
         ".125," + std::to_string(2000 + N % 613) + ".250,12.5,\r\n";
  }
  return T + "A99,\r\n";
}

std::string CsvText() {
  std::string T;
  for (int N = 1; N <= Points; ++N) {
    T += std::to_string(N) + ",P" + std::to_string(N) + "," + std::to_string(1000 + N % 977) + ".125," +
         std::to_string(2000 + N % 613) + ".250,12.5,3,1.0,0,,,2,\r\n";
  }
  return T;
}

template <class TRead>
void Run(benchmark::State& State, const std::string& Text, TRead Read) {
  int Growths = 0;
  for (auto _ : State) {
    survey::TSurveyTable Table;
    const int Before = survey::SurveyReadGrowths();
    if (!Read(Table, Text).Ok) State.SkipWithError("read failed");
    Growths = survey::SurveyReadGrowths() - Before;
    benchmark::DoNotOptimize(Table.RowCount());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
  State.counters["points"] = Points;
  State.counters["growths"] = Growths;
}

void BM_SimaRead60000(benchmark::State& State) {
  Run(State, SimaText(), [](survey::TSurveyTable& T, const std::string& S) {
    return survey::ReadSimaText(T, S, survey::TSimaReadMode::New);
  });
}
BENCHMARK(BM_SimaRead60000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CsvRead60000(benchmark::State& State) {
  Run(State, CsvText(), [](survey::TSurveyTable& T, const std::string& S) {
    return survey::ReadSurveyCsvText(T, S);
  });
}
BENCHMARK(BM_CsvRead60000)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string ApaText(int Observations) {
  std::string T = "D,T1,,1.500,0,9911004,,,\r\nF,B,,1.500,r9001,10.0000,90.0000,25.125,,,,000,\r\n";
  for (int N = 1; N <= Observations; ++N) {
    T += "F,P" + std::to_string(N) + ",,1.500,r9" + std::to_string(N) + "," + std::to_string(N % 360) +
         ".2530,89.5959," + std::to_string(10 + N % 700) + ".125,,,,000,\r\n";
  }
  return T;
}

void BM_ApaRead(benchmark::State& State) {
  const int Observations = static_cast<int>(State.range(0));
  Run(State, ApaText(Observations), [](survey::TSurveyTable& T, const std::string& S) {
    return survey::ReadApaText(T, S, "T1", "B", {});
  });
  State.counters["points"] = Observations;
}
BENCHMARK(BM_ApaRead)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// Reading survey point files into the survey table: a SIMA file and a CSV
// file of 60,000 points each, and APA field books of 10,000 and 40,000
// observations of one station. The readers grow the table once, to the
// highest point number, so the time grows with the rows, not their square:
// the field book of 40,000 takes about four times that of 10,000.
//
// Files of hostile sizes end as fast: a 10 MB name, a 10 MB number and a
// line of ten million separators, in SIMA, CSV and a field book.
//
// Counters:
//   points    rows read per iteration
//   growths   how often one read grew the table (each growth recounts its marks)
//   peak_rss_MB  the process's peak resident size after the reads (hostile reads)
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ProcessMemory.h"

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

constexpr std::size_t HostileBytes = 10u << 20;

// 0: a 10 MB name; 1: a 10 MB point number; 2: a line of 10 MB of separators.
std::string HostileLine(int Form, const std::string& Head) {
  switch (Form) {
    case 0: return Head + "1," + std::string(HostileBytes, 'n') + ",1,2,\r\n";
    case 1: return Head + std::string(HostileBytes, '9') + ",P,1,2,\r\n";
    default: return Head + "1,P,1,2" + std::string(HostileBytes, ',') + "\r\n";
  }
}

template <class TRead>
void RunHostile(benchmark::State& State, const std::string& Text, TRead Read) {
  bool Ok = false;
  for (auto _ : State) {
    survey::TSurveyTable Table;
    Ok = Read(Table, Text).Ok;
    benchmark::DoNotOptimize(Table.RowCount());
  }
  State.counters["read"] = Ok ? 1 : 0;
  State.counters["peak_rss_MB"] = bench::StatusMb("VmHWM");
}

void BM_SimaReadHostile(benchmark::State& State) {
  RunHostile(State, HostileLine(static_cast<int>(State.range(0)), "A01,"), [](survey::TSurveyTable& T, const std::string& S) {
    return survey::ReadSimaText(T, S, survey::TSimaReadMode::New);
  });
}
BENCHMARK(BM_SimaReadHostile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CsvReadHostile(benchmark::State& State) {
  RunHostile(State, HostileLine(static_cast<int>(State.range(0)), ""), [](survey::TSurveyTable& T, const std::string& S) {
    return survey::ReadSurveyCsvText(T, S);
  });
}
BENCHMARK(BM_CsvReadHostile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ApaReadHostile(benchmark::State& State) {
  const std::string Head = "D,T1,,1.500,\r\nF,B,,1.500,r9001,10.0000,90.0000,25.125,\r\n";
  const std::string Text = State.range(0) == 0 ? Head + "F," + std::string(HostileBytes, 'n') + ",,1.5,r,1.0,90,5,\r\n"
                                               : Head + "F,P,,1.5,r,1.0,90,5" + std::string(HostileBytes, ',') + "\r\n";
  RunHostile(State, Text, [](survey::TSurveyTable& T, const std::string& S) {
    return survey::ReadApaText(T, S, "T1", "B", {});
  });
}
BENCHMARK(BM_ApaReadHostile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

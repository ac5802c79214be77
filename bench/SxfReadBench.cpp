// Reading the real SXF drawings of tests/fixtures/sxf: the 250 KB
// feature-comment file into a document, and the 1.4 MB STEP AP202 file
// into its instance table and through the AP202 mapping.
//
//   BM_SfcOpenBoundaryHatching  a hostile 77 KB feature-comment file: an
//       open zigzag of 7,500 points under vertical hatching 0.008 mm
//       apart (187,000 pattern lines, each to be tested against 7,499
//       segments: 1.4e9 tests in full). The read budget stops it.
//
// Counters:
//   boundary_tests  tests of pattern lines against boundary segments made
//   s_per_test      the read's time over those tests (an upper bound)
//   held_per_byte   heap bytes held by the parsed drawing and the document
//                   together, per byte of the file, once the read is done
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <malloc.h>

#include "core/MvkWorkData.h"
#include "files/MvkSxfReader.h"
#include "files/sxf/Step21.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

namespace {

// The fixture beside this source. A relative __FILE__ is the compiler's
// path from the build folder, which holds bench/ with this program: the
// bench then runs from any folder.
std::string Fixture(const char* Name) {
  std::filesystem::path Source = __FILE__;
  if (Source.is_relative()) {
    std::error_code Error;
    const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error) Source = Exe.parent_path().parent_path() / Source;
  }
  const auto Path = Source.parent_path() / "../tests/fixtures/sxf" / Name;
  QFile F(QString::fromStdString(Path.string()));
  if (!F.open(QIODevice::ReadOnly)) return {};
  const QByteArray B = F.readAll();
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

int64_t HeapInUse() { return static_cast<int64_t>(mallinfo2().uordblks); }

// Reads D into a new document; Held, when given, gets the heap the
// document and D hold above Before.
int64_t Into(const sxf::TDrawing& D, int64_t Before = 0, int64_t* Held = nullptr) {
  TMvkWorkData Doc("b", "b");
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  ReadSxfDrawing(D, Doc, Ctx);
  benchmark::DoNotOptimize(Doc.Lists[2]->Count());
  if (Held != nullptr) *Held = std::max(*Held, HeapInUse() - Before);
  return Ctx.BoundaryTests;
}

std::string OpenBoundaryHatching() {
  constexpr int Points = 7500;
  std::string Xs = "(", Ys = "(";
  for (int i = 0; i < Points; ++i) {
    const char* Comma = i + 1 < Points ? "," : ")";
    Xs += std::to_string(i / 5) + "." + std::to_string(i % 5 * 2) + Comma;
    Ys += std::string(i % 2 ? "1000" : "0") + Comma;
  }
  // As a feature-comment file of another system.
  std::string F =
      "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n"
      "FILE_NAME('t.sfc','2026-1-1T00:00:00',(''),(''),'x','OTHER','');\r\n"
      "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
  auto Feature = [&F](const std::string& Text) { F += "\r\n/*SXF\r\n" + Text + "\r\nSXF*/\r\n"; };
  Feature("#10 = polyline_feature('1','1','1','1','" + std::to_string(Points) + "','" + Xs +
          "','" + Ys + "')");
  Feature("#20 = composite_curve_org_feature('1','1','1','0')");
  Feature("#30 = fill_area_style_hatching_feature('1','1','(1,1,1,0,0,0.008,90)','1','0','()')");
  Feature("#900 = drawing_sheet_feature(\\'S\\','3','1','420','297')");
  F += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
  return F;
}

void ReadSfc(benchmark::State& State, const std::string& Data) {
  if (Data.empty()) State.SkipWithError("no file");
  int64_t Tests = 0, Held = 0;
  for (auto _ : State) {
    const int64_t Before = HeapInUse();
    sxf::TDrawing D;
    QString Error;
    if (!sxf::ReadFeatureCommentFile(Data, D, Error)) State.SkipWithError("not read");
    Tests = Into(D, Before, &Held);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Data.size()));
  State.counters["boundary_tests"] = static_cast<double>(Tests);
  State.counters["held_per_byte"] = static_cast<double>(Held) / static_cast<double>(Data.size());
  if (Tests > 0) {
    State.counters["s_per_test"] = benchmark::Counter(
        static_cast<double>(Tests),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

void BM_SfcReadIntoDocument(benchmark::State& State) { ReadSfc(State, Fixture("D0LS004Z.SFC")); }
BENCHMARK(BM_SfcReadIntoDocument)->Unit(benchmark::kMillisecond);

void BM_SfcOpenBoundaryHatching(benchmark::State& State) { ReadSfc(State, OpenBoundaryHatching()); }
BENCHMARK(BM_SfcOpenBoundaryHatching)->Unit(benchmark::kMillisecond);

void BM_P21InstanceTable(benchmark::State& State) {
  const std::string Data = Fixture("D0LS004Z.P21");
  for (auto _ : State) {
    step::TInstanceTable T;
    QString Error;
    if (!T.Parse(Data, Error)) State.SkipWithError("not read");
    benchmark::DoNotOptimize(T.Instances().size());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Data.size()));
}
BENCHMARK(BM_P21InstanceTable)->Unit(benchmark::kMillisecond);

void BM_P21ReadIntoDocument(benchmark::State& State) {
  const std::string Data = Fixture("D0LS004Z.P21");
  for (auto _ : State) {
    sxf::TDrawing D;
    QString Error;
    if (!sxf::ReadAp202File(Data, D, Error)) State.SkipWithError("not read");
    Into(D);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Data.size()));
}
BENCHMARK(BM_P21ReadIntoDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

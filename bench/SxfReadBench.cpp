// Reading the real SXF drawings of tests/fixtures/sxf: the 250 KB
// feature-comment file into a document, and the 1.4 MB STEP AP202 file
// into its instance table and through the AP202 mapping.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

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

void Into(const sxf::TDrawing& D) {
  TMvkWorkData Doc("b", "b");
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  ReadSxfDrawing(D, Doc, Ctx);
  benchmark::DoNotOptimize(Doc.Lists[2]->Count());
}

void BM_SfcReadIntoDocument(benchmark::State& State) {
  const std::string Data = Fixture("D0LS004Z.SFC");
  for (auto _ : State) {
    sxf::TDrawing D;
    QString Error;
    if (!sxf::ReadFeatureCommentFile(Data, D, Error)) State.SkipWithError("not read");
    Into(D);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Data.size()));
}
BENCHMARK(BM_SfcReadIntoDocument)->Unit(benchmark::kMillisecond);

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

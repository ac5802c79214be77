// Reading the real SXF drawings of tests/fixtures/sxf: the 250 KB
// feature-comment file into a document, and the 1.4 MB STEP AP202 file
// into its instance table and through the AP202 mapping.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <memory>
#include <string>

#include "core/MvkWorkData.h"
#include "files/MvkSxfReader.h"
#include "files/sxf/Step21.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

namespace {

std::string Fixture(const char* Name) {
  std::string Dir = __FILE__;
  Dir = Dir.substr(0, Dir.rfind('/'));
  QFile F(QString::fromStdString(Dir + "/../tests/fixtures/sxf/" + Name));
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

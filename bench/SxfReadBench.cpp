// Reading the real SXF drawings of tests/fixtures/sxf (the 250 KB
// feature-comment file and the 1.4 MB STEP AP202 file of the same drawing)
// into a document, with the heap each read takes. Every heap block of the
// process is counted (malloc itself is wrapped).
//
//   BM_SfcWholeRead, BM_P21WholeRead  the whole read as the open command
//       makes it (TMvkFileCtrl::ReadFile from the file on disk into a new
//       document), the file component's scratch document included
//   BM_SfcReadIntoDocument, BM_P21ReadIntoDocument  the reader alone on the
//       file's bytes in memory (ReadSxfBytes: a .sfc's figures and sheets
//       parsed from the bytes as they are placed)
//   BM_SfcReadSteps     the same in its two steps
//   BM_Sfc/P21ReadHeldDrawing  through the whole drawing held first
//   BM_SfcOpenBoundaryHatching  a hostile 77 KB feature-comment file: an
//       open zigzag of 7,500 points under vertical hatching 0.008 mm
//       apart (187,000 pattern lines, each to be tested against 7,499
//       segments: 1.4e9 tests in full). The read budget stops it.
//   BM_P21InstanceTable  the instance table alone
//   BM_EmptyDocument    what an empty document takes (not counted above)
//
// Counters (per byte of the file):
//   peak_per_byte   the heap's peak during the read, the document's
//                   entities included
//   held_per_byte   the heap held once the read is done (the document)
//   parse_peak, parsed_held  the held drawing's parse alone
//   boundary_tests  tests of pattern lines against boundary segments made
//   s_per_test      the read's time over those tests (an upper bound)
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <atomic>

#include <malloc.h>

#include "bench/HeapCounter.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfFile.h"
#include "files/MvkSxfReader.h"
#include "files/sxf/Step21.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

using bench_heap::HeapNow;
using bench_heap::HeapPeak;

namespace {

// The fixture beside this source. A relative __FILE__ is the compiler's
// path from the build folder, which holds bench/ with this program: the
// bench then runs from any folder.
QString FixturePath(const char* Name) {
  std::filesystem::path Source = __FILE__;
  if (Source.is_relative()) {
    std::error_code Error;
    const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error) Source = Exe.parent_path().parent_path() / Source;
  }
  return QString::fromStdString((Source.parent_path() / "../tests/fixtures/sxf" / Name).string());
}

std::string Fixture(const char* Name) {
  QFile F(FixturePath(Name));
  if (!F.open(QIODevice::ReadOnly)) return {};
  const QByteArray B = F.readAll();
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

int64_t HeapInUse() { return HeapNow.load(); }

// The heap of one read measured from the moment before it: its peak and
// what it holds at the end.
struct THeapWatch {
  int64_t Before = HeapInUse();
  THeapWatch() { HeapPeak = Before; }
  int64_t Peak() const { return HeapPeak.load() - Before; }
  int64_t Held() const { return HeapInUse() - Before; }
};

TMvkWorkData& NewDocument(std::unique_ptr<TMvkWorkData>& Doc) {
  Doc = std::make_unique<TMvkWorkData>("b", "b");
  return *Doc;
}

// Reads D into Doc; the boundary tests its hatching made.
int64_t Into(const sxf::TDrawing& D, TMvkWorkData& Doc) {
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  ReadSxfDrawing(D, Doc, Ctx);
  benchmark::DoNotOptimize(Doc.Lists[2]->Count());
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

void PerByteCounters(benchmark::State& State, std::size_t Size, int64_t Peak, int64_t Held) {
  const auto PerByte = [Size](int64_t V) { return static_cast<double>(V) / static_cast<double>(Size); };
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Size));
  State.counters["peak_per_byte"] = PerByte(Peak);
  State.counters["held_per_byte"] = PerByte(Held);
}

void TestCounters(benchmark::State& State, int64_t Tests) {
  State.counters["boundary_tests"] = static_cast<double>(Tests);
  if (Tests > 0) {
    State.counters["s_per_test"] = benchmark::Counter(
        static_cast<double>(Tests),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

// The read of Data into a document as the open command makes it
// (ReadSxfBytes), with the heap it takes: its peak and what the document
// holds after it (the empty document made beforehand is not counted).
void ReadIntoDocument(benchmark::State& State, const std::string& Data, bool FeatureComments) {
  if (Data.empty()) State.SkipWithError("no file");
  int64_t Tests = 0, Peak = 0, Held = 0;
  for (auto _ : State) {
    std::unique_ptr<TMvkWorkData> Doc;
    NewDocument(Doc);
    const THeapWatch Heap;
    TSxfReadContext Ctx;
    Ctx.Quiet = true;
    QString Error;
    uint16_t Lists = 0;
    if (!ReadSxfBytes(Data, FeatureComments, *Doc, Ctx, Error, Lists)) State.SkipWithError("not read");
    Tests = Ctx.BoundaryTests;
    Peak = Heap.Peak();
    Held = Heap.Held();
  }
  PerByteCounters(State, Data.size(), Peak, Held);
  TestCounters(State, Tests);
}

// The same through the whole drawing held as parsed records first (what
// the tests and the fuzz target read): parse_peak and parsed_held are the
// records' share.
template <class TParse>
void ReadHeldDrawing(benchmark::State& State, const std::string& Data, TParse Parse) {
  int64_t Peak = 0, Held = 0, ParsePeak = 0, Parsed = 0;
  for (auto _ : State) {
    std::unique_ptr<TMvkWorkData> Doc;
    NewDocument(Doc);
    const THeapWatch Heap;
    {
      sxf::TDrawing D;
      QString Error;
      if (!Parse(Data, D, Error)) State.SkipWithError("not read");
      ParsePeak = Heap.Peak();
      Parsed = Heap.Held();
      Into(D, *Doc);
    }
    Peak = Heap.Peak();
    Held = Heap.Held();
  }
  PerByteCounters(State, Data.size(), Peak, Held);
  State.counters["parse_peak"] = static_cast<double>(ParsePeak) / static_cast<double>(Data.size());
  State.counters["parsed_held"] = static_cast<double>(Parsed) / static_cast<double>(Data.size());
}

void ReadSfc(benchmark::State& State, const std::string& Data) { ReadIntoDocument(State, Data, true); }

// The whole read of a file as the open command makes it, into a new empty
// document (not counted, as in ReadIntoDocument): what the file component
// makes around the reader (its scratch document) counts.
void WholeRead(benchmark::State& State, const char* Name) {
  static const bool Registered = [] {
    RegisterSxfDrawingFormats();
    return true;
  }();
  benchmark::DoNotOptimize(Registered);
  const QString File = FixturePath(Name);
  const qint64 Size = QFile(File).size();
  if (Size <= 0) State.SkipWithError("no file");
  int64_t Peak = 0, Held = 0;
  for (auto _ : State) {
    std::unique_ptr<TMvkWorkData> Doc;
    NewDocument(Doc);
    TMvkFileCtrl Ctrl;
    QString Path;
    const THeapWatch Heap;
    if (!Ctrl.ReadFile(File, rmOpen, Path, *Doc)) State.SkipWithError("not read");
    Peak = Heap.Peak();
    Held = Heap.Held();
  }
  PerByteCounters(State, static_cast<std::size_t>(Size), Peak, Held);
}

void BM_SfcWholeRead(benchmark::State& State) { WholeRead(State, "D0LS004Z.SFC"); }
BENCHMARK(BM_SfcWholeRead)->Unit(benchmark::kMillisecond);

void BM_P21WholeRead(benchmark::State& State) { WholeRead(State, "D0LS004Z.P21"); }
BENCHMARK(BM_P21WholeRead)->Unit(benchmark::kMillisecond);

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
    benchmark::DoNotOptimize(T.Count());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Data.size()));
}
BENCHMARK(BM_P21InstanceTable)->Unit(benchmark::kMillisecond);

void BM_P21ReadIntoDocument(benchmark::State& State) {
  ReadIntoDocument(State, Fixture("D0LS004Z.P21"), false);
}
BENCHMARK(BM_P21ReadIntoDocument)->Unit(benchmark::kMillisecond);

// The streamed read in its two steps: the first reading (tables, curves,
// where the figures and sheets stand) and the document made from it.
void BM_SfcReadSteps(benchmark::State& State) {
  const std::string Data = Fixture("D0LS004Z.SFC");
  int64_t FirstPeak = 0, FirstHeld = 0, Peak = 0, Held = 0, Doc = 0;
  for (auto _ : State) {
    std::unique_ptr<TMvkWorkData> D;
    NewDocument(D);
    const THeapWatch Heap;
    {
      sxf::TDrawing Drawing;
      sxf::TFeatureCommentFile File;
      QString Error;
      if (!File.Read(Data, Drawing, Error)) State.SkipWithError("not read");
      FirstPeak = Heap.Peak();
      FirstHeld = Heap.Held();
      TSxfReadContext Ctx;
      Ctx.Quiet = true;
      ReadSxfDrawing(Drawing, File, *D, Ctx);
      Held = Heap.Held();
    }
    Peak = Heap.Peak();
    Doc = Heap.Held();
  }
  const auto PerByte = [&Data](int64_t V) { return static_cast<double>(V) / static_cast<double>(Data.size()); };
  State.counters["first_peak"] = PerByte(FirstPeak);
  State.counters["first_held"] = PerByte(FirstHeld);
  State.counters["built_held"] = PerByte(Held);
  State.counters["peak_per_byte"] = PerByte(Peak);
  State.counters["doc_held"] = PerByte(Doc);
}
BENCHMARK(BM_SfcReadSteps)->Unit(benchmark::kMillisecond);

void BM_SfcReadHeldDrawing(benchmark::State& State) {
  ReadHeldDrawing(State, Fixture("D0LS004Z.SFC"), [](const std::string& Bytes, sxf::TDrawing& D, QString& Error) {
    return sxf::ReadFeatureCommentFile(Bytes, D, Error);
  });
}
BENCHMARK(BM_SfcReadHeldDrawing)->Unit(benchmark::kMillisecond);

void BM_P21ReadHeldDrawing(benchmark::State& State) {
  ReadHeldDrawing(State, Fixture("D0LS004Z.P21"), [](const std::string& Bytes, sxf::TDrawing& D, QString& Error) {
    return sxf::ReadAp202File(Bytes, D, Error);
  });
}
BENCHMARK(BM_P21ReadHeldDrawing)->Unit(benchmark::kMillisecond);

// What an empty document takes. A whole read makes one more to read into
// (BM_SfcWholeRead), which borrows the new document's empty lists (most of
// these bytes) rather than holding its own.
void BM_EmptyDocument(benchmark::State& State) {
  int64_t Held = 0;
  for (auto _ : State) {
    const THeapWatch Heap;
    std::unique_ptr<TMvkWorkData> Doc;
    NewDocument(Doc);
    Held = Heap.Held();
  }
  State.counters["bytes"] = static_cast<double>(Held);
}
BENCHMARK(BM_EmptyDocument);

}  // namespace

BENCHMARK_MAIN();

// Writing large drawings as DXF: the survey export the read bench reads
// (lines on 16 layers, 5% texts), with some arcs, points and polylines, at
// 1/200 on A3. Reports the time of one write and the size of the file; the
// bytes go to a device that only counts them, so the figure is the writer's
// own work and not the disk's.
#include <benchmark/benchmark.h>

#include <QIODevice>
#include <memory>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfWriter.h"
#include "platform/Cp932.h"

namespace {

// A sequential device that keeps nothing.
class TCountingDevice : public QIODevice {
 public:
  TCountingDevice() { open(QIODevice::WriteOnly); }
  qint64 Written = 0;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 Size) override {
    Written += Size;
    return Size;
  }
};

constexpr int Layers = 16;

std::unique_ptr<TMvkWorkData> MakeDrawing(int N) {
  auto Doc = std::make_unique<TMvkWorkData>("bench.mvk", "bench.mvk");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates[0] = 3;
  Doc->GroupScales.fill(20000);
  for (std::size_t k = 1; k < Doc->CharSets.size(); ++k) {
    Doc->CharSets[k].Height = 25;
    Doc->CharSets[k].Width = 25;
  }
  const std::string Room = mvk::Utf8ToCp932("部屋");
  unsigned Seed = 12345;
  auto Next = [&Seed] {
    Seed = Seed * 1103515245u + 12345u;
    return static_cast<float>(Seed % 420000u) / 1000.0f;
  };
  std::array<TMvkItems, TMvkWorkData::ListCount> Items;
  for (int i = 0; i < N; ++i) {
    const auto Layer = static_cast<uint8_t>(i % Layers);
    const auto Colour = static_cast<uint8_t>(i % 6 + 1);
    const TFPoint P{Next(), Next() * 0.7f};
    const TFPoint Q{P.X + Next() / 20, P.Y + Next() / 20};
    if (i % 20 == 0) {
      auto T = std::make_unique<TMvkText>(P, 0, 3, Room + std::to_string(i), 0.0f, P, 0, Layer, 0);
      T->FitToString(25, 0);
      Items[lkTexts].push_back(std::move(T));
    } else if (i % 20 == 1) {
      Items[lkArcs].push_back(std::make_unique<TMvkArc>(P, 0, 0.0f, 2.5f, 0.5f, 1.0f, Next() / 40, 1,
                                                        Colour, 0, Layer, 0));
    } else if (i % 20 == 2) {
      Items[lkDots].push_back(std::make_unique<TMvkDot>(P, 0, Colour, 0, Layer, 0));
    } else if (i % 20 == 3) {
      auto C = std::make_unique<TMvkCurve>(P, 0, 1, Colour, 0, Layer, 0);
      C->Add(std::make_unique<TMvkLine>(P, 0, Q, 1, Colour, 0, Layer, 0));
      C->Add(std::make_unique<TMvkLine>(Q, 0, TFPoint{Q.X, P.Y}, 1, Colour, 0, Layer, 0));
      Items[lkCurves].push_back(std::move(C));
    } else {
      Items[lkLines].push_back(std::make_unique<TMvkLine>(P, 0, Q, 1, Colour, 0, Layer, 0));
    }
  }
  for (std::size_t k = 0; k < Items.size(); ++k) Doc->Lists[k]->AppendAll(std::move(Items[k]));
  return Doc;
}

void BM_WriteDxf(benchmark::State& State) {
  const auto Doc = MakeDrawing(static_cast<int>(State.range(0)));
  qint64 Bytes = 0;
  for (auto _ : State) {
    TCountingDevice Out;
    if (!WriteDxfDrawing(Out, *Doc, TDxfWriteOptions{})) State.SkipWithError("the write failed");
    Bytes = Out.Written;
  }
  State.counters["file_MB"] = static_cast<double>(Bytes) / 1048576.0;
}

}  // namespace

BENCHMARK(BM_WriteDxf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteDxf)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

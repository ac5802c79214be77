// libFuzzer target: any bytes given to the DXF reader; what it accepts is
// written back as DXF and that file read again, which must succeed with the
// same number of entities. Nothing may crash, leak, hang, run into
// undefined behaviour or allocate without bound. tests/fixtures/dxf makes
// the seed corpus.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/MvkWorkData.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfWriter.h"

namespace {

std::unique_ptr<TMvkWorkData> NewDrawing() {
  auto Doc = std::make_unique<TMvkWorkData>("f.dxf", "/tmp/f.dxf");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates[0] = 3;
  Doc->GroupScales.fill(10000);
  return Doc;
}

int Read(const QByteArray& Bytes, TMvkWorkData& Doc) {
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  // The reader's own bound on block expansion holds here as for every caller.
  return ReadDxfDrawing(Bytes, Doc, Ctx);
}

int Total(const TMvkWorkData& Doc) {
  int N = 0;
  for (const auto& L : Doc.Lists) N += L->Count();
  return N;
}

// What the writer keeps: a DXF file holds no auxiliary points (Defpoints
// entities come in as such), and the writer names them as left out.
int KeptByWriter(const TMvkWorkData& Doc) {
  int N = 0;
  for (std::size_t k = 0; k < Doc.Lists.size(); ++k) {
    if (k == lkAuxPoints) continue;
    const TMvkList& L = *Doc.Lists[k];
    for (int i = 0; i < L.Count(); ++i) {
      const TMvkData* D = L.Item(i);
      if (D != nullptr && DxfWritesEntity(Doc, *D, {})) ++N;
    }
  }
  return N;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray Bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  auto Doc = NewDrawing();
  if (Read(Bytes, *Doc) < 0) return 0;
  QByteArray Written;
  QBuffer Out(&Written);
  Out.open(QIODevice::WriteOnly);
  if (!WriteDxfDrawing(Out, *Doc, {})) std::abort();
  auto Again = NewDrawing();
  // The reader makes no arrows and no dimensions, so everything it read that
  // the writer keeps is written as one entity (an ellipse as a polyline) and
  // comes back as one.
  if (Read(Written, *Again) != drOk || Total(*Again) != KeptByWriter(*Doc)) std::abort();
  return 0;
}

// libFuzzer target: any bytes given to the Jw_cad drawing reader, in the
// modes that read into a new document, into a drawing being merged into and
// for a preview, with whatever is read written back; and the same bytes to
// the symbol and shape-file preview readers. Nothing may crash, leak, hang,
// allocate without bound or run into undefined behaviour. The fixtures in
// tests/fixtures/jwc make a good seed corpus.

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/MvkWorkData.h"
#include "files/MvkJwcReader.h"
#include "files/MvkJwcWriter.h"
#include "files/MvkJwkReader.h"
#include "files/MvkMvzReader.h"
#include "fuzz/FuzzDrawings.h"

namespace {

void ReadAndWriteBack(std::span<const uint8_t> Bytes, int Mode) {
  auto Doc = Mode < 0 ? std::make_unique<TMvkWorkData>("f.jwc", "/tmp/f.jwc") : OpenDrawing();
  TJwcReadContext Ctx;
  if (ReadJwcDrawing(Bytes, *Doc, Mode, Ctx) != JwcReadOk) return;
  QByteArray Out;
  QBuffer Buffer(&Out);
  Buffer.open(QIODevice::WriteOnly);
  TJwcWriteContext WriteCtx;
  WriteJwcDrawing(Buffer, *Doc, WriteCtx);
}

void Preview(std::span<const uint8_t> Bytes) {
  TPreviewCharSets Kinds{};
  QString Error;
  TShapePreview Symbol;
  ReadJwkPreview(Bytes, Kinds, Symbol, Error);
  TShapePreview Shape;
  ReadMvzPreview(Bytes, Kinds, Shape, Error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::span<const uint8_t> Bytes(Data, Size);
  for (const int Mode : {JwcModeOpen, JwcModeMerge, JwcModePreview}) ReadAndWriteBack(Bytes, Mode);
  Preview(Bytes);
  return 0;
}

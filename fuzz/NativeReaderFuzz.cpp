// libFuzzer target: any bytes given to the native reader, in the modes that
// read into a new document, into a drawing being merged into, and for a
// preview; whatever is read is written back. Nothing may crash, leak, hang,
// allocate without bound or run into undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/MvkNativeReader.h"
#include "files/MvkNativeWriter.h"
#include "fuzz/FuzzDrawings.h"

namespace {

void ReadAndWriteBack(std::span<const uint8_t> Bytes, int Mode) {
  auto Doc = Mode < 0 ? std::make_unique<TMvkWorkData>("f.mvk", "/tmp/f.mvk") : OpenDrawing();
  TNativeReadContext Ctx;
  Ctx.DrawingFolder = "/tmp";
  Ctx.OlePanelWidth = 640;
  Ctx.OlePanelHeight = 480;
  if (ReadNativeDrawing(Bytes, *Doc, Mode, Ctx) != NativeReadOk) return;
  std::vector<uint8_t> Out;
  if (NativeDrawingSize(*Doc, {}) >= 0) WriteNativeDrawing(Out, *Doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::span<const uint8_t> Bytes(Data, Size);
  for (const int Mode : {NativeModeOpen, NativeModeMerge, NativeModePreview}) {
    ReadAndWriteBack(Bytes, Mode);
  }
  return 0;
}

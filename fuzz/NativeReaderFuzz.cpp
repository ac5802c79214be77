// libFuzzer target: any bytes given to the native reader, in the modes that
// read into a new document, into a drawing being merged into, and for a
// preview; whatever is read is written back. Nothing may crash, leak, hang,
// allocate without bound or run into undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkWorkData.h"
#include "files/MvkNativeReader.h"
#include "files/MvkNativeWriter.h"

namespace {

// A drawing with groups 0 to 2 in use and group 1 active, for the modes
// that add to an open drawing.
std::unique_ptr<TMvkWorkData> OpenDrawing() {
  auto Doc = std::make_unique<TMvkWorkData>("open.mvk", "/tmp/open.mvk");
  for (uint8_t g = 0; g < 3; ++g) {
    Doc->Lists[lkLines]->AppendInLayer(
        g, 0, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, 0, 0, g));
  }
  Doc->GroupStates[1] = 3;
  return Doc;
}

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

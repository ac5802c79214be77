// libFuzzer target: any bytes given to the SXF feature-comment reader, the
// STEP AP202 reader and the SXF drawing reader; what they accept is
// written back in the STEP AP202 form, which must read again without a
// damaged feature, and the drawing made of it as a feature-comment file,
// which must read again without a refused feature. The bytes are also read
// as the program reads a file, streaming a .sfc's figures and sheets.
// Nothing may crash, leak, hang, run into undefined behaviour or allocate
// without bound. tests/fixtures/sxf makes the seed corpus.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/MvkWorkData.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfWriter.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

namespace {

std::unique_ptr<TMvkWorkData> NewDrawing() {
  auto Doc = std::make_unique<TMvkWorkData>("f.sfc", "/tmp/f.sfc");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates.fill(1);
  Doc->GroupScales.fill(100);
  return Doc;
}

bool Read(std::string_view Bytes, sxf::TDrawing& Drawing, TMvkWorkData& Doc) {
  QString Error;
  // Both forms begin alike; a file is tried as the one its DATA holds.
  const bool Comments = Bytes.find("/*SXF") != std::string_view::npos;
  if (!(Comments ? sxf::ReadFeatureCommentFile(Bytes, Drawing, Error)
                 : sxf::ReadAp202File(Bytes, Drawing, Error))) {
    return false;
  }
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  // Enough for real drawings, little enough for the fuzzer's limits.
  Ctx.MaxEntities = 20000;
  ReadSxfDrawing(Drawing, Doc, Ctx);
  return true;
}

// The way the program reads a file: a .sfc's figures and sheets parsed
// again from the bytes each time they are placed.
void ReadStreamed(std::string_view Bytes) {
  auto Doc = NewDrawing();
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  Ctx.MaxEntities = 20000;
  QString Error;
  uint16_t Lists = 0;
  ReadSxfBytes(Bytes, Bytes.find("/*SXF") != std::string_view::npos, *Doc, Ctx, Error, Lists);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  ReadStreamed({reinterpret_cast<const char*>(Data), Size});
  sxf::TDrawing Drawing;
  auto Doc = NewDrawing();
  if (!Read({reinterpret_cast<const char*>(Data), Size}, Drawing, *Doc)) return 0;
  {
    sxf::TDrawing Step;
    QString Error;
    if (!sxf::ReadAp202File(sxf::WriteAp202File(Drawing, "f.p21", "now"), Step, Error) ||
        Step.BadSheetFeatures + Step.BadOtherFeatures != 0) {
      std::abort();
    }
  }
  TSxfWriteOptions Options;
  Options.AuxLines = true;
  const std::string Written =
      sxf::WriteFeatureCommentFile(BuildSxfDrawing(*Doc, Options), "f.sfc", "now");
  sxf::TDrawing Again;
  auto Back = NewDrawing();
  if (!Read(Written, Again, *Back) || Again.BadSheetFeatures + Again.BadOtherFeatures != 0 ||
      Again.UnknownFeatures != 0) {
    std::abort();
  }
  return 0;
}

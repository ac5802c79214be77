// libFuzzer target: any bytes given to the reader of every format in the
// file component's table (native, Jw_cad, DXF ...), in the open and merge
// modes, and what a reader accepts moved into the open drawing as the
// component does. Nothing may crash, leak, hang or run into undefined
// behaviour, whichever reader the bytes reach.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkFileMerge.h"
#include "fuzz/FuzzDrawings.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

void ReadWith(const TDrawingFormat& Format, const QByteArray& Bytes, int Mode) {
  QByteArray Data = Bytes;
  QBuffer Device(&Data);
  Device.open(QIODevice::ReadOnly);
  TMvkFileCtrl Ctrl;
  auto Target = OpenDrawing();
  const auto Scratch = MakeReadScratch(*Target);
  TDrawingReadJob Job(Ctrl, "/tmp/fuzz" + Format.Extension, "/tmp/", Mode, *Scratch, *Target);
  if (Format.Read(Device, Job)) CommitRead(Job, *Target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (RegisterToolFormats(), true);
  (void)Registered;
  const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data),
                                                   static_cast<qsizetype>(Size));
  for (const QString& Extension : DrawingFormatExtensions()) {
    // The backup form is the native format again.
    if (Extension == QLatin1String(".$vk")) continue;
    const TDrawingFormat* Format = FindDrawingFormat(QStringLiteral("x") + Extension);
    if (!Format || !Format->Read) continue;
    for (const int Mode : {rmOpen, rmMerge}) ReadWith(*Format, Bytes, Mode);
  }
  return 0;
}

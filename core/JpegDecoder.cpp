#include "core/JpegDecoder.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QtGlobal>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// Larger pictures are refused rather than allocated (256 MB of pixels).
constexpr uint64_t MaxJpegPixels = 64ULL * 1024 * 1024;
// A JPEG file larger than this is not read into memory.
constexpr qint64 MaxJpegFileBytes = 256LL * 1024 * 1024;
// Every 8 x 8 block of a JPEG costs at least one bit of its data, so a file
// holds at most 512 pixels per byte; beyond 4096 (with room for small
// pictures) the header lies about the size and the data is cut short. Such
// a file is refused before its pixels are allocated.
constexpr uint64_t MaxPixelsPerByte = 4096;
constexpr uint64_t PixelsAlwaysAllowed = 1024ULL * 1024;

struct TJpegErrors {
  jpeg_error_mgr Base;  // first, so libjpeg's pointer is also ours
  std::jmp_buf Escape;
  char Message[JMSG_LENGTH_MAX];
  bool EndedEarly;
};

// Everything the guarded decoder touches lives here, outside the frame that
// calls setjmp, so nothing in that frame is changed between setjmp and a
// longjmp back into it.
struct TJpegJob {
  jpeg_decompress_struct Info;
  TJpegErrors Errors;
  std::span<const uint8_t> Data;
  QImage Picture;
  QString Error;
};

void ErrorExit(j_common_ptr Info) {
  auto* Errors = reinterpret_cast<TJpegErrors*>(Info->err);
  Errors->Base.format_message(Info, Errors->Message);
  std::longjmp(Errors->Escape, 1);
}

// Warnings are silent; only the end of the data before the end of the
// picture matters, since libjpeg would fill the rest with grey.
void EmitMessage(j_common_ptr Info, int Level) {
  auto* Errors = reinterpret_cast<TJpegErrors*>(Info->err);
  if (Level < 0 && Errors->Base.msg_code == JWRN_JPEG_EOF) Errors->EndedEarly = true;
}

void OutputMessage(j_common_ptr) {}

// Inverted CMYK (as Adobe writes it) or plain CMYK to RGB.
void CmykRowToRgb(const JSAMPLE* In, QRgb* Out, JDIMENSION Width, bool Inverted) {
  for (JDIMENSION X = 0; X < Width; ++X, In += 4) {
    int C = In[0], M = In[1], Y = In[2], K = In[3];
    if (!Inverted) {
      C = 255 - C;
      M = 255 - M;
      Y = 255 - Y;
      K = 255 - K;
    }
    Out[X] = qRgb(C * K / 255, M * K / 255, Y * K / 255);
  }
}

bool ReadPixels(TJpegJob* Job) {
  jpeg_decompress_struct& Info = Job->Info;
  const bool Cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  Info.out_color_space = Cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#else
  Info.out_color_space = Cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
  const uint64_t Declared = static_cast<uint64_t>(Info.image_width) * Info.image_height;
  if (Declared > PixelsAlwaysAllowed && Declared / MaxPixelsPerByte > Job->Data.size()) {
    Job->Error = QStringLiteral("JPEG のデータが、画像の大きさに対して短すぎます。");
    return false;
  }
  jpeg_start_decompress(&Info);
  const uint64_t Pixels = static_cast<uint64_t>(Info.output_width) * Info.output_height;
  if (Pixels == 0 || Pixels > MaxJpegPixels || Info.output_components != 4) {
    Job->Error = QStringLiteral("JPEG 画像が大きすぎるか、読めない形式です。");
    return false;
  }
  Job->Picture = QImage(static_cast<int>(Info.output_width), static_cast<int>(Info.output_height),
                        QImage::Format_RGB32);
  if (Job->Picture.isNull()) {
    Job->Error = QStringLiteral("JPEG 画像を読み込むメモリが足りません。");
    return false;
  }
  // The CMYK row lives in libjpeg's own pool, freed with the decompressor.
  JSAMPARRAY CmykRow =
      Cmyk ? (*Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&Info), JPOOL_IMAGE,
                                       Info.output_width * 4, 1)
           : nullptr;
  while (Info.output_scanline < Info.output_height) {
    const int Y = static_cast<int>(Info.output_scanline);
    JSAMPROW Line = Cmyk ? CmykRow[0] : Job->Picture.scanLine(Y);
    if (jpeg_read_scanlines(&Info, &Line, 1) != 1) break;
    if (Cmyk) {
      CmykRowToRgb(CmykRow[0], reinterpret_cast<QRgb*>(Job->Picture.scanLine(Y)),
                   Info.output_width, Info.saw_Adobe_marker);
    }
  }
  jpeg_finish_decompress(&Info);
  if (Job->Errors.EndedEarly) {
    Job->Error = QStringLiteral("JPEG のデータが画像の途中で終わっています。");
    return false;
  }
  return true;
}

bool DecodeGuarded(TJpegJob* Job) {
  if (setjmp(Job->Errors.Escape)) {
    jpeg_destroy_decompress(&Job->Info);
    Job->Error = QStringLiteral("JPEG 画像として読み込めません（%1）。").arg(QString::fromLatin1(Job->Errors.Message));
    return false;
  }
  jpeg_create_decompress(&Job->Info);
  jpeg_mem_src(&Job->Info, Job->Data.data(), static_cast<unsigned long>(Job->Data.size()));
  jpeg_read_header(&Job->Info, TRUE);
  const bool Ok = ReadPixels(Job);
  jpeg_destroy_decompress(&Job->Info);
  return Ok;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> Data, QImage& Picture, QString& Error) {
  Picture = QImage();
  Error.clear();
  TJpegJob Job{};
  Job.Data = Data;
  Job.Info.err = jpeg_std_error(&Job.Errors.Base);
  Job.Errors.Base.error_exit = ErrorExit;
  Job.Errors.Base.emit_message = EmitMessage;
  Job.Errors.Base.output_message = OutputMessage;
  if (!DecodeGuarded(&Job)) {
    Error = Job.Error;
    return false;
  }
  Picture = Job.Picture;
  return true;
}

bool DecodeJpegFile(const QString& Path, QImage& Picture, QString& Error) {
  Picture = QImage();
  QFile File;
  if (!mvk::OpenRegularFile(Path, File, Error)) return false;
  return DecodeJpegFile(File, Picture, Error);
}

bool DecodeJpegFile(QFile& File, QImage& Picture, QString& Error) {
  Picture = QImage();
  QByteArray Bytes;
  if (!mvk::ReadBounded(File, MaxJpegFileBytes, Bytes, Error)) return false;
  return DecodeJpeg(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Bytes.constData()),
                                             static_cast<std::size_t>(Bytes.size())),
                    Picture, Error);
}

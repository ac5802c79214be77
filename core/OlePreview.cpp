#include "core/OlePreview.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstdint>
#include <span>
#include <string>

#include "core/OleCompoundFile.h"

namespace {

constexpr uint32_t kClipboardDib = 8;

// Pixels stored row by row as they are (BI_RGB, BI_BITFIELDS): the bytes
// hold every row. Any other compression is bounded by its pixel count.
constexpr uint32_t kUncompressed = 0, kBitFields = 3;
constexpr uint64_t kMaxCompressedPixels = uint64_t{4096} * 4096;

// Whether the pixels a header declares fit the Bytes of pixels behind it:
// the width and height are the file's words, and a few bytes that said
// 8000 x 8000 would become an image of hundreds of megabytes, kept with
// its object while the drawing is open.
bool PixelsFit(int32_t Width, int32_t Height, uint16_t BitCount, uint32_t Compression, uint64_t Bytes) {
  if (Width <= 0 || Height == 0 || Height == INT32_MIN) return false;
  const uint64_t Rows = static_cast<uint64_t>(Height < 0 ? -static_cast<int64_t>(Height) : Height);
  if (Compression != kUncompressed && Compression != kBitFields) {
    return static_cast<uint64_t>(Width) * Rows <= kMaxCompressedPixels;
  }
  const uint64_t RowBytes = (static_cast<uint64_t>(Width) * BitCount + 31) / 32 * 4;
  return RowBytes * Rows <= Bytes;
}

// A bitmap file around a device-independent bitmap, so that Qt's reader
// takes it.
QByteArray BitmapFile(std::span<const uint8_t> Dib) {
  if (Dib.size() < 40) return {};
  const uint32_t HeaderSize = OleWord(Dib, 0);
  if (HeaderSize < 40 || HeaderSize > Dib.size()) return {};
  const uint16_t BitCount = static_cast<uint16_t>(Dib[14] | (Dib[15] << 8));
  const uint32_t Compression = OleWord(Dib, 16);
  const uint32_t ColorsUsed = OleWord(Dib, 32);
  const uint64_t Palette = ColorsUsed != 0 ? ColorsUsed : BitCount <= 8 ? (1u << BitCount) : 0;
  const uint64_t Masks = Compression == 3 && HeaderSize == 40 ? 12 : 0;
  const uint64_t Offset = 14 + HeaderSize + Palette * 4 + Masks;
  const uint64_t FileSize = 14 + Dib.size();
  if (Offset > FileSize) return {};
  const auto Width = static_cast<int32_t>(OleWord(Dib, 4));
  const auto Height = static_cast<int32_t>(OleWord(Dib, 8));
  if (!PixelsFit(Width, Height, BitCount, Compression, FileSize - Offset)) return {};
  QByteArray File;
  File.reserve(static_cast<qsizetype>(FileSize));
  File.append("BM", 2);
  for (uint64_t V : {FileSize, uint64_t{0}, Offset}) {
    for (int b = 0; b < 4; ++b) File.append(static_cast<char>((V >> (8 * b)) & 0xFF));
  }
  File.append(reinterpret_cast<const char*>(Dib.data()), static_cast<qsizetype>(Dib.size()));
  return File;
}

}  // namespace

QImage OlePreviewImage(const std::vector<uint8_t>& ObjectData) {
  TOleCompoundFile File;
  std::vector<uint8_t> Pres;
  if (!File.Open(ObjectData) || !File.ReadStream(u"\x02OlePres000", Pres)) return {};
  return PresentationImage(Pres);
}

QImage PresentationImage(std::span<const uint8_t> Stream) {
  TOlePresentation P;
  if (!ReadOlePresentation(Stream, P) || P.Format != kClipboardDib) return {};
  QByteArray Bytes = BitmapFile(P.Data);
  if (Bytes.isEmpty()) return {};
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, "BMP");
  QImage Image = Reader.read();
  return Image.isNull() ? QImage() : Image.convertToFormat(QImage::Format_RGB32);
}

#include "core/PictureCache.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "core/JpegDecoder.h"
#include "core/MvkTypes.h"
#include "core/PictureTurns.h"
#include "platform/RegularFile.h"

namespace {

constexpr int MaxMetafileSide = 100000;  // pixels; beyond is a damaged header
// Failures are kept too (a missing file named many times is looked at
// once), but only this many, as they hold no picture that would free them.
constexpr std::size_t MaxEntries = 1024;

int32_t LeInt(const QByteArray& B, int At, int Bytes) {
  uint32_t V = 0;
  for (int I = Bytes - 1; I >= 0; --I) V = (V << 8) | static_cast<uint8_t>(B[At + I]);
  if (Bytes == 2) return static_cast<int16_t>(V);
  return static_cast<int32_t>(V);
}

QSize SaneSize(Extended W, Extended H) {
  const int Wi = static_cast<int>(std::lround(std::fabs(W)));
  const int Hi = static_cast<int>(std::lround(std::fabs(H)));
  if (std::fabs(W) > MaxMetafileSide || std::fabs(H) > MaxMetafileSide || Wi <= 0 || Hi <= 0)
    return QSize();
  return QSize(Wi, Hi);
}

// A metafile's own idea of its size at 96 pixels per inch: the frame of a
// placeable WMF (in its units per inch) or of an EMF (in 0.01 mm). Plain
// WMF files carry none.
QSize MetafileSize(const QString& Path) {
  QFile File;
  if (!mvk::OpenRegularFile(Path, File)) return QSize();
  const QByteArray Head = File.read(64);
  if (Head.size() >= 16 && static_cast<uint32_t>(LeInt(Head, 0, 4)) == 0x9AC6CDD7u) {
    const int PerInch = LeInt(Head, 14, 2) & 0xFFFF;
    if (PerInch == 0) return QSize();
    return SaneSize((LeInt(Head, 10, 2) - LeInt(Head, 6, 2)) * 96.0L / PerInch,
                    (LeInt(Head, 12, 2) - LeInt(Head, 8, 2)) * 96.0L / PerInch);
  }
  if (Head.size() >= 44 && LeInt(Head, 0, 4) == 1 && LeInt(Head, 40, 4) == 0x464D4520) {
    constexpr Extended PixelsPerHundredthMm = 96.0L / 2540.0L;
    return SaneSize(
        (static_cast<Extended>(LeInt(Head, 32, 4)) - LeInt(Head, 24, 4)) * PixelsPerHundredthMm,
        (static_cast<Extended>(LeInt(Head, 36, 4)) - LeInt(Head, 28, 4)) * PixelsPerHundredthMm);
  }
  return QSize();
}

int64_t PixelCount(QSize Size) { return static_cast<int64_t>(Size.width()) * Size.height(); }

// Qt refuses to decode a picture whose pixels would take more than its
// allocation limit, 128 MB unless told otherwise: a camera photo or a scan
// of 36 or 64 million pixels, which this program takes, would fail with a
// bare reader error. For the read the limit is the program's own: a picture
// of MaxPicturePixels at 8 bytes a pixel (16 bits a channel), the widest
// form Qt decodes into before it becomes 32-bit pixels. Other readers keep
// Qt's limit.
constexpr int PictureReaderLimitMb = static_cast<int>(MaxPicturePixels * 8 / (1024 * 1024));

QImage ReadWithQt(QImageReader& Reader, QString& Error) {
  const int Before = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(std::max(Before, PictureReaderLimitMb));
  QImage Loaded = Reader.read();
  QImageReader::setAllocationLimit(Before);
  if (Loaded.isNull()) Error = QStringLiteral("画像として読み込めません（%1）。").arg(Reader.errorString());
  return Loaded;
}

TPictureFile TooLarge(QSize Size) {
  TPictureFile File;
  File.NaturalSize = Size;
  File.TooLarge = true;
  File.Error = QStringLiteral("画像が大きすぎます。");
  return File;
}

TPictureFile DecodePictureFile(const QString& Path) {
  TPictureFile File;
  const QString Ext = QFileInfo(Path).suffix().toLower();
  if (Ext == u"wmf" || Ext == u"emf") {
    File.Metafile = true;
    File.NaturalSize = MetafileSize(Path);
    File.Error = QStringLiteral("メタファイルはこの環境では表示できません。");
    return File;
  }
  // Qt's reader would open a named pipe or a device itself and wait on it
  // for ever: it reads only the file the check opened.
  mvk::TRegularFile Opened;
  QImageReader Reader;
  if (!mvk::OpenImageFile(Path, Opened, Reader, File.Error)) return File;
  // The header tells the size before anything is decoded.
  if (const QSize Declared = Reader.size(); Declared.isValid() && PixelCount(Declared) > MaxPicturePixels) {
    return TooLarge(Declared);
  }
  QImage Loaded;
  if (Ext == u"jpg" || Ext == u"jpeg") {
    Opened.seek(0);
    DecodeJpegFile(Opened, Loaded, File.Error);
  } else {
    Loaded = ReadWithQt(Reader, File.Error);
  }
  // A header that named no size (or a smaller one) is not trusted either.
  if (!Loaded.isNull() && PixelCount(Loaded.size()) > MaxPicturePixels) return TooLarge(Loaded.size());
  if (Loaded.isNull()) return File;
  File.Pixels = ToPixelStore(Loaded);
  File.NaturalSize = File.Pixels.size();
  File.Error.clear();
  return File;
}

// A file is the same while its path, size and time of change are.
using TPictureKey = std::tuple<QString, qint64, qint64>;

std::map<TPictureKey, TPictureFile>& Cache() {
  static std::map<TPictureKey, TPictureFile> Entries;
  return Entries;
}

// Entries whose pixels no picture holds any more go; so do all failures
// once there are too many entries.
void Prune() {
  auto& Entries = Cache();
  const bool TooMany = Entries.size() > MaxEntries;
  std::erase_if(Entries, [TooMany](const auto& Entry) {
    const QImage& Pixels = Entry.second.Pixels;
    return Pixels.isNull() ? TooMany : Pixels.isDetached();
  });
}

}  // namespace

TPictureFile LoadPictureFile(const QString& Path) {
  Prune();
  const QFileInfo Info(Path);
  const TPictureKey Key{Path, Info.size(), Info.exists() ? Info.lastModified().toMSecsSinceEpoch() : -1};
  auto& Entries = Cache();
  if (const auto Found = Entries.find(Key); Found != Entries.end()) return Found->second;
  TPictureFile File = DecodePictureFile(Path);
  Entries.emplace(Key, File);
  return File;
}

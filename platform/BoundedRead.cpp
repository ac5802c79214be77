/*
 * Reads a device or file into memory under a byte limit and words every refusal as Japanese text.
 * A path is opened first and then read like any device. A reader that takes a file whole gets a
 * mapping if one can be made, and otherwise a copy made by the same bounded read. Either way one
 * pointer and length describe the bytes, and a refusal leaves them null and zero with the reason
 * set.
 */
#include "platform/BoundedRead.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <new>

#include "platform/MappedFile.h"
#include "platform/RegularFile.h"
#include "platform/SafeSaveFileErrors.h"

namespace mvk {

namespace {

// What one read asks for: a file grows in memory no faster than this
// beyond what it holds.
constexpr qint64 kPiece = qint64{1} << 20;

QString OutOfMemory(qint64 Size) {
  return QStringLiteral("メモリが足りないため読み込めません（ファイルの大きさ %1）。").arg(ByteSizeText(Size));
}

QString ReadFailed() { return FileDeviceErrorText(QFileDevice::ReadError); }

}  // namespace

QString ByteSizeText(qint64 Bytes) {
  if (Bytes < 1024) return QStringLiteral("%1 バイト").arg(Bytes);
  static const char* const Units[] = {"KB", "MB", "GB", "TB", "PB"};
  long double Value = static_cast<long double>(Bytes) / 1024;
  std::size_t Unit = 0;
  // 12800 bytes give 12.5 and stay in KB; 10737418240 pass 10485760 and 10240 to reach 10 GB, the
  // ".0" being cut below.
  while (Value >= 1024 && Unit + 1 < std::size(Units)) {
    Value /= 1024;
    ++Unit;
  }
  // One decimal below a hundred, where it says something; none when it is
  // a whole number.
  QString Number = QString::number(static_cast<double>(Value), 'f', Value < 100 ? 1 : 0);
  if (Number.endsWith(QLatin1String(".0"))) Number.chop(2);
  return Number + QLatin1Char(' ') + QLatin1String(Units[Unit]);
}

QString FileTooLargeText(qint64 Size, qint64 MaxBytes) {
  if (Size < 0) {
    return QStringLiteral("ファイルが大きすぎます（読み込めるのは %1 までです）。").arg(ByteSizeText(MaxBytes));
  }
  // A size just past the bound would read as the bound itself.
  QString Named = ByteSizeText(Size);
  // With a limit of 268435456, a size of 268435457 also comes out as "256 MB", so it is named as
  // "268,435,457 バイト".
  if (Named == ByteSizeText(MaxBytes)) Named = QLocale(QLocale::Japanese, QLocale::Japan).toString(Size) + QStringLiteral(" バイト");
  return QStringLiteral("ファイルが大きすぎます（%1。読み込めるのは %2 までです）。").arg(Named, ByteSizeText(MaxBytes));
}

bool ReadBounded(QIODevice& Device, qint64 MaxBytes, QByteArray& Bytes, QString& Reason) {
  Bytes.clear();
  const bool Sized = !Device.isSequential();
  // A sequential device has no size to ask for: -1 passes the check below, and the limit itself
  // becomes the amount wanted.
  const qint64 Size = Sized ? std::max<qint64>(Device.size() - Device.pos(), 0) : -1;
  if (Size > MaxBytes) {
    Reason = FileTooLargeText(Size, MaxBytes);
    return false;
  }
  // A file is read to the size it had and one byte beyond, which it has
  // only when it grew meanwhile.
  const qint64 Want = Sized ? Size : MaxBytes;
  try {
    Bytes.reserve(static_cast<qsizetype>(std::min(Want, kPiece) + 1));
    while (Bytes.size() <= Want) {
      const qsizetype At = Bytes.size();
      // For a file of 3 MiB this asks for three pieces of 1 MiB and then for a single byte, whose
      // absence ends the loop.
      const qint64 Piece = std::min<qint64>(kPiece, Want + 1 - At);
      Bytes.resize(At + static_cast<qsizetype>(Piece));
      const qint64 Got = Device.read(Bytes.data() + At, Piece);
      if (Got < 0) {
        Bytes.clear();
        Reason = ReadFailed();
        return false;
      }
      // A short read is no error: the unused room is cut off and the next round goes on from
      // there.
      Bytes.resize(At + static_cast<qsizetype>(Got));
      if (Got == 0) break;
    }
  } catch (const std::bad_alloc&) {
    Bytes = QByteArray();
    Reason = OutOfMemory(Size);
    return false;
  }
  if (Bytes.size() > Want) {
    Bytes.clear();
    Reason = Sized ? QString::fromUtf8(FileChangedWhileReadText) : FileTooLargeText(-1, MaxBytes);
    return false;
  }
  return true;
}

bool ReadBoundedFile(const QString& Path, qint64 MaxBytes, QByteArray& Bytes, QString& Reason) {
  Bytes.clear();
  QFile File;
  return OpenRegularFile(Path, File, Reason) && ReadBounded(File, MaxBytes, Bytes, Reason);
}

TFileBytes::TFileBytes(QIODevice& Device, qint64 MaxBytes) {
  auto* File = qobject_cast<QFileDevice*>(&Device);
  if (File == nullptr || File->isSequential()) {
    if (ReadBounded(Device, MaxBytes, Copy, Why)) {
      // The pointer leads into Copy's own buffer, so Copy must not be altered while this object
      // lives.
      Data = reinterpret_cast<const std::uint8_t*>(Copy.constData());
      Size = static_cast<std::size_t>(Copy.size());
    }
    return;
  }
  const qint64 Start = File->pos();
  const qint64 Length = std::max<qint64>(File->size() - Start, 0);
  if (Length > MaxBytes) {
    Why = FileTooLargeText(Length, MaxBytes);
    return;
  }
  // An empty file is accepted with no bytes; a mapping of zero length cannot be made.
  if (Length == 0) return;
  Map = std::make_unique<TMappedFile>(*File, Start, Length);
  if (Map->Data()) {
    Data = Map->Data();
    Size = Map->Size();
    // Mapping does not move the position, so it is set to the end, where reading would have left
    // it.
    File->seek(Start + Length);
    return;
  }
  Map.reset();
  if (Length > kUnmappedReadBytes) {
    Why = OutOfMemory(Length);
    return;
  }
  if (ReadBounded(Device, MaxBytes, Copy, Why)) {
    Data = reinterpret_cast<const std::uint8_t*>(Copy.constData());
    Size = static_cast<std::size_t>(Copy.size());
  }
}

// Defined here because the unique_ptr needs the complete TMappedFile to delete it.
TFileBytes::~TFileBytes() = default;

QByteArray TFileBytes::View() const {
  return Size == 0 ? QByteArray()
                   : QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
}

TMappedFile* TFileBytes::Mapped() const { return Map.get(); }

// Bytes that were copied cannot change under the reader, so without a mapping the answer is true.
bool TFileBytes::Unchanged() const { return !Map || Map->Unchanged(); }

}  // namespace mvk

#pragma once
// Reading a file whose size nobody promised. A file under a drawing's or a
// list's name may be 10 GB of nothing, or grow while it is read because
// another program writes it; reading it whole would take the memory of the
// whole machine before a byte of it is looked at, and under a memory limit
// end the program with every open drawing. Here the size is looked at
// before anything is read, a file larger than its kind ever is is refused
// with its size named, the bytes come in pieces up to the size seen at the
// start, and a file that grew meanwhile is refused.
//
// Readers that take a file whole (the drawing formats) get its bytes mapped
// (TFileBytes): nothing is copied and the system pages them in as they are
// read. Where the system will not map the file (a memory limit, too many
// files being read at once) only a small file is read into memory instead;
// a large one is refused, since the memory the mapping was refused would
// be refused to a copy too.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QIODevice;

namespace mvk {

class TMappedFile;

// A number of bytes as the user reads it: "512 バイト", "12.5 KB", "256 MB",
// "10 GB".
QString ByteSizeText(qint64 Bytes);

// Why a file of Size bytes is refused where at most MaxBytes are read
// (Size below 0: the file passed MaxBytes while it was read).
QString FileTooLargeText(qint64 Size, qint64 MaxBytes);

// What Device holds from its position into Bytes, at most MaxBytes: the
// size first, then pieces. False with Reason (Japanese) when the file is
// larger, grew while it was read, or a read failed; Bytes is then empty.
bool ReadBounded(QIODevice& Device, qint64 MaxBytes, QByteArray& Bytes, QString& Reason);

// Path opened through the one file check (platform/RegularFile.h) and read
// whole as ReadBounded reads.
bool ReadBoundedFile(const QString& Path, qint64 MaxBytes, QByteArray& Bytes, QString& Reason);

// The most a file that cannot be mapped is read into memory.
inline constexpr qint64 kUnmappedReadBytes = qint64{64} << 20;

// The rest of a device for a reader that takes it whole: mapped when it is
// a file the system maps, else read as above when small. A refused device
// has no bytes and says why. The device is left at its end.
class TFileBytes {
 public:
  TFileBytes(QIODevice& Device, qint64 MaxBytes);
  ~TFileBytes();
  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;

  bool Ok() const { return Why.isEmpty(); }
  const QString& Refusal() const { return Why; }
  std::span<const std::uint8_t> Bytes() const { return {Data, Size}; }
  // The bytes as a QByteArray that does not own them: valid while this is.
  QByteArray View() const;
  // The mapping, for a reader that gives back the pages it passed or
  // refuses what changed under it; null when the bytes were read.
  TMappedFile* Mapped() const;
  // False when the mapped file was changed, cut short or replaced while it
  // was read: the reader refuses what it made of the bytes.
  bool Unchanged() const;

 private:
  std::unique_ptr<TMappedFile> Map;
  QByteArray Copy;
  QString Why;
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
};

}  // namespace mvk

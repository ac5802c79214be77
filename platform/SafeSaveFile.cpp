#include "platform/SafeSaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace mvk {

// The first write error of a checked device.
class TWriteGuard {
 public:
  virtual ~TWriteGuard() = default;
  bool Failed() const { return !FirstError.isEmpty(); }
  const QString& FirstErrorText() const { return FirstError; }

 protected:
  QString FirstError;
};

namespace {

// The reason of the last failed call: errno when the call left one, else
// the device's own text. Read before anything else can change either.
QString ReasonOf(int Errno, const QFileDevice& File) {
  return Errno != 0 ? SystemErrorText(Errno) : File.errorString();
}

// A file device whose writes either take every byte or fail. Qt's file
// engine returns a short count without an error when the disk fills in the
// middle of a write; asking again for the rest brings out the real error,
// which is kept until Commit looks at it.
template <class TBase>
class TCheckedFile : public TBase, public TWriteGuard {
 public:
  using TBase::TBase;

 protected:
  qint64 writeData(const char* Data, qint64 Len) override {
    qint64 Written = 0;
    while (Written < Len) {
      errno = 0;
      const qint64 N = TBase::writeData(Data + Written, Len - Written);
      if (N <= 0) {
        const int Errno = errno;
        if (FirstError.isEmpty()) FirstError = ReasonOf(Errno, *this);
        return -1;
      }
      Written += N;
    }
    return Len;
  }
};

using TCheckedSaveFile = TCheckedFile<QSaveFile>;
using TCheckedPlainFile = TCheckedFile<QFile>;

// stat of an existing target; false when there is none.
bool StatTarget(const QString& FileName, struct stat& Info) {
  const QByteArray Native = QFile::encodeName(FileName);
  return ::stat(Native.constData(), &Info) == 0;
}

}  // namespace

QString SystemErrorText(int Errno) {
  switch (Errno) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限を超えました。");
    case EACCES:
    case EPERM: return QStringLiteral("書き込む権限がありません。");
    case EROFS: return QStringLiteral("読み取り専用の場所には書き込めません。");
    case ENOENT: return QStringLiteral("フォルダが見つかりません。");
    case ENOTDIR: return QStringLiteral("フォルダの名前が正しくありません。");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます。");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
    default: return QString::fromLocal8Bit(std::strerror(Errno));
  }
}

TSafeSaveFile::TSafeSaveFile(const QString& FileName) : Target(FileName) {}

TSafeSaveFile::~TSafeSaveFile() {
  if (!Done) Cancel();
}

bool TSafeSaveFile::Open() {
  Error.clear();
  struct stat Info {};
  if (StatTarget(Target, Info) && !S_ISREG(Info.st_mode)) {
    if (!S_ISCHR(Info.st_mode)) return Fail(QStringLiteral("通常のファイルではないため書き込めません。"));
    Direct = true;
  }
  if (Direct) {
    auto Plain = std::make_unique<TCheckedPlainFile>(Target);
    Guard = Plain.get();
    File = std::move(Plain);
  } else {
    auto Save = std::make_unique<TCheckedSaveFile>(Target);
    Guard = Save.get();
    File = std::move(Save);
  }
  errno = 0;
  const QIODevice::OpenMode Mode =
      Direct ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly;
  if (!File->open(Mode)) {
    int Errno = errno;
    // QSaveFile refuses a read-only target itself, without an errno.
    const QFileInfo Info(Target);
    if (Errno == 0 && Info.exists() && !Info.isWritable()) Errno = EACCES;
    return Fail(ReasonOf(Errno, *File));
  }
  return true;
}

QIODevice& TSafeSaveFile::Device() { return *File; }

bool TSafeSaveFile::Commit() {
  if (!File || !File->isOpen()) return Fail(QStringLiteral("ファイルが開かれていません。"));
  if (Guard->Failed()) return Fail(Guard->FirstErrorText());
  errno = 0;
  if (!File->flush() || Guard->Failed()) {
    const int Errno = errno;
    return Fail(Guard->Failed() ? Guard->FirstErrorText() : ReasonOf(Errno, *File));
  }
  // Data the system accepted may still fail on its way to the disk (quota,
  // delayed allocation, network folders); fsync says so. Devices and some
  // file systems cannot sync and say EINVAL, which is no failure.
  errno = 0;
  if (::fsync(File->handle()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
    return Fail(SystemErrorText(errno));
  }
  if (Direct) {
    File->close();
    Done = true;
    return true;
  }
  errno = 0;
  if (!static_cast<QSaveFile&>(*File).commit()) return Fail(ReasonOf(errno, *File));
  Done = true;
  return true;
}

QString TSafeSaveFile::WriteError() const { return Guard ? Guard->FirstErrorText() : QString(); }

void TSafeSaveFile::Cancel() {
  if (!File) return;
  if (!Direct && File->isOpen()) static_cast<QSaveFile&>(*File).cancelWriting();
  Guard = nullptr;
  File.reset();  // an uncommitted QSaveFile removes its temporary file
  Done = true;
}

bool TSafeSaveFile::Fail(const QString& Reason) {
  // The reason is taken before cancelling, which replaces the device's
  // error with its own.
  Error = Reason;
  Cancel();
  return false;
}

bool SaveFileContents(const QString& FileName, const QByteArray& Data, QString* Error) {
  TSafeSaveFile File(FileName);
  const bool Ok = File.Open() && (File.Device().write(Data), File.Commit());
  if (!Ok && Error) *Error = File.ErrorString();
  return Ok;
}

}  // namespace mvk

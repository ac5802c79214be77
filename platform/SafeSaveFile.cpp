#include "platform/SafeSaveFile.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>

#include "platform/RegularFile.h"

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
// the kind of the device's error (its own text is English). Read before
// anything else can change either.
QString ReasonOf(int Errno, const QFileDevice& File) {
  return Errno != 0 ? SystemErrorText(Errno) : FileDeviceErrorText(File.error());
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

using TCheckedPlainFile = TCheckedFile<QFile>;

// Where the bytes go: through symbolic links to the file they name, so that
// replacing the file keeps a link a link. The write check has refused a
// link to nowhere and a loop.
QString FollowLinks(const QString& FileName) {
  QFileInfo Info(FileName);
  for (int Depth = 0; Depth < 128 && Info.isSymLink(); ++Depth) Info.setFile(Info.symLinkTarget());
  return Info.isSymLink() ? FileName : Info.absoluteFilePath();
}

// A name for the temporary file beside Final, short whatever Final's length:
// the usual "name.XXXXXX" does not fit beside a name near the system's
// limit, and such a file could be written once but never replaced.
QString TemporaryNameBeside(const QString& Final) {
  const quint64 Tag = QRandomGenerator::global()->generate64();
  return QFileInfo(Final).absolutePath() + QStringLiteral("/~mvk") + QString::number(Tag, 36) +
         QStringLiteral(".tmp");
}

bool IsTemporaryName(const QString& Name) {
  static const QRegularExpression Pattern(QStringLiteral("^~mvk[0-9a-z]{1,13}\\.tmp$"));
  return Pattern.match(Name).hasMatch();
}

// A temporary file is stale when no save holds it: each save keeps an
// exclusive lock on its temporary file from its creation until the rename,
// and the system lets the lock go with the process however it ends. The
// age covers the moment between the file's creation and its lock.
constexpr qint64 kStaleAfterSeconds = 60;

bool RemoveIfStale(const QString& Path) {
  const QByteArray Native = QFile::encodeName(Path);
  const int Handle = ::open(Native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (Handle < 0) return false;
  struct stat Info {};
  bool Stale = ::fstat(Handle, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == ::geteuid() &&
               QDateTime::currentSecsSinceEpoch() - Info.st_mtim.tv_sec >= kStaleAfterSeconds &&
               ::flock(Handle, LOCK_EX | LOCK_NB) == 0;
  // Removed while it is locked, so that no save can take it up meanwhile.
  if (Stale) Stale = ::unlink(Native.constData()) == 0;
  ::close(Handle);
  return Stale;
}

// Whether the last part of FileName is longer than its folder's file system
// allows. A folder that cannot be asked (missing, not a folder) is left to
// the open, which says what is wrong with it.
bool NameTooLongFor(const QString& FileName) {
  const QFileInfo Info(FileName);
  const QByteArray Folder = QFile::encodeName(Info.absolutePath());
  errno = 0;
  const long Limit = ::pathconf(Folder.constData(), _PC_NAME_MAX);
  return Limit > 0 && QFile::encodeName(Info.fileName()).size() > Limit;
}

}  // namespace

TSafeSaveFile::TSafeSaveFile(const QString& FileName) : Target(FileName) {}

TSafeSaveFile::~TSafeSaveFile() {
  if (!Done) Cancel();
}

bool TSafeSaveFile::Open() {
  Error.clear();
  QString Reason;
  if (!CheckWriteTarget(Target, Reason)) return Fail(Reason);
  return OpenTemporary();
}

bool TSafeSaveFile::OpenTemporary() {
  Final = FollowLinks(Target);
  const QFileInfo Existing(Final);
  // A file the user made read-only is not replaced, although its folder
  // would allow it.
  if (Existing.exists() && !Existing.isWritable()) return Fail(SystemErrorText(EACCES));
  // The temporary name is short, so a name the folder cannot hold would
  // only be refused by the rename, after the whole drawing was written.
  if (NameTooLongFor(Final)) return Fail(SystemErrorText(ENAMETOOLONG));
  RemoveStaleSaveTemporaries(QFileInfo(Final).absolutePath());
  // Another save may have drawn the same name: draw again.
  for (int Try = 0; Try < 8; ++Try) {
    auto Temp = std::make_unique<TCheckedPlainFile>(TemporaryNameBeside(Final));
    errno = 0;
    // Until it has the old file's permissions nobody else may read it; a
    // new file gets the user's usual ones.
    const bool Opened =
        Existing.exists()
            ? Temp->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            : Temp->open(QIODevice::WriteOnly | QIODevice::NewOnly);
    const int Errno = errno;
    if (!Opened && Errno == EEXIST) continue;
    if (!Opened) return Fail(ReasonOf(Errno, *Temp));
    if (Existing.exists()) Temp->setPermissions(Existing.permissions());
    ::flock(Temp->handle(), LOCK_EX | LOCK_NB);
    Temporary = Temp->fileName();
    Guard = Temp.get();
    File = std::move(Temp);
    return true;
  }
  return Fail(SystemErrorText(EEXIST));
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
  // Renamed before it is closed: the lock that tells the temporary file
  // from a stale one lasts until it has the target's name.
  if (!ReplaceTarget()) return false;
  File->close();
  if (!SyncFolder()) return false;
  Done = true;
  return true;
}

// The new name lives in the folder: until the folder itself reaches the
// disk, a power loss after the save can bring the old file back under it.
// A folder that cannot be opened for reading (write and search permission
// only) or a file system that cannot sync folders has nothing to sync.
bool TSafeSaveFile::SyncFolder() {
  const QByteArray Folder = QFile::encodeName(QFileInfo(Final).absolutePath());
  const int Fd = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return true;
  errno = 0;
  const bool Synced = ::fsync(Fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
  const int Errno = errno;
  ::close(Fd);
  return Synced || Fail(SystemErrorText(Errno));
}

// The complete temporary file takes the target's name in one step: a
// reader sees the old file or the new one, never a part.
bool TSafeSaveFile::ReplaceTarget() {
  const QByteArray From = QFile::encodeName(Temporary);
  const QByteArray To = QFile::encodeName(Final);
  if (::rename(From.constData(), To.constData()) != 0) return Fail(SystemErrorText(errno));
  Temporary.clear();
  return true;
}

QString TSafeSaveFile::WriteError() const { return Guard ? Guard->FirstErrorText() : QString(); }

void TSafeSaveFile::Cancel() {
  Guard = nullptr;
  File.reset();
  if (!Temporary.isEmpty()) QFile::remove(Temporary);
  Temporary.clear();
  Done = true;
}

bool TSafeSaveFile::Fail(const QString& Reason) {
  // The reason is taken before cancelling, which replaces the device's
  // error with its own.
  Error = Reason;
  Cancel();
  return false;
}

int RemoveStaleSaveTemporaries(const QString& Folder) {
  if (Folder.isEmpty()) return 0;
  const QDir Dir(Folder);
  int Removed = 0;
  for (const QString& Name : Dir.entryList({QStringLiteral("~mvk*.tmp")}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (IsTemporaryName(Name) && RemoveIfStale(Dir.filePath(Name))) ++Removed;
  }
  return Removed;
}

bool SaveFileContents(const QString& FileName, const QByteArray& Data, QString* Error) {
  TSafeSaveFile File(FileName);
  const bool Ok = File.Open() && (File.Device().write(Data), File.Commit());
  if (!Ok && Error) *Error = File.ErrorString();
  return Ok;
}

}  // namespace mvk

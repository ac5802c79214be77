#include "platform/RegularFile.h"

#include <cerrno>

#include "platform/SafeSaveFileErrors.h"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif


namespace mvk {

bool OpenRegularFile(const QString& Path, QFile& File, QString& Reason) {
#if defined(__unix__)
  // Without blocking: the open of a named pipe would wait for a writer.
  const int Handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Handle < 0) {
    Reason = SystemErrorText(errno);
    return false;
  }
  struct stat Info {};
  if (fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    ::close(Handle);
    Reason = QStringLiteral("通常のファイルではありません");
    return false;
  }
  fcntl(Handle, F_SETFL, fcntl(Handle, F_GETFL) & ~O_NONBLOCK);
  if (!File.open(Handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(Handle);
    Reason = QStringLiteral("ファイルを開けません");
    return false;
  }
  return true;
#else
  File.setFileName(Path);
  if (File.open(QIODevice::ReadOnly)) return true;
  Reason = QStringLiteral("ファイルを開けません");
  return false;
#endif
}

bool OpenRegularFile(const QString& Path, QFile& File) {
  QString Reason;
  return OpenRegularFile(Path, File, Reason);
}

bool TRegularFile::Open(const QString& Path, QString& Reason) {
  Name = Path;
  return OpenRegularFile(Path, *this, Reason);
}

QString TRegularFile::fileName() const { return Name.isEmpty() ? QFile::fileName() : Name; }

}  // namespace mvk

#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>

#include "platform/SafeSaveFile.h"
#include "platform/SafeSaveFileErrors.h"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mvk {

namespace {

#if defined(__unix__)
// Whether the user the program runs as may: with its effective identity,
// as the open itself will ask, not the real one access() goes by.
bool MayAccess(const QByteArray& Native, int Mode) {
  return ::faccessat(AT_FDCWD, Native.constData(), Mode, AT_EACCESS) == 0;
}
#endif

QString NotRegularFile() { return QStringLiteral("通常のファイルではありません"); }
QString LinkLeadsNowhere() { return QStringLiteral("リンク先のファイルが見つかりません。"); }

#if defined(__unix__)
// Whether the folder a new file of Path would go into is there to take it.
bool FolderTakesNewFile(const QString& Path, QString& Reason) {
  const QByteArray Folder = QFile::encodeName(QFileInfo(Path).absolutePath());
  struct stat Info {};
  if (::stat(Folder.constData(), &Info) != 0) {
    Reason = SystemErrorText(errno);
    return false;
  }
  if (!S_ISDIR(Info.st_mode)) {
    Reason = SystemErrorText(ENOTDIR);
    return false;
  }
  if (!MayAccess(Folder, W_OK | X_OK)) {
    Reason = SystemErrorText(errno);
    return false;
  }
  return true;
}

bool IsLink(const QByteArray& Native) {
  struct stat Info {};
  return ::lstat(Native.constData(), &Info) == 0 && S_ISLNK(Info.st_mode);
}

// A loop of links met on the way to Native: in the name's own link, or in
// one of the folders before it.
QString LinkLoop(const QByteArray& Native) {
  return IsLink(Native) ? QStringLiteral("ファイルのリンクが循環しています。") : SystemErrorText(ELOOP);
}
#endif

}  // namespace

QString ReadRefusal(const QString& Path, int Errno) {
#if defined(__unix__)
  switch (Errno) {
    case EACCES:
    case EPERM: return QStringLiteral("読み込む権限がありません。");
    case ENXIO:
    case ENODEV: return NotRegularFile();
    case ELOOP: return LinkLoop(QFile::encodeName(Path));
    case ENOENT: {
      if (IsLink(QFile::encodeName(Path))) return LinkLeadsNowhere();
      const QFileInfo Folder(QFileInfo(Path).absolutePath());
      return Folder.isDir() ? QStringLiteral("ファイルが見つかりません。") : SystemErrorText(ENOENT);
    }
    default: return SystemErrorText(Errno);
  }
#else
  Q_UNUSED(Path);
  return SystemErrorText(Errno);
#endif
}

bool OpenRegularFile(const QString& Path, QFile& File, QString& Reason) {
#if defined(__unix__)
  // Without blocking: the open of a named pipe would wait for a writer.
  const int Handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Handle < 0) {
    Reason = ReadRefusal(Path, errno);
    return false;
  }
  struct stat Info {};
  if (fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    ::close(Handle);
    Reason = NotRegularFile();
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
  if (!QFileInfo(Path).isFile()) {
    Reason = NotRegularFile();
    return false;
  }
  if (File.open(QIODevice::ReadOnly)) return true;
  Reason = QStringLiteral("ファイルを開けません");
  return false;
#endif
}

bool OpenRegularFile(const QString& Path, QFile& File) {
  QString Reason;
  return OpenRegularFile(Path, File, Reason);
}

bool CheckWriteTarget(const QString& Path, QString& Reason) {
#if defined(__unix__)
  const QByteArray Native = QFile::encodeName(Path);
  struct stat Info {};
  if (::stat(Native.constData(), &Info) != 0) {
    const int Errno = errno;
    if (Errno == ELOOP) {
      Reason = LinkLoop(Native);
      return false;
    }
    if (Errno != ENOENT) {
      Reason = SystemErrorText(Errno);
      return false;
    }
    // A link to nowhere would make a file somewhere the user did not name.
    if (IsLink(Native)) {
      Reason = LinkLeadsNowhere();
      return false;
    }
    return FolderTakesNewFile(Path, Reason);
  }
  if (S_ISDIR(Info.st_mode)) {
    Reason = SystemErrorText(EISDIR);
    return false;
  }
  if (!S_ISREG(Info.st_mode)) {
    Reason = QStringLiteral("通常のファイルではないため書き込めません。");
    return false;
  }
  if (!MayAccess(Native, W_OK)) {
    Reason = SystemErrorText(errno);
    return false;
  }
  return true;
#else
  const QFileInfo Info(Path);
  if (Info.exists() && !Info.isFile()) {
    Reason = QStringLiteral("通常のファイルではないため書き込めません。");
    return false;
  }
  return true;
#endif
}

bool TRegularFile::Open(const QString& Path, QString& Reason) {
  Name = Path;
  return OpenRegularFile(Path, *this, Reason);
}

QString TRegularFile::fileName() const { return Name.isEmpty() ? QFile::fileName() : Name; }

bool OpenImageFile(const QString& Path, TRegularFile& File, QImageReader& Reader, QString& Reason) {
  if (!File.Open(Path, Reason)) return false;
  // The reader asks the file's name for its extension, the first guess at
  // the format; the contents decide where the name is wrong.
  Reader.setDevice(&File);
  return true;
}

QImage ReadImageFile(const QString& Path, QString& Reason) {
  TRegularFile File;
  QImageReader Reader;
  if (!OpenImageFile(Path, File, Reader, Reason)) return QImage();
  const QImage Image = Reader.read();
  if (Image.isNull()) Reason = QStringLiteral("画像として読み込めません。");
  return Image;
}

bool SaveImageFile(const QImage& Image, const QString& Path, const char* Format, QString& Reason) {
  if (!CheckWriteTarget(Path, Reason)) return false;
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&Buffer, Format)) {
    Reason = QStringLiteral("画像を書き込めません。");
    return false;
  }
  return SaveFileContents(Path, Bytes, &Reason);
}

}  // namespace mvk

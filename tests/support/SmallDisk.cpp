/*
 * Mounts a size-limited tmpfs over a temporary directory, so that writes under Path() run out of
 * room early. Callers check Mounted() first: without the mount the same paths lie on the ordinary
 * file system.
 */
#include "tests/support/SmallDisk.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QByteArray>
#include <QFile>

TSmallDisk::TSmallDisk(int KiloBytes) {
  if (!Dir.isValid()) return;
  const QByteArray Target = QFile::encodeName(Dir.path());
  const QByteArray Options = "size=" + QByteArray::number(KiloBytes) + "k";
  IsMounted = ::mount("tmpfs", Target.constData(), "tmpfs", 0, Options.constData()) == 0;
}

TSmallDisk::~TSmallDisk() {
  // Runs before Dir's own destructor removes the directory; MNT_DETACH lets the unmount succeed
  // even while a file is open.
  if (IsMounted) ::umount2(QFile::encodeName(Dir.path()).constData(), MNT_DETACH);
}

QString TSmallDisk::Path(const QString& Name) const { return Dir.filePath(Name); }

qint64 TSmallDisk::FreeBytes() const {
  struct statvfs Info {};
  if (::statvfs(QFile::encodeName(Dir.path()).constData(), &Info) != 0) return -1;
  return static_cast<qint64>(Info.f_bavail) * static_cast<qint64>(Info.f_frsize);
}

void TSmallDisk::FillLeaving(qint64 Leave) const {
  QFile Filler(Path(QStringLiteral("filler")));
  if (!Filler.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QByteArray Block(1024, 'f');
  while (FreeBytes() >= Leave) {
    // Flushed block by block, since FreeBytes cannot see data still in QFile's buffer.
    if (Filler.write(Block) != Block.size() || !Filler.flush()) break;
  }
}

/*
 * Searches a folder tree for shape folders of one kind, stores the result in a cache file and
 * converts between paths and their components. ScanShapeFolders normalises the root and runs one
 * TShapeScanner, whose recursive Scan collects hits, the visit count and the cancel flag in a
 * shared Result. The recursion relies on folder strings ending with '/', both to build child paths
 * and to compare them with the mount points. A cancelled search still returns what it had found so
 * far.
 */
#include "browsers/ShapeFolderScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include "platform/Cp932.h"
#include "platform/StoredLines.h"
#include "platform/SafeSaveFile.h"
#include "platform/RegularFile.h"

namespace {

QString WithSlash(const QString& P) { return P.endsWith(QLatin1Char('/')) ? P : P + QLatin1Char('/'); }

class TShapeScanner {
 public:
  TShapeScanner(int Kind, const TScanProgress& Progress) : Kind(Kind), Progress(Progress) {
    // Stored with a trailing slash because Scan looks up child paths in that form; a root path
    // without it would not match.
    for (const QStorageInfo& V : QStorageInfo::mountedVolumes()) MountPoints.insert(WithSlash(V.rootPath()));
  }

  // Folder must end with '/'. The start folder has depth 0, so a folder at depth 24 is still
  // listed and one at depth 25 is not.
  void Scan(const QString& Folder, int Depth) {
    if (Result.Cancelled || Depth > MaxScanDepth) return;
    bool KindZeroAdded = false;
    const QFileInfoList Entries =
        QDir(Folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& Entry : Entries) {
      if (Result.Cancelled) return;
      if (Entry.fileName().startsWith(QLatin1Char('.')) || Entry.isSymLink()) continue;
      const QString Sub = Folder + Entry.fileName() + QLatin1Char('/');
      // Another file system mounted here is not searched.
      if (MountPoints.contains(Sub)) continue;
      if (Kind == 0) {
        // For kind 0 the folder being listed is tested, not its child, so the start folder can be
        // a hit too. The test can wait for the loop because a qualifying folder has at least the
        // child Zukei_1_; the flag keeps it from being added again for its other children.
        if (!KindZeroAdded && IsShapeFolder(0, Folder)) {
          Result.Found << Folder;
          KindZeroAdded = true;
        }
      } else if (IsShapeFolder(Kind, Sub)) {
        Result.Found << Sub;
      }
      // The count rises for each child that passed the filters, so Progress is asked at 40, 80,
      // 120 and so on. Cancelled is the shared flag that makes the outer levels of the recursion
      // stop as well.
      if (++Result.Visited % 40 == 0 && Progress && !Progress(Result.Visited)) {
        Result.Cancelled = true;
        return;
      }
      Scan(Sub, Depth + 1);
    }
  }

  TScanResult Result;

 private:
  int Kind;
  // Held by reference, so the callback must outlive the scanner; ScanShapeFolders keeps the
  // scanner within its own call.
  const TScanProgress& Progress;
  QSet<QString> MountPoints;
};

}  // namespace

bool IsShapeFolder(int Kind, const QString& Folder) {
  const QDir Dir(Folder);
  switch (Kind) {
    case 0: return QFileInfo(Dir.filePath(QStringLiteral("Zukei_1_"))).isDir();
    case 1: return !Dir.entryList({QStringLiteral("*.mvz")}, QDir::Files).isEmpty();
    case 2: return !Dir.entryList({QStringLiteral("*.mvh")}, QDir::Files).isEmpty();
    default: return false;
  }
}

TScanResult ScanShapeFolders(const QString& Root, int Kind, const TScanProgress& Progress) {
  TShapeScanner Scanner(Kind, Progress);
  Scanner.Scan(WithSlash(QDir::cleanPath(Root)), 0);
  return Scanner.Result;
}

QString ShapeFolderCacheName(const QString& Dir, int Kind) {
  return QDir(Dir).filePath(QStringLiteral("Dirs%1.tre").arg(Kind));
}

bool LoadShapeFolderCache(const QString& Dir, int Kind, QStringList& Found) {
  // A scan of a large drive lists many folders; a cache past this is no
  // cache of ours, and a new scan replaces it.
  constexpr qint64 MaxCacheBytes = qint64{16} << 20;
  mvk::TStoredLines Read;
  QString Unused;
  if (mvk::ReadStoredLines(ShapeFolderCacheName(Dir, Kind), MaxCacheBytes, Read, Unused) != mvk::TStoredRead::Read) {
    return false;
  }
  // Found is cleared only once the read has succeeded, so a caller keeps its old list when this
  // returns false.
  Found.clear();
  for (const QString& Line : Read.Lines) {
    if (!Line.isEmpty()) Found << Line;
  }
  return true;
}

bool SaveShapeFolderCache(const QString& Dir, int Kind, const QStringList& Found) {
  QDir().mkpath(Dir);
  return mvk::SaveFileContents(ShapeFolderCacheName(Dir, Kind), mvk::EncodeStoredLines(Found));
}

QStringList SplitShapePath(const QString& Path) {
  QStringList Parts = Path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Splitting with SkipEmptyParts loses the leading slash, so it is put back as a component of its
  // own; otherwise "/a" and "a" would look the same.
  if (Path.startsWith(QLatin1Char('/'))) Parts.prepend(QStringLiteral("/"));
  return Parts;
}

QString JoinShapePath(const QStringList& Components) {
  if (Components.isEmpty()) return QString();
  if (Components.first() == QLatin1String("/")) {
    // The root component is itself a slash and is left out of the join, or "/a" would become
    // "//a". The list {"/"} alone gives "/".
    return QLatin1Char('/') + Components.mid(1).join(QLatin1Char('/'));
  }
  return Components.join(QLatin1Char('/'));
}
